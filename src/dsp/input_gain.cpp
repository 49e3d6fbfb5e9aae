#include "dsp/input_gain.hpp"

namespace orv {

void InputGainControl::start() {
    inputGain_ = 100;
    gainTarget_ = 100;
    inputPeak_ = 0;
    peakCount_ = 0;
    peakWindow_ = 2 * (config_.fee / 4);
    inputSmoother_ = {10.0f, 10.0f, 1.0f / (2.0f * static_cast<float>(config_.fee)), 0.333f};
    smootherSettled_ = false;
}

void InputGainControl::applyGains(const std::int16_t* in, std::size_t stride, int count, const std::int32_t* gains,
                                  std::int32_t* display, std::int32_t* samples) const {
    // The gained samples go where a gain control is on (one at least is), the card's own
    // where it is off.
    const bool both = config_.spectrumAgcOn && config_.rxAgcOn;
    std::int32_t* gained = config_.spectrumAgcOn ? display : samples;
    std::int32_t* other = config_.spectrumAgcOn ? samples : display;
    simd::kernels().applyGains(in, static_cast<int>(stride), gains, count, gained);
    if (both) {
        std::copy_n(gained, count, other);
        return;
    }
    simd::kernels().widen(in, static_cast<int>(stride), count, other);
}

void InputGainControl::convert(const std::int16_t* in, std::size_t stride, int count, std::int32_t* samples,
                               std::int32_t* display) {
    if (!config_.spectrumAgcOn && !config_.rxAgcOn) {
        for (std::size_t n = 0; n < static_cast<std::size_t>(count); ++n) display[n] = samples[n] = in[n * stride];
        return;
    }
    // The gain of each sample first: the smoother is one long chain of dependent steps, so
    // it runs alone, its state in registers; the gained samples follow side by side.
    if (gains_.size() < static_cast<std::size_t>(count)) gains_.resize(static_cast<std::size_t>(count));
    std::int32_t* gains = gains_.data();
    Run r = run();
    r.steps(in, stride, count, gains);
    keep(r);
    applyGains(in, stride, count, gains, display, samples);
}

void InputGainControl::defer(std::span<const std::int16_t> frames, int channels, int displayOffset, int count) {
    pending_ = {frames, channels, displayOffset, count, 0};
    if (gains_.size() < static_cast<std::size_t>(2 * count)) gains_.resize(static_cast<std::size_t>(2 * count));
}

void InputGainControl::finishDeferred(std::int32_t* displayI, std::int32_t* displayQ) {
    Pending& p = pending_;
    const auto stride = static_cast<std::size_t>(p.channels);
    const int channels = p.channels == 2 ? 2 : 1;
    const int steps = channels * p.count;
    std::int32_t* gains = gains_.data();
    if (p.stepped < steps) {
        Run r = run();
        for (int c = 1; c <= channels; ++c) {
            const std::int16_t* in = channelStart(p.frames, p.channels, c, config_.rxSwapIq);
            const int first = (c - 1) * p.count;
            const int from = std::max(p.stepped, first);
            if (from < first + p.count)
                r.steps(in + static_cast<std::size_t>(from - first) * stride, stride, first + p.count - from,
                        gains + from);
        }
        keep(r);
        p.stepped = steps;
    }
    // The samples were taken ungained and have moved on: only the display is written.
    for (int c = 1; c <= channels; ++c) {
        std::int32_t* display = (c == 2 ? displayQ : displayI) + p.displayOffset;
        const std::int16_t* in = channelStart(p.frames, p.channels, c, config_.rxSwapIq);
        simd::kernels().applyGains(in, static_cast<int>(stride), gains + (c - 1) * p.count, p.count, display);
    }
    p = {};
}

}  // namespace orv
