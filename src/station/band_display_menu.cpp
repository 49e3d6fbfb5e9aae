/*
 * Carries the band display menu's choices to the tuning and the display, and keeps each one in the
 * program's own settings. A click updates the part it concerns. It then saves a copy of the own
 * settings with that one field changed and redraws every choice. applySaved goes the other way,
 * pushing the stored step and colour range into the tuning and the display at start.
 */
#include "station/band_display_menu.hpp"

#include <span>

namespace orv {

namespace {

// The item of `value` down, the others up.
void showChoice(ControlsModel& controls, std::span<const ChoiceItem> items, int value) {
    // A value that matches no item leaves every item up.
    for (const ChoiceItem& item : items) controls.setDown(item.name, item.value == value);
}

}  // namespace

void BandDisplayMenu::applySaved() {
    const OwnSettings& own = p_.store.own();
    p_.tuning.setStepHz(own.tuningStepHz);
    p_.display.setColourRangeDb(own.colourRangeDb);
    show();
}

void BandDisplayMenu::show() {
    const OwnSettings& own = p_.store.own();
    // The pressed step comes from the tuning rather than the store, so it shows the step actually
    // in use.
    showChoice(p_.controls, kStepItems, p_.tuning.stepHz());
    showChoice(p_.controls, kSpeedItems, own.waterfallSlowdown);
    showChoice(p_.controls, kRangeItems, own.colourRangeDb);
    p_.controls.setDown(ctl::Peak_hold, own.peakHold);
}

void BandDisplayMenu::stepClick(int hz) {
    p_.tuning.setStepHz(hz);
    keep(&OwnSettings::tuningStepHz, hz);
}

void BandDisplayMenu::peakHoldClick(bool on) { keep(&OwnSettings::peakHold, on); }

void BandDisplayMenu::speedClick(int slowdown) { keep(&OwnSettings::waterfallSlowdown, slowdown); }

void BandDisplayMenu::rangeClick(int db) {
    p_.display.setColourRangeDb(db);
    keep(&OwnSettings::colourRangeDb, db);
}

// Neither value appears in the menu, so this saves without redrawing it.
void BandDisplayMenu::saveWindow(const WindowPlacement& window, int traceHeight) {
    OwnSettings own = p_.store.own();
    own.window = window;
    own.traceHeight = traceHeight;
    p_.store.saveOwn(own);
}

}  // namespace orv
