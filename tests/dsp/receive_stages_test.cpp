// The receive chain's stages, each on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "dsp/decimator.hpp"
#include "dsp/input_gain.hpp"
#include "dsp/output_stage.hpp"
#include "dsp/resampler.hpp"

namespace orv::test {
namespace {

// Fills `n` values as from, from+step, from+2·step…; ramp(8, 800, 100) gives 800 up to 1500, so
// each stage's output can be checked against a closed form.
std::vector<std::int32_t> ramp(int n, std::int32_t from, std::int32_t step) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = from + step * k;
    return v;
}

TEST(ResamplerStage, AtTheNominalRatioTheOutputsAreTheInputsOneBehind) {
    Resampler resampler;
    resampler.reset();
    const auto first = ramp(8, 0, 100), second = ramp(8, 800, 100);
    ASSERT_EQ(resampler.run(first.data(), first.data(), 8, true), 7);  // the last waits for its right neighbour
    for (int k = 0; k < 7; ++k) EXPECT_EQ(resampler.outI()[k], 100 * k);
    ASSERT_EQ(resampler.run(second.data(), second.data(), 8, true), 8);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(resampler.outQ()[k], 700 + 100 * k) << k;
}

TEST(ResamplerStage, AFasterOutputInterpolatesBetweenNeighbours) {
    Resampler resampler;
    resampler.reset();
    const auto a = ramp(1000, 0, 10);
    // A first block at the nominal rate puts the held neighbour in place before the rate changes.
    resampler.run(a.data(), a.data(), 1000, false);
    resampler.setOutputRate(12000, 11025);  // about 8.8 % more outputs
    // A ratio under kScale means each output advances by less than one input.
    EXPECT_LT(resampler.ratio(), Resampler::kScale);
    const auto b = ramp(1000, 10000, 10);
    const int produced = resampler.run(b.data(), b.data(), 1000, false);
    // 1000 inputs times about 1.088 is about 1088 outputs; the bounds leave room for the held
    // sample and the fractional phase.
    EXPECT_GT(produced, 1080);
    EXPECT_LT(produced, 1095);
    // On a ramp, interpolation between neighbours stays on the ramp: steps of ten times
    // the ratio, within the truncation of each output.
    const double step = 10.0 * static_cast<double>(resampler.ratio()) / Resampler::kScale;
    // Consecutive outputs must differ by the ramp's 10 per input scaled by the ratio read back,
    // within one unit of truncation.
    for (int k = 1; k < produced; ++k) EXPECT_NEAR(resampler.outI()[k] - resampler.outI()[k - 1], step, 1.0) << k;
}

TEST(DecimatorStage, EachRunOfInputsGivesItsMeanAndABlockIsTakenInOrder) {
    struct Case {
        int fee, fes;
        // Equals 96 divided by fee/fes: 48000/12000 = 4 gives 24, 192000/24000 = 8 gives 12, and
        // 12000/12000 = 1 gives 96.
        int expected;  // outputs for 96 inputs
    };
    for (const Case c : {Case{48000, 12000, 24}, Case{44100, 11025, 24}, Case{96000, 24000, 24},
                         Case{192000, 24000, 12}, Case{12000, 12000, 96}}) {
        SCOPED_TRACE(c.fee);
        Decimator decimator;
        decimator.clear();
        const auto i = ramp(96, 0, 2), q = ramp(96, 1000, -2);
        // Every output produced stays waiting until it is taken.
        EXPECT_EQ(decimator.run(i.data(), q.data(), 96, true, c.fee, c.fes), c.expected);
        EXPECT_EQ(decimator.waiting(), c.expected);
        // Inputs per output, for example 4 for 48000 to 12000.
        const int whole = 96 / c.expected;
        std::vector<std::int32_t> blockI(4), blockQ(4);
        decimator.take(4, true, blockI.data(), blockQ.data());
        for (int k = 0; k < 4; ++k) {
            // The mean of a run of `whole` steps of 2 is the run's middle; I and Q add up to 1000.
            EXPECT_EQ(blockI[static_cast<std::size_t>(k)], 2 * k * whole + whole - 1) << k;
            EXPECT_EQ(blockI[static_cast<std::size_t>(k)] + blockQ[static_cast<std::size_t>(k)], 1000) << k;
        }
        // Taking four outputs removes them from the front of what is waiting.
        EXPECT_EQ(decimator.waiting(), c.expected - 4);
        decimator.take(1, false, blockI.data(), blockQ.data());
        // With false as its second argument, the taken block's first Q value is expected to be
        // zero.
        EXPECT_EQ(blockQ[0], 0);
    }
}

TEST(OutputStageAlone, WithoutGainControlTheAudioIsOnlyLimitedAndItsLevelMeasured) {
    ReceiveConfig config;
    config.rxAgcOn = false;
    config.fes = 11025;
    OutputStage stage(config);
    stage.start();
    stage.beginHalfBlock();
    const std::vector<std::int32_t> audio = {0, 1000, -1000, 20000, 30000, -30000, 40000, 12};
    SampleFifo<std::int16_t> speaker;
    stage.run(audio.data(), static_cast<int>(audio.size()), 100, speaker);
    // Values up to 20000 pass unchanged; 30000 comes out as 27220 and 40000 as 29630, with signs
    // kept.
    const std::vector<std::int16_t> expected = {0, 1000, -1000, 20000, 27220, -27220, 29630, 12};
    ASSERT_EQ(speaker.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(speaker.view()[k], expected[k]) << k;
    EXPECT_TRUE(stage.levelUpdated());
    EXPECT_GT(stage.localLevelPercent(), 0);
    EXPECT_TRUE(stage.linkValues().empty());
}

TEST(InputGainStage, TheDeferredDisplayGainsAreThoseWorkedOutAtOnce) {
    // A fixed seed gives the same frames on every run, and both controls read the same data.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-3000, 3000);
    // Two interleaved channels of 2048 frames, split into two halves of 1024 frames (2048 values)
    // each.
    std::vector<std::int16_t> frames(2 * 2048);
    for (auto& s : frames) s = static_cast<std::int16_t>(sample(random));
    ReceiveConfig config;
    config.fee = 48000;
    config.rxAgcOn = false;  // only the display is gained: the steps may wait
    InputGainControl atOnce(config), deferred(config);
    atOnce.start();
    deferred.start();
    std::vector<std::int32_t> samples(2048), displayI(2048), displayQ(2048), laterI(2048), laterQ(2048);
    for (int half = 0; half < 2; ++half) {
        const auto part = std::span<const std::int16_t>(frames).subspan(static_cast<std::size_t>(half * 2048), 2048);
        // Channel 1 with a stride of 2 fills displayI; the contents of `samples` are not checked.
        atOnce.convert(channelStart(part, 2, 1, false), 2, 1024, samples.data(), displayI.data());
        atOnce.convert(channelStart(part, 2, 2, false), 2, 1024, samples.data(), displayQ.data());
        deferred.defer(part, 2, 0, 1024);
        InputGainControl::Stepper stepper = deferred.stepper();
        // 300 steps run here and finish() does the rest, so a partial run before finishing must
        // not change the result.
        for (int k = 0; k < 300; ++k) stepper(k);  // part of the steps alongside
        stepper.finish();
        deferred.finishDeferred(laterI.data(), laterQ.data());
        EXPECT_EQ(laterI, displayI) << half;
        EXPECT_EQ(laterQ, displayQ) << half;
        // The gains must still agree after each half, so whatever the deferred path carries into
        // the next half matches.
        EXPECT_EQ(deferred.gain(), atOnce.gain());
    }
}

}  // namespace
}  // namespace orv::test
