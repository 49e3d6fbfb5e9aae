#pragma once

#include <cstdint>
#include <string_view>

#include "display/display.hpp"
#include "display/tuning.hpp"
#include "dsp/receive_chain.hpp"
#include "settings/settings_store.hpp"
#include "sound/wave_engine.hpp"
#include "transmit/transmit_chain.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/message_window.hpp"
#include "ui/view.hpp"

namespace orv {

class LanguageController;
class MonitorController;
class ReceiverControls;
class SoundMenus;

// The settings record loaded and applied to every subsystem, gathered back and saved;
// the standard settings; the centre frequency; the frequency memory's file.
class SettingsController {
public:
    struct Parts {
        SettingsStore& store;
        ControlsModel& controls;
        View& view;
        MessageWindow& messages;
        WaveEngine& engine;
        ReceiveChain& receive;
        Tuning& tuning;
        TransmitChain& transmit;
        Display& display;
        SoundMenus& soundMenus;
        ReceiverControls& receiver;
        MonitorController& monitors;
        LanguageController& languages;
        Language language;
    };

    explicit SettingsController(Parts parts) : p_(parts) {}

    // 2 when the user's locale is French of France, else 1: the standard record's language.
    void setSystemLanguage(std::uint8_t language);
    void loadConfig();
    void applyConfigMenus();
    void applyConfigControls();
    void saveAllSettings();
    // The command line's options set the run, not the saved settings: what changes
    // between these two calls is for this run only (a field the user changes afterwards
    // in the window is saved as usual).
    void beginRunOptions();
    void endRunOptions();
    void standardSettingsClick();  // Parametres_standard
    // The centre-frequency edit: digits only, 1 to 9 of them, capped at 999999999.
    void centreFrequencyChange(std::string_view text);
    // Writes CONFORVL.SER.
    void writeConfig();

    void loadFrequencyMemory();
    // False when the file could not be written (it has said why).
    bool saveFrequencyMemory();

private:
    // The subsystems' state put back into the record.
    void gatherSettings();

    Parts p_;
};

}  // namespace orv
