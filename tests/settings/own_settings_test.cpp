#include <gtest/gtest.h>

#include "settings/own_settings.hpp"

namespace orv::test {
namespace {

// The band display's choices and the window's place: read when valid, the default
// otherwise, and written back as read.
TEST(OwnSettings, TheBandDisplaysChoicesAndTheWindowsPlace) {
    struct Case {
        const char* text;
        int step;
        int slowdown;
        int range;
        std::optional<WindowPlacement> window;
        std::optional<int> traceHeight;
    };
    const Case cases[] = {
        {"", 10, 1, 0, std::nullopt, std::nullopt},
        {"tuning_step=500\nwaterfall_slowdown=4\ncolour_range=12\n", 500, 4, 12, std::nullopt, std::nullopt},
        {"tuning_step=30\nwaterfall_slowdown=3\ncolour_range=-6\n", 10, 1, 0, std::nullopt, std::nullopt},
        {"tuning_step=5000x\nwaterfall_slowdown=\ncolour_range=18", 10, 1, 18, std::nullopt, std::nullopt},
        {"window=-20,40,1600,1000\ntrace_height=300\n", 10, 1, 0, WindowPlacement{-20, 40, 1600, 1000}, 300},
        {"window=0,0,99,1000\ntrace_height=-1\n", 10, 1, 0, std::nullopt, std::nullopt},
        {"window=0,0,800\n", 10, 1, 0, std::nullopt, std::nullopt},
        {"window=0,0,800,594,7\n", 10, 1, 0, std::nullopt, std::nullopt},
        {"window=1,2,3000000,594\n", 10, 1, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const OwnSettings s = parseOwnSettings(c.text);
        EXPECT_EQ(s.tuningStepHz, c.step) << c.text;
        EXPECT_EQ(s.waterfallSlowdown, c.slowdown) << c.text;
        EXPECT_EQ(s.colourRangeDb, c.range) << c.text;
        EXPECT_EQ(s.window, c.window) << c.text;
        EXPECT_EQ(s.traceHeight, c.traceHeight) << c.text;
        EXPECT_EQ(parseOwnSettings(formatOwnSettings(s)), s) << c.text;
    }
    // The standard choices write nothing new: a file of an earlier version reads the same.
    EXPECT_EQ(formatOwnSettings(parseOwnSettings("peak_hold=off\ntuning_step=10\n")), "rig_control=off\n");
    EXPECT_TRUE(parseOwnSettings("peak_hold=on").peakHold);
}

// The S-meter's reference: a full scale from −60 to +30 dBm, to the tenth.
TEST(OwnSettings, TheSMetersReference) {
    const struct {
        const char* text;
        std::optional<double> dbm;
    } cases[] = {{"full_scale_dbm=-12.34", -12.3}, {"full_scale_dbm=0", 0.0},
                 {"full_scale_dbm=30", 30.0},      {"full_scale_dbm=30.1", {}},
                 {"full_scale_dbm=-60.5", {}},     {"full_scale_dbm=nan", {}},
                 {"full_scale_dbm=-10dB", {}},     {"", {}}};
    for (const auto& c : cases) {
        const OwnSettings s = parseOwnSettings(c.text);
        EXPECT_EQ(s.fullScaleDbm, c.dbm) << c.text;
        EXPECT_EQ(parseOwnSettings(formatOwnSettings(s)), s) << c.text;
    }
}

}  // namespace
}  // namespace orv::test
