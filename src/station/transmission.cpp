/*
 * Starts and ends the station's transmissions and keeps the transmit buttons and locked controls
 * in step with them. A local voice or tune transmission goes through startLocal, which locks the
 * controls, opens the TX card (and the microphone for voice) through start, and only then keys the
 * serial PTT. Any failure, and every normal end, goes back through end, which returns to receive
 * by the cycle's restart pattern and gives the controls back. The calibration tone has its own
 * start and end and leaves locking the controls to its caller. All of this reads and writes the
 * shared CycleFlags, chiefly tx, txChainReady and receiveActive.
 */
#include "station/transmission.hpp"

#include "station/monitor_controller.hpp"
#include "station/receiver_controls.hpp"
#include "station/serial_ptt_controller.hpp"
#include "transmit/transmit_buffers.hpp"

namespace orv {

namespace {
// What a transmission disables and gives back.
constexpr ControlName kLockedForTx[] = {ctl::Connection,
                                        ctl::Type_recepteur,
                                        ctl::Frequence_echantillonnage,
                                        ctl::Carte_son_RX,
                                        ctl::Carte_son_HP,
                                        ctl::Carte_son_TX,
                                        ctl::Carte_son_micro,
                                        ctl::Parametres_standard,
                                        ctl::USB,
                                        ctl::LSB,
                                        ctl::AM,
                                        ctl::FM,
                                        ctl::FM_Commercial_96,
                                        ctl::FM_Commercial_192,
                                        ctl::Image_spectre,
                                        ctl::Correction_phase_amplitude_RX,
                                        ctl::Correction_phase_amplitude_TX,
                                        ctl::REGLAGE_FREQUENCE};
}  // namespace

// Clearing releaseWaiting keeps a PTT release pending from an earlier voice transmission from
// acting on this one.
void Transmission::lockControls() {
    for (const ControlName name : kLockedForTx) p_.controls.setEnabled(name, false);
    setToneAvailable(false);
    p_.controls.setVisible(ctl::Label_TX_en_cours, true);
    p_.flags.txChainReady = false;
    p_.ptt.releaseWaiting = false;
}

// The REGLAGE_FREQUENCE line must come after the loop, which has just enabled that control
// unconditionally.
void Transmission::unlockControls() {
    for (const ControlName name : kLockedForTx) p_.controls.setEnabled(name, true);
    setToneAvailable(true);
    p_.controls.setEnabled(ctl::REGLAGE_FREQUENCE, !p_.tuning.fixed());
    p_.controls.setVisible(ctl::Label_TX_en_cours, false);
}

// tx reads Link until startLocal has seen this return true. On either failure, end() unlocks the
// controls and restarts receive, so the caller only has to release its button.
bool Transmission::start(bool withoutMicrophone) {
    p_.flags.txChainReady = false;
    p_.flags.tx = TxState::Link;  // startLocal() makes it local once it runs
    p_.flags.receiveActive = false;
    updateLinkAudio();
    BufferSizes& sizes = p_.engine.sizes();
    // The link's audio comes at the rate its client's F frame chose; the microphone's
    // sizes are worked out whenever it is used, a client connected or not.
    const bool linkAudio = p_.flags.linkClientConnected && withoutMicrophone;
    computeTransmitBuffers(sizes, linkAudio);
    if (!linkAudio) p_.transmit.setAudioRate(sizes.micRate);
    p_.transmit.start(sizes.fee, receiverIsSdr());
    // The transmit signal lands on the receive frequency.
    p_.mix.setFrequency(static_cast<std::int32_t>(-p_.receive.config().rxMixFrequencyHz), sizes.fee);
    // Both are reset before the card opens, so no frames queued by an earlier transmission are
    // played.
    p_.engine.txQueue().clear();
    p_.engine.restartBufferOrder();
    if (!p_.engine.openPlayback(true, true, true)) {
        // No TX card, no transmission, and never a keyed PTT: back to receive.
        sayNoTxCard();
        p_.flags.tx = TxState::Receiving;
        end();
        return false;
    }
    if (!withoutMicrophone && !startMicrophone()) {
        // No microphone, no voice: the transmitter is never keyed with nothing to send.
        sayNoMicrophone();
        p_.flags.tx = TxState::Receiving;
        end();
        return false;
    }
    // Set only once the card and, for voice, the microphone are both open.
    p_.flags.txChainReady = true;
    p_.controls.setVisible(ctl::detecte_PC_pb_RX, false);
    p_.controls.setVisible(ctl::detecte_PC_pb_TX, false);
    return true;
}

void Transmission::sayNoTxCard() {
    p_.messages.showError("The transmission cannot start: no TX card could be opened. Choose one in the TX card menu.",
                        "L'émission ne peut pas démarrer : aucune carte d'émission n'a pu être ouverte. Choisissez-en "
                        "une dans le menu de la carte d'émission.");
}

void Transmission::sayNoMicrophone() {
    p_.messages.showError(
        "The voice transmission cannot start: the microphone card could not be opened. Choose one in the microphone "
        "card menu.",
        "L'émission de la voix ne peut pas démarrer : la carte du microphone n'a pas pu être ouverte. Choisissez-en "
        "une dans le menu de la carte du microphone.");
}

bool Transmission::startMicrophone() {
    if (!p_.engine.openMicrophone()) return false;
    // The voice filter's 2800 Hz are at the rate the microphone really runs at.
    p_.transmit.microphone().designLowPass(p_.engine.sizes().micRate);
    SampleFifo<std::uint8_t>& voice = p_.transmit.voiceQueue();
    voice.clear();
    p_.transmit.microphone().resetLevel();
    // A cushion of silence ahead of the voice, one and a half capture buffers of samples.
    voice.appendRepeated(0x7F, static_cast<std::size_t>((p_.engine.sizes().captureBufferBytes / 2) * 3));
    p_.transmit.voiceLevels().fill(VoiceLevelHistory::kStartLevel);
    return true;
}

void Transmission::end() {
    // Back to receive through the restart pattern: the next tick reopens the receive
    // devices.
    p_.flags.tx = TxState::Receiving;
    returnToReceive();
    p_.flags.txChainReady = false;
    // The receive tuning is applied again after the mixer was retuned for transmit in start.
    p_.receiver.applyTuning(p_.tuning.offsetHz());
    unlockControls();
}

void Transmission::returnToReceive() {
    p_.cycle.stopAllSound();
    p_.monitors.clearRegulation();
    // receiveActive must be true before updateLinkAudio so that a connected client gets receive
    // audio again.
    p_.flags.receiveActive = true;
    updateLinkAudio();
    p_.flags.retuneOnOpen = false;
    p_.cycle.initReceive();
    p_.cycle.resetReceiveState();
}

// The controls are locked first, so that the failure path's end() has something to unlock.
bool Transmission::startLocal(bool withoutMicrophone) {
    lockControls();
    p_.cycle.stopAllSound();
    // The transmitter is keyed only when there is something to send it.
    if (!start(withoutMicrophone)) return false;
    p_.flags.tx = TxState::Local;
    keyOn();
    return true;
}

void Transmission::endLocal() {
    p_.flags.tx = TxState::Receiving;
    // keyOff comes after end(), which has already stopped the sound through returnToReceive.
    end();
    keyOff();
}

void Transmission::stopVoice() {
    endLocal();
    release(LocalSource::Voice);
}

// Unlike start, this does not lock controls, and on failure it calls only returnToReceive: the
// calibration-tone button handler does the locking and unlocking.
bool Transmission::startCalibrationTone(int hz, std::int32_t amplitudeCorrection, std::int32_t phaseCorrection) {
    p_.cycle.stopAllSound();
    p_.flags.tx = TxState::Tone;
    p_.tone.amplitudeCorrection = amplitudeCorrection;
    p_.tone.phaseCorrection = phaseCorrection;
    p_.mix.setFrequency(hz, 11025);
    if (!p_.engine.openTonePlayback(p_.tone)) {
        sayNoTxCard();
        p_.flags.tx = TxState::Receiving;
        returnToReceive();
        return false;
    }
    keyOn();
    return true;
}

void Transmission::endCalibrationTone() {
    p_.engine.stopPlayback();
    p_.flags.tx = TxState::Receiving;
    returnToReceive();
    // The RX balance correction control comes back only for an SDR receiver.
    p_.controls.setEnabled(ctl::Correction_phase_amplitude_RX, receiverIsSdr());
    keyOff();
}

void Transmission::keyOn() {
    // With no output port, keying is skipped and the transmission runs unkeyed.
    if (p_.ptt.outputPort) p_.serialPtt.keyOn();
}

void Transmission::keyOff() {
    if (p_.ptt.outputPort) p_.serialPtt.keyOff();
}

void Transmission::press(LocalSource source) {
    source_ = source;
    showSource();
}

void Transmission::release(LocalSource source) {
    // Releasing a button that is not the current source leaves the current source as it is. For
    // example, releasing Voice while Tune is down keeps Tune.
    if (source_ == source) source_ = LocalSource::None;
    showSource();
}

void Transmission::showSource() {
    p_.controls.setDown(ctl::transmission_phonie, source_ == LocalSource::Voice);
    p_.controls.setDown(ctl::Transmission_tune, source_ == LocalSource::Tune);
}

void Transmission::setTuneAvailable(bool available) {
    tuneAvailable_ = available;
    p_.controls.setEnabled(ctl::Transmission_tune, available);
}

void Transmission::setToneAvailable(bool available) {
    toneAvailable_ = available;
    p_.controls.setEnabled(ctl::TX_3000_Hz, available);
}

// start clears receiveActive before calling this, so the link audio stops for the whole
// transmission.
void Transmission::updateLinkAudio() { p_.receive.setLinkAudio(p_.flags.linkClientConnected && p_.flags.receiveActive); }

}  // namespace orv
