/*
 * Supervises the audio path from slow timers. timer2 shows the processor load and compares the
 * engine's capture count with the watchdog, restarting the devices when captures stop. timer3
 * takes the refill statistics the engine accumulated, lets the regulator choose an output rate and
 * a speaker-queue correction, applies both, and then clears the statistics for the next period.
 * The counters it keeps feed the header's accessors. A latency change also restarts the devices
 * and the regulation.
 */
#include "station/monitor_controller.hpp"

#include <cmath>
#include <cstdio>

#include "station/cycle_flags.hpp"
#include "ui/lang_text.hpp"

namespace orv {

void MonitorController::timer2() {
    // The load is shown only after cpuMeterClick has obtained a first reading.
    if (cpuOn_ && cpuReady_) {
        if (const auto percent = p_.load.read())
            p_.controls.setText(ctl::Label_CPU, "CPU: " + std::to_string(load_.show(*percent)) + " %");
    }
    const CycleFlags& flags = p_.flags;
    // The watchdog stays quiet while not running, during a block, before the format check, or
    // while transmitting.
    if (!flags.processingRunning || flags.blockBusy || !flags.formatChecked || flags.txInProgress()) return;
    if (watchdog_.capturing(p_.engine.captureCount())) {
        p_.controls.setVisible(ctl::detecte_PC_pb_RX, false);
        return;
    }
    // No capture buffer completed in the last 1.1 s: the devices start again.
    ++restarts_;
    p_.messages.showError("Increase the latency time which is too short.",
                          "Augmenter le temps de latence qui est trop court.");
    p_.cycle.restartDevices();
    p_.controls.setVisible(ctl::detecte_PC_pb_RX, true);
}

void MonitorController::timer3() {
    WaveEngine& engine = p_.engine;
    // With no refills counted there is nothing to average, and the statistics are kept.
    if (p_.flags.testToneActive() || p_.flags.txInProgress() || engine.refillCount() == 0) return;
    if (p_.pacing == SpeakerPacing::EverySample) {
        // Under per-sample pacing, the statistics are discarded without any regulation.
        engine.clearRefillStatistics();
        return;
    }
    const BufferSizes& sizes = engine.sizes();
    const auto result = regulator_.regulate(engine.refillLevelSum(), engine.refillCount(), sizes.outBufferBytes,
                                            sizes.fee, sizes.fes(), feRegulated_,
                                            p_.receive.config().correctionWindowOpen);
    engine.clearRefillStatistics();
    if (result.correctionSamples != 0) correctQueue(result.correctionSamples);
    fillPercent_ = result.fillPercent;
    adaptedRate_ = result.adaptedRate;
    p_.receive.setOutputRate(result.adaptedRate);
    p_.controls.setText(ctl::Label_Fe_regulee,
                        std::to_string(result.fillPercent) + " % / " + std::to_string(result.adaptedRate));
    showDrift();
}

void MonitorController::correctQueue(std::int32_t samples) {
    auto& speaker = p_.engine.speakerQueue();
    // A positive count drops the oldest samples, and a negative one prepends silence. For example,
    // +120 removes 120 samples and -120 adds 120 zeros.
    if (samples > 0)
        speaker.removeFirst(static_cast<std::size_t>(samples));
    else
        speaker.prependRepeated(0, static_cast<std::size_t>(-samples));
    p_.controls.setVisible(ctl::detecte_PC_pb_TX, true);
    ++corrections_;
    // Only corrections made more than 30000 ms after construction count as late. correctionsSince
    // reports these.
    if (p_.clock.nowMs() - runStartMs_ > firstCorrectionWindowMs_) ++late_;
}

std::optional<double> MonitorController::driftPpm() const { return p_.engine.clockDriftPpm(); }

void MonitorController::showDrift() {
    const auto ppm = p_.engine.clockDriftPpm();
    if (!ppm) return;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%+.0f ppm", *ppm);
    p_.controls.setHint(
        ctl::Label_Fe_regulee,
        p_.language.text("Clock drift of the speaker card against the receive card: ",
                         "Dérive d'horloge de la carte du haut-parleur par rapport à la carte de réception : ") +
            figure);
    // Headless, once a minute at most, when it has moved by more than 5 ppm.
    const std::int64_t now = p_.clock.nowMs();
    // For example, after reporting +12 ppm, a reading of +15 ppm is never repeated, and +20 ppm is
    // printed only once 60 s have passed.
    if (driftSaid_ && (now - driftSaidMs_ < 60000 || std::abs(*ppm - *driftSaid_) <= 5)) return;
    driftSaid_ = ppm;
    driftSaidMs_ = now;
    p_.view.statusLine(p_.language.text("Clock drift, speaker card against receive card: ",
                            "Dérive d'horloge, carte du haut-parleur contre carte de réception : ") +
                       figure);
}

void MonitorController::latencyChange(int position) {
    // The setting is stored and shown even when processing is stopped. The restart happens only
    // while running, and retuneOnOpen is cleared so that the next open tunes to the middle column.
    p_.engine.sizes().latencySetting = position;
    p_.controls.setPosition(ctl::TEMPS_DE_LATENCE, position);
    if (!p_.flags.processingRunning) return;
    p_.cycle.restartDevices();
    p_.flags.retuneOnOpen = false;
    regulator_.clearHistory();
}

void MonitorController::cpuMeterClick(bool down) {
    p_.controls.setText(ctl::Label_CPU, "");
    cpuOn_ = down;
    // A first reading tells whether the machine has a source; it also starts the count.
    cpuReady_ = down && p_.load.read().has_value();
}

}  // namespace orv
