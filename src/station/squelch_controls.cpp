/*
 * Keeps the squelch's choice in step in three places: the Squelch DSP object, the display's
 * per-block transform and the window's three controls. A window action copies the own settings,
 * changes one field and goes through keep, which saves them and drops any run choice. setForRun
 * stores a clamped choice that applySaved prefers until a window action drops it. Each path ends
 * in apply.
 */
#include "station/squelch_controls.hpp"

#include <algorithm>

namespace orv {

namespace {

Squelch::Setting settingOf(const OwnSettings& own) {
    // Squelch off gives Off whatever the automatic flag holds.
    if (!own.squelch) return Squelch::Setting::Off;
    return own.squelchAutomatic ? Squelch::Setting::Automatic : Squelch::Setting::Level;
}

}  // namespace

void SquelchControls::applySaved() {
    p_.controls.setRange(ctl::Squelch_level, kLowestDbfs, kHighestDbfs);
    if (runSetting_)
        apply(*runSetting_, runLevel_);
    else
        apply(settingOf(p_.store.own()), p_.store.own().squelchLevelDbfs);
}

void SquelchControls::setForRun(Squelch::Setting setting, double levelDbfs) {
    runSetting_ = setting;
    // The level is clamped to kLowestDbfs..kHighestDbfs: -150 becomes -130, and +5 becomes 0.
    runLevel_ = std::clamp(levelDbfs, static_cast<double>(kLowestDbfs), static_cast<double>(kHighestDbfs));
    apply(setting, runLevel_);
}

void SquelchControls::squelchClick(bool down) {
    OwnSettings own = p_.store.own();
    own.squelch = down;
    keep(own);
}

void SquelchControls::automaticClick(bool down) {
    OwnSettings own = p_.store.own();
    own.squelchAutomatic = down;
    keep(own);
}

void SquelchControls::levelChange(int dbfs) {
    OwnSettings own = p_.store.own();
    own.squelchLevelDbfs = std::clamp(dbfs, kLowestDbfs, kHighestDbfs);
    keep(own);
}

// A choice made in the window is the user's: kept, and the run's own set aside.
void SquelchControls::keep(const OwnSettings& own) {
    p_.store.saveOwn(own);
    runSetting_.reset();
    apply(settingOf(own), own.squelchLevelDbfs);
}

void SquelchControls::apply(Squelch::Setting setting, double levelDbfs) {
    p_.squelch.set(setting, levelDbfs);
    // Every block is measured while the squelch listens, so it opens within a block.
    p_.display.setTransformEveryBlock(setting != Squelch::Setting::Off);
    const bool on = setting != Squelch::Setting::Off;
    // While off, the Auto button keeps showing the saved automatic flag. The slider is disabled
    // whenever automatic is shown.
    const bool automatic = on ? setting == Squelch::Setting::Automatic : p_.store.own().squelchAutomatic;
    p_.controls.setDown(ctl::Squelch, on);
    p_.controls.setDown(ctl::Squelch_auto, automatic);
    p_.controls.setPosition(ctl::Squelch_level, static_cast<int>(levelDbfs));
    p_.controls.setEnabled(ctl::Squelch_level, !automatic);
}

}  // namespace orv
