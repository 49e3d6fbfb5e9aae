#pragma once

#include <string>

#include "settings/settings_store.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/view.hpp"

namespace orv {

class SettingsController;

// The HF frequency memory window (Form52): activation fills Frequence1 … 12; Select k
// copies memory k into Frequence_centrale; OK stores and saves (false when the file
// could not be written; the window closes either way); Cancel just closes it.
class FrequencyWindow {
public:
    struct Parts {
        ControlsModel& controls;
        SettingsStore& store;
        View& view;
        SettingsController& settings;
        Language language;
    };

    explicit FrequencyWindow(Parts parts) : p_(parts) {}

    void activate();
    void selectClick(int k);
    bool okClick();
    void helpClick();

private:
    void keepDigitsInEdits();

    Parts p_;
};

}  // namespace orv
