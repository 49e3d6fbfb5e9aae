#pragma once

#include <array>
#include <cstdint>

namespace orv {

// The rate regulator's resampler: the half block at Fee to the ratio the output-rate
// regulation chose, by linear interpolation between neighbours, the last two inputs of
// the previous half block kept for the first outputs. Positions are in ten-thousandths of
// an input sample.
class Resampler {
public:
    static constexpr std::size_t kCapacity = 4301;
    static constexpr std::int64_t kScale = 10000;

    // The nominal ratio and the first position.
    void reset();
    // Lets the output run at `rateHz` against `nominalHz` by changing the ratio, keeping
    // the position in the input.
    void setOutputRate(int rateHz, int nominalHz);
    // Resamples n inputs (Q only `withQ`: the other modes have demodulated it away, and
    // nothing reads it); the number of outputs.
    int run(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ);

    const std::int32_t* outI() const { return outI_.data(); }
    const std::int32_t* outQ() const { return outQ_.data(); }
    std::int32_t* outI() { return outI_.data(); }
    std::int32_t* outQ() { return outQ_.data(); }
    std::int64_t ratio() const { return ratio_; }

private:
    int atNominalRatio(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ, std::int64_t first);
    int stepping(const std::int32_t* blockI, const std::int32_t* blockQ, int n, bool withQ, std::int64_t v);
    int catchingUp(const std::int32_t* blockI, const std::int32_t* blockQ, int n);
    std::int32_t sample(const std::int32_t* block, const std::array<std::int32_t, 2>& last, std::int64_t w) const {
        return w < 0 ? last[static_cast<std::size_t>(w + 2)] : block[static_cast<std::size_t>(w)];
    }

    std::int64_t ratio_ = kScale;
    std::int64_t outputIndex_ = -1;
    std::int64_t halfBlocks_ = 0;
    std::array<std::int32_t, 2> lastI_{};
    std::array<std::int32_t, 2> lastQ_{};
    alignas(64) std::array<std::int32_t, kCapacity> outI_{};
    alignas(64) std::array<std::int32_t, kCapacity> outQ_{};
};

}  // namespace orv
