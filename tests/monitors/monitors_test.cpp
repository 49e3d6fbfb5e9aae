#include "monitors/monitors.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

struct ClampCase {
    bool feRegulated;
    int low, high;
};

TEST(OutputRateRegulator, TheRateStaysWithinItsClampAt44100) {
    for (const auto& c : {ClampCase{false, 11024, 11026}, ClampCase{true, 11014, 11036}}) {
        for (const std::int64_t fill : {0, 50, 100, 170, 300, 1000}) {
            OutputRateRegulator regulator;
            OutputRateRegulator::Result r;
            // Four periods at that fill: the mean correction is the full one.
            for (int period = 0; period < 4; ++period)
                r = regulator.regulate(fill * 551 / 100 * 10, 10, 1102, 44100, 11025, c.feRegulated, false);
            EXPECT_GE(r.adaptedRate, c.low) << fill;
            EXPECT_LE(r.adaptedRate, c.high) << fill;
        }
    }
}

TEST(OutputRateRegulator, GrossExcursionsAreCorrectedByTwoThirdsOfABuffer) {
    struct Case {
        std::int32_t fillPercent;
        std::int32_t correction;
    };
    // One buffer is 551 samples (1102 bytes); refills leave `fill` % of it, ten times.
    for (const auto& c : {Case{220, 0}, Case{221, 1102 / 3}, Case{100, -(1102 / 3)}, Case{120, 0}, Case{119, -(1102 / 3)}}) {
        OutputRateRegulator regulator;
        const std::int64_t left = static_cast<std::int64_t>(c.fillPercent) * 551 / 100;
        // The sum is chosen so the average is exactly the percentage.
        const std::int64_t sum = (c.fillPercent * 551 * 10 + 99) / 100;
        const auto r = regulator.regulate(sum, 10, 1102, 44100, 11025, true, false);
        EXPECT_EQ(r.fillPercent, c.fillPercent) << left;
        EXPECT_EQ(r.correctionSamples, c.correction) << c.fillPercent;
    }
}

TEST(OutputRateRegulator, AFillOf100PercentGivesACorrectionOf14) {
    OutputRateRegulator regulator;
    const auto r = regulator.regulate(5510, 10, 1102, 44100, 11025, true, false);
    EXPECT_EQ(r.fillPercent, 100);
    // r = −(−70 / 5) = 14, the newest of four: the mean 3.5 rounds to the even 4.
    EXPECT_EQ(r.adaptedRate, 11025 + 4);
    // The receive I/Q window holds the nominal rate.
    EXPECT_EQ(regulator.regulate(5510, 10, 1102, 44100, 11025, true, true).adaptedRate, 11025);
}

// One period whose refills leave `fill` % of a 551-sample buffer on average.
OutputRateRegulator::Result period(OutputRateRegulator& regulator, std::int32_t fill, int fes = 11025) {
    return regulator.regulate((static_cast<std::int64_t>(fill) * 551 * 10 + 99) / 100, 10, 1102, 44100, fes, true,
                              false);
}

// With the two clocks agreeing the queue settles where the rate's block sizes put it,
// swinging a little from period to period: the rate stays nominal however far that level
// lies from 170 %, as long as no gross correction is due.
TEST(OutputRateRegulator, ASettledQueueKeepsTheNominalRateWhereverItSettles) {
    const std::vector<std::vector<std::int32_t>> cycles = {
        {176, 175, 179, 177, 175, 179},                 // 11025
        {186, 184, 184, 186, 183, 185, 185, 182},       // 12000
        {176, 172, 172, 174, 171, 174, 173, 170},       // 48000
        {207, 209, 209, 206, 211, 208, 208, 210},       // 192000
        {130, 128, 131, 127}};
    for (const auto& cycle : cycles) {
        OutputRateRegulator regulator;
        for (int k = 0; k < 200; ++k) {
            const auto r = period(regulator, cycle[static_cast<std::size_t>(k) % cycle.size()]);
            ASSERT_EQ(r.adaptedRate, 11025) << cycle[0] << ", period " << k;
            ASSERT_EQ(r.correctionSamples, 0);
        }
    }
}

// Once the level is known, a drift that moves the queue away from it moves the rate,
// up when the queue runs low and down when it fills; a gross excursion while the level is
// being learnt starts the learning again.
TEST(OutputRateRegulator, TheRateFollowsTheQueuesDepartureFromItsSettledLevel) {
    OutputRateRegulator regulator;
    for (int k = 0; k < 8; ++k) period(regulator, 200);
    for (int k = 0; k < 4; ++k) period(regulator, 180);  // 20 below: 4 a period
    EXPECT_EQ(period(regulator, 180).adaptedRate, 11025 + 4);
    for (int k = 0; k < 4; ++k) period(regulator, 215);
    EXPECT_EQ(period(regulator, 215).adaptedRate, 11025 - 3);

    OutputRateRegulator relearnt;
    period(relearnt, 210);
    EXPECT_EQ(period(relearnt, 230).correctionSamples, 1102 / 3);  // gross, while learning
    for (int k = 0; k < 3; ++k) period(relearnt, 190);  // the excursion leaves the rate's history
    for (int k = 0; k < 8; ++k) EXPECT_EQ(period(relearnt, 190).adaptedRate, 11025);
    relearnt.clearHistory();  // a new start learns anew
    for (int k = 0; k < 12; ++k) EXPECT_EQ(period(relearnt, 150).adaptedRate, 11025);
}

TEST(CaptureWatchdog, SeesCaptureGoingOnOrStalled) {
    CaptureWatchdog watchdog;
    EXPECT_TRUE(watchdog.capturing(1));
    EXPECT_FALSE(watchdog.capturing(1));
    EXPECT_TRUE(watchdog.capturing(5));
}

TEST(LoadMeter, ShowsTheMeanOfThisReadingAndThePrevious) {
    LoadMeter meter;
    EXPECT_EQ(meter.show(40), 20);
    EXPECT_EQ(meter.show(60), 50);
}

}  // namespace
}  // namespace orv
