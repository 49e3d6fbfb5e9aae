/*
 * Builds and runs FIR filters designed from windowed-sinc halves. BandFilter::design lays a
 * symmetric kernel into the first half of an n-point buffer and keeps its spectrum.
 * BandFilter::process then filters I/Q in two half-blocks by overlap-add in the frequency domain,
 * keeping one sideband. AntiAliasFilter::design picks a cutoff and a length from the input rate
 * and hands the centre-outwards half to SymmetricFir, which filters each channel in place and
 * carries history between calls.
 */
#include "dsp/filters.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/simd.hpp"
#include "dsp/windowed_sinc.hpp"

namespace orv {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

void BandFilter::design(int lowHz, int highHz, int fes, int n) {
    n_ = n;
    // Clamping keeps the upper band edge at or below half the output rate: fes 8000 with highHz
    // 5000 designs up to 4000.
    highHz = std::min(highHz, fes / 2);
    taps_.assign(static_cast<std::size_t>(n), 0);
    const auto blackman = [span = static_cast<float>(n / 2)](float t) { return blackmanWindow(t, span); };
    const std::vector<std::int32_t> half = windowedSincHalf(
        n / 4, static_cast<float>(lowHz), static_cast<float>(highHz), static_cast<float>(fes), 1000000.0f, blackman);
    // The n/4 half-taps are mirrored about index n/4, filling taps 0 … n/2 − 1 and leaving the
    // upper half zero. With n = 1024 the kernel spans 512 taps, so a 512-sample segment convolved
    // with it (1023 samples) fits the transform without wrap-around.
    for (int i = 0; i < n / 4; ++i) {
        taps_[static_cast<std::size_t>(n / 4 - 1 - i)] = half[static_cast<std::size_t>(i)];
        taps_[static_cast<std::size_t>(n / 4 + i)] = half[static_cast<std::size_t>(i)];
    }
    fft_.forward(taps_.data(), nullptr, n);
    // The spectrum is copied out because the FFT's buffers are overwritten by every later forward
    // and inverse call.
    spectrumRe_.assign(fft_.re(), fft_.re() + n);
    spectrumIm_.assign(fft_.im(), fft_.im() + n);
}

void BandFilter::process(const std::int32_t* i, const std::int32_t* q, Sideband sideband, std::int32_t* out) {
    const int n = n_;
    const int half = n / 2;
    for (int h = 0; h < 2; ++h) {
        std::fill(segmentI_.begin(), segmentI_.begin() + n, 0);
        std::fill(segmentQ_.begin(), segmentQ_.begin() + n, 0);
        std::copy_n(i + h * half, half, segmentI_.begin());
        std::copy_n(q + h * half, half, segmentQ_.begin());
        fft_.forward(segmentI_.data(), segmentQ_.data(), n);
        std::int32_t* re = fft_.re();
        std::int32_t* im = fft_.im();
        // Keep one half of the spectrum and mirror it onto the other: the inverse is then
        // real and holds only that sideband.
        for (int d = 1; d < half; ++d) {
            if (sideband == Sideband::Upper) {
                re[n - d] = re[d];
                im[n - d] = -im[d];
            } else if (sideband == Sideband::Lower) {
                re[d] = re[n - d];
                im[d] = -im[n - d];
            }
        }
        for (int k = 0; k < n; ++k) {
            const std::int64_t xr = re[k];
            const std::int64_t xi = im[k];
            const std::int64_t hr = spectrumRe_[static_cast<std::size_t>(k)];
            const std::int64_t hi = spectrumIm_[static_cast<std::size_t>(k)];
            // Products are formed in 64 bits and scaled down by kDivisor before being narrowed to
            // 32.
            re[k] = static_cast<std::int32_t>((xr * hr - xi * hi) / kDivisor);
            im[k] = static_cast<std::int32_t>((xi * hr + xr * hi) / kDivisor);
        }
        fft_.inverse();
        // Overlap-add: the upper half of the previous inverse, kept in tail_, adds onto the lower
        // half of this one, so tail_ carries state into the second pass and into the next call.
        for (int k = 0; k < half; ++k) out[h * half + k] = tail_[static_cast<std::size_t>(half + k)] + re[k];
        std::copy_n(re, n, tail_.begin());
    }
}

void AntiAliasFilter::design(int fee) {
    float cutoff = 4300.0f;
    int length = 0;
    if (fee <= 48000) {
        // Length scales with the rate and is made even: 44100 gives 140, 48000 gives 152, and 8000
        // gives 25, rounded up to 26.
        length = 140 * fee / 44100;
        if (length % 2 != 0) ++length;
    } else {
        cutoff = 5400.0f;
        length = fee >= 192000 ? 80 : 40;
    }
    // The window spans the full length, while length / 2 coefficients are designed, centre
    // outwards.
    const auto blackman = [span = static_cast<float>(length)](float t) { return blackmanWindow(t, span); };
    fir_.setCoefficients(windowedSincHalf(length / 2, 0.0f, cutoff, static_cast<float>(fee), 1000000.0f, blackman),
                         1000000.0f);
}

void SymmetricFir::setCoefficients(std::vector<std::int32_t> centreOutwards, float scale) {
    coefficients_ = std::move(centreOutwards);
    floatCoefficients_.assign(coefficients_.begin(), coefficients_.end());
    scale_ = scale;
    clear();
}

void SymmetricFir::clear() {
    // Each channel's history starts as taps() − 1 zeros, or as none when there are no taps.
    for (auto& h : history_) h.assign(static_cast<std::size_t>(std::max(taps() - 1, 0)), 0.0f);
}

void SymmetricFir::run(int channel, std::int32_t* samples, int count) {
    if (coefficients_.empty() || count <= 0) return;
    auto& h = history_[static_cast<std::size_t>(channel)];
    const std::size_t keep = static_cast<std::size_t>(taps() - 1);
    const std::size_t live = keep + static_cast<std::size_t>(count);
    // The history only grows, so repeated blocks of the same size allocate once.
    if (h.size() < live) h.resize(live);
    float* x = h.data();
    for (int n = 0; n < count; ++n) x[keep + static_cast<std::size_t>(n)] = static_cast<float>(samples[n]);
    // Output n sums c_i × (d[L/2 − 1 − i] + d[L/2 + i]), d[0] the newest; in the history
    // the newest input of output n sits at keep + n.
    const int halfTaps = static_cast<int>(coefficients_.size());
    simd::kernels().pairFir(x + keep, -(halfTaps - 1), -halfTaps, 1, floatCoefficients_.data(), halfTaps, false,
                            scale_, count, samples);
    // The last keep inputs slide to the front as the next call's history: keep 139 and count 512
    // move x[512 … 650] to x[0 … 138].
    std::copy(x + count, x + live, x);
}

}  // namespace orv
