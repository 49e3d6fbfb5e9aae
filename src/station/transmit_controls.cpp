#include "station/transmit_controls.hpp"

#include "station/correction_windows.hpp"
#include "station/transmission.hpp"

namespace orv {

namespace {
// What the calibration tone disables besides tune and the correction window's button.
constexpr ControlName kLockedForTone[] = {ctl::Connection,     ctl::Type_recepteur, ctl::Frequence_echantillonnage,
                                          ctl::Carte_son_RX,   ctl::Carte_son_HP,   ctl::Carte_son_TX,
                                          ctl::Carte_son_micro};
}  // namespace

bool TransmitControls::busy() const { return p_.flags.txInProgress() || p_.flags.testToneActive(); }

void TransmitControls::voiceClick(bool down) {
    if (down) {
        // Only from receive.
        if (busy()) {
            p_.transmission.release(LocalSource::Voice);
            return;
        }
        p_.transmission.press(LocalSource::Voice);
        if (!p_.transmission.startLocal(false)) p_.transmission.release(LocalSource::Voice);
        return;
    }
    const bool wasDown = p_.transmission.source() == LocalSource::Voice;
    p_.transmission.release(LocalSource::Voice);
    if (!wasDown || !p_.flags.txInProgress() || !p_.flags.localTransmission()) return;
    // Back to receive after the latency, so the last buffers reach the transmitter.
    p_.ptt.releaseWaiting = true;
    p_.ptt.releaseTimeMs = p_.clock.nowMs();
}

void TransmitControls::tuneClick(bool down) {
    if (down) {
        // The tone gives way to tune (below); anything else keeps the button up.
        if (p_.flags.txInProgress() || !p_.transmission.tuneAvailable()) {
            p_.transmission.release(LocalSource::Tune);
            return;
        }
        p_.transmission.press(LocalSource::Tune);
        if (p_.flags.testToneActive()) {
            // The tone gives way, and the transmit balance window with it if the tone is its.
            if (p_.correctionWindows.txOpen()) p_.correctionWindows.endTxCalibration();
            else endCalibrationTone();
            p_.cycle.runCycle();
        }
        if (!p_.transmission.startLocal(true)) {
            p_.transmission.release(LocalSource::Tune);
            return;
        }
        p_.tune.phase = 0;
        p_.tune.setFrequency(1000, p_.transmit.audioRate());
        return;
    }
    // Only the carrier this button started ends here.
    const bool wasDown = p_.transmission.source() == LocalSource::Tune;
    p_.transmission.release(LocalSource::Tune);
    if (!wasDown || !p_.flags.txInProgress() || !p_.flags.localTransmission()) return;
    p_.transmission.endLocal();
}

void TransmitControls::calibrationToneClick(bool down) {
    if (down) {
        // Only from receive, and only while the link, a transmission or a balance window
        // leaves the tone available.
        if (busy() || !p_.transmission.toneAvailable()) {
            p_.controls.setDown(ctl::TX_3000_Hz, p_.flags.testToneActive());
            return;
        }
        p_.controls.setDown(ctl::TX_3000_Hz, true);
        p_.controls.setEnabled(ctl::Correction_phase_amplitude_RX, false);
        for (const ControlName name : kLockedForTone) p_.controls.setEnabled(name, false);
        p_.transmission.setTuneAvailable(false);
        if (!p_.transmission.startCalibrationTone(3000, 0, 0)) endCalibrationTone();
        return;
    }
    p_.controls.setDown(ctl::TX_3000_Hz, false);
    // The transmit balance window's tone is the window's to end.
    if (!p_.flags.testToneActive() || p_.correctionWindows.txOpen()) return;
    endCalibrationTone();
}

void TransmitControls::endCalibrationTone() {
    p_.controls.setDown(ctl::TX_3000_Hz, false);
    p_.transmission.endCalibrationTone();
    for (const ControlName name : kLockedForTone) p_.controls.setEnabled(name, true);
    p_.transmission.setTuneAvailable(true);
}

void TransmitControls::agcClick(bool down) {
    p_.transmit.options().agcOn = down;
    p_.controls.setDown(ctl::Bouton_CAG_TX, down);
}

void TransmitControls::filterClick(bool down) {
    p_.transmit.options().filterOn = down;
    p_.controls.setDown(ctl::FILTRE_TX, down);
}

void TransmitControls::swapIqClick(bool down) {
    p_.transmit.options().swapIq = down;
    p_.controls.setDown(ctl::INVERSION_I_Q_TX, down);
}

}  // namespace orv
