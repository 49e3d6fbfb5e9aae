#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/decimator.hpp"
#include "dsp/demodulators.hpp"
#include "dsp/filters.hpp"
#include "dsp/input_gain.hpp"
#include "dsp/mode.hpp"
#include "dsp/notch.hpp"
#include "dsp/oscillator.hpp"
#include "dsp/output_stage.hpp"
#include "dsp/receive_config.hpp"
#include "dsp/resampler.hpp"
#include "dsp/sample_fifo.hpp"

namespace orv {

// Sample arrays of the receive path: 16-bit-range values, index 0 the oldest.
inline constexpr std::size_t kSampleCapacity = 4097;
using SampleArray = std::array<std::int32_t, kSampleCapacity>;

// The receive chain from captured half blocks at Fee to speaker audio at Fes, composed of
// its stages: the input gain control and the I/Q correction, the band shift (the shared
// oscillator), the demodulators, the rate regulator's resampler, anti-alias filtering and
// the decimator, blocks through the band filter with sideband selection, then the output
// stage (audio gain control, soft limiter, noise reducer, level meter).
class ReceiveChain {
public:
    explicit ReceiveChain(MixOscillator& mix) : mix_(mix) {}

    const ReceiveConfig& config() const { return config_; }
    void setMode(Mode mode) { config_.mode = mode; }
    void setRates(int fee, int fes, bool fesEqualsFee) {
        config_.fee = fee;
        config_.fes = fes;
        config_.fesEqualsFee = fesEqualsFee;
    }
    void setReceiverIsSdR(bool sdr) { config_.receiverIsSdR = sdr; }
    void setRxAgc(bool on) { config_.rxAgcOn = on; }
    void setSpectrumAgc(bool on) { config_.spectrumAgcOn = on; }
    void setSwapIq(bool swap) { config_.rxSwapIq = swap; }
    void setLinkAudio(bool on) { config_.linkAudio = on; }
    // Carriers to take out of the sidebands' audio, as offsets from the band's centre;
    // none: the audio as it always was.
    void setNotches(std::vector<std::int32_t> offsetsHz) { notchOffsets_ = std::move(offsetsHz); }
    const std::vector<std::int32_t>& notches() const { return notchOffsets_; }
    void setCorrectionWindowOpen(bool open) { config_.correctionWindowOpen = open; }
    void setNoiseReducerLevel(int level) { config_.noiseReducerLevel = level; }
    void setCorrections(std::int32_t amplitude, std::int32_t phase) {
        config_.amplitudeCorrection = amplitude;
        config_.phaseCorrection = phase;
    }
    void setMixFrequencies(std::int64_t rxHz, std::int64_t ifHz) {
        config_.rxMixFrequencyHz = rxHz;
        config_.ifMixFrequencyHz = ifHz;
    }

    // Gain control to its start, the decimator emptied, the anti-alias filter designed.
    void initReceive();
    void resetResampler();
    // Lets the output run at `rateHz` (close to the nominal Fes) by changing the ratio.
    void setOutputRate(int rateHz);
    void designBandFilter(int lowHz, int highHz, int blockLength);
    // Designs the anti-alias filter for Fee and clears its delay lines.
    void initAntiAlias() { antiAlias_.design(config_.fee); }
    void setupIfFilters() { demodulators_.setupIfFilters(modeNumber(config_.mode), config_.fee); }
    // The noise reducer restarted for Fes with the step of its level (2 weak, 3 strong).
    void resetNoiseReducer() {
        output_.noiseReducer().setStep(config_.noiseReducerLevel == 3 ? 1 : 3);
        output_.noiseReducer().reset(config_.fes);
    }
    const NoiseReducer& noiseReducer() const { return output_.noiseReducer(); }

    // The entry: one half block of captured frames (16-bit, `channels` samples a frame,
    // left I and right Q) through the whole chain. Speaker audio that completes is
    // appended to `speaker`; the display samples go to position `displayOffset` on.
    void process(std::span<const std::int16_t> frames, int channels, int displayOffset,
                 SampleFifo<std::int16_t>& speaker);

    // The stages of `process`, open for tests.
    // Reads `count` samples of one channel (1 = I, 2 = Q) into the block and the display.
    void convertHalfBlock(std::span<const std::int16_t> frames, int channels, int channel, int count,
                          int displayOffset);
    void correctIq(int count);

    // The display samples of the last block (with the spectrum AGC's gain when it is on).
    std::span<const std::int32_t> displayI(int count) const { return std::span(displayI_).first(static_cast<std::size_t>(count)); }
    std::span<const std::int32_t> displayQ(int count) const { return std::span(displayQ_).first(static_cast<std::size_t>(count)); }
    std::span<const std::int32_t> blockI(int count) const { return std::span(blockI_).first(static_cast<std::size_t>(count)); }
    std::span<const std::int32_t> blockQ(int count) const { return std::span(blockQ_).first(static_cast<std::size_t>(count)); }
    // The link's values of the last half block, while link audio is on.
    const std::vector<std::int32_t>& linkValues() const { return output_.linkValues(); }
    // Whether the last half block completed an audio block (and so measured its level).
    bool levelUpdated() const { return output_.levelUpdated(); }

    std::int32_t inputGain() const { return gain_.gain(); }
    double localLevelPercent() const { return output_.localLevelPercent(); }
    std::int64_t resampleRatio() const { return resampler_.ratio(); }

    static std::int32_t softLimit(std::int32_t v) { return OutputStage::softLimit(v); }

private:
    void processHalfBlock(int count, SampleFifo<std::int16_t>& speaker);
    // The notches' audio frequencies for the mixer as it is set, and the notches run.
    void takeOutCarriers(int count);
    // Demodulates AM, FM and broadcast FM in the block; the gain steps still to do go
    // alongside the high-pass of AM and FM.
    void demodulate(int count);
    // The anti-alias filter, or the de-emphasis of broadcast FM at 192000 with the gain
    // steps still to do alongside it.
    void filterResampled(int resampled, bool sideband);
    void blockStage(int n, SampleFifo<std::int16_t>& speaker);

    ReceiveConfig config_;
    MixOscillator& mix_;
    InputGainControl gain_{config_};
    Demodulators demodulators_;
    Resampler resampler_;
    AntiAliasFilter antiAlias_;
    Decimator decimator_;
    BandFilter bandFilter_;
    OutputStage output_{config_};

    alignas(64) SampleArray blockI_{};
    alignas(64) SampleArray blockQ_{};
    alignas(64) SampleArray displayI_{};
    alignas(64) SampleArray displayQ_{};
    std::vector<std::int32_t> notchOffsets_;
    AudioNotches notches_;
    std::vector<double> notchAudioHz_;
    alignas(64) std::array<std::int32_t, kSampleCapacity> audio_{};
};

}  // namespace orv
