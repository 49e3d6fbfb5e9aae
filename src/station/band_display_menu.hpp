#pragma once

#include <optional>

#include "display/display.hpp"
#include "display/tuning.hpp"
#include "settings/settings_store.hpp"
#include "ui/controls_model.hpp"

namespace orv {

// One choice of a menu of choices: the item and the value it stands for.
struct ChoiceItem {
    ControlName name;
    int value;
};

inline constexpr ChoiceItem kStepItems[] = {{ctl::Step_10, 10},   {ctl::Step_50, 50},     {ctl::Step_100, 100},
                                            {ctl::Step_500, 500}, {ctl::Step_1000, 1000}, {ctl::Step_5000, 5000}};
inline constexpr ChoiceItem kSpeedItems[] = {{ctl::Speed_1, 1}, {ctl::Speed_2, 2}, {ctl::Speed_4, 4}};
inline constexpr ChoiceItem kRangeItems[] = {
    {ctl::Range_0, 0}, {ctl::Range_6, 6}, {ctl::Range_12, 12}, {ctl::Range_18, 18}};

// The band display's menu: the tuning step of the wheel and the keys, the spectrum
// trace's peak hold, the speed and colour range of the window's waterfall; and where the
// window was. Each choice is kept in the program's own settings as it is made.
class BandDisplayMenu {
public:
    struct Parts {
        Tuning& tuning;
        Display& display;
        ControlsModel& controls;
        SettingsStore& store;
    };
    explicit BandDisplayMenu(Parts parts) : p_(parts) {}

    // The saved choices applied and shown (the own settings already read).
    void applySaved();
    void stepClick(int hz);
    void peakHoldClick(bool on);
    void speedClick(int slowdown);
    void rangeClick(int db);

    bool peakHold() const { return p_.store.own().peakHold; }
    // One row of the window's waterfall for so many of the display's.
    int slowdown() const { return p_.store.own().waterfallSlowdown; }
    std::optional<WindowPlacement> savedWindow() const { return p_.store.own().window; }
    std::optional<int> savedTraceHeight() const { return p_.store.own().traceHeight; }
    void saveWindow(const WindowPlacement& window, int traceHeight);

private:
    void show();
    // A choice kept in the own settings, and the menu showing it.
    template <typename T>
    void keep(T OwnSettings::*field, T value) {
        OwnSettings own = p_.store.own();
        own.*field = value;
        p_.store.saveOwn(own);
        show();
    }

    Parts p_;
};

}  // namespace orv
