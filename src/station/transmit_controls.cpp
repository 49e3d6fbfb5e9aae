#include "station/transmit_controls.hpp"

#include "station/correction_windows.hpp"
#include "station/transmission.hpp"

namespace orv {

namespace {
// What the calibration tone disables besides the correction window's button.
constexpr const char* kLockedForTone[] = {"Connection",   "Transmission_tune", "Type_recepteur", "Frequence_echantillonnage",
                                          "Carte_son_RX", "Carte_son_HP",      "Carte_son_TX",   "Carte_son_micro"};
}  // namespace

bool TransmitControls::refused(const char* button) const {
    // Only from receive, and only while the button is enabled (the link disables some).
    return p_.flags.txInProgress || p_.flags.testToneActive || !p_.controls.get(button).enabled;
}

void TransmitControls::voiceClick(bool down) {
    if (down) {
        if (refused("transmission_phonie")) {
            p_.controls.setDown("transmission_phonie", false);
            return;
        }
        p_.controls.setDown("transmission_phonie", true);
        if (!p_.transmission.startLocal(false)) p_.controls.setDown("transmission_phonie", false);
        return;
    }
    const bool wasDown = p_.controls.get("transmission_phonie").down;
    p_.controls.setDown("transmission_phonie", false);
    if (!wasDown || !p_.flags.txInProgress || !p_.flags.localTransmission) return;
    // Back to receive after the latency, so the last buffers reach the transmitter.
    p_.ptt.releaseWaiting = true;
    p_.ptt.releaseTimeMs = p_.clock.nowMs();
}

void TransmitControls::tuneClick(bool down) {
    if (down) {
        // The tone gives way to tune (below); anything else keeps the button up.
        if (p_.flags.txInProgress || !p_.controls.get("Transmission_tune").enabled) {
            p_.controls.setDown("Transmission_tune", false);
            return;
        }
        p_.controls.setDown("Transmission_tune", true);
        if (p_.flags.testToneActive) {
            // The tone gives way, and the transmit balance window with it if the tone is its.
            if (p_.correctionWindows.txOpen()) p_.correctionWindows.endTxCalibration();
            else endCalibrationTone();
            p_.cycle.runCycle();
        }
        if (!p_.transmission.startLocal(true)) {
            p_.controls.setDown("Transmission_tune", false);
            return;
        }
        p_.tune.phase = 0;
        p_.tune.frequencyHz = 1000;
        p_.tune.rate = p_.transmit.audioRate();
        return;
    }
    // Only the carrier this button started ends here.
    const bool wasDown = p_.controls.get("Transmission_tune").down;
    p_.controls.setDown("Transmission_tune", false);
    if (!wasDown || !p_.flags.txInProgress || !p_.flags.localTransmission) return;
    p_.transmission.endLocal();
}

void TransmitControls::calibrationToneClick(bool down) {
    if (down) {
        if (refused("TX_3000_Hz")) {
            p_.controls.setDown("TX_3000_Hz", p_.flags.testToneActive);
            return;
        }
        p_.controls.setDown("TX_3000_Hz", true);
        p_.controls.setEnabled("Correction_phase_amplitude_RX", false);
        for (const char* name : kLockedForTone) p_.controls.setEnabled(name, false);
        if (!p_.transmission.startCalibrationTone(3000, 0, 0)) endCalibrationTone();
        return;
    }
    p_.controls.setDown("TX_3000_Hz", false);
    // The transmit balance window's tone is the window's to end.
    if (!p_.flags.testToneActive || p_.correctionWindows.txOpen()) return;
    endCalibrationTone();
}

void TransmitControls::endCalibrationTone() {
    p_.controls.setDown("TX_3000_Hz", false);
    p_.transmission.endCalibrationTone();
    for (const char* name : kLockedForTone) p_.controls.setEnabled(name, true);
}

void TransmitControls::agcClick(bool down) {
    p_.transmit.options().agcOn = down;
    p_.controls.setDown("Bouton_CAG_TX", down);
}

void TransmitControls::filterClick(bool down) {
    p_.transmit.options().filterOn = down;
    p_.controls.setDown("FILTRE_TX", down);
}

void TransmitControls::swapIqClick(bool down) {
    p_.transmit.options().swapIq = down;
    p_.controls.setDown("INVERSION_I_Q_TX", down);
}

}  // namespace orv
