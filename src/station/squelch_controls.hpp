#pragma once

#include <optional>

#include "display/display.hpp"
#include "dsp/squelch.hpp"
#include "settings/settings_store.hpp"
#include "ui/controls_model.hpp"

namespace orv {

// The squelch's controls: on or off, automatic or at the level of its slider (dBFS, as
// the S-meter reads). The choices are kept beside the settings; a run's command line may
// set others for that run alone.
class SquelchControls {
public:
    static constexpr int kLowestDbfs = -130;
    static constexpr int kHighestDbfs = 0;

    struct Parts {
        Squelch& squelch;
        Display& display;
        ControlsModel& controls;
        SettingsStore& store;
    };
    explicit SquelchControls(Parts parts) : p_(parts) {}

    // The saved choices (the own settings read), or the run's when it gave some.
    void applySaved();
    void setForRun(Squelch::Setting setting, double levelDbfs);
    void squelchClick(bool down);
    void automaticClick(bool down);
    void levelChange(int dbfs);

private:
    void keep(const OwnSettings& own);
    void apply(Squelch::Setting setting, double levelDbfs);

    Parts p_;
    std::optional<Squelch::Setting> runSetting_;
    double runLevel_ = 0;
};

}  // namespace orv
