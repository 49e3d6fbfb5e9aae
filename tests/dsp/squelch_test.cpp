#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dsp/squelch.hpp"

namespace orv::test {
namespace {

constexpr double kBlock = 2048.0 / 48000;  // seconds between measurements at 48000

// Measurements of `dbfs` for `seconds`; whether the squelch stood open after the last.
bool feed(Squelch& squelch, double dbfs, double seconds) {
    for (double t = 0; t < seconds; t += kBlock) squelch.measure(dbfs, kBlock);
    return squelch.open();
}

TEST(Squelch, OpensOnASignalAndClosesOnNoiseAfterItsHang) {
    struct Step {
        double dbfs;
        double seconds;
        bool open;
    };
    struct Case {
        Squelch::Setting setting;
        double level;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Automatic: 6 dB over the floor opens at once; 3 dB over keeps it open; the hang.
        {Squelch::Setting::Automatic,
         0,
         {{-100, 2, false},
          {-95, 1, false},
          {-90, kBlock, true},
          {-96, 2, true},
          {-100, 0.4, true},
          {-100, 0.2, false}}},
        // The floor follows a lasting rise slowly: a carrier left on closes in the end.
        {Squelch::Setting::Automatic, 0, {{-100, 1, false}, {-80, 5, true}, {-80, 120, false}}},
        // A level: over it open, under it closed after the hang.
        {Squelch::Setting::Level, -70, {{-75, 1, false}, {-65, kBlock, true}, {-75, 0.4, true}, {-75, 0.2, false}}},
        {Squelch::Setting::Off, 0, {{-140, 1, true}}},
    };
    for (const Case& c : cases) {
        Squelch squelch;
        squelch.set(c.setting, c.level);
        for (const Step& s : c.steps)
            EXPECT_EQ(feed(squelch, s.dbfs, s.seconds), s.open) << s.dbfs << " for " << s.seconds;
    }
}

// Moving the level decides at the next measurement, without closing first.
TEST(Squelch, ANewLevelKeepsItOpenUntilTheNextMeasurement) {
    Squelch squelch;
    squelch.set(Squelch::Setting::Level, -70);
    feed(squelch, -60, 0.1);
    squelch.set(Squelch::Setting::Level, -65);
    EXPECT_TRUE(squelch.open());
    EXPECT_EQ(squelch.levelDbfs(), -65);
    squelch.set(Squelch::Setting::Level, -50);
    EXPECT_TRUE(feed(squelch, -60, 0.4));  // the hang
    EXPECT_FALSE(feed(squelch, -60, 0.2));
}

// Closed, the audio fades out over 5 ms and stays silent; opened, it fades back in.
TEST(Squelch, TheAudioFadesInAndOut) {
    Squelch squelch;
    squelch.set(Squelch::Setting::Level, -70);
    feed(squelch, -60, 0.1);
    std::vector<std::int16_t> audio(480, 10000);
    squelch.gate(audio, 12000);  // from the silence it starts in
    EXPECT_LT(audio[0], 1000);
    EXPECT_TRUE(std::all_of(audio.begin() + 60, audio.end(), [](std::int16_t s) { return s == 10000; }));
    feed(squelch, -80, 1);
    std::fill(audio.begin(), audio.end(), 10000);
    squelch.gate(audio, 12000);
    EXPECT_GT(audio[0], 9000);  // 60 samples of fade
    EXPECT_LT(audio[30], 6000);
    EXPECT_EQ(audio[60], 0);
    EXPECT_EQ(audio.back(), 0);
    feed(squelch, -60, kBlock);
    std::fill(audio.begin(), audio.end(), 10000);
    squelch.gate(audio, 12000);
    EXPECT_LT(audio[0], 1000);
    EXPECT_EQ(audio[60], 10000);
}

}  // namespace
}  // namespace orv::test
