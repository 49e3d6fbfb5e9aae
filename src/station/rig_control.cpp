#include "station/rig_control.hpp"

#include <algorithm>
#include <cstdlib>

#include "station/receiver_controls.hpp"
#include "station/transmission.hpp"

namespace orv {

namespace {

// The modes a client may ask for, and what the receiver makes of them: the data modes
// are their sidebands, CW the sideband with the narrow filter.
struct RigModeRow {
    Mode mode;
    const char* name;  // Hamlib's
    bool cw;
};

constexpr RigModeRow kRigModes[] = {
    {Mode::Usb, "USB", false},    {Mode::Lsb, "LSB", false},
    {Mode::Usb, "PKTUSB", false}, {Mode::Lsb, "PKTLSB", false},
    {Mode::Usb, "CW", true},      {Mode::Lsb, "CWR", true},
    {Mode::Am, "AM", false},      {Mode::Fm, "FM", false},
    {Mode::Fm, "PKTFM", false},   {Mode::BroadcastFm96, "WFM", false},
};

const char* plainName(Mode mode) {
    switch (mode) {
        case Mode::Usb: return "USB";
        case Mode::Lsb: return "LSB";
        case Mode::Am: return "AM";
        case Mode::Fm: return "FM";
        default: return "WFM";
    }
}

// The bandwidth button nearest to a passband in hertz.
const BandButton& nearestBand(int passbandHz) {
    return *std::min_element(std::begin(kBandButtons), std::end(kBandButtons), [&](const auto& a, const auto& b) {
        return std::abs(a.widthHz - passbandHz) < std::abs(b.widthHz - passbandHz);
    });
}

constexpr const BandButton& kNarrow = kBandButtons[0];    // 550-850, for CW
constexpr const BandButton& kStandard = kBandButtons[4];  // 2700

// The passbands of a group of modes, its usual one first, as clients take the first.
void addFilters(std::vector<RigFilter>& filters, std::uint64_t modes, const BandButton& usual) {
    filters.push_back({modes, usual.widthHz});
    for (const BandButton& b : kBandButtons)
        if (b.name != usual.name) filters.push_back({modes, b.widthHz});
}

}  // namespace

bool RigControl::start(const std::string& address, int port, std::string& error) {
    stop();
    if (!p_.server.listen(address, port)) {
        error = p_.server.listenError();
        return false;
    }
    running_ = true;
    p_.controls.setDown(ctl::Rig_control, true);
    p_.view.statusLine(p_.language.text("Rig control (Hamlib NET rigctl) listening on ",
                                        "Commande de la radio (Hamlib NET rigctl) à l'écoute sur ") +
                       address + ":" + std::to_string(port));
    return true;
}

void RigControl::stop() {
    while (!conversations_.empty()) clientGone(conversations_.begin()->first);
    if (running_) p_.server.close();
    running_ = false;
    p_.controls.setDown(ctl::Rig_control, false);
}

void RigControl::applySavedChoice() {
    if (p_.store.own().rigControl && p_.server.available()) startOnThisComputer();
}

void RigControl::menuClick(bool on) {
    if (on)
        on = startOnThisComputer();
    else
        stop();
    OwnSettings own = p_.store.own();
    own.rigControl = on;
    p_.store.saveOwn(own);
}

// On the loopback address and the saved port; a port that cannot be taken is said.
bool RigControl::startOnThisComputer() {
    const int port = p_.store.own().rigControlPort.value_or(kRigctlPort);
    std::string reason;
    if (start("127.0.0.1", port, reason)) return true;
    const std::string where = "127.0.0.1:" + std::to_string(port);
    p_.messages.showError("Rig control cannot listen on " + where + ": " + reason,
                          "La commande de la radio ne peut pas écouter sur " + where + " : " + reason);
    return false;
}

void RigControl::tick() {
    if (!holder_ || holds(*holder_)) return;
    holder_.reset();
    showKeying(false);
}

void RigControl::clientConnected(int client) { conversations_.try_emplace(client, client); }

void RigControl::received(int client, std::string_view bytes) {
    const auto it = conversations_.find(client);
    if (it == conversations_.end()) return;
    std::string out;
    it->second.feed(bytes, *this, out);
    // A client that does not read its answers is closed rather than kept in memory.
    if (!out.empty() && !p_.server.send(client, out, kMaxBacklog))
        p_.server.drop(client);
    else if (it->second.ended())
        p_.server.drop(client);
}

void RigControl::clientGone(int client) {
    // A client that leaves while it holds the transmitter releases it at once.
    if (holds(client)) {
        p_.ptt.releaseWaiting = false;
        p_.transmission.stopVoice();
        showKeying(false);
    }
    if (holder_ == client) holder_.reset();
    conversations_.erase(client);
}

RigCapabilities RigControl::capabilities() const {
    using namespace rigmode;
    const int fee = p_.engine.sizes().fee;
    const std::int64_t centre = p_.tuning.centreFrequencyHz();
    const std::int64_t half = p_.tuning.halfBandHz();
    RigCapabilities caps{centre - half, centre + half, 0, 0, {}};
    const std::uint64_t sideband = kUsb | kLsb | kPktUsb | kPktLsb;
    caps.receiveModes = sideband | kCw | kCwr;
    if (modeButton(Mode::Am).allows(fee)) caps.receiveModes |= kAm | kFm | kPktFm;
    caps.transmitModes = caps.receiveModes;
    if (modeButton(Mode::BroadcastFm96).allows(fee) || modeButton(Mode::BroadcastFm192).allows(fee))
        caps.receiveModes |= kWfm;
    addFilters(caps.filters, sideband | kAm | kFm | kPktFm, kStandard);
    addFilters(caps.filters, kCw | kCwr, kNarrow);
    caps.filters.push_back({kWfm, kBandButtons[7].widthHz});
    return caps;
}

std::int64_t RigControl::frequencyHz() const {
    return static_cast<std::int64_t>(p_.tuning.centreFrequencyHz()) + p_.tuning.offsetHz();
}

RigError RigControl::setFrequencyHz(std::int64_t hz) {
    // As in the window, the frequency holds still while transmitting or fixed.
    if (transmitting() || p_.tuning.fixed()) return RigError::NotAvailable;
    const std::int64_t offset = hz - p_.tuning.centreFrequencyHz();
    if (offset < p_.tuning.minOffsetHz() || offset > p_.tuning.maxOffsetHz()) {
        sayOutOfBand(hz);
        return RigError::InvalidArgument;
    }
    p_.receiver.setTuneOffset(static_cast<double>(offset));
    return RigError::Ok;
}

RigMode RigControl::mode() const {
    const Mode mode = p_.receive.config().mode;
    int width = kStandard.widthHz;
    for (const BandButton& b : kBandButtons)
        if (b.lowHz == p_.tuning.bandLowHz() && b.widthHz == p_.tuning.bandWidthHz()) width = b.widthHz;
    // The name the client set, while what it made still holds.
    for (const RigModeRow& row : kRigModes)
        if (alias_ == row.name && row.mode == mode && (!row.cw || width == kNarrow.widthHz)) return {alias_, width};
    return {plainName(mode), width};
}

RigError RigControl::setMode(std::string_view name, int passbandHz) {
    const auto row =
        std::find_if(std::begin(kRigModes), std::end(kRigModes), [&](const RigModeRow& r) { return name == r.name; });
    if (row == std::end(kRigModes)) return RigError::InvalidArgument;
    if (transmitting()) return RigError::NotAvailable;
    const int fee = p_.engine.sizes().fee;
    Mode mode = row->mode;
    if (mode == Mode::BroadcastFm96 && fee == 192000) mode = Mode::BroadcastFm192;
    // Rig control changes no capture rate: a mode this rate cannot receive is not available.
    if (!modeButton(mode).allows(fee)) return RigError::NotAvailable;
    if (mode != p_.receive.config().mode) p_.receiver.modeClick(mode);
    if (row->cw && passbandHz <= 0)
        p_.receiver.bandClick(kNarrow.name);
    else if (passbandHz == 0 && !isBroadcastFm(mode))
        p_.receiver.bandClick(kStandard.name);
    else if (passbandHz > 0)
        p_.receiver.bandClick(nearestBand(passbandHz).name);
    alias_ = row->name;
    return RigError::Ok;
}

int RigControl::strengthDb() const { return static_cast<int>(std::lround(p_.meter.overS9())); }

bool RigControl::transmitting() const { return p_.flags.txInProgress() || p_.flags.testToneActive(); }

// The client's transmission is on the air (its release delay running too).
bool RigControl::holds(int client) const {
    return holder_ == client && p_.flags.txInProgress() && p_.flags.localTransmission();
}

RigError RigControl::setTransmit(int client, bool on) {
    if (!on) {
        // Only the client that keyed ends its transmission, after the release delay as
        // the voice button does.
        if (!holds(client) || p_.ptt.releaseWaiting) return RigError::Ok;
        p_.transmission.release(LocalSource::Voice);
        p_.ptt.releaseWaiting = true;
        p_.ptt.releaseTimeMs = p_.clock.nowMs();
        return RigError::Ok;
    }
    if (holds(client)) {
        p_.ptt.releaseWaiting = false;  // keyed again within the release delay
        p_.transmission.press(LocalSource::Voice);
        return RigError::Ok;
    }
    // Refused wherever the window's voice button would be: anything already on the air.
    if (transmitting()) return RigError::NotAvailable;
    p_.transmission.press(LocalSource::Voice);
    if (!p_.transmission.startLocal(false)) {
        p_.transmission.release(LocalSource::Voice);
        return RigError::NotAvailable;
    }
    holder_ = client;
    showKeying(true);
    return RigError::Ok;
}

void RigControl::sayOutOfBand(std::int64_t hz) {
    if (outOfBandSaid_) return;
    outOfBandSaid_ = true;
    const std::string f = std::to_string(hz), c = std::to_string(p_.tuning.centreFrequencyHz()),
                      h = std::to_string(p_.tuning.halfBandHz());
    p_.messages.showInformation("Rig control asked for " + f + " Hz, outside the band the receiver takes: " + c +
                                    " Hz ± " + h + " Hz (the centre frequency ± half the capture rate).",
                                "La commande de la radio a demandé " + f + " Hz, hors de la bande que reçoit le " +
                                    "récepteur : " + c + " Hz ± " + h +
                                    " Hz (la fréquence centrale ± la moitié de la fréquence d'échantillonnage).");
}

void RigControl::showKeying(bool keying) {
    p_.controls.setText(ctl::Label_TX_en_cours, keying ? "CAT" : "TX");
    p_.controls.setHint(ctl::Label_TX_en_cours,
                        keying ? p_.language.text("Transmitting for a rig-control client",
                                                  "Émission pour un client de commande de la radio")
                               : "");
}

}  // namespace orv
