/*
 * Runs the sound cards through a WaveApi with two buffers in each direction, numbered 1 and 2.
 * Capture is opened and then polled: each full buffer is copied into the receive backlog (stereo
 * I/Q, also handed to the capture tap) or the microphone history (mono), then queued again.
 * Playback is opened with silence queued ahead and then fed: once the next buffer has been played
 * and enough samples wait, it is refilled from the speaker queue, the TX I/Q queue or a tone
 * source and written back. A stop whose reset fails leaves the device open with its buffers, and
 * every open first retries that stop. The arrival times of buffers feed two rate clocks, whose
 * ratio gives the drift between the receive and speaker cards.
 */
#include "sound/wave_engine.hpp"

#include <algorithm>
#include <new>
#include <span>
#include <string>

namespace orv {

namespace {
// Result codes are reported by their low 16 bits, in decimal.
std::string codeText(int code) { return std::to_string(code & 0xFFFF); }
}  // namespace

// Reset comes before close so the driver gives back every queued buffer. The results are ignored
// and the headers are not unprepared.
WaveEngine::~WaveEngine() {
    // Never leave a driver holding buffers this object is about to free.
    if (captureOpened_) {
        api_.reset(WaveDirection::Capture, captureHandle_);
        api_.close(WaveDirection::Capture, captureHandle_);
    }
    if (playbackOpened_) {
        api_.reset(WaveDirection::Playback, playbackHandle_);
        api_.close(WaveDirection::Playback, playbackHandle_);
    }
}

// The code is appended to the message in each language as its low 16 bits, so -1 shows as 65535.
void WaveEngine::reportError(const char* english, const char* french, int code) {
    messages_.showError(english + codeText(code), french + codeText(code));
}

// In the message tables, index 0 is playback and 1 is capture. Each header is created empty and
// then sized to `bytes`, so a failure of either step names which header or buffer failed. On
// failure the buffers made so far stay, and the callers clear the whole pair.
bool WaveEngine::allocate(Buffers& buffers, int bytes, bool capture) {
    static constexpr const char* kHeaderEn[2][2] = {{"Error on output header 1", "Error on output header 2"},
                                                     {"Error on input header 1", "Error on input header 2"}};
    static constexpr const char* kHeaderFr[2][2] = {
        {"Erreur allocation header de sortie 1", "Erreur allocation header de sortie 2"},
        {"Erreur allocation header d'entrée 1", "Erreur allocation header d'entrée 2"}};
    static constexpr const char* kBufferEn[2][2] = {{"Error on output buffer 1", "Error on output buffer 2"},
                                                     {"Error on input buffer 1", "Error on input buffer 2"}};
    static constexpr const char* kBufferFr[2][2] = {
        {"Erreur allocation buffer de sortie 1", "Erreur allocation buffer de sortie 2"},
        {"Erreur allocation buffer d'entrée 1", "Erreur allocation buffer d'entrée 2"}};
    const int side = capture ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        try {
            buffers[static_cast<std::size_t>(i)] = std::make_unique<WaveHeader>(0);
        } catch (const std::bad_alloc&) {
            messages_.showError(kHeaderEn[side][i], kHeaderFr[side][i]);
            return false;
        }
        try {
            buffers[static_cast<std::size_t>(i)]->data.resize(static_cast<std::size_t>(bytes));
        } catch (const std::bad_alloc&) {
            messages_.showError(kBufferEn[side][i], kBufferFr[side][i]);
            return false;
        }
    }
    return true;
}

void WaveEngine::openCapture(std::uint8_t card) {
    if (captureOpened_) {
        // A device left open by a failed reset still owns its buffers: stop it first and
        // keep it as it is if it still cannot be stopped.
        stopCapture();
        if (captureOpened_) return;
    }
    captureFormat_ = WaveFormat{sizes_.captureChannels(), sizes_.captureRate, 16};
    // The receive rate is measured afresh for each open.
    receiveClock_.clear();
    if (!allocate(capture_, sizes_.captureBufferBytes, true)) {
        capture_ = {};
        return;
    }
    // The open's result does not stop the sequence: when it failed the prepare fails
    // too and its message carries the platform's number.
    captureHandle_ = -1;
    const int opened = api_.open(WaveDirection::Capture, captureHandle_, CardChoices::deviceIndex(card), captureFormat_);
    // The second buffer is prepared only when the first was, and it is queued only when the first
    // was queued.
    if (int rc = api_.prepareHeader(WaveDirection::Capture, captureHandle_, *capture_[0]); rc != kWaveOk) {
        reportError("Error when preparing sampling header n°:", "Erreur préparation header éch. n°:", rc);
    } else if (rc = api_.prepareHeader(WaveDirection::Capture, captureHandle_, *capture_[1]); rc != kWaveOk) {
        reportError("Error when preparing second sampling header n°:", "Erreur préparation header bis éch. n°:", rc);
    } else if (api_.addBuffer(captureHandle_, *capture_[0]) == kWaveOk) {
        api_.addBuffer(captureHandle_, *capture_[1]);
    }
    // start is called whatever the earlier steps returned.
    if (const int rc = api_.start(captureHandle_); rc != kWaveOk)
        reportError("Error when sampling n°", "Erreur lors de l'échantillonnage n°", rc);
    // A device that did not open holds nothing: the next restart (the watchdog's, when
    // nothing is captured) opens it afresh instead of failing to stop it forever.
    captureOpened_ = opened == kWaveOk;
    // The buffers of a device that did not open are freed here.
    if (!captureOpened_) capture_ = {};
    capture[0].queued = true;
    capture[1].queued = true;
}

bool WaveEngine::openTonePlayback(ToneSource& tone) {
    constexpr int kToneRate = 11025;
    // 11025 / 3 = 3675 frames of 4 bytes (stereo, 16 bits), which is 14700 bytes, a third of a
    // second in each buffer.
    sizes_.outBufferBytes = (kToneRate / 3) * 4;
    const bool opened = openPlayback(true, true, true, kToneRate);
    // tone_ is set after openPlayback, because openPlayback clears it.
    if (opened) tone_ = &tone;
    return opened;
}

bool WaveEngine::openMicrophone() {
    // These sizes stay switched to mono at the microphone rate after the call, and the history of
    // an earlier open is dropped.
    sizes_.captureRate = sizes_.micRate;
    sizes_.captureStereo = false;
    micHistory_.clear();
    openCapture(cards_[CardRole::Mic]);
    return captureOpened_;
}

bool WaveEngine::openPlayback(bool stereo, bool txCard, bool transmitting) {
    // The TX card takes I/Q at the capture rate, the speaker audio at the output rate.
    return openPlayback(stereo, txCard, transmitting, stereo ? sizes_.fee : sizes_.fes());
}

bool WaveEngine::openPlayback(bool stereo, bool txCard, bool transmitting, int rate) {
    // A failed stop leaves the device open, and then nothing new is opened.
    if (playbackOpened_) stopPlayback();
    if (playbackOpened_) return false;
    // The TX-card flag follows the channel count rather than txCard: stereo output is fed from the
    // I/Q queue and mono output from the speaker queue.
    playbackIsTxCard_ = stereo;
    tone_ = nullptr;
    speakerClock_.clear();
    playbackFormat_ = WaveFormat{stereo ? 2 : 1, rate, 16};
    if (!allocate(playback_, sizes_.outBufferBytes, false)) {
        playback_ = {};
        return false;
    }
    playbackHandle_ = -1;
    const std::uint8_t card = cards_[txCard ? CardRole::Tx : CardRole::Speaker];
    if (api_.open(WaveDirection::Playback, playbackHandle_, CardChoices::deviceIndex(card), playbackFormat_) !=
        kWaveOk) {
        playback_ = {};
        return false;
    }
    playbackOpened_ = true;
    // The queues get their silence before the first two buffers, zeroed by allocate, are written,
    // so the first refills find samples waiting.
    primeSilence(stereo, transmitting);
    for (auto& header : playback_) {
        // A prepare failure shows the TX problem indicator, stops capture and playback, and marks
        // both capture slots not ready.
        if (api_.prepareHeader(WaveDirection::Playback, playbackHandle_, *header) != kWaveOk) {
            controls_.setVisible(ctl::detecte_PC_pb_TX, true);
            stopAllSound();
            for (auto& slot : capture) slot.ready = false;
            return false;
        }
    }
    // The second buffer is written only when the first write succeeded.
    return writePlayback(1) && writePlayback(2);
}

void WaveEngine::primeSilence(bool stereo, bool transmitting) {
    speaker_.clear();
    if (stereo) {
        // outBufferBytes / 4 frames of two samples each, doubled, make two buffers: for 14700
        // bytes, 3675 frames give 14700 samples.
        tx_.appendRepeated(0, static_cast<std::size_t>(2 * 2 * (sizes_.outBufferBytes / 4)));
        return;
    }
    // 2.0, 2.3 or 2.7 buffers of silence ahead of the first real audio.
    const int tenths = transmitting ? 20 : (sizes_.fee > 12000 ? 23 : 27);
    // The count is in samples of one buffer (outBufferBytes / 2). With 4000 bytes and fee 48000
    // this is 23 × 2000 / 10 = 4600 samples.
    speaker_.appendRepeated(0, static_cast<std::size_t>(tenths * (sizes_.outBufferBytes / 2) / 10));
}

bool WaveEngine::formatTrial() {
    // A device a failed stop left open would be opened twice: try stopping it again first.
    stopCapture();
    stopPlayback();
    // The handles are local, so the engine's open flags and handles are untouched. The capture is
    // opened in stereo, 16 bits, at fee on the RX card.
    WaveApi::Handle captureHandle = -1;
    if (api_.open(WaveDirection::Capture, captureHandle, CardChoices::deviceIndex(cards_[CardRole::Rx]),
                  WaveFormat{2, sizes_.fee, 16}) != kWaveOk)
        return false;
    WaveApi::Handle playbackHandle = -1;
    // The trial is mono, 8 bits, at 12000 Hz when fee is above 44100 and at 11025 otherwise, so
    // fee 48000 gives 12000.
    const WaveFormat trialPlayback{1, sizes_.fee > 44100 ? 12000 : 11025, 8};
    const bool played = api_.open(WaveDirection::Playback, playbackHandle,
                                  CardChoices::deviceIndex(cards_[CardRole::Speaker]), trialPlayback) == kWaveOk;
    if (played) api_.close(WaveDirection::Playback, playbackHandle);
    api_.close(WaveDirection::Capture, captureHandle);
    // The result is whether the speaker opened; a capture that fails to open returns false before
    // the speaker is tried.
    return played;
}

bool WaveEngine::writePlayback(int k) {
    // The flag is cleared so that notePlayedBuffers times this buffer once more after the device
    // has played it.
    playedSeen_[index(k)] = false;
    const int rc = api_.write(playbackHandle_, playbackHeader(k));
    // "Still playing" counts as queued.
    if (rc == kWaveOk || rc == kWaveStillPlaying) return true;
    if (k == 1)
        reportError("Error when writing datas.", "Erreur de restitution des données n°", rc);
    else
        reportError("Error when writing second datas.", "Erreur de restitution des données bis n°", rc);
    return false;
}

void WaveEngine::stopCapture() {
    if (!captureOpened_) return;
    // On a failed reset the device stays open and keeps its buffers, and the message asks for more
    // latency.
    if (const int rc = api_.reset(WaveDirection::Capture, captureHandle_); rc != kWaveOk) {
        const std::string n = codeText(rc);
        messages_.showError("Error when stopping sampling n°" + n + ".\r\nIncrease the latency time.",
                            "Erreur lors de l'arrêt de l'échantillonnage n°" + n + ".\r\nAugmenter le temps de latence.");
        return;
    }
    // Unprepare results are ignored. A close failure is reported, but the device is still counted
    // as closed and its buffers are freed.
    api_.unprepareHeader(WaveDirection::Capture, captureHandle_, *capture_[1]);
    api_.unprepareHeader(WaveDirection::Capture, captureHandle_, *capture_[0]);
    if (const int rc = api_.close(WaveDirection::Capture, captureHandle_); rc != kWaveOk)
        reportError("Error when closing input device n°", "Erreur lors de fermeture du device d'entrée n°", rc);
    capture_ = {};
    captureOpened_ = false;
}

void WaveEngine::stopPlayback() {
    if (!playbackOpened_) return;
    // A device that could not be stopped may still be playing its buffers: they stay ours
    // until a later stop succeeds, as on the capture side.
    if (const int rc = api_.reset(WaveDirection::Playback, playbackHandle_); rc != kWaveOk) {
        // As on the capture side, a failed reset keeps the device open with its buffers.
        reportError("Error when stopping datas writing n°", "Erreur d'arrêt de restitution des données n°", rc);
        return;
    }
    api_.unprepareHeader(WaveDirection::Playback, playbackHandle_, *playback_[0]);
    api_.unprepareHeader(WaveDirection::Playback, playbackHandle_, *playback_[1]);
    if (const int rc = api_.close(WaveDirection::Playback, playbackHandle_); rc != kWaveOk)
        reportError("Error when closing output device n°", "Erreur lors de fermeture du device de sortie n°", rc);
    playback_ = {};
    playbackOpened_ = false;
    tone_ = nullptr;
}

void WaveEngine::stopAllSound() {
    outputFilling_ = {};
    capture[0].copying = false;
    capture[1].copying = false;
    lastCaptureBuffer_ = 1;
    // 20 is neither buffer number, so lastCaptureBuffer_ and lastSeenCaptureBuffer_ differ until
    // the first finishCapturedBuffer; all this bookkeeping is reset before the devices are
    // stopped.
    lastSeenCaptureBuffer_ = 20;
    captureCount_ = 0;
    stopCapture();
    stopPlayback();
}

void WaveEngine::pollCapture() {
    if (!captureOpened_) return;
    // Up to three completions, starting with the buffer expected next: the device fills
    // them in turn, so this collects them oldest first.
    const int first = nextCaptureBuffer_;
    // Only a buffer whose bytesRecorded equals the full captureBufferBytes is taken, and a
    // part-filled one is skipped. Visiting the first buffer again lets a buffer refilled during
    // this poll be taken in the same poll.
    for (const int k : {first, otherBuffer(first), first}) {
        if (captureHeader(k).bytesRecorded.load(std::memory_order_acquire) !=
            static_cast<std::uint32_t>(sizes_.captureBufferBytes))
            continue;
        CaptureSlot& slot = capture[index(k)];
        slot.copying = true;
        controls_.setText(ctl::Label_RX, std::to_string(k));
        // The expected buffer moves past each buffer taken.
        nextCaptureBuffer_ = otherBuffer(k);
        if (!slot.queued) {
            // Its last re-queue failed: its contents were taken already. Queue it again
            // and end the poll.
            if (addCaptureBuffer(k) == kWaveOk) slot.queued = true;
            slot.copying = false;
            return;
        }
        collectCaptureBuffer(k);
    }
}

void WaveEngine::collectCaptureBuffer(int k) {
    CaptureSlot& slot = capture[index(k)];
    const auto bytes = std::span<const std::uint8_t>(captureHeader(k).data)
                           .first(static_cast<std::size_t>(sizes_.captureBufferBytes));
    // Appended, never replacing: when one poll collects several buffers none is lost.
    // The receive card's I/Q goes to the backlog; the microphone keeps its last two buffers.
    SampleFifo<std::int16_t>& into = sizes_.captureStereo ? rxBacklog_ : micHistory_;
    // Once the microphone history holds more than one buffer, one buffer's samples are dropped
    // before the new ones are appended, so it never exceeds two buffers: with 2048-sample buffers,
    // 4096 becomes 2048 and then 4096 again.
    if (!sizes_.captureStereo && micHistory_.size() > bytes.size() / 2) micHistory_.removeFirst(bytes.size() / 2);
    into.appendLittleEndian(bytes);
    // Only stereo receive I/Q goes to the tap, as raw bytes at the capture rate.
    if (sizes_.captureStereo && captureTap_) captureTap_->captured(bytes, sizes_.captureRate);

    bool queued = addCaptureBuffer(k) == kWaveOk;
    // This makes up to four attempts in all, 1 ms apart.
    for (int retry = 0; retry < 3 && !queued; ++retry) {
        clock_.delayMs(1);
        queued = addCaptureBuffer(k) == kWaveOk;
    }
    slot.queued = queued;
    // The slot is offered as ready only when it went back to the device. An unqueued slot keeps
    // its full bytesRecorded, so the next poll finds it and queues it again.
    slot.ready = queued;
    slot.copying = false;
    lastCaptureBuffer_ = k;
    ++captureCount_;
    // Each stereo buffer adds its frames at the current time to the receive clock; for example,
    // 8192 bytes of 4-byte frames are 2048 frames.
    if (sizes_.captureStereo)
        receiveClock_.add(static_cast<double>(clock_.nowMs()) / 1000.0,
                          sizes_.captureBufferBytes / sizes_.captureFrameBytes());
}

// Returns true when the last collected buffer is the one recorded by the previous finish or drop.
// Otherwise it hides the RX problem indicator, records the new buffer and returns false.
bool WaveEngine::finishCapturedBuffer(int k) {
    capture[index(k)].ready = false;
    if (lastCaptureBuffer_ == lastSeenCaptureBuffer_) return true;
    controls_.setVisible(ctl::detecte_PC_pb_RX, false);
    lastSeenCaptureBuffer_ = lastCaptureBuffer_;
    return false;
}

void WaveEngine::dropCapturedBuffer(int k) {
    capture[index(k)].ready = false;
    // Records the buffer like finishCapturedBuffer, without touching the indicator.
    lastSeenCaptureBuffer_ = lastCaptureBuffer_;
}

std::optional<double> WaveEngine::clockDriftPpm() const {
    const auto receive = receiveClock_.rate();
    const auto speaker = speakerClock_.rate();
    // Drift is given only when both clocks have a rate and the open playback is the speaker.
    if (!receive || !speaker || !playbackOpened_ || playbackIsTxCard_) return std::nullopt;
    const double speakerRatio = *speaker / playbackFormat_.samplesPerSecond;
    const double receiveRatio = *receive / captureFormat_.samplesPerSecond;
    // Each measured rate is divided by its nominal rate. A speaker at 48004.8 for 48000 gives
    // 1.0001, and a receiver exactly at its rate gives 1, so the result is 100 ppm.
    return (speakerRatio / receiveRatio - 1.0) * 1e6;
}

void WaveEngine::cutBacklogBeyondOneSecond() {
    const auto channels = static_cast<std::size_t>(sizes_.captureChannels());
    const auto oneSecond = static_cast<std::size_t>(sizes_.captureRate);
    // The backlog holds samples, with `channels` samples to a frame. Beyond one second of frames,
    // exactly one second is dropped: 100000 stereo frames at 48000 leave 52000.
    if (rxBacklog_.size() / channels > oneSecond) rxBacklog_.removeFirst(oneSecond * channels);
}

void WaveEngine::regulateSpeakerQueue() {
    const int bufferSamples = sizes_.outBufferBytes / 2;
    const auto length = static_cast<int>(speaker_.size());
    // The length is taken as a whole percentage of one buffer's samples.
    const int percent = length * 100 / bufferSamples;
    if (percent > 250) {
        // Above 250 % the queue is cut to 2.5 buffers, and below 170 % it is padded with silence
        // to 1.7 buffers. With 2000-sample buffers, 6000 samples become 5000 and 3000 become 3400.
        speaker_.truncate(static_cast<std::size_t>((sizes_.outBufferBytes * 250 / 2) / 100));
    } else if (percent < 170) {
        const int target = (bufferSamples * 17) / 10;
        if (target > length) speaker_.appendRepeated(0, static_cast<std::size_t>(target - length));
    }
}

void WaveEngine::feedPlayback(bool testTone) {
    if (!playbackOpened_) return;
    // Played buffers are timed before any buffer is refilled.
    notePlayedBuffers();
    // Speaker audio needs one buffer of samples and TX I/Q one buffer of frames; the test tone
    // always has data.
    const auto wholeBufferQueued = [&] {
        if (!playbackIsTxCard_) return speaker_.size() >= static_cast<std::size_t>(sizes_.outBufferBytes / 2);
        if (testTone) return true;
        return txFrames() >= static_cast<std::size_t>(sizes_.outBufferBytes / 4);
    };
    const int first = nextOutputBuffer_;
    for (const int k : {first, otherBuffer(first), first}) {
        if (!wholeBufferQueued()) return;
        const std::uint32_t flags = playbackHeader(k).flags.load(std::memory_order_acquire);
        // A buffer is free once both its done and prepared bits are set. Only the expected next
        // buffer is refilled, and each refill advances that, so both buffers can be refilled in
        // one call.
        const bool free = (flags & (kWaveHeaderDone | kWaveHeaderPrepared)) == (kWaveHeaderDone | kWaveHeaderPrepared);
        if (k == nextOutputBuffer_ && free) refillPlaybackBuffer(k, testTone);
    }
}

void WaveEngine::notePlayedBuffers() {
    if (playbackIsTxCard_) return;
    // A buffer is timed when it is first seen played, not when it is refilled: a refill
    // waits for the queue, the card does not.
    for (const int k : {1, 2}) {
        // Each buffer is counted once per write, since writePlayback clears playedSeen_; one
        // buffer is outBufferBytes / 2 mono samples.
        const bool done = playbackHeader(k).flags.load(std::memory_order_acquire) & kWaveHeaderDone;
        if (!done || playedSeen_[index(k)]) continue;
        playedSeen_[index(k)] = true;
        speakerClock_.add(static_cast<double>(clock_.nowMs()) / 1000.0, sizes_.outBufferBytes / 2);
    }
}

void WaveEngine::refillPlaybackBuffer(int k, bool testTone) {
    // The next buffer is advanced before filling, so the feed loop's next check looks at the other
    // buffer.
    nextOutputBuffer_ = otherBuffer(k);
    outputFilling_[index(k)] = true;
    controls_.setText(ctl::Label_TX, std::to_string(k));
    auto& data = playbackHeader(k).data;
    // Samples leave as 16-bit little-endian, as a card takes them.
    const auto store = [&](SampleFifo<std::int16_t>& queue, std::size_t samples) {
        // Only the samples the queue returns are written; the bytes past them keep the buffer's
        // earlier contents.
        const auto taken = queue.first(samples);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const auto bits = static_cast<std::uint16_t>(taken[i]);
            data[2 * i] = static_cast<std::uint8_t>(bits & 0xFF);
            data[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
        }
        queue.removeFirst(samples);
    };
    if (!playbackIsTxCard_) {
        store(speaker_, static_cast<std::size_t>(sizes_.outBufferBytes / 2));
        // Muting zeroes the buffer after its samples are taken, so the speaker queue keeps
        // draining.
        if (speakerMuted_) std::fill(data.begin(), data.end(), std::uint8_t{0});
        controls_.setVisible(ctl::detecte_PC_pb_TX, false);
        // The queue length left after each refill is summed, together with a count of refills.
        refillLevelSum_ += static_cast<std::int64_t>(speaker_.size());
        ++refillCount_;
    } else if (!testTone) {
        // The sample count is the buffer's frames times two channels.
        store(tx_, static_cast<std::size_t>(sizes_.outBufferBytes / 4) * 2);
    } else {
        toneFrames_.resize(static_cast<std::size_t>(sizes_.outBufferBytes / 4) * 2);
        // Without a tone source the buffer is silent.
        if (tone_) tone_->fill(toneFrames_);
        else std::fill(toneFrames_.begin(), toneFrames_.end(), 0);
        for (std::size_t i = 0; i < toneFrames_.size(); ++i) {
            const auto bits = static_cast<std::uint16_t>(toneFrames_[i]);
            data[2 * i] = static_cast<std::uint8_t>(bits & 0xFF);
            data[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
    // The result is not checked; writePlayback has already reported any failure.
    writePlayback(k);
    outputFilling_[index(k)] = false;
}

}  // namespace orv
