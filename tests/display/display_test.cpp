/*
 * Checks the display's frequency scale, waterfall colour map, row colouring, level meter,
 * display-rate division and the mapping of a tone to its column. Most tests build a fresh Display,
 * either write values straight into line() or feed it I/Q blocks through initTransform and
 * updateDisplay, and then compare what it reports against waterfallColour or against a reference
 * worked out in the test. rowColours takes the spectrum AGC switch first and the grey palette
 * second. The colour-range setting and the spectrum AGC both multiply the line's values before the
 * colour map reads them.
 */
#include "display/display.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "display/tuning.hpp"

namespace orv {
namespace {

// At 44100 the ticks run from −22 to 22 kHz in steps of 2 kHz, 23 in all, so index 11 is 0. On a
// 780-pixel strip the first label is pinned at 0 and the last ends inside x = 779.
TEST(Scale, LabelsTicksAndShiftsForEveryRate) {
    const auto at44 = scaleTicks(44100, 780);
    ASSERT_EQ(at44.size(), 23u);
    EXPECT_EQ(at44.front().label, "-22");
    EXPECT_EQ(at44.front().labelLeft, 0);
    EXPECT_EQ(at44.front().hz, -22000);
    EXPECT_EQ(at44.back().label, "22");
    EXPECT_EQ(at44.back().x, 779);
    EXPECT_EQ(at44.back().labelLeft, 779 - 15);
    EXPECT_EQ(at44[1].labelLeft, at44[1].x - 7);   // −20000 < −19000
    EXPECT_EQ(at44[5].labelLeft, at44[5].x - 10);  // −14000
    EXPECT_EQ(at44[11].label, "0");
    EXPECT_EQ(at44[11].labelLeft, at44[11].x - 5);
    EXPECT_EQ(at44[20].labelLeft, at44[20].x - 10);  // 18000 > 10000

    const auto at48 = scaleTicks(48000, 780);
    ASSERT_EQ(at48.size(), 25u);
    EXPECT_EQ(at48.front().label, "-24");
    EXPECT_EQ(at48.back().label, "24");
    EXPECT_EQ(scaleTicks(192000, 780).back().label, "96");

    // At 11025 the labels switch to kHz with one decimal: 23 ticks in 0.5 kHz steps from −5.5 to
    // 5.5. At 12000 there are 13 ticks, so index 1 is −5.0.
    const auto at11 = scaleTicks(11025, 780);
    ASSERT_EQ(at11.size(), 23u);
    EXPECT_EQ(at11.front().label, "-5.5");
    EXPECT_EQ(at11[1].label, "-5.0");
    EXPECT_EQ(at11[1].labelLeft, at11[1].x - 6);
    EXPECT_EQ(at11[2].labelLeft, at11[2].x - 11);
    EXPECT_EQ(at11.back().label, "5.5");
    EXPECT_EQ(at11.back().labelLeft, 779 - 18);
    const auto at12 = scaleTicks(12000, 780);
    ASSERT_EQ(at12.size(), 13u);
    EXPECT_EQ(at12[1].label, "-5.0");
    EXPECT_EQ(at12[1].labelLeft, at12[1].x - 11);
}

TEST(ColourMap, BandsFromBlackThroughBlueAndYellowToRed) {
    struct Case {
        std::int32_t a;
        Colour colour;  // 0x00BBGGRR
    };
    // Colours are 0x00BBGGRR, so 35 is half blue, 70 is full blue, 450 is yellow (red and green
    // full), and anything from 3000 up stays at the same red.
    for (const auto c : {Case{0, 0x000000}, Case{35, 0x7F0000}, Case{70, 0xFF0000}, Case{260, 0x807F7F},
                         Case{450, 0x00FFFF}, Case{2500, 0x0080FF}, Case{3000, 0x0001FF}, Case{9000, 0x0001FF}})
        EXPECT_EQ(waterfallColour(c.a, false), c.colour) << c.a;
    // The grey palette is linear to 3000: 1500 gives mid grey 0x7F7F7F, and 3000 or more stays
    // white.
    EXPECT_EQ(waterfallColour(3000, true), 0xFFFFFFu);
    EXPECT_EQ(waterfallColour(1500, true), 0x7F7F7Fu);
    EXPECT_EQ(waterfallColour(99999, true), 0xFFFFFFu);
}

TEST(Display, TheSpectrumAgcFillsTheRangeButAtMostAHundredfold) {
    Display d;
    d.line()[100] = 20;  // 3000 / 20 = 150, capped at 100
    // With the AGC on, the lone value 20 is drawn as 2000. With it off (the next check) it is
    // drawn as 20.
    const auto row = d.rowColours(true, true);
    EXPECT_EQ(row[100], waterfallColour(20 * 100, true));
    EXPECT_EQ(d.rowColours(false, true)[100], waterfallColour(20, true));
    Display silent;
    EXPECT_EQ(silent.rowColours(true, true)[5], waterfallColour(0, true));  // all zero: ×1
}

// The window's colour range doubles the values for each 6 dB, after the spectrum AGC;
// the standard range leaves them as they are.
TEST(Display, TheColourRangeBrightensTheValues) {
    const struct {
        int db;
        std::int32_t factor;
    } cases[] = {{0, 1}, {6, 2}, {12, 4}, {18, 8}};
    for (const auto& c : cases) {
        Display d;
        d.setColourRangeDb(c.db);
        d.line()[100] = 20;
        d.line()[200] = 300;
        EXPECT_EQ(d.rowColours(false, false)[100], waterfallColour(20 * c.factor, false)) << c.db;
        EXPECT_EQ(d.rowColours(false, true)[200], waterfallColour(300 * c.factor, true)) << c.db;
        // With the AGC on, the row's top value of 300 gets ×10 to reach 3000, and the range factor
        // comes on top. At 18 dB that is 24000, which the map draws as the same red as 3000.
        EXPECT_EQ(d.rowColours(true, false)[200], waterfallColour(300 * 10 * c.factor, false)) << c.db;
    }
}

// A row's colours are the colour map's for every value it can hold, from below 0 to past
// 3000, in both palettes.
TEST(Display, RowColoursFollowTheColourMapForEveryValue) {
    Display d;
    const auto width = static_cast<std::int32_t>(d.line().size());
    // Each pass fills the whole line with consecutive values, so every integer from −10 to past
    // 3100 is checked once in each palette.
    for (std::int32_t first = -10; first < 3100; first += width) {
        for (std::int32_t x = 0; x < width; ++x) d.line()[static_cast<std::size_t>(x)] = first + x;
        for (const bool grey : {false, true}) {
            const auto row = d.rowColours(false, grey);
            for (std::int32_t x = 0; x < width; ++x)
                ASSERT_EQ(row[static_cast<std::size_t>(x)], waterfallColour(first + x, grey)) << first + x << " " << grey;
        }
    }
}

TEST(Display, NothingIsDrawnAsOneExceptColumnZero) {
    Display d;
    d.initTransform(44100, 2048);
    // With no input fed in, the mapped line holds 0 in column 0 and 1 in every other column.
    d.mapSpectrum(44100);
    EXPECT_EQ(d.line()[0], 0);
    for (std::size_t x = 1; x < d.line().size(); ++x) ASSERT_EQ(d.line()[x], 1) << x;
}

TEST(Display, SaturationShowsFrom70Percent) {
    // 22 blocks of RMS 16219 make exactly 70.0 %; 16218 just under.
    for (const auto& [rms, saturated] : {std::pair{16219, true}, std::pair{16218, false}}) {
        Display d;
        const std::vector<std::int32_t> i(2048, rms);
        const std::vector<std::int32_t> q(2048, 0);
        for (int b = 0; b < 22; ++b) d.measureLevel(i, q, 100, false);
        EXPECT_EQ(d.level().saturated, saturated) << d.level().percent;
        EXPECT_NEAR(d.level().percent, 70.0, 0.01);
        // The meter position is checked at 70 % on both sides of the threshold.
        EXPECT_EQ(d.level().meterPosition, 14);
    }
    Display withGain;
    const std::vector<std::int32_t> gained(2048, 20000);  // 10000 at a gain of 200 %
    const std::vector<std::int32_t> zero(2048, 0);
    withGain.measureLevel(gained, zero, 200, true);
    // One block counts for a 22nd of the reading: the gain of 200 % takes 20000 back to 10000, and
    // 10000 / 23170 of a full reading over 22 blocks is about 1.96 %.
    EXPECT_NEAR(withGain.level().percent, 10000.0 * 100 / 22 / 23170, 0.01);
}

// The reading as defined: each square taken back by the gain on its own, the scaled
// squares summed in order, the root rounded to the nearest (ties to even).
std::int32_t rmsInOrder(const std::vector<std::int32_t>& i, const std::vector<std::int32_t>& q, std::int32_t gain) {
    double sum = 0;
    for (const auto* samples : {&i, &q})
        for (const std::int32_t v : *samples)
            sum += gain == 0 ? static_cast<double>(v) * v
                             : static_cast<double>(v) * v / (static_cast<double>(gain) * gain) * 10000;
    return static_cast<std::int32_t>(std::nearbyint(std::sqrt(sum / static_cast<double>(i.size()))));
}

TEST(Display, TheLevelIsTheRootOfTheSquaresSummedInOrder) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> i, q;
        std::int32_t gain;
    };
    std::mt19937 random(7);
    const auto noise = [&](int n, int amplitude) {
        std::uniform_int_distribution<std::int32_t> sample(-amplitude, amplitude);
        std::vector<std::int32_t> v(static_cast<std::size_t>(n));
        for (auto& x : v) x = sample(random);
        return v;
    };
    std::vector<Case> cases{
        // 96² × 10000 / 128² / 4 = 37.5² exactly: the root is a tie, rounded to the even 38.
        {"a tie", {96, 0, 0, 0}, {0, 0, 0, 0}, 128},
        {"silence", std::vector<std::int32_t>(2048, 0), std::vector<std::int32_t>(2048, 0), 300},
        {"squares past 2^31", noise(2048, 2000000), noise(2048, 2000000), 100},
        {"squares past 2^31, no gain", noise(1024, 2000000), noise(1024, 2000000), 0},
    };
    // Besides the fixed cases, 20 rounds of full-scale noise are run at each of five gains, 0
    // among them.
    for (const std::int32_t gain : {0, 100, 137, 2500, 5000})
        for (int round = 0; round < 20; ++round)
            cases.push_back({"noise", noise(2048, 32767), noise(2048, 32767), gain});
    Display d;
    for (const Case& c : cases) EXPECT_EQ(d.roundedRms(c.i, c.q, c.gain), rmsInOrder(c.i, c.q, c.gain)) << c.what;
    EXPECT_EQ(d.roundedRms(cases[0].i, cases[0].q, 128), 38);
}

TEST(Display, OneBlockInEightIsDisplayedAt192000) {
    struct Case {
        int fee, fes, every;
    };
    for (const auto c : {Case{192000, 24000, 8}, Case{96000, 24000, 4}, Case{48000, 12000, 2}, Case{44100, 11025, 2},
                         Case{192000, 192000, 1}, Case{12000, 12000, 1}}) {
        Display d;
        int shown = 0;
        // Over 64 blocks the count shown must be 64 divided by the case's step. When the two rates
        // are equal, every block is shown.
        for (int b = 0; b < 64; ++b) shown += d.divideDisplayRate(c.fee, c.fes) ? 1 : 0;
        EXPECT_EQ(shown, 64 / c.every) << c.fee;
    }
}

TEST(Display, AToneLightsTheColumnOfItsFrequency) {
    // Each column samples the spectrum at the centre of its slot, interpolating between
    // the two nearest bins; a tone at a column's frequency lights that column (on the
    // negative side, the mirrored column W − x).
    for (const int column : {500, 535, 700}) {
        for (const int sign : {1, -1}) {
            // The integer division gives a whole frequency at the column's slot centre. For column
            // 500 this is (110 × 48000 + 24000) / 778 = 6817 Hz, or −6817 for the mirrored side.
            const double hz = sign * static_cast<double>(((column - 390) * 2 * 24000 + 24000) / 778);
            Display d;
            d.initDisplay(48000, nullptr);
            d.initTransform(48000, 2048);
            std::vector<std::int32_t> i(2048);
            std::vector<std::int32_t> q(2048);
            for (int b = 0; b < 20; ++b) {
                for (std::size_t t = 0; t < 2048; ++t) {
                    // The phase runs on across blocks (t + 2048 b), so the 20 blocks form one
                    // continuous tone.
                    const double p = 2 * M_PI * hz * static_cast<double>(t + 2048 * static_cast<std::size_t>(b)) / 48000;
                    // Small enough that no column reaches the 3000 ceiling.
                    i[t] = static_cast<std::int32_t>(std::lround(20 * std::cos(p)));
                    q[t] = static_cast<std::int32_t>(std::lround(20 * std::sin(p)));
                }
                d.updateDisplay(i, q, 48000, 48000, 100, false, nullptr);
            }
            const auto line = d.line();
            // The search starts at column 1, so column 0 can never be the peak.
            const auto peak = std::max_element(line.begin() + 1, line.end()) - line.begin();
            EXPECT_EQ(peak, sign > 0 ? column : 780 - column) << hz;
            EXPECT_GT(line[static_cast<std::size_t>(peak)], 50) << hz;
        }
    }
}

}  // namespace
}  // namespace orv
