#include "dsp/resampler.hpp"

#include <algorithm>

namespace orv {

void Resampler::reset() {
    ratio_ = kScale;
    outputIndex_ = -1;
    halfBlocks_ = 0;
    lastI_ = {};
    lastQ_ = {};
}

void Resampler::setOutputRate(int rateHz, int nominalHz) {
    if (ratio_ == 0) return;
    const std::int64_t h = static_cast<std::int64_t>(rateHz) * kScale / nominalHz;
    if (h == 0) return;
    const std::int64_t position = ratio_ * outputIndex_;
    ratio_ = kScale * kScale / h;
    outputIndex_ = position / ratio_;
    if (position % ratio_ > ratio_ / 2) ++outputIndex_;
}

int Resampler::run(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ) {
    int produced = 0;
    const std::int64_t first = outputIndex_ + 1 - halfBlocks_ * n;
    if (ratio_ == kScale && first >= -2)
        produced = atNominalRatio(blockI, blockQ, n, withQ, first);
    else if (const std::int64_t v = ratio_ * (outputIndex_ + 1); v / kScale - halfBlocks_ * n >= -2)
        produced = stepping(blockI, blockQ, n, withQ, v);
    else
        produced = catchingUp(blockI, blockQ, n);
    lastI_ = {blockI[n - 2], blockI[n - 1]};
    lastQ_ = {blockQ[n - 2], blockQ[n - 1]};
    ++halfBlocks_;
    return produced;
}

int Resampler::atNominalRatio(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ,
                              std::int64_t first) {
    // At the nominal ratio every output falls on an input sample (left weight 1, right
    // weight 0): the outputs are the inputs from `first` on.
    const std::int64_t wanted = std::max<std::int64_t>(n - 1 - first, 0);
    const int produced = static_cast<int>(std::min<std::int64_t>(wanted, static_cast<std::int64_t>(kCapacity)));
    int k = 0;
    for (; k < produced && first + k < 0; ++k) {
        outI_[static_cast<std::size_t>(k)] = sample(blockI, lastI_, first + k);
        if (withQ) outQ_[static_cast<std::size_t>(k)] = sample(blockQ, lastQ_, first + k);
    }
    const auto from = static_cast<std::ptrdiff_t>(first + k);
    std::copy_n(blockI + from, produced - k, outI_.begin() + k);
    if (withQ) std::copy_n(blockQ + from, produced - k, outQ_.begin() + k);
    outputIndex_ += produced;
    return produced;
}

int Resampler::stepping(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ, std::int64_t v) {
    // v = ratio × output index grows by the ratio from output to output: its whole part
    // and remainder in ten-thousandths are carried along rather than divided out. An
    // output then falls between inputs w and w + 1 with weights 10000 − r and r.
    std::int64_t w = v / kScale - halfBlocks_ * n;
    std::int64_t r = v % kScale;
    const std::int64_t wholeStep = ratio_ / kScale;
    const std::int64_t partStep = ratio_ % kScale;
    int produced = 0;
    while (static_cast<std::size_t>(produced) < kCapacity && w + 1 < n) {
        const std::int64_t left = kScale - r;
        outI_[static_cast<std::size_t>(produced)] =
            static_cast<std::int32_t>((sample(blockI, lastI_, w) * left + sample(blockI, lastI_, w + 1) * r) / kScale);
        if (withQ)
            outQ_[static_cast<std::size_t>(produced)] = static_cast<std::int32_t>(
                (sample(blockQ, lastQ_, w) * left + sample(blockQ, lastQ_, w + 1) * r) / kScale);
        ++produced;
        w += wholeStep;
        r += partStep;
        if (r >= kScale) {
            r -= kScale;
            ++w;
        }
    }
    outputIndex_ += produced;
    return produced;
}

int Resampler::catchingUp(const std::int32_t* blockI, const std::int32_t* blockQ, int n) {
    // The position has fallen more than two inputs behind (after a change of ratio): each
    // output is placed on its own, the lagging ones on the oldest input kept.
    const std::int64_t base = kScale * halfBlocks_ * n;
    int produced = 0;
    while (static_cast<std::size_t>(produced) < kCapacity) {
        ++outputIndex_;
        const std::int64_t v = ratio_ * outputIndex_;
        const std::int64_t p = v - base;
        std::int64_t w = v / kScale - halfBlocks_ * n;
        if (w < -2) w = -2;
        if (w + 1 >= n) {
            --outputIndex_;
            break;
        }
        const std::int64_t left = kScale * (w + 1) - p;
        const std::int64_t right = p - kScale * w;
        outI_[static_cast<std::size_t>(produced)] = static_cast<std::int32_t>(
            (sample(blockI, lastI_, w) * left + sample(blockI, lastI_, w + 1) * right) / kScale);
        outQ_[static_cast<std::size_t>(produced)] = static_cast<std::int32_t>(
            (sample(blockQ, lastQ_, w) * left + sample(blockQ, lastQ_, w + 1) * right) / kScale);
        ++produced;
    }
    return produced;
}

}  // namespace orv
