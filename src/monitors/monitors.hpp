#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orv {

// The output-rate regulation run every 3 s: the speaker queue's average fill after each
// refill, against a target of 170 % of a buffer, moves the output rate by a little.
// Where the queue settles when the two cards' clocks agree depends on the rate (the
// primed silence and the blocks the chain hands out against the playback buffers: about
// 177 % at 11025, 184 % at 12000, 208 % at 192000). Held to 170 % the rate would hunt off
// nominal with no drift at all, resampling the audio for minutes or for good. The fill
// also swings by a few percent from period to period as the blocks beat against the
// buffers (a cycle of 3 to 8 periods). So the rate follows the fill's departure from the
// level it settled at: the mean of the first eight periods after each start (during
// which the mean so far stands in), and the gross corrections keep their 170 % target.
class OutputRateRegulator {
public:
    static constexpr std::int32_t kFillTarget = 170;

    struct Result {
        std::int32_t fillPercent = 0;
        // Samples to drop from (positive) or put in front of (negative) the speaker queue.
        std::int32_t correctionSamples = 0;
        int adaptedRate = 0;
    };

    // One period's refills: the queue length left after each, summed, and their count
    // (never 0). `fes` the output rate, `correctionWindow` the receive I/Q window open.
    Result regulate(std::int64_t fillSum, std::int32_t refills, int outBufferBytes, int fee, int fes,
                    bool feRegulated, bool correctionWindow);
    // The history of corrections starts again (latency change, new rate, transmission).
    void clearHistory() {
        corrections_ = {};
        learning_ = {};
    }

private:
    static constexpr int kLearningPeriods = 8;

    // The settled fill: the rounded mean of the periods learnt so far.
    struct Learning {
        std::int64_t sum = 0;
        int periods = 0;
        std::int32_t level() const { return static_cast<std::int32_t>((2 * sum + periods) / (2 * periods)); }
    };

    std::array<std::int32_t, 4> corrections_{};
    Learning learning_;  // since the start (or a gross correction while learning)
};

// The capture watchdog run every 1.1 s: false when no capture buffer completed since the
// previous look.
class CaptureWatchdog {
public:
    bool capturing(std::int32_t captureCount) {
        if (captureCount == seen_) return false;
        seen_ = captureCount;
        return true;
    }

private:
    std::int32_t seen_ = 20;
};

// The processor-load readout: each new reading shown averaged with the previous one.
class LoadMeter {
public:
    int show(int percent) {
        const int shown = (percent + previous_) / 2;
        previous_ = percent;
        return shown;
    }

private:
    int previous_ = 0;
};

}  // namespace orv
