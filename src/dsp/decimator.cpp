/*
 * Reduces I/Q samples from rate fee to fes by averaging runs of inputs, keeping the outputs in
 * fixed buffers until take removes a block from the front. run picks one of three paths. When
 * there is no reduction it copies. When fee is a whole multiple of fes and the state sits on whole
 * runs, it uses runWhole. Otherwise it uses runFractional, which can handle any ratio. count_,
 * last_ and the partial sums carry an unfinished run from one call into the next.
 */
#include "dsp/decimator.hpp"

#include <algorithm>

#include "dsp/simd.hpp"

namespace orv {

int Decimator::passOn(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ) {
    int emitted = 0;
    // Stops at the capacity; the return says how many inputs went in.
    for (; emitted < count && static_cast<std::size_t>(fill_ + emitted) < kCapacity; ++emitted) {
        outI_[static_cast<std::size_t>(fill_ + emitted)] = inI[emitted];
        outQ_[static_cast<std::size_t>(fill_ + emitted)] = withQ ? inQ[emitted] : 0;
    }
    return emitted;
}

int Decimator::run(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int fee, int fes) {
    const int roomLeft = static_cast<int>(kCapacity) - fill_;
    // The whole ratio, e.g. 44100 / 11025 = 4.
    const int whole = fes < fee ? fee / fes : 1;
    int emitted = 0;
    if (fes >= fee)
        emitted = passOn(inI, inQ, count, withQ);
    else if (fee % fes == 0 && last_ == count_ / whole && (count_ % whole != 0 || (sumI_ == 0 && sumQ_ == 0)) &&
             (count_ + count) / whole - count_ / whole <= roomLeft)
        emitted = runWhole(inI, inQ, count, withQ, whole);
    else
        emitted = runFractional(inI, inQ, count, withQ, fee, fes, roomLeft);
    fill_ += emitted;
    return emitted;
}

int Decimator::runFractional(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int fee, int fes,
                             int roomLeft) {
    // Divides by the integer part of the ratio: 48000 / 11025 gives 4.
    const float ratio = static_cast<float>(fee / fes);
    // The quotient count × fes / fee, kept with its remainder so each sample costs an
    // addition rather than a division.
    std::int64_t counted = count_;
    std::int64_t quotient = counted * fes / fee;
    std::int64_t remainder = counted * fes % fee;
    std::int64_t last = last_;
    float sumI = sumI_;
    float sumQ = sumQ_;
    std::int32_t* outI = outI_.data() + fill_;
    std::int32_t* outQ = outQ_.data() + fill_;
    int emitted = 0;
    for (int k = 0; k < count; ++k) {
        sumI += static_cast<float>(inI[k]);
        if (withQ) sumQ += static_cast<float>(inQ[k]);
        ++counted;
        remainder += fes;
        // The quotient steps whenever the remainder passes fee: at 48000 to 11025, starting from
        // count 0, runs end after inputs 5, 9 and 14.
        if (remainder >= fee) {
            remainder -= fee;
            ++quotient;
        }
        if (quotient == last) continue;
        last = quotient;
        // With the buffer full the loop stops, keeping this run's sums while count_ and last_
        // already include the input just added.
        if (emitted >= roomLeft) break;
        outI[emitted] = simd::roundToInt(sumI / ratio);
        outQ[emitted] = withQ ? simd::roundToInt(sumQ / ratio) : 0;
        sumI = 0;
        sumQ = 0;
        ++emitted;
    }
    count_ = counted;
    last_ = last;
    sumI_ = sumI;
    sumQ_ = sumQ;
    return emitted;
}

int Decimator::runWhole(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int whole) {
    const float ratio = static_cast<float>(whole);
    std::int32_t* outI = outI_.data() + fill_;
    std::int32_t* outQ = outQ_.data() + fill_;
    float sumI = sumI_;
    float sumQ = sumQ_;
    int k = 0;
    int emitted = 0;
    // The run the last call began goes on from its sums.
    if (int inRun = static_cast<int>(count_ % whole); inRun != 0) {
        for (; k < count && inRun < whole; ++k, ++inRun) {
            sumI += static_cast<float>(inI[k]);
            if (withQ) sumQ += static_cast<float>(inQ[k]);
        }
        if (inRun == whole) {
            outI[0] = simd::roundToInt(sumI / ratio);
            outQ[0] = withQ ? simd::roundToInt(sumQ / ratio) : 0;
            emitted = 1;
            sumI = 0;
            sumQ = 0;
        }
    }
    // Whole runs side by side, then the start of the next.
    const int runs = (count - k) / whole;
    const simd::Kernels& kernels = simd::kernels();
    // Runs of whole inputs are averaged side by side by the vector kernel.
    kernels.runMeans(inI + k, runs, whole, ratio, outI + emitted);
    if (withQ)
        kernels.runMeans(inQ + k, runs, whole, ratio, outQ + emitted);
    else
        std::fill_n(outQ + emitted, runs, 0);
    emitted += runs;
    // The tail that does not fill a run is summed into the state for the next call.
    for (k += runs * whole; k < count; ++k) {
        sumI += static_cast<float>(inI[k]);
        if (withQ) sumQ += static_cast<float>(inQ[k]);
    }
    count_ += count;
    // Setting last_ to the runs done keeps the next call on this path.
    last_ = count_ / whole;
    sumI_ = sumI;
    sumQ_ = sumQ;
    return emitted;
}

// n must not exceed the outputs waiting; the rest are shifted forward, and a copy forward is valid
// because the destination lies before the source.
void Decimator::take(int n, bool withQ, std::int32_t* blockI, std::int32_t* blockQ) {
    std::copy_n(outI_.begin(), n, blockI);
    if (withQ)
        std::copy_n(outQ_.begin(), n, blockQ);
    else
        std::fill_n(blockQ, n, 0);
    fill_ -= n;
    std::copy_n(outI_.begin() + n, fill_, outI_.begin());
    std::copy_n(outQ_.begin() + n, fill_, outQ_.begin());
}

}  // namespace orv
