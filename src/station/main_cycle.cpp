// The 10 ms main cycle: opens the devices when a (re)start is pending, collects
// completed capture buffers, cuts them into processing blocks, refills the playback
// buffers from the queues and advances a transmission. The devices are polled, so the
// cycle only ever acts on buffers whose completion it has observed.
#include <cstdio>

#include "station/station.hpp"
#include "transmit/transmit_pacing.hpp"

namespace orv {

// The release step and the device-open step each end the cycle when they act, so nothing else runs
// until the next tick. Receiving is false while the test tone plays, which is why the last line
// feeds playback for the tone on its own. Capture is polled only when no capture buffer is being
// copied, and playback is fed only when no output buffer is filling.
void Station::mainCycle() {
    if (pttReleaseStep()) return;
    if (deviceOpenStep()) return;
    pttInputStep();

    const bool receiving =
        !s_.flags.txInProgress() && s_.flags.processingRunning && s_.flags.formatChecked && !s_.flags.testToneActive();
    // While processBlock has blockBusy set, the capture slots are left alone.
    if (receiving && !s_.flags.blockBusy) {
        if (!s_.engine.anyCaptureCopying()) s_.engine.pollCapture();
        // Slot 1 is handled before slot 2 within one cycle.
        for (const int k : {1, 2})
            if (s_.engine.captureSlot(k).ready) processCapturedBuffer(k);
    }
    if (receiving && !s_.engine.anyOutputFilling()) s_.engine.feedPlayback(s_.flags.testToneActive());
    if (s_.flags.txInProgress()) transmitStep();
    if (s_.flags.testToneActive() && !s_.engine.anyOutputFilling()) s_.engine.feedPlayback(s_.flags.testToneActive());
}

// Returns true after ending the voice transmission, which makes mainCycle skip the rest of that
// cycle. releaseDue is given the clock and the latency setting, so the delay after the PTT release
// depends on the latency.
bool Station::pttReleaseStep() {
    if (!s_.ptt.releaseDue(s_.ports.clock.nowMs(), s_.engine.sizes().latencySetting)) return false;
    s_.ptt.releaseWaiting = false;
    transmission_.stopVoice();
    return true;
}

bool Station::deviceOpenStep() {
    // The calibration tone holds the TX card until it ends, as a transmission does.
    if (s_.flags.txInProgress() || s_.flags.testToneActive() || !s_.flags.startRequested || s_.flags.devicesOpened ||
        s_.flags.openingDevices)
        return false;
    s_.flags.openingDevices = true;
    soundMenus_.testCardFormat();
    s_.flags.devicesOpened = true;
    BufferSizes& sizes = s_.engine.sizes();
    // The sizes must be computed before the buffer order restarts and before the transform is set
    // up, because initTransform takes the capture rate and block length from them.
    computeReceiveBuffers(sizes);
    s_.engine.restartBufferOrder();
    s_.display.initTransform(sizes.captureRate, sizes.blockLength());
    s_.engine.openCapture(s_.engine.cards()[CardRole::Rx]);
    // Level 1 is the state with both noise-reducer buttons up. Any other level has its state reset
    // for the new stream.
    if (s_.receive.config().noiseReducerLevel != 1) s_.receive.resetNoiseReducer();
    // Because of the guard above, txInProgress and testToneActive are both false here, so the
    // second and third arguments are false.
    s_.engine.openPlayback(false, s_.flags.txInProgress() || s_.flags.testToneActive(), s_.flags.txInProgress());
    // The range is in control positions, not hertz. With a half band of 24000 Hz and a 10 Hz step,
    // the minimum is -2400.
    s_.controls.setRange(ctl::REGLAGE_FREQUENCE, -s_.tuning.halfBandHz() / kTuneStepHz,
                         s_.tuning.maxOffsetHz() / kTuneStepHz);
    // The first open re-applies the stored offset; later ones tune to the middle column.
    if (s_.flags.retuneOnOpen) receiver_.tuneToPixel((Display::kWidth - 1) / 2);
    s_.ports.view.setFocus(std::string(ctl::Button2.text()));
    // This is set last, so the receive path in mainCycle starts on the next cycle: this step
    // returns true and the current cycle ends.
    s_.flags.processingRunning = true;
    return true;
}

// The input is ignored without a port, while a link client is connected, while a correction window
// is open, or while tuning. Only a change from the previous reading is acted on.
void Station::pttInputStep() {
    if (!s_.ptt.inputPort || s_.flags.linkClientConnected) return;
    if (correctionWindows_.txOpen() || correctionWindows_.rxOpen() || transmission_.source() == LocalSource::Tune)
        return;
    s_.ptt.inputState = serialPttController_.readInput();
    if (s_.ptt.inputState == s_.ptt.inputPrevious) return;
    s_.ptt.inputPrevious = s_.ptt.inputState;
    // An activation from receive starts a voice transmission; any other change (a
    // release, or an activation during a transmission) ends it after the delay.
    if (s_.ptt.inputState && !s_.flags.txInProgress() && !s_.flags.testToneActive()) {
        transmission_.press(LocalSource::Voice);
        // If the local start fails, the press is undone so that Voice is not left pressed.
        if (!transmission_.startLocal(false)) transmission_.release(LocalSource::Voice);
        return;
    }
    if (!s_.flags.txInProgress() || !s_.flags.localTransmission()) return;
    // pttReleaseStep picks up the flag and this timestamp, and stops the voice transmission once
    // the delay has passed.
    s_.ptt.releaseWaiting = true;
    s_.ptt.releaseTimeMs = s_.ports.clock.nowMs();
}

void Station::processCapturedBuffer(int k) {
    // Blocks are cut from the backlog before the buffer is finished. Only when
    // finishCapturedBuffer returns true does the rest run.
    cutBlocks();
    if (!s_.engine.finishCapturedBuffer(k)) return;
    // More than one buffer completed since the last processing: play what is queued and
    // hold the speaker queue between 170 % and 250 % of one buffer.
    if (!s_.engine.anyOutputFilling()) s_.engine.feedPlayback(s_.flags.testToneActive());
    if (s_.speakerPacing == SpeakerPacing::FollowCard) s_.engine.regulateSpeakerQueue();
}

void Station::cutBlocks() {
    const BufferSizes& sizes = s_.engine.sizes();
    // The backlog is interleaved, so a block takes blockLength × channels samples. For example,
    // 2048 frames in stereo make 4096 samples.
    const auto blockSamples = static_cast<std::size_t>(sizes.blockLength() * sizes.captureChannels());
    // Each full block is processed and then removed. A shorter remainder waits for the next
    // capture buffer.
    while (s_.engine.rxBacklog().size() >= blockSamples) {
        processBlock();
        s_.engine.rxBacklog().removeFirst(blockSamples);
    }
    s_.engine.cutBacklogBeyondOneSecond();
}

// The block is handed to the receive chain in halves of kHalfBlock frames. For a block of 4 ×
// kHalfBlock frames, half h starts at sample h × kHalfBlock × channels. blockBusy brackets the
// whole block so that mainCycle does not touch the capture slots meanwhile.
void Station::processBlock() {
    s_.flags.blockBusy = true;
    const BufferSizes& sizes = s_.engine.sizes();
    const int channels = sizes.captureChannels();
    const auto block = s_.engine.rxBacklog().view();
    // The queue size before processing marks where this block's speaker samples begin, for the
    // squelch gate below.
    const std::size_t speakerBefore = s_.engine.speakerQueue().size();
    const int halves = sizes.blockLength() / kHalfBlock;
    for (int h = 0; h < halves; ++h) {
        const auto half = block.subspan(static_cast<std::size_t>(h * kHalfBlock * channels),
                                        static_cast<std::size_t>(kHalfBlock * channels));
        // The fourth argument is the half's frame offset within the block.
        s_.receive.process(half, channels, h * kHalfBlock, s_.engine.speakerQueue());
        if (!s_.receive.linkValues().empty()) linkController_.sendReceiveAudio(s_.receive.linkValues());
        if (s_.receive.levelUpdated()) showLocalLevel();
    }
    const int shown = kHalfBlock * halves;
    s_.display.updateDisplay(s_.receive.displayI(shown), s_.receive.displayQ(shown), sizes.fee, sizes.fes(),
                             s_.receive.inputGain(), s_.receive.config().spectrumAgcOn, canvas_);
    if (s_.display.freshTransform()) {
        // measureSignal adds a reading to the meter, so it must run before the squelch reads
        // lastDbfs. Both run only when the display has produced a new transform.
        receiver_.measureSignal();
        s_.squelch.measure(s_.meter.lastDbfs(), s_.display.secondsBetweenTransforms());
    }
    // The block's audio, as the squelch lets it through to the speaker.
    if (s_.squelch.setting() != Squelch::Setting::Off)
        s_.squelch.gate(s_.engine.speakerQueue().last(s_.engine.speakerQueue().size() - speakerBefore), sizes.fes());
    showInputLevel();
    s_.flags.blockBusy = false;
}

void Station::showInputLevel() {
    const Display::Level& level = s_.display.level();
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f %%", level.percent);
    s_.controls.setText(ctl::Le_niveau, text);
    s_.controls.setPosition(ctl::TrackBar_niveau, level.meterPosition);
    s_.controls.setVisible(ctl::Label_saturation, level.saturated);
    // Stored for showLocalLevel, which divides by it.
    globalLevel_ = level.percent;
}

void Station::showLocalLevel() {
    // The ratio compares the local level with the whole band's, which the spectrum
    // display measures; it stays at its last value while that level is nil.
    const double local = s_.receive.localLevelPercent();
    // For example, a local level of 5 % against a band level of 20 % gives a ratio of 25 %.
    if (globalLevel_ > 1e-10) levelRatio_ = local * 100 / globalLevel_;
    char level[32];
    char ratio[32];
    std::snprintf(level, sizeof level, "%5.1f", local);
    std::snprintf(ratio, sizeof ratio, "%5.1f", levelRatio_);
    s_.controls.setText(ctl::Niveau_local, std::string("Local: ") + level + " % / " +
                                               s_.language.text("Ratio=", "Rapport=") + " " + ratio + " %");
}

void Station::transmitStep() {
    // Each source adds audio only while the TX queue holds about a quarter of outBufferBytes or
    // less. For example, 16384 bytes give 4096.
    const auto quarterBuffer = static_cast<std::size_t>(s_.engine.sizes().outBufferBytes / 4);
    const LocalSource source = transmission_.source();
    if (source == LocalSource::Tune && s_.engine.txFrames() <= quarterBuffer) tuneStep();
    if (source == LocalSource::Voice) {
        microphoneStep();
        if (s_.engine.txFrames() < quarterBuffer && !s_.transmit.voiceQueue().empty()) voiceStep();
    }
    auto& link = s_.link.txAudio();
    if (s_.flags.linkClientConnected && s_.flags.txChainReady && s_.engine.txFrames() <= quarterBuffer && !link.empty()) {
        // The link audio goes out in chunks of a tenth of the audio rate. At 48000 that is 4800
        // values per cycle.
        const auto chunk = link.first(static_cast<std::size_t>(s_.transmit.audioRate() / 10));
        modulate(chunk);
        link.removeFirst(chunk.size());
    }
    // Playback is fed once at least that quarter is queued.
    if (s_.engine.txFrames() >= quarterBuffer && !s_.engine.anyOutputFilling())
        s_.engine.feedPlayback(s_.flags.testToneActive());
    linkEndStep();
}

void Station::tuneStep() {
    const BufferSizes& sizes = s_.engine.sizes();
    // tuneChunk_ is reused: it is cleared and refilled with n tone bytes on each call.
    const int n = voiceChunkSamples(s_.transmit.audioRate(), sizes.outBufferBytes, sizes.fee);
    tuneChunk_.clear();
    for (int k = 0; k < n; ++k) tuneChunk_.push_back(tuneToneByte(s_.tune));
    modulate(tuneChunk_);
}

// During a voice transmission, each ready capture buffer is dropped rather than received. Its
// microphone history is processed, the level bar is updated when processMicrophone returns true,
// and the history is cleared before the next slot.
void Station::microphoneStep() {
    if (!s_.engine.anyCaptureCopying()) s_.engine.pollCapture();
    for (const int k : {1, 2}) {
        if (!s_.engine.captureSlot(k).ready) continue;
        s_.engine.dropCapturedBuffer(k);
        if (s_.transmit.processMicrophone(s_.engine.micHistory().view()))
            s_.controls.setPosition(ctl::ProgressBar1, s_.transmit.microphone().level());
        s_.engine.micHistory().clear();
    }
}

void Station::voiceStep() {
    const BufferSizes& sizes = s_.engine.sizes();
    const int n = voiceChunkSamples(sizes.micRate, sizes.outBufferBytes, sizes.fee);
    // The chunk size comes from the microphone rate, unlike tuneStep, which uses the transmit
    // audio rate.
    const auto chunk = s_.transmit.voiceLevels().takeChunk(s_.transmit.voiceQueue(), n, sizes.captureBufferBytes);
    modulate(chunk);
}

void Station::modulate(std::span<const std::uint8_t> chunk) {
    // The result is appended to the engine's TX queue, so the frame counts that transmitStep
    // checks grow with it.
    s_.transmit.modulateTxAudio(chunk, s_.receive.config().mode, s_.mix, s_.engine.txQueue());
}

// Padding happens once, when the link has asked to end and its audio is used up. The zeros count
// twice the frame count from linkEndPaddingFrames. txEndPadded stops a second padding. When the
// queue then drains to zero frames, the station returns to receive and the link is told. This can
// happen in the same call when nothing was queued.
void Station::linkEndStep() {
    if (s_.flags.linkTxEndRequested && s_.link.txAudio().empty() && !s_.flags.txEndPadded) {
        const auto q = static_cast<std::int64_t>(s_.engine.sizes().outBufferBytes / 4);
        const auto queued = static_cast<std::int64_t>(s_.engine.txFrames());
        s_.engine.txQueue().appendRepeated(0, 2 * static_cast<std::size_t>(linkEndPaddingFrames(queued, q)));
        s_.flags.txEndPadded = true;
    }
    if (s_.flags.txEndPadded && s_.engine.txFrames() == 0) {
        s_.flags.receiveActive = true;
        s_.flags.tx = TxState::Receiving;
        transmission_.end();
        linkController_.transmissionEnded();
    }
}

}  // namespace orv
