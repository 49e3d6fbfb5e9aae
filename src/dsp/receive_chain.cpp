#include "dsp/receive_chain.hpp"

#include <algorithm>

#include "dsp/rates.hpp"
#include "dsp/simd.hpp"

namespace orv {

void ReceiveChain::initReceive() {
    gain_.start();
    output_.start();
    decimator_.clear();
    if (config_.fes < config_.fee) antiAlias_.design(config_.fee);
}

void ReceiveChain::resetResampler() { resampler_.reset(); }

void ReceiveChain::setOutputRate(int rateHz) {
    resampler_.setOutputRate(rateHz, nominalOutputRate(config_.fee, false));
}

void ReceiveChain::designBandFilter(int lowHz, int highHz, int blockLength) {
    bandFilter_.design(lowHz, highHz, config_.fes, blockLength);
}

void ReceiveChain::process(std::span<const std::int16_t> frames, int channels, int displayOffset,
                           SampleFifo<std::int16_t>& speaker) {
    const ReceiveConfig& settings = config_;
    const int count = static_cast<int>(frames.size()) / channels;
    // Without the receive gain control the samples do not depend on the gain, which only
    // the display needs: the gain smoother then steps alongside another long chain of
    // dependent steps of the half block, the high-pass of AM and FM or the de-emphasis of
    // broadcast FM at 192000, so the two overlap. (Alongside the decimator's short sums
    // it only slows them down.)
    const bool overlap = settings.spectrumAgcOn && !settings.rxAgcOn && settings.fes < settings.fee &&
                         (usesIntermediateFrequency(settings.mode) || settings.mode == Mode::BroadcastFm192);
    if (overlap) {
        const auto stride = static_cast<std::size_t>(channels);
        const std::int16_t* inI = channelStart(frames, channels, 1, settings.rxSwapIq);
        for (std::size_t n = 0; n < static_cast<std::size_t>(count); ++n) blockI_[n] = inI[n * stride];
        if (channels == 2) {
            const std::int16_t* inQ = channelStart(frames, channels, 2, settings.rxSwapIq);
            for (std::size_t n = 0; n < static_cast<std::size_t>(count); ++n) blockQ_[n] = inQ[n * stride];
        }
        gain_.defer(frames, channels, displayOffset, count);
    } else {
        convertHalfBlock(frames, channels, 1, count, displayOffset);
        if (channels == 2) convertHalfBlock(frames, channels, 2, count, displayOffset);
    }
    if (channels != 2) {
        std::fill_n(blockQ_.begin(), count, 0);
        std::fill_n(displayQ_.begin() + displayOffset, count, 0);
    }
    if (settings.receiverIsSdR) correctIq(count);
    processHalfBlock(count, speaker);
    if (overlap) gain_.finishDeferred(displayI_.data(), displayQ_.data());
}

void ReceiveChain::convertHalfBlock(std::span<const std::int16_t> frames, int channels, int channel, int count,
                                    int displayOffset) {
    const std::int16_t* in = channelStart(frames, channels, channel, config_.rxSwapIq);
    std::int32_t* samples = (channel == 2 ? blockQ_ : blockI_).data();
    std::int32_t* display = (channel == 2 ? displayQ_ : displayI_).data() + displayOffset;
    gain_.convert(in, static_cast<std::size_t>(channels), count, samples, display);
}

void ReceiveChain::correctIq(int count) {
    // With no correction the sample comes back unchanged: q × 1000 / 1000 is within 0.004
    // of q for 16-bit q, and the phase term is zero.
    if (config_.amplitudeCorrection == 0 && config_.phaseCorrection == 0) return;
    const float amplitude = static_cast<float>(config_.amplitudeCorrection + 1000);
    const float phase = static_cast<float>(config_.phaseCorrection * 1565);
    for (std::size_t n = 0; n < static_cast<std::size_t>(count); ++n) {
        std::int32_t q = simd::roundToInt(amplitude * static_cast<float>(blockQ_[n]) / 1000.0f);
        q = simd::roundToInt(static_cast<float>(q) - phase * static_cast<float>(blockI_[n]) / 1000000.0f);
        blockQ_[n] = q;
    }
}

void ReceiveChain::processHalfBlock(int count, SampleFifo<std::int16_t>& speaker) {
    const ReceiveConfig& settings = config_;
    const Mode mode = settings.mode;
    const bool sideband = isSideband(mode);
    output_.beginHalfBlock();
    if (mode != Mode::BroadcastFm96 && mode != Mode::BroadcastFm192) {
        // USB and LSB shift the tuned signal to 0 Hz; AM and FM put their carrier on the
        // intermediate frequency.
        mix_.setFrequency(sideband ? settings.rxMixFrequencyHz : settings.ifMixFrequencyHz, settings.fee);
        mix_.rotateBlock(blockI_.data(), blockQ_.data(), count);
    }
    if (!sideband) demodulate(count);
    // Q only for the sidebands: the other modes have demodulated it away.
    const int resampled = resampler_.run(blockI_.data(), blockQ_.data(), count, sideband);
    if (settings.fes < settings.fee) filterResampled(resampled, sideband);
    decimator_.run(resampler_.outI(), resampler_.outQ(), resampled, sideband, settings.fee, settings.fes);
    for (int pass = 0; pass < 2 && decimator_.waiting() >= count; ++pass) blockStage(count, speaker);
}

void ReceiveChain::demodulate(int count) {
    const Mode mode = config_.mode;
    const int fee = config_.fee;
    // A local stepper: its state stays in registers through the high-pass's loop.
    InputGainControl::Stepper stepper = gain_.stepper();
    if (mode == Mode::Am && stepper.active())
        demodulators_.demodulateAm(blockI_.data(), blockQ_.data(), count, fee / 100, stepper);
    else if (mode == Mode::Am)
        demodulators_.demodulateAm(blockI_.data(), blockQ_.data(), count, fee / 100);
    else if (mode == Mode::Fm && stepper.active())
        demodulators_.demodulateFm(blockI_.data(), blockQ_.data(), count, fee, stepper);
    else if (mode == Mode::Fm)
        demodulators_.demodulateFm(blockI_.data(), blockQ_.data(), count, fee);
    else
        demodulators_.discriminateBroadcastFm(blockI_.data(), blockQ_.data(), count);
    stepper.finish();
    std::fill_n(blockQ_.begin(), count, 0);
}

void ReceiveChain::filterResampled(int resampled, bool sideband) {
    std::int32_t* outI = resampler_.outI();
    std::int32_t* outQ = resampler_.outQ();
    if (config_.mode == Mode::BroadcastFm192) {
        // A local stepper: its state stays in registers through the de-emphasis's loop.
        InputGainControl::Stepper stepper = gain_.stepper();
        if (stepper.active())
            demodulators_.deEmphasize(outI, resampled, stepper);
        else
            demodulators_.deEmphasize(outI, resampled);
        stepper.finish();
    } else {
        antiAlias_.run(0, outI, resampled);
    }
    if (sideband && config_.receiverIsSdR)
        antiAlias_.run(1, outQ, resampled);
    else if (sideband)
        std::copy_n(outI, resampled, outQ);
}

void ReceiveChain::takeOutCarriers(int count) {
    const ReceiveConfig& settings = config_;
    if (!isSideband(settings.mode)) return;
    // The mixer turns by whole 0.01° steps a sample: its frequency as it really runs.
    const std::int64_t step = settings.rxMixFrequencyHz * 36000 / settings.fee;
    const double mixHz = static_cast<double>(step) * settings.fee / 36000;
    notchAudioHz_.clear();
    for (const std::int32_t offset : notchOffsets_) {
        const double baseband = offset + mixHz;
        notchAudioHz_.push_back(settings.mode == Mode::Lsb ? -baseband : baseband);
    }
    notches_.design(notchAudioHz_, settings.fes);
    notches_.run(audio_.data(), count);
}

void ReceiveChain::blockStage(int n, SampleFifo<std::int16_t>& speaker) {
    const ReceiveConfig& settings = config_;
    decimator_.take(n, isSideband(settings.mode), blockI_.data(), blockQ_.data());
    if (settings.fesEqualsFee) {
        std::copy_n(blockI_.begin(), n, audio_.begin());
    } else {
        const Sideband kept = settings.mode == Mode::Lsb ? Sideband::Lower : Sideband::Upper;
        bandFilter_.process(blockI_.data(), blockQ_.data(), kept, audio_.data());
    }
    if (!notchOffsets_.empty()) takeOutCarriers(n);
    output_.run(audio_.data(), n, gain_.gain(), speaker);
}

}  // namespace orv
