/*
 * Turns each block of I/Q display samples into a level reading and, on the blocks the rate divider
 * lets through, a waterfall row. updateDisplay drives the work: it measures the level through
 * roundedRms, asks divideDisplayRate, runs the integer FFT in transform, has the spectrum averager
 * take and average the magnitudes, maps them onto line_ with mapSpectrum and hands rowColours'
 * result to the canvas. transform also records the rate and full scale of the last transform,
 * which traceDbfs, strongestNear and passbandDbfs read afterwards; before any transform they give
 * −200 dB or hz back. initDisplay sets the half span that the mapping and the trace use.
 */
#include "display/display.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "dsp/simd.hpp"

namespace orv {

namespace {

// Packs into 0x00BBGGRR, as Colour is laid out: rgb(255, 0, 0) is 0x0000FF.
constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(b) << 16 | static_cast<Colour>(g) << 8 | static_cast<Colour>(r);
}

// The number of scale intervals; with halfBandHz it makes whole-kHz or half-kHz steps, e.g. 22000
// / 22 = 1000 per step at 44100.
int tickCount(int fee) {
    if (fee == 44100 || fee == 11025) return 22;
    if (fee == 12000) return 12;
    return 24;
}

// The sum of the squares of both channels when it is exact in a double: every square below
// 2^31 and at most 2^22 of them, so the sum stays below 2^53.
std::optional<std::int64_t> exactSquareSum(std::span<const std::int32_t> i, std::span<const std::int32_t> q) {
    // More than 2^22 samples could push the exact sum past 2^53, so the caller falls back to
    // summing doubles.
    if (i.size() + q.size() > (std::size_t{1} << 22)) return std::nullopt;
    const simd::Kernels& kernels = simd::kernels();
    std::int64_t largestI = 0;
    std::int64_t largestQ = 0;
    const std::uint64_t sum = kernels.squareSum(i.data(), static_cast<int>(i.size()), &largestI) +
                              kernels.squareSum(q.data(), static_cast<int>(q.size()), &largestQ);
    // largestI and largestQ hold the largest square seen, which must stay below 2^31 for the bound
    // to hold.
    if (std::max(largestI, largestQ) >= (std::int64_t{1} << 31)) return std::nullopt;
    return static_cast<std::int64_t>(sum);
}

}  // namespace

Colour waterfallColour(std::int32_t a, bool grey) {
    if (grey) {
        // Linear grey from 0 to 3000: a = 1500 gives 1500 × 255 / 3000 = 127.
        const int q = std::min(a * 255 / 3000, 255);
        return rgb(q, q, q);
    }
    // Thresholds from the contrast 20: d = 70, t1 = 450, t2 = 2500, t3 = 3000.
    a = std::min(a, 3000);
    if (a <= 70) return rgb(0, 0, a * 255 / 70);
    if (a <= 450) {
        const int k = (a - 70) * 255 / 380;
        return rgb(k, k, 255 - k);
    }
    // The green falls from 255 at a = 450 to 128 at a = 2500, where the last band picks up at the
    // same 128, so the colours join without a step.
    if (a <= 2500) return rgb(255, 255 - (a - 450) * 255 / 4100, 0);
    // At a = 3000 green reaches 128 − 127 = 1: almost pure red.
    return rgb(255, 128 - (a - 2500) * 127 / 500, 0);
}

std::vector<ScaleTick> scaleTicks(int fee, int width) {
    const int count = tickCount(fee);
    const std::int32_t half = halfBandHz(fee);
    std::vector<ScaleTick> ticks;
    for (int i = 0; i <= count; ++i) {
        ScaleTick t;
        // Ticks are spread evenly over the columns, the last on column width − 1.
        t.x = i * (width - 1) / count;
        // Symmetric about the centre: at 12000, count 12, half 6000 gives a step of 1000, from (0
        // − 6) × 1000 = −6000 up to +6000.
        t.hz = (i - (count + 1) / 2) * 2 * (half / count);
        int shift = 0;
        const bool last = i == count;
        if (fee >= 44100) {
            t.label = std::to_string(t.hz / 1000);
            // The shift pulls the label left by about half its printed width, so that wider labels
            // such as the negative ones move further.
            shift = t.hz < -19000 ? 7 : t.hz < -10000 ? 10 : last ? 15 : t.hz <= 10000 ? 5 : 10;
        } else {
            char text[16];
            std::snprintf(text, sizeof text, "%3.1f", t.hz / 1000.0);
            t.label = text;
            shift = last ? 18 : (i == 1 && fee == 11025 ? 6 : 11);
        }
        // The first label starts at the left edge so it is not cut off.
        t.labelLeft = i == 0 ? 0 : t.x - shift;
        ticks.push_back(t);
    }
    return ticks;
}

void Display::initDisplay(int fee, WaterfallCanvas* canvas) {
    halfSpan_ = halfBandHz(fee);
    if (canvas) canvas->reset(kWidth, kHeight, scaleTicks(fee, kWidth));
}

void Display::initTransform(int captureRate, int blockLength) {
    (void)captureRate;
    blockLength_ = blockLength;
    // init must come before transform() is used: updateDisplay calls it lazily through
    // transformReady_ with the first block's length.
    spectrum_.init(blockLength, 10);
    transformReady_ = true;
}

std::int32_t Display::roundedRms(std::span<const std::int32_t> i, std::span<const std::int32_t> q,
                                 std::int32_t gain) {
    // The mean is taken over |i| only, though q's squares are summed too.
    const auto rounded = [&](double sum) {
        return static_cast<std::int32_t>(std::nearbyint(std::sqrt(sum / static_cast<double>(i.size()))));
    };
    const std::optional<std::int64_t> whole = exactSquareSum(i, q);
    if (gain == 0) {
        // Squares of whole numbers summed exactly need no order.
        if (whole) return rounded(static_cast<double>(*whole));
        // Too many samples, or too large, for an exact sum: doubles summed i first, then q.
        double sum = 0;
        for (const auto* samples : {&i, &q})
            for (const std::int32_t v : *samples) sum += static_cast<double>(v) * v;
        return rounded(sum);
    }
    // Each square is scaled by 10000 / gain² on its own and the scaled squares are summed in
    // order. That sum lies within (n + 4) rounding errors of 10000 × (exact sum) / gain²,
    // and neither the root nor the rounding goes down as the sum goes up: when both ends of
    // a wider band round alike, the sum in order rounds so too.
    const double divisor = static_cast<double>(gain) * gain;
    if (whole) {
        // The exact sum scaled once, standing in for the in-order sum of scaled squares, which
        // lies within the relative margin below of it.
        const double centre = static_cast<double>(*whole) / divisor * 10000;
        const double margin = (static_cast<double>(i.size() + q.size()) + 8) * 0x1p-51;
        const std::int32_t low = rounded(centre * (1 - margin));
        // Both ends round to the same reading, so the slower pass over each scaled square would
        // give it too and can be skipped.
        if (low == rounded(centre * (1 + margin))) return low;
    }
    const std::size_t n = i.size();
    // Kept as a member so the buffer's storage is reused from block to block.
    squares_.resize(n + q.size());
    double* squares = squares_.data();
    const simd::Kernels& kernels = simd::kernels();
    kernels.scaledSquares(i.data(), static_cast<int>(n), divisor, squares);
    kernels.scaledSquares(q.data(), static_cast<int>(q.size()), divisor, squares + n);
    double sum = 0;
    for (const double v : squares_) sum += v;
    return rounded(sum);
}

Display::Level Display::measureLevel(std::span<const std::int32_t> i, std::span<const std::int32_t> q,
                                     std::int32_t inputGain, bool spectrumAgc) {
    // The display samples carry the input gain when the spectrum AGC is on: take it out,
    // so the meter shows the card's own level.
    const std::int32_t rms = roundedRms(i, q, spectrumAgc ? inputGain : 0);
    Level level;
    // The history's reading, capped at 100 %.
    level.percent = std::min(levelHistory_.add(rms), 100.0);
    // Rounds onto the meter's 0 … 20: 47.5 % gives 49.5 / 5 = 9.9, so position 10; 100 % gives
    // 20.4, so 20.
    level.meterPosition = static_cast<int>(std::nearbyint((level.percent + 2) / 5));
    level.saturated = level.percent >= 70.0;
    level_ = level;
    return level;
}

bool Display::divideDisplayRate(int fee, int fes) {
    ++divider_;
    // At 48000 the divider runs 1, 0, so one block in two is shown; at 96000 it runs 1, 2, 3, 0,
    // so one in 96000 / 24000 = 4.
    if (fee == fes || (fee <= 48000 && divider_ >= 2) || (fee >= 96000 && divider_ >= fee / 24000)) divider_ = 0;
    return divider_ == 0;
}

void Display::mapSpectrum(int captureRate) {
    // E.g. 48000 / 2048 = 23.4375 Hz per bin.
    const float binHz = static_cast<float>(captureRate) / static_cast<float>(blockLength_);
    constexpr int w = kWidth;
    const auto value = [&](int k, float r, int sign) {
        const float v = (static_cast<float>(spectrum_.bin(sign * k)) * (1 - r) +
                         static_cast<float>(spectrum_.bin(sign * (k + 1))) * r) / 33.333f;
        // Linear interpolation between bins k and k + 1, divided by 33.333 and held to 1 … 3000 so
        // it indexes the palette.
        return static_cast<std::int32_t>(simd::roundEven(std::clamp(v, 1.0f, 3000.0f)));
    };
    // Only the positive half is walked: each column x and its mirror w − x share the same bin
    // position, taken from positive and negative bins.
    for (int x = w / 2; x < w; ++x) {
        const std::int32_t f = ((x - w / 2) * 2 * halfSpan_ + halfSpan_) / (w - 2);
        const float l = static_cast<float>(f) / binHz;
        // Stops at kHalf − 1 so that k + 1 still lies within the averaged bins.
        const int k = std::min(static_cast<int>(l), SpectrumAverager::kHalf - 1);
        const float r = l - static_cast<float>(static_cast<int>(l));
        line_[static_cast<std::size_t>(x)] = value(k, r, 1);
        line_[static_cast<std::size_t>(w - x)] = value(k, r, -1);
    }
}

std::vector<Colour> Display::rowColours(bool spectrumAgc, bool grey) const {
    std::int32_t scale = 1;
    if (spectrumAgc) {
        const std::int32_t largest = *std::max_element(line_.begin(), line_.end());
        // The AGC stretches the strongest column towards 3000: a largest value of 150 gives ×20, a
        // largest of 10 would give ×300 and is held to ×100. The zero test covers an all-zero
        // line.
        scale = largest == 0 ? 1 : std::min(3000 / largest, 100);
    }
    // brightness_ is 1, 2, 4 or 8, so a value can reach 3000 × 100 × 8 before clamping, well
    // inside int32.
    scale *= brightness_;
    // The colours of 0 … 3000 worked out once per palette; above 3000 both give 3000's.
    static const auto palettes = [] {
        std::array<std::array<Colour, 3001>, 2> p{};
        for (int a = 0; a <= 3000; ++a) {
            p[0][static_cast<std::size_t>(a)] = waterfallColour(a, false);
            p[1][static_cast<std::size_t>(a)] = waterfallColour(a, true);
        }
        return p;
    }();
    const auto& palette = palettes[grey ? 1 : 0];
    std::vector<Colour> row(line_.size());
    for (std::size_t x = 0; x < line_.size(); ++x) {
        const std::int32_t a = line_[x] * scale;
        // Values over 3000 take entry 3000; negative ones lie outside the table and are worked out
        // directly.
        row[x] = a < 0 ? waterfallColour(a, grey) : palette[static_cast<std::size_t>(std::min(a, 3000))];
    }
    return row;
}

void Display::traceDbfs(std::span<float> columns) const {
    const int width = static_cast<int>(columns.size());
    // Fewer than two columns, or no transform yet: every column gets −200 dB.
    if (width < 2 || rowRate_ == 0) {
        std::fill(columns.begin(), columns.end(), -200.0f);
        return;
    }
    const double binHz = static_cast<double>(rowRate_) / blockLength_;
    const int lastBin = std::min(blockLength_ / 2 - 1, SpectrumAverager::kHalf);
    const auto binAt = [&](double hz) {
        return std::clamp(static_cast<int>(std::lround(hz / binHz)), -lastBin, lastBin);
    };
    // E.g. a half span of 24000 over 481 columns gives 100 Hz a column, centred from −24000 to
    // +24000.
    const double columnHz = 2.0 * halfSpan_ / (width - 1);
    for (int x = 0; x < width; ++x) {
        const double centre = x * columnHz - halfSpan_;
        const int last = binAt(centre + columnHz / 2);
        std::int32_t strongest = 0;
        // The strongest bin within half a column either side, so a narrow carrier is not averaged
        // down by wide columns.
        for (int k = binAt(centre - columnHz / 2); k <= last; ++k) strongest = std::max(strongest, spectrum_.bin(k));
        columns[static_cast<std::size_t>(x)] =
            static_cast<float>(20 * std::log10(std::max(strongest, 1) / rowFullScale_));
    }
}

double Display::strongestNear(double hz, double spanHz) const {
    if (rowRate_ == 0) return hz;
    const double binHz = static_cast<double>(rowRate_) / blockLength_;
    // One bin short of the edge so that best − 1 and best + 1 below are still valid bins.
    const int last = std::min(blockLength_ / 2 - 1, SpectrumAverager::kHalf) - 1;
    const int from = std::clamp(static_cast<int>(std::ceil((hz - spanHz) / binHz)), -last, last);
    const int to = std::clamp(static_cast<int>(std::floor((hz + spanHz) / binHz)), -last, last);
    int best = from;
    for (int k = from; k <= to; ++k)
        if (spectrum_.bin(k) > spectrum_.bin(best)) best = k;
    const double left = spectrum_.bin(best - 1);
    const double centre = spectrum_.bin(best);
    const double right = spectrum_.bin(best + 1);
    const double curve = left - 2 * centre + right;
    // The parabola's vertex, used only at a peak (negative curvature) and kept within half a bin:
    // left 4, centre 10, right 8 give curve −8 and shift 0.5 × (4 − 8) / −8 = +0.25 bin.
    const double shift = curve < 0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0;
    return (best + shift) * binHz;
}

double Display::passbandDbfs(std::int32_t lowHz, std::int32_t highHz) const {
    const int length = fft_.length();
    // Fewer than 4 points leaves no bins either side for the window.
    if (rowRate_ == 0 || length < 4) return -200;
    const double binHz = static_cast<double>(rowRate_) / length;
    const int half = length / 2 - 1;
    const int first = std::clamp(static_cast<int>(std::ceil(lowHz / binHz)), -half, half);
    const int last = std::clamp(static_cast<int>(std::floor(highHz / binHz)), -half, half);
    const std::int32_t* re = fft_.re();
    const std::int32_t* im = fft_.im();
    // Wraps negative offsets onto the FFT's layout: k = −1 reads index length − 1.
    const auto at = [length](int k) { return static_cast<std::size_t>((k + length) % length); };
    double power = 0;
    for (int k = first; k <= last; ++k) {
        // Under a Hann window, taken in the transform (½X[k] − ¼(X[k − 1] + X[k + 1])), a
        // strong signal beside the passband leaks into it 100 dB down instead of 30.
        const double r = 0.5 * re[at(k)] - 0.25 * (static_cast<double>(re[at(k - 1)]) + re[at(k + 1)]);
        const double i = 0.5 * im[at(k)] - 0.25 * (static_cast<double>(im[at(k - 1)]) + im[at(k + 1)]);
        power += r * r + i * i;
    }
    // Any signal keeps 3/8 of its power under the window: a carrier of amplitude A gives
    // A²·L²·3/8 over its bins.
    const double fullScale = rowSampleFullScale_ * rowSampleFullScale_ * 0.375 * length * length;
    return power > 0 ? 10 * std::log10(power / fullScale) : -200;
}

void Display::transform(std::span<const std::int32_t> i, std::span<const std::int32_t> q, int fee,
                        std::int32_t inputGain, bool spectrumAgc) {
    // The first block decides the transform's length.
    if (!transformReady_) initTransform(fee, static_cast<int>(i.size()));
    fft_.forward(i.data(), q.data(), static_cast<int>(i.size()));
    // The display samples are the card's (16-bit) with the input gain / 100 under the AGC.
    rowRate_ = fee;
    // E.g. an input gain of 200 under the AGC doubles the samples, so full scale becomes 65536.
    rowSampleFullScale_ = 32768.0 * (spectrumAgc && inputGain > 0 ? inputGain / 100.0 : 1.0);
    fresh_ = true;
    // The display seconds accumulated in updateDisplay since the last transform, e.g. two
    // 2048-sample blocks at 48000 give about 0.085 s.
    transformInterval_ = sinceTransform_;
    sinceTransform_ = 0;
}

bool Display::updateDisplay(std::span<const std::int32_t> i, std::span<const std::int32_t> q, int fee, int fes,
                            std::int32_t inputGain, bool spectrumAgc, WaterfallCanvas* canvas) {
    ++blocks_;
    fresh_ = false;
    sinceTransform_ += static_cast<double>(i.size()) / fee;
    // The level is measured on every block, displayed or not, before the divider is asked.
    measureLevel(i, q, inputGain, spectrumAgc);
    if (!divideDisplayRate(fee, fes)) {
        if (transformEveryBlock_) transform(i, q, fee, inputGain, spectrumAgc);
        return false;
    }
    transform(i, q, fee, inputGain, spectrumAgc);
    // Magnitudes, averaging and mapping run only for blocks that make a row, so the spectrum the
    // trace reads changes only with the rows.
    spectrum_.magnitudes(fft_.re(), fft_.im(), spectrumAgc);
    spectrum_.average();
    mapSpectrum(fee);
    // A complex tone of amplitude A in the display samples has the magnitude A·√K.
    rowFullScale_ = rowSampleFullScale_ * std::sqrt(spectrumAgc ? 5000.0 : 500000.0);
    if (canvas) canvas->addRow(rowColours(spectrumAgc, grey_));
    return true;
}

}  // namespace orv
