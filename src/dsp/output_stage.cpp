/*
 * Turns one audio block into speaker samples and a level reading. Each sample may be scaled
 * against a smoothed envelope (the audio gain control), is soft-limited, is optionally copied to
 * the link values and passed through the noise reducer, and is clamped to 16 bits. Link values
 * pile up until beginHalfBlock clears them.
 */
#include "dsp/output_stage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dsp/simd.hpp"

namespace orv {

namespace {

constexpr std::int32_t kFullScale = 32767;
constexpr std::int32_t kLimiterKnee = 20000;
constexpr std::int32_t kLimiterScale = 28127;

}  // namespace

std::int32_t OutputStage::softLimit(std::int32_t v) {
    const std::int32_t magnitude = std::abs(v);
    if (magnitude <= kLimiterKnee) return v;
    const float excess =
        static_cast<float>(magnitude - kLimiterKnee) / static_cast<float>(kLimiterScale - kLimiterKnee);
    // 57.296 turns radians into degrees. For |v| = 28127, excess is 1, atan gives 45°, and the
    // result is 20000 + 12767/90 × 45, about 26384.
    const float degrees = std::atan(excess) * 57.296f;
    const float limited =
        static_cast<float>(kLimiterKnee) + static_cast<float>(kFullScale - kLimiterKnee) / 90.0f * degrees;
    const std::int32_t out = simd::roundToInt(limited);
    return v < 0 ? -out : out;
}

void OutputStage::run(const std::int32_t* audio, int n, std::int32_t inputGain, SampleFifo<std::int16_t>& speaker) {
    const ReceiveConfig& settings = config_;
    float power = 0;
    const bool envelopeNeeded = settings.rxAgcOn || settings.linkAudio;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        const std::int32_t a = audio[k];
        power += static_cast<float>(a) * static_cast<float>(a);
        std::int32_t b = a;
        std::int32_t c = a;
        if (envelopeNeeded) {
            std::int32_t e = simd::roundToInt(envelope_.step(static_cast<float>(std::max(std::abs(a), 10))));
            // The floor of 200 caps the boost at 4000/200 = 20.
            if (e < 200) e = 200;
            // Quiet signals are raised towards an envelope of 4000. For e = 1000, a = 500 gives
            // 2000; louder envelopes leave a unchanged.
            b = e <= 4000 ? a * 4000 / e : a;
            c = a * 7000 / e;
            b = softLimit(b);
            c = softLimit(c);
        }
        // With the gain control off, the speaker gets the limited raw sample.
        std::int32_t v = settings.rxAgcOn ? b : softLimit(a);
        if (settings.linkAudio) link_.push_back(c);
        if (settings.noiseReducerLevel > 1) v = noiseReducer_.reduce(v);
        speaker.append(static_cast<std::int16_t>(std::clamp(v, -kFullScale, kFullScale)));
    }
    const float rms = std::sqrt(power / static_cast<float>(n));
    double level = levelHistory_.add(simd::roundToInt(rms));
    // This scales the meter back by the receive gain, in percent of it.
    if (settings.rxAgcOn && inputGain != 0) level = level / inputGain * 100;
    localLevel_ = level * 0.7071;
    levelUpdated_ = true;
}

}  // namespace orv
