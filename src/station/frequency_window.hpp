#pragma once

#include <array>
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
    // The user's typing in edit k (1 to 12).
    void editChange(int k, std::string text);
    void selectClick(int k);
    bool okClick();
    void helpClick();

private:
    void keepDigitsInEdits();
    std::string& edit(int k) { return edits_[static_cast<std::size_t>(k - 1)]; }

    Parts p_;
    std::array<std::string, 12> edits_;
};

}  // namespace orv
