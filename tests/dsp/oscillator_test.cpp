/*
 * Checks the fixed-point oscillators. The main tables index one turn as 36000 steps scaled to
 * 40000, and the IF table uses 3600 steps scaled to 5100. The tests cover how MixOscillator
 * advances, clamps and wraps its phase and rotates I/Q samples singly and in blocks. They also
 * cover the tune tone byte, the IfOscillator step and quadrature, and the AM, FM and corrected
 * mixes for transmit. Tests set the public phase field directly to reach exact table entries.
 */
#include "dsp/oscillator.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

// Index 36000 is included, so a full turn reads the same as zero. The IF table reaches 4500, so
// the entry a quarter turn ahead of 3600 exists. The loop in steps of 37 allows one unit of error
// against double-precision sin and cos.
TEST(OscillatorTables, ScaledSineAndCosineWithTheTurnClosed) {
    const auto& t = oscillatorTables();
    EXPECT_EQ(t.cosine[0], 40000);
    EXPECT_EQ(t.sine[0], 0);
    EXPECT_EQ(t.sine[9000], 40000);
    EXPECT_EQ(t.cosine[18000], -40000);
    EXPECT_EQ(t.sine[27000], -40000);
    EXPECT_EQ(t.cosine[36000], t.cosine[0]);
    EXPECT_EQ(t.sine[36000], 0);
    EXPECT_EQ(t.sine[3000], 20000);  // sin 30°
    EXPECT_EQ(t.ifCosine[0], 5100);
    EXPECT_EQ(t.ifCosine[900], 0);   // cos 90°
    EXPECT_EQ(t.ifCosine[3600], 5100);
    EXPECT_EQ(t.ifCosine[4500], 0);  // cos 450° = −sin 360°
    for (int k = 0; k <= 36000; k += 37) {
        EXPECT_NEAR(t.sine[static_cast<std::size_t>(k)], 40000 * std::sin(k * M_PI / 18000), 1.0) << k;
        EXPECT_NEAR(t.cosine[static_cast<std::size_t>(k)], 40000 * std::cos(k * M_PI / 18000), 1.0) << k;
    }
}

// The tables are defined by sine and cosine in extended precision, scaled and rounded to
// nearest; every entry must be exactly that, however they are computed.
TEST(OscillatorTables, EveryEntryIsTheRoundedExtendedPrecisionValue) {
    const auto& t = oscillatorTables();
    // nearbyint under the default rounding mode rounds halves to even.
    const auto scaled = [](long double v, int scale) { return static_cast<std::int32_t>(std::nearbyint(v * scale)); };
    for (int k = 0; k <= OscillatorTables::kTurn; ++k) {
        // The angle is multiplied in float and only then widened, so each entry must match that
        // float-rounded angle.
        const auto angle = static_cast<long double>(static_cast<float>(k) * 0.00017453292f);
        ASSERT_EQ(t.cosine[static_cast<std::size_t>(k)], scaled(std::cos(angle), 40000)) << k;
        ASSERT_EQ(t.sine[static_cast<std::size_t>(k)], scaled(std::sin(angle), 40000)) << k;
    }
    for (std::size_t k = 0; k < t.ifCosine.size(); ++k) {
        // The IF table uses a step constant ten times larger, matching its ten-times coarser
        // index.
        const auto angle = static_cast<long double>(static_cast<float>(k) * 0.0017453292f);
        ASSERT_EQ(t.ifCosine[k], scaled(std::cos(angle), 5100)) << k;
    }
}

struct StepCase {
    std::int64_t frequency;
    std::int32_t rate, start, after;
};

// The step is frequency × 36000 / rate, truncated. For 1000 Hz at 44100 that is 816.3, which
// becomes 816. The phase wraps only once it passes 36000, so 35001 + 1000 gives 1. A step of
// 100000 × 36000 / 48000 = 75000 leaves the phase pinned at 36000, and its negative leaves it at
// 0.
TEST(MixOscillator, PhaseStepsTruncateWrapAndClamp) {
    const StepCase cases[] = {
        {1000, 44100, 0, 816},           // 816.3 truncated
        {-1000, 48000, 0, 36000 - 750},  // backwards
        {24000, 48000, 0, 18000},        // half the rate
        {0, 48000, 1234, 1234},          // no frequency, no movement
        {1000, 36000, 35000, 36000},     // landing exactly on 36000 stays there
        {1000, 36000, 35001, 1},         // past the turn wraps once
        {100000, 48000, 0, 36000},       // more than one turn is clamped, not wrapped
        {-100000, 48000, 0, 0},
    };
    for (const auto& c : cases) {
        MixOscillator osc;
        osc.setFrequency(c.frequency, c.rate);
        osc.phase = c.start;
        osc.step();
        EXPECT_EQ(osc.phase, c.after) << c.frequency << " at " << c.rate;
    }
}

// Each product is divided by 40000 on its own, with C++ truncation toward zero. For example, −333
// × 20000 / 40000 = −166.5 becomes −166.
TEST(MixOscillator, RotationTruncatesEachQuotientOnItsOwn) {
    MixOscillator osc;
    osc.setFrequency(0, 48000);
    osc.phase = 3000;  // 30°: cos 34641, sin 20000
    const auto& t = oscillatorTables();
    const auto [i, q] = osc.rotate(1001, -333);
    EXPECT_EQ(i, 1001 * t.cosine[3000] / 40000 - (-333 * t.sine[3000] / 40000));
    EXPECT_EQ(q, 1001 * t.sine[3000] / 40000 + (-333 * t.cosine[3000] / 40000));
}

TEST(MixOscillator, BlockRotationEqualsOneSampleAtATime) {
    MixOscillator a;
    a.setFrequency(-7321, 44100);
    a.phase = 17;
    MixOscillator b = a;
    std::int32_t i[300];
    std::int32_t q[300];
    for (int k = 0; k < 300; ++k) {
        // These are deterministic inputs spread across ±32767.
        i[k] = (k * 7919) % 65535 - 32767;
        q[k] = (k * 104729) % 65535 - 32767;
    }
    std::int32_t bi[300];
    std::int32_t bq[300];
    std::copy(i, i + 300, bi);
    std::copy(q, q + 300, bq);
    b.rotateBlock(bi, bq, 300);
    for (int k = 0; k < 300; ++k) {
        const auto [ri, rq] = a.rotate(i[k], q[k]);
        ASSERT_EQ(bi[k], ri);
        ASSERT_EQ(bq[k], rq);
    }
    // Besides the samples, the block path must leave the same phase as 300 single rotations.
    EXPECT_EQ(a.phase, b.phase);
}

// The expected bytes fit 127 + 127·sin: 254 at 90°, 0 at 270° and 127 at 0°.
TEST(TuneTone, PeaksAt90AndTroughsAt270Degrees) {
    MixOscillator tune;
    tune.setFrequency(0, 11025);
    tune.phase = 9000;
    EXPECT_EQ(tuneToneByte(tune), 254);
    tune.phase = 27000;
    EXPECT_EQ(tuneToneByte(tune), 0);
    tune.phase = 0;
    EXPECT_EQ(tuneToneByte(tune), 127);
}

TEST(IfOscillator, StepDropsTheFractionAndQuadratureReadsCosineAndSine) {
    IfOscillator osc;
    osc.step(441);  // Fee 44100
    // At 44100 the fraction is dropped to give 57142, while 48000 divides evenly to 52500.
    EXPECT_EQ(osc.phase, 57142);
    IfOscillator at48;
    at48.step(480);
    EXPECT_EQ(at48.phase, 52500);
    const auto [p, q] = osc.quadrature(1000, 3600);  // reads 3600 and 4500
    EXPECT_FLOAT_EQ(p, 1000.0f);
    EXPECT_FLOAT_EQ(q, 0.0f);
    const auto [p90, q90] = osc.quadrature(1000, 900);
    EXPECT_FLOAT_EQ(p90, 0.0f);
    EXPECT_FLOAT_EQ(q90, -1000.0f);  // −x·sin θ
    // An index past the table reads the same as 3600 does.
    EXPECT_EQ(osc.quadrature(1000, 9999), osc.quadrature(1000, 3600));
}

// With silence in, AM puts out cosine[0] × 16383 / 40000 = 16383 on I. Full-scale FM moves the
// phase by 2000 × 36000 / 48000 = 1500 and keeps the magnitude within 2 of 32767. At phase 0 with
// zero corrections, the corrected mix gives (1000, 0).
TEST(TransmitModulators, AmCarriesHalfTheSumAndFmKeepsTheAmplitude) {
    MixOscillator osc;
    osc.setFrequency(0, 48000);
    const auto [ai, aq] = osc.modulateAm(0);
    EXPECT_EQ(ai, 40000 * 16383 / 40000);
    EXPECT_EQ(aq, 0);
    const auto [fi, fq] = osc.modulateFm(32767);  // full scale: +2000 Hz
    EXPECT_EQ(osc.phase, static_cast<std::int32_t>(2000LL * 1000 * 36 / 48000));
    EXPECT_NEAR(std::hypot(fi, fq), 32767, 2);
    osc.phase = 0;
    const auto [ci, cq] = osc.mixCorrected(1000, 1000, 0, 0);
    EXPECT_EQ(ci, 1000);
    EXPECT_EQ(cq, 0);
}

}  // namespace
}  // namespace orv
