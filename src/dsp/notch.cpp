#include "dsp/notch.hpp"

#include <cmath>
#include <numbers>

namespace orv {

void AudioNotches::design(const std::vector<double>& audioHz, int rate) {
    if (audioHz == designedHz_ && rate == designedRate_) return;
    designedHz_ = audioHz;
    designedRate_ = rate;
    notches_.clear();
    for (const double hz : audioHz) {
        if (!(hz > kWidthHz / 2 && hz < rate / 2.0 - kWidthHz / 2)) continue;
        // The usual notch biquad: zeros on the unit circle at the frequency, poles just
        // inside it, their distance setting the width.
        const double w = 2 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2 * hz / kWidthHz);
        const double a0 = 1 + alpha;
        notches_.push_back({1 / a0, -2 * std::cos(w) / a0, 1 / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0});
    }
}

void AudioNotches::run(std::int32_t* audio, int count) {
    for (int n = 0; n < count; ++n) {
        double x = audio[n];
        for (Biquad& b : notches_) {
            const double y = b.b0 * x + b.z1;
            b.z1 = b.b1 * x - b.a1 * y + b.z2;
            b.z2 = b.b2 * x - b.a2 * y;
            x = y;
        }
        audio[n] = static_cast<std::int32_t>(std::lround(x));
    }
}

}  // namespace orv
