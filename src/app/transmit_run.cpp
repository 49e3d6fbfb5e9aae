#include "app/transmit_run.hpp"

#include <cmath>

namespace orv {

void TransmitScript::press(bool down) {
    TransmitControls& buttons = station_.transmitControls();
    if (kind_ == "voice") buttons.voiceClick(down);
    else if (kind_ == "tune") buttons.tuneClick(down);
    else buttons.calibrationToneClick(down);
}

bool TransmitScript::heldLongEnough(std::int64_t nowMs) {
    if (!seconds_) return false;
    // Voice ends after the release delay, which the file takes too.
    if (!file_ || kind_ == "voice") return static_cast<double>(nowMs - startMs_) >= *seconds_ * 1000;
    const int rate = file_->outputRate();
    if (rate == 0) return false;
    const auto frames = std::llround(*seconds_ * rate);
    file_->limitFrames(frames);
    return file_->framesWritten() >= frames;
}

void TransmitScript::tick(std::int64_t nowMs) {
    const CycleFlags& flags = station_.flags();
    switch (phase_) {
        case Phase::Waiting:
            press(true);
            startMs_ = nowMs;
            // One that could not start (no TX card, no microphone) has said why.
            notStarted_ = !flags.txInProgress() && !flags.testToneActive();
            phase_ = notStarted_ ? Phase::Done : Phase::Transmitting;
            break;
        case Phase::Transmitting:
            if (heldLongEnough(nowMs)) {
                press(false);
                phase_ = Phase::Ending;
            }
            break;
        case Phase::Ending:
            // Voice ends after the release delay; tune and the tone at once.
            if (!flags.txInProgress() && !flags.testToneActive()) phase_ = Phase::Done;
            break;
        case Phase::Done: break;
    }
}

Bilingual runTransmitBatch(Station& station, RoleWaveApi& wave, VirtualClock& clock, TransmitScript& script,
                           double seconds, const std::atomic<bool>& stop) {
    Bilingual failure;
    const std::int64_t limitMs = clock.nowMs() + static_cast<std::int64_t>(seconds * 1000) + 60000;
    std::int64_t ticks = 0;
    while (clock.nowMs() < limitMs && !stop && !script.finished()) {
        clock.advance(kMainCycleMs);
        wave.pump();
        script.tick(clock.nowMs());
        // Done: the station would reopen its receive card, which this run has not got.
        if (script.finished()) break;
        station.timer1();
        ++ticks;
        fireSlowTimers(station, ticks);
        failure = wave.failure();
        if (!failure.english.empty()) break;
    }
    station.formClose();
    return failure;
}

}  // namespace orv
