#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/receive_config.hpp"
#include "dsp/simd.hpp"
#include "dsp/smoother.hpp"

namespace orv {

// Where channel 1 (I) or 2 (Q) starts in the captured frames: I is the left channel and Q
// the right, unless they are swapped.
inline const std::int16_t* channelStart(std::span<const std::int16_t> frames, int channels, int channel, bool swap) {
    const bool right = channels == 2 && ((channel == 2) != swap);
    return frames.data() + (right ? 1 : 0);
}

// The input gain control: a peak detector over half a second of each channel sets the
// target that holds the gained peak at a third of full scale, and a smoother moves the
// gain to it sample by sample. The gained samples go to the display (spectrum gain
// control) and to the receive chain (receive gain control), the card's own where a gain
// control is off.
class InputGainControl {
public:
    explicit InputGainControl(const ReceiveConfig& config) : config_(config) {}

    // Gain 100 and a new peak window for Fee.
    void start();
    std::int32_t gain() const { return inputGain_; }

    // Gains `count` samples in[k × stride] into samples and display.
    void convert(const std::int16_t* in, std::size_t stride, int count, std::int32_t* samples, std::int32_t* display);

    // Without the receive gain control the samples do not depend on the gain, which only
    // the display needs: its steps may wait, to go alongside another long chain of
    // dependent steps of the half block (see Stepper), and finish() does what is left.
    void defer(std::span<const std::int16_t> frames, int channels, int displayOffset, int count);
    void finishDeferred(std::int32_t* displayI, std::int32_t* displayQ);

private:
    // The state, held in locals through a run of steps.
    struct Run {
        Smoother smoother;
        bool settled;
        std::int32_t peak;
        std::int32_t peakCount;
        std::int32_t target;
        std::int32_t gain;
        std::int32_t window;
        bool fixedGain;  // the correction window holds the gain at 100

        // The gain the smoother gives now.
        std::int32_t smootherGain() const {
            return fixedGain ? 100 : static_cast<std::int32_t>(simd::roundEven(smoother.output));
        }
        // One sample v through the peak detector and the smoother; the sample's gain.
        std::int32_t step(std::int32_t v) {
            peak = std::max(peak, v < 0 ? -v : v);
            // Once a step leaves the smoother as it found it, every later step with the
            // same target does too.
            if (!settled) {
                const float output = smoother.output;
                const float previousInput = smoother.previousInput;
                smoother.step(static_cast<float>(target));
                settled = smoother.output == output && smoother.previousInput == previousInput;
            }
            gain = smootherGain();
            if (++peakCount >= window) {
                // The gained peak settles at 10922, a third of full scale.
                const std::int32_t next = peak == 0 ? 5000 : std::clamp(1092200 / peak, 100, 5000);
                if (next != target) settled = false;
                target = next;
                peak = 0;
                peakCount = 0;
            }
            return gain;
        }
        // Steps in[k × stride] for k < count into gains. While the smoother is settled and
        // the peak window goes on, the gain stays and only the peak moves: such stretches
        // are taken whole.
        void steps(const std::int16_t* in, std::size_t stride, int count, std::int32_t* gains) {
            for (int n = 0; n < count;) {
                const int stretch = settled ? std::min(count - n, window - 1 - peakCount) : 0;
                if (stretch <= 0) {
                    gains[n] = step(in[static_cast<std::size_t>(n) * stride]);
                    ++n;
                    continue;
                }
                const std::int16_t* from = in + static_cast<std::size_t>(n) * stride;
                peak = std::max(peak, simd::kernels().peakMagnitude(from, static_cast<int>(stride), stretch));
                peakCount += stretch;
                gain = smootherGain();
                std::fill_n(gains + n, stretch, gain);
                n += stretch;
            }
        }
    };
    // A half block whose display gains are still to be worked out, and how many of its
    // gain steps (I then Q) are done.
    struct Pending {
        std::span<const std::int16_t> frames;
        int channels = 2;
        int displayOffset = 0;
        int count = 0;
        int stepped = 0;
    };

public:
    // Runs the deferred half block's gain steps two at a time (I, then Q) as the
    // demodulator's high-pass or the de-emphasis calls it with each sample's index: two
    // chains of dependent steps overlap, which pays only with such a long chain.
    class Stepper {
    public:
        // Inline, as are finish() and what they call: the stepper lives in the caller's
        // registers only while its address goes nowhere the compiler cannot see.
        explicit Stepper(InputGainControl& control)
            : control_(control),
              pending_(control.pending_),
              run_(control.run()),
              count_(pending_.count),
              steps_(pending_.count > 0 && pending_.stepped == 0 ? (pending_.channels == 2 ? 2 : 1) * pending_.count
                                                                 : 0),
              stride_(static_cast<std::size_t>(pending_.channels)),
              inI_(steps_ > 0 ? channelStart(pending_.frames, pending_.channels, 1, control.config_.rxSwapIq)
                              : nullptr),
              inQ_(steps_ > 0 ? channelStart(pending_.frames, pending_.channels, 2, control.config_.rxSwapIq)
                              : nullptr),
              gains_(control.gains_.data()) {}
        bool active() const { return steps_ > 0; }
        void operator()(int k) {
            const int until = std::min(2 * (k + 1), steps_);
            for (; done_ < until; ++done_) {
                const bool q = done_ >= count_;
                const std::int16_t* in = q ? inQ_ : inI_;
                gains_[done_] = run_.step(in[static_cast<std::size_t>(q ? done_ - count_ : done_) * stride_]);
            }
        }
        // Hands the state back to the gain control.
        void finish() {
            if (steps_ == 0 || done_ == 0) return;
            control_.keep(run_);
            pending_.stepped = done_;
            steps_ = 0;
        }

    private:
        InputGainControl& control_;
        Pending& pending_;
        Run run_;
        int count_;  // samples a channel
        int steps_;
        std::size_t stride_;
        const std::int16_t* inI_;
        const std::int16_t* inQ_;
        std::int32_t* gains_;
        int done_ = 0;
    };
    Stepper stepper() { return Stepper(*this); }

private:
    Run run() const {
        return {inputSmoother_, smootherSettled_, inputPeak_,  peakCount_,
                gainTarget_,    inputGain_,       peakWindow_, config_.correctionWindowOpen};
    }
    void keep(const Run& run) {
        inputSmoother_ = run.smoother;
        smootherSettled_ = run.settled;
        inputPeak_ = run.peak;
        peakCount_ = run.peakCount;
        gainTarget_ = run.target;
        inputGain_ = run.gain;
    }
    void applyGains(const std::int16_t* in, std::size_t stride, int count, const std::int32_t* gains,
                    std::int32_t* display, std::int32_t* samples) const;

    const ReceiveConfig& config_;
    std::int32_t inputGain_ = 100;
    std::int32_t gainTarget_ = 100;
    std::int32_t inputPeak_ = 0;
    std::int32_t peakCount_ = 0;
    std::int32_t peakWindow_ = 2 * (44100 / 4);
    Smoother inputSmoother_;
    bool smootherSettled_ = false;
    std::vector<std::int32_t> gains_;
    Pending pending_;
};

}  // namespace orv
