#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "display/signal_meter.hpp"
#include "display/tuning.hpp"
#include "dsp/receive_chain.hpp"
#include "rigctl/rig.hpp"
#include "rigctl/rigctl_protocol.hpp"
#include "settings/settings_store.hpp"
#include "sound/wave_engine.hpp"
#include "station/cycle_flags.hpp"
#include "transmit/ptt.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/message_window.hpp"
#include "ui/rig_server.hpp"
#include "ui/view.hpp"

namespace orv {

class ReceiverControls;
class Transmission;

// Rig control for the programs hams run beside the radio (WSJT-X, fldigi, loggers),
// through Hamlib's NET rigctl model: the frequency the readout shows, the mode and
// passband, and voice transmissions from the microphone card keyed as the foot switch
// keys them. Off until started; several clients at once, each with its own conversation.
class RigControl final : private Rig {
public:
    struct Parts {
        RigServer& server;
        ReceiverControls& receiver;
        Transmission& transmission;
        const Tuning& tuning;
        const ReceiveChain& receive;
        const SignalMeter& meter;
        const WaveEngine& engine;
        CycleFlags& flags;
        PttState& ptt;
        Clock& clock;
        MessageWindow& messages;
        View& view;
        ControlsModel& controls;
        SettingsStore& store;
        Language language;
    };
    // Answers a client may leave unread before it is closed.
    static constexpr std::size_t kMaxBacklog = 64 * 1024;

    explicit RigControl(Parts parts) : p_(parts) {}

    // Listens on `address`:`port`; false, with the reason, when it cannot.
    bool start(const std::string& address, int port, std::string& error);
    void stop();
    bool running() const { return running_; }
    // At start-up: serves rig control on this computer when the saved choice says so (and
    // the run has a server: not in batch).
    void applySavedChoice();
    // The settings menu's item: on or off, and the choice saved.
    void menuClick(bool on);

    // Each main cycle: a rig-control transmission that has ended (its release delay run
    // out, or ended from the window) is no longer shown as one.
    void tick();

    // The server's events.
    void clientConnected(int client);
    void received(int client, std::string_view bytes);
    void clientGone(int client);

    // The radio as the protocol drives it (public for tests).
    Rig& rig() { return *this; }

private:
    RigCapabilities capabilities() const override;
    std::int64_t frequencyHz() const override;
    RigError setFrequencyHz(std::int64_t hz) override;
    RigMode mode() const override;
    RigError setMode(std::string_view name, int passbandHz) override;
    bool transmitting() const override;
    int strengthDb() const override;
    RigError setTransmit(int client, bool on) override;

    bool holds(int client) const;
    bool startOnThisComputer();
    void sayOutOfBand(std::int64_t hz);
    void showKeying(bool keying);

    Parts p_;
    bool running_ = false;
    std::map<int, RigctlConversation> conversations_;
    std::optional<int> holder_;  // the client whose transmission runs
    std::string alias_;          // the mode name last set (PKTUSB, CW …), echoed while it holds
    bool outOfBandSaid_ = false;
};

}  // namespace orv
