#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// Carriers taken out of the audio: one narrow notch (40 Hz wide at −3 dB) for each audio
// frequency, biquads in double precision one after the other; the samples rounded back.
class AudioNotches {
public:
    static constexpr double kWidthHz = 40;

    // Notches at `audioHz` (those outside 0 … rate / 2 left out); the state starts over
    // only when the notches change.
    void design(const std::vector<double>& audioHz, int rate);
    bool empty() const { return notches_.empty(); }
    void run(std::int32_t* audio, int count);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;  // normalised by a0
        double z1 = 0, z2 = 0;
    };
    std::vector<double> designedHz_;
    int designedRate_ = 0;
    std::vector<Biquad> notches_;
};

}  // namespace orv
