/*
 * Runs the server side of the link with the decoding program. Socket events arrive as public
 * calls. received feeds the bytes to the session's parser, which calls back this object's private
 * Handler methods for the identity, the format, transmissions and audio. The link state is shared
 * through CycleFlags (linkOpen, linkClientConnected, the tx state and the end flags) and through
 * session.listening. connectionClick forces 48000 and then listens, and listened and accepted
 * report the socket's progress. Each event is timestamped, kept in Memo_Log up to kLogLines lines
 * and passed to the view.
 */
#include "station/link_controller.hpp"

#include <vector>

#include "station/receiver_controls.hpp"
#include "station/sound_menus.hpp"
#include "station/transmission.hpp"

namespace orv {

namespace {
// These rate items are disabled while the link is open, so the 48000 that connectionClick forces
// cannot be changed.
constexpr ControlName kOtherRates[] = {ctl::Fe_192000, ctl::Fe_96000, ctl::Fe_44100, ctl::Fe_12000, ctl::Fe_11025};
}  // namespace

void LinkController::log(const Bilingual& text) {
    const std::string line = p_.clock.timeOfDay() + ": " + p_.language.text(text.english, text.french);
    ControlsModel& controls = p_.controls;
    std::string memo = controls.get(ctl::Memo_Log).text + line + "\r\n";
    // A link open for days keeps its last lines only.
    if (++logLines_ > kLogLines) {
        memo.erase(0, memo.find("\r\n") + 2);
        --logLines_;
    }
    controls.setText(ctl::Memo_Log, std::move(memo));
    p_.view.linkLogLine(line);
}

void LinkController::sayRefusals() {
    // A count is logged only when clients were counted. Both fields are then reset, so the next
    // refused client is logged by name again.
    if (refusalsUnsaid_ > 0) {
        const std::string n = std::to_string(refusalsUnsaid_);
        log({n + " more clients were refused while one was served.",
             n + " autres clients ont été refusés pendant qu'un était servi."});
    }
    refusalSaid_ = false;
    refusalsUnsaid_ = 0;
}

void LinkController::send(std::span<const std::uint8_t> bytes) {
    // At most one second of the receive audio may wait for a client that does not read.
    const std::size_t oneSecond = p_.session.sender().out48k() ? 48000 : 11025;
    // The drop is logged once per client: accepted clears sendDropSaid_.
    if (p_.socket.send(bytes, oneSecond) || sendDropSaid_) return;
    sendDropSaid_ = true;
    log({"The client does not read its audio: blocks are dropped.",
         "Le client ne lit pas son audio : des blocs sont perdus."});
}

void LinkController::setAddress(const std::string& address) { p_.session.address = address; }

void LinkController::setRateItemsEnabled(bool enabled) {
    for (const ControlName item : kOtherRates) p_.controls.setEnabled(item, enabled);
}

void LinkController::connectionClick() {
    ControlsModel& controls = p_.controls;
    p_.flags.linkOpen = true;
    controls.setDown(ctl::Connection, true);
    controls.setDown(ctl::Disconnection, false);
    setRateItemsEnabled(false);
    // The decoding program works at 48000: the rate is forced, saved and applied.
    if (p_.store.record()[config::kCaptureRate] != 48) p_.soundMenus.rateItemClick(ctl::Fe_48000);
    p_.receiver.computeOffsetRange();
    p_.receiver.applyTuning(p_.tuning.offsetHz());
    p_.cycle.runCycle();
    controls.setText(ctl::Label_Fe, p_.language.text("Not connected", "Non connecté"));
    p_.session.sender().restart();
    log({"Link opening", "Ouverture lien"});
    // listened is called once the socket listens, and it sets session.listening.
    p_.socket.listen(p_.session.address, kLinkPort);
    controls.setText(ctl::Label_Utilisateur, "");
    // The tone and tune stay unavailable while the link is open; disconnectionClick makes them
    // available again.
    p_.transmission.setToneAvailable(false);
    p_.transmission.setTuneAvailable(false);
    p_.session.parser().reset();
    p_.session.txAudio().clear();
}

void LinkController::disconnectionClick() {
    ControlsModel& controls = p_.controls;
    p_.flags.linkOpen = false;
    controls.setDown(ctl::Connection, false);
    controls.setDown(ctl::Disconnection, true);
    p_.socket.close();
    // This reports the refusals counted while the client was served.
    sayRefusals();
    log({"Disconnection of the server.", "Déconnexion du serveur."});
    p_.session.listening = false;
    p_.flags.linkClientConnected = false;
    p_.transmission.updateLinkAudio();
    controls.setText(ctl::Label_Utilisateur, "");
    controls.setText(ctl::Label_Fe, "");
    p_.transmission.setToneAvailable(true);
    p_.transmission.setTuneAvailable(true);
    setRateItemsEnabled(true);
    // Only a transmission made for the client is abandoned; a local one goes on.
    if (p_.flags.txInProgress() && !p_.flags.localTransmission()) abandonTransmission();
}

void LinkController::listened() {
    log({"Listening on " + p_.session.address + ":" + std::to_string(kLinkPort) + "...",
         "A l'écoute sur " + p_.session.address + ":" + std::to_string(kLinkPort) + "..."});
    // Any client may make the station transmit: say so when others than this computer can.
    const std::string& a = p_.session.address;
    // Only these three loopback spellings skip the warning; any other address, a host name
    // included, triggers it.
    if (a != "127.0.0.1" && a != "::1" && a != "localhost")
        log({"Warning: every computer that reaches this address can make the station transmit.",
             "Attention : tout ordinateur qui atteint cette adresse peut faire émettre la station."});
    p_.session.listening = true;
}

void LinkController::accepted(const std::string& address) {
    // Each new client starts with a fresh sender, parser and transmit queue, and any drop of its
    // audio is logged again.
    p_.session.sender().restart();
    log({"Connected to " + address, "Connecté à " + address});
    p_.flags.linkClientConnected = true;
    p_.transmission.updateLinkAudio();
    p_.flags.linkOpen = true;
    p_.controls.setDown(ctl::Connection, true);
    p_.session.parser().reset();
    p_.session.txAudio().clear();
    sendDropSaid_ = false;
}

void LinkController::clientConnected() {
    log({"Connection accepted by the server socket", "Connexion acceptée par le socket serveur"});
    p_.controls.setText(ctl::Label_Utilisateur, "");
    p_.session.txAudio().clear();
}

void LinkController::clientDisconnected() {
    sayRefusals();
    log({"ORVANDEL disconnected", "ORVANDEL déconnecté"});
    p_.flags.linkClientConnected = false;
    p_.transmission.updateLinkAudio();
    p_.controls.setText(ctl::Label_Utilisateur, "");
    p_.controls.setText(ctl::Label_Fe, p_.language.text("Not connected", "Non connecté"));
    p_.session.parser().reset();
    // Only the client's own transmission goes with it.
    if (p_.flags.txInProgress() && !p_.flags.localTransmission()) abandonTransmission();
}

void LinkController::refused(const std::string& address) {
    // Later refusals are only counted until sayRefusals runs, either when the client leaves or
    // when the link is closed.
    if (refusalSaid_) {
        ++refusalsUnsaid_;
        return;
    }
    refusalSaid_ = true;
    log({"A second client (" + address + ") was refused: one client at a time.",
         "Un second client (" + address + ") a été refusé : un seul client à la fois."});
}

void LinkController::socketError(SocketErrorKind kind, int number) {
    log(socketErrorText(kind, number));
    p_.controls.setText(ctl::Label_Utilisateur, "");
    // Only the tone is made available again; linkOpen and the tune stay as they were.
    p_.transmission.setToneAvailable(true);
}

void LinkController::received(std::span<const std::uint8_t> bytes) {
    // Bytes that arrive while no client is connected are dropped without parsing.
    if (p_.flags.linkClientConnected) p_.session.parser().feed(bytes, *this);
}

void LinkController::timer4() {
    if (!p_.flags.txInProgress() || !p_.flags.linkClientConnected) return;
    send(p_.session.backlogFrame());
    p_.controls.setText(ctl::Hauteur_Buffer, p_.session.backlogReadout());
}

void LinkController::windowClosing() {
    // A listener that serves a client keeps running; only an idle listener is closed.
    if (!p_.session.listening || p_.flags.linkClientConnected) return;
    log({"No more listening.", "Plus à l'écoute."});
    p_.flags.linkOpen = false;
    p_.controls.setDown(ctl::Disconnection, true);
    p_.controls.setDown(ctl::Connection, false);
    p_.socket.close();
    p_.session.listening = false;
}

void LinkController::sendReceiveAudio(std::span<const std::int32_t> values) {
    if (!p_.flags.linkClientConnected || !p_.flags.receiveActive) return;
    std::vector<std::vector<std::uint8_t>> blocks;
    const int fes = p_.engine.sizes().fes();
    // Each value may complete zero, one or several blocks; they are collected first and then sent
    // in order.
    for (const std::int32_t y : values) p_.session.sender().addValue(y, fes, blocks);
    for (const auto& block : blocks) send(block);
}

void LinkController::abandonTransmission() {
    p_.flags.receiveActive = true;
    p_.flags.tx = TxState::Receiving;
    p_.transmission.end();
    transmissionEnded();
}

void LinkController::transmissionEnded() {
    p_.controls.setVisible(ctl::Label_TX_en_cours, false);
    // The end and padding flags and the queue are cleared, so the next transmission starts with
    // none of this one's state.
    p_.flags.linkTxEndRequested = false;
    p_.flags.txEndPadded = false;
    p_.session.txAudio().clear();
}

bool LinkController::transmitting() const { return p_.flags.txInProgress(); }

bool LinkController::transmitChainReady() const { return p_.flags.txChainReady; }

void LinkController::identity(std::string_view text) {
    const Bilingual label = LinkSession::userLabel(text);
    p_.controls.setText(ctl::Label_Utilisateur, p_.language.text(label.english, label.french));
}

void LinkController::format(std::uint8_t mode, std::uint8_t rate) {
    p_.controls.setText(ctl::Label_Fe, p_.session.applyFormat(mode, rate));
}

void LinkController::startTransmission() {
    // A T during a transmission starts it again with empty queues; a local one ends
    // first, its PTT released.
    if ((p_.flags.txInProgress() && p_.flags.localTransmission()) || p_.flags.testToneActive())
        p_.cycle.endEveryTransmission();
    if (p_.flags.txInProgress()) p_.transmission.end();
    p_.transmission.lockControls();
    p_.cycle.stopAllSound();
    p_.controls.setVisible(ctl::Label_TX_en_cours, true);
    p_.session.startTransmission();
    // The transmit chain takes the audio rate of the session's current format before start.
    p_.transmit.setAudioRate(p_.session.txAudioRate());
    p_.flags.linkTxEndRequested = false;
    p_.flags.txEndPadded = false;
    // Without a TX card the client's audio is dropped and the station keeps receiving.
    if (p_.transmission.start(true)) return;
    log({"Transmission refused: no TX card could be opened.",
         "Émission refusée : aucune carte d'émission n'a pu être ouverte."});
    // The label and the queue are cleared, so audio the client then sends is not kept for a
    // transmission.
    transmissionEnded();
}

void LinkController::echo(std::span<const std::uint8_t> header) { send(header); }

void LinkController::audioBlock(bool) {
    // More audio cancels a pending end, so an end request stands only while no block follows
    // lastBlockComplete.
    p_.flags.linkTxEndRequested = false;
    p_.flags.txEndPadded = false;
}

void LinkController::audio(std::span<const std::uint8_t> bytes) {
    // The message is logged at each call whose append reports dropped audio.
    if (p_.session.appendTxAudio(bytes))
        log({"The client sends more than 60 s of audio ahead: the excess is dropped.",
             "Le client envoie plus de 60 s d'audio d'avance : l'excédent est perdu."});
    // The readout changes only when the session returns a non-empty text.
    if (const std::string shown = p_.session.thousandsShown(); !shown.empty())
        p_.controls.setText(ctl::NOMBRE_MILLIERS, shown);
}

void LinkController::lastBlockComplete() {
    // The end request is set here and cleared by audioBlock or transmissionEnded; txEndPadded
    // starts false for this end.
    p_.flags.linkTxEndRequested = true;
    p_.flags.txEndPadded = false;
}

}  // namespace orv
