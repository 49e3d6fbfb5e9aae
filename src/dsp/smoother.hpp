#pragma once

namespace orv {

// A first-order low-pass stepped per sample: y = (x·T + T·x₋₁ − (T − 2τ)·y₋₁) / (T + 2τ),
// in single precision.
struct Smoother {
    float output = 0;
    float previousInput = 0;
    float period = 0;
    float tau = 0.333f;

    float step(float x) {
        output = (x * period + period * previousInput - (period - 2 * tau) * output) / (period + 2 * tau);
        previousInput = x;
        return output;
    }
};

}  // namespace orv
