/*
 * Computes one regulation period: the fill percentage, a gross correction of a third of a buffer
 * beyond ±50 points, the settled level learnt over the first eight calm periods, and an output
 * rate nudged by a four-period mean and clamped near nominal.
 */
#include "monitors/monitors.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dsp/rates.hpp"

namespace orv {

OutputRateRegulator::Result OutputRateRegulator::regulate(std::int64_t fillSum, std::int32_t refills,
                                                          int outBufferBytes, int fee, int fes, bool feRegulated,
                                                          bool correctionWindow) {
    Result result;
    // For example, fillSum 3400 over 10 refills of a 400-byte buffer gives 3400 × 100 / (10 × 200)
    // = 170.
    result.fillPercent = static_cast<std::int32_t>(fillSum * 100 / (static_cast<std::int64_t>(refills) * (outBufferBytes / 2)));
    const std::int32_t gross = result.fillPercent - kFillTarget;
    // Gross excursions are corrected at once by two thirds of a buffer; one while the
    // settled level is learnt starts the learning again.
    if (gross > 50) result.correctionSamples = outBufferBytes / 3;
    if (gross < -50) result.correctionSamples = -(outBufferBytes / 3);
    if (learning_.periods < kLearningPeriods) {
        if (result.correctionSamples != 0) {
            learning_ = {};
        } else {
            learning_.sum += result.fillPercent;
            ++learning_.periods;
        }
    }
    const std::int32_t settled = learning_.periods > 0 ? learning_.level() : kFillTarget;
    const std::int32_t c = result.fillPercent - settled;
    std::copy(corrections_.begin() + 1, corrections_.end(), corrections_.begin());
    // Integer division truncates: c = 12 stores −2, while c = 4 stores 0, so small swings leave
    // the rate alone.
    corrections_.back() = -(c / 5);
    const int n = nominalOutputRate(fee, false);
    const float mean = static_cast<float>(std::accumulate(corrections_.begin(), corrections_.end(), 0)) / 4.0f;
    int adapted = static_cast<int>(std::nearbyint(mean * static_cast<float>(fes) / 11025.0f)) + n;
    if (correctionWindow) adapted = n;
    // At n = 11025 the clamp allows ±11 when regulated and ±1 otherwise; at 48000 it allows ±47 or
    // ±4.
    const int k = feRegulated ? n * 11 / 11025 : n / 11025;
    result.adaptedRate = std::clamp(adapted, n - k, n + k);
    return result;
}

}  // namespace orv
