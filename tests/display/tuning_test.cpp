/*
 * Checks the waterfall's column-to-hertz mapping, the HF dial readout, and the offset limits that
 * Tuning computes from a TuningContext. It also checks what apply returns as MixFrequencies and
 * writes into a ControlsModel, the fixed-frequency hold, wheel-notch spacing, and parsing of typed
 * frequencies. Each Tuning test sets the band first, then computes the offset range, then applies
 * an offset.
 */
#include "display/tuning.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace orv {
namespace {

// Columns 0 to 779 span minus to plus the half band given. The readout adds the offset to the dial
// frequency, so 14250000 − 1500 = 14248500 shows as " 14 248.500".
TEST(PixelsAndHertz, ColumnsMapOntoTheBand) {
    EXPECT_EQ(pixelToHz(779, 22000), 22000);
    EXPECT_EQ(pixelToHz(0, 22000), -22000);
    EXPECT_EQ(hzToPixel(0, 22000), 390);  // 389.5 to even
    EXPECT_EQ(hzToPixel(22000, 22000), 779);
    EXPECT_EQ(hzToPixel(-22000, 22000), 0);
    EXPECT_EQ(hfReadout(0, 7020000), "  7 020.000");
    EXPECT_EQ(hfReadout(-1500, 14250000), " 14 248.500");
}

struct RangeCase {
    Mode mode;
    bool sdr;
    std::int32_t min, max;
};

// For USB the whole passband lies above the offset, so the top limit is 24000 − 2700 = 21300. LSB
// mirrors this, and AM keeps 21300 on both sides. Broadcast FM96 spans the full band only when the
// receiver is an SDR.
TEST(Tuning, TheOffsetRangeKeepsThePassbandInsideTheBand) {
    // 48000: half band 24000; passband 0 … 2700.
    constexpr RangeCase kCases[] = {
        {Mode::Usb, true, -24000, 21300}, {Mode::Lsb, true, -21300, 24000},
        {Mode::Am, true, -21300, 21300},  {Mode::Fm, true, -19000, 19000},
        {Mode::BroadcastFm96, true, -24000, 24000}, {Mode::BroadcastFm96, false, 0, 24000},
    };
    for (const auto& c : kCases) {
        Tuning tuning;
        tuning.setBand(0, 2700);
        tuning.computeOffsetRange({c.mode, 48000, 12000, c.sdr});
        // The mode number is streamed so that a failure names its case.
        EXPECT_EQ(tuning.minOffsetHz(), c.min) << modeNumber(c.mode);
        EXPECT_EQ(tuning.maxOffsetHz(), c.max) << modeNumber(c.mode);
    }
}

TEST(Tuning, ApplyingAnOffsetGivesTheShiftsAndTheMarkers) {
    ControlsModel controls;
    Tuning tuning;
    tuning.setBand(0, 2700);
    const TuningContext usb{Mode::Usb, 48000, 12000, true};
    tuning.computeOffsetRange(usb);
    // At an offset of 6000 the receive shift is −6000. The passband markers fall on the pixels of
    // 6000 and 6000 + 2700 Hz.
    MixFrequencies mix = tuning.apply(6000, usb, controls);
    EXPECT_EQ(mix.rxHz, -6000);
    EXPECT_EQ(controls.get("Label_frequence").text, "6000 Hz");
    EXPECT_EQ(controls.get("Image_limite_gauche").position, hzToPixel(6000, 24000));
    EXPECT_EQ(controls.get("Image_limite_droite").position, hzToPixel(8700, 24000));

    // LSB shifts the bottom of the passband to 0 Hz: its upper edge is the offset.
    const TuningContext lsb{Mode::Lsb, 48000, 12000, true};
    tuning.computeOffsetRange(lsb);
    mix = tuning.apply(-9000, lsb, controls);
    // The expected value keeps its working: the negated offset, plus and minus the 2700 Hz
    // passband, gives 9000.
    EXPECT_EQ(mix.rxHz, 9000 + 2700 - 2700);

    // AM puts the carrier on the 7 kHz intermediate frequency.
    const TuningContext am{Mode::Am, 48000, 12000, true};
    tuning.computeOffsetRange(am);
    mix = tuning.apply(5000, am, controls);
    EXPECT_EQ(mix.ifHz, kIfFrequencyHz - 5000);
    // Only in AM is this further left marker expected to be shown.
    EXPECT_TRUE(controls.get("Image_limite_gauche_gauche").visible);
}

TEST(Tuning, AFixedFrequencyHoldsItsOffsetWhateverIsAsked) {
    ControlsModel controls;
    Tuning tuning;
    const TuningContext usb{Mode::Usb, 44100, 11025, true};
    tuning.computeOffsetRange(usb);
    tuning.setOffsetHz(1230);
    tuning.setFixed(true);
    tuning.apply(-5000, usb, controls);
    // The slider holds 123, derived from the fixed 1230 Hz rather than from the −5000 that was
    // asked.
    EXPECT_EQ(controls.get("REGLAGE_FREQUENCE").position, 123);
}

// Spacing is measured from the last accepted notch. 109 is dropped because it is 9 ms after 100,
// and 110 is exactly 10 ms after it, so it is accepted.
TEST(Tuning, WheelNotchesCloserThanTenMillisecondsAreOne) {
    Tuning tuning;
    EXPECT_TRUE(tuning.takeWheelNotch(100));
    EXPECT_FALSE(tuning.takeWheelNotch(105));
    EXPECT_FALSE(tuning.takeWheelNotch(109));
    EXPECT_TRUE(tuning.takeWheelNotch(110));
}

}  // namespace
// A frequency as a ham types it, in MHz, kHz or hertz, with or without its unit.
TEST(FrequencyEntry, TheFormsHamsType) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> hz;
    };
    // Small bare numbers read as MHz, 7074 as kHz and 7074000 as Hz. A comma works as the decimal
    // point and spaces may group digits. Empty text, a unit alone, negative, zero, nan, 1e12,
    // trailing junk and 1000 MHz all give no value.
    const Case cases[] = {
        {"14.195", 14195000},       {"14,195", 14195000},   {"7.074M", 7074000},     {"7.074 MHz", 7074000},
        {"7074", 7074000},          {"7074k", 7074000},     {"7074.5 kHz", 7074500}, {"7 074.000", 7074000},
        {"7074000", 7074000},       {"7074000Hz", 7074000}, {"475k", 475000},        {"0.475", 475000},
        {"", std::nullopt},         {"k", std::nullopt},    {"abc", std::nullopt},   {"-7074", std::nullopt},
        {"0", std::nullopt},        {"nan", std::nullopt},  {"1e12", std::nullopt},  {"7074x", std::nullopt},
        {"1000 MHz", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFrequencyEntry(c.text), c.hz) << c.text;
}

}  // namespace orv
