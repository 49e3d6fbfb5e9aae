#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orv {

// The centre-outwards half of a windowed-sinc band-pass (a low-pass with lowHz 0) at the
// offsets t = k + 0.5 from the middle, in single precision, each tap rounded to nearest:
// (sin(2π·t·high/rate) − sin(2π·t·low/rate)) / (π·t) × window(t) × scale. The receive
// path's filters share it; the transmit path designs in double precision (tx_filters).
template <typename Window>
std::vector<std::int32_t> windowedSincHalf(int halfTaps, float lowHz, float highHz, float rate, float scale,
                                           Window window) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<std::int32_t> half(static_cast<std::size_t>(halfTaps));
    for (int i = 0; i < halfTaps; ++i) {
        const float t = static_cast<float>(i) + 0.5f;
        const float band = std::sin(2.0f * kPi * t * highHz / rate) - std::sin(2.0f * kPi * t * lowHz / rate);
        half[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(std::nearbyint(band / (kPi * t) * window(t) * scale));
    }
    return half;
}

// The Blackman window over `span` taps at t, in single precision.
inline float blackmanWindow(float t, float span) {
    constexpr float kPi = std::numbers::pi_v<float>;
    return 0.42f + 0.5f * std::cos(2.0f * kPi * t / span) + 0.08f * std::cos(4.0f * kPi * t / span);
}

}  // namespace orv
