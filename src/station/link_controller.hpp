#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "display/tuning.hpp"
#include "link/link_protocol.hpp"
#include "link/link_session.hpp"
#include "settings/settings_store.hpp"
#include "sound/wave_engine.hpp"
#include "station/cycle_flags.hpp"
#include "station/station_cycle.hpp"
#include "transmit/transmit_chain.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/link_socket.hpp"
#include "ui/view.hpp"

namespace orv {

class ReceiverControls;
class SoundMenus;
class Transmission;

// The link with the decoding program: the Connection and Disconnection buttons, the
// events of the server socket, the 200 ms backlog report (Timer4), the receive audio to
// the client and the client's transmissions. Every event is logged in Memo_Log.
class LinkController : private LinkParser::Handler {
public:
    struct Parts {
        LinkSession& session;
        LinkSocket& socket;
        Clock& clock;
        View& view;
        ControlsModel& controls;
        const SettingsStore& store;
        const WaveEngine& engine;
        TransmitChain& transmit;
        const Tuning& tuning;
        CycleFlags& flags;
        SoundMenus& soundMenus;
        ReceiverControls& receiver;
        Transmission& transmission;
        StationCycle& cycle;
        Language language;
    };

    explicit LinkController(Parts parts) : p_(parts) {}

    void connectionClick();     // opens the link
    void disconnectionClick();  // closes it
    // The address the server listens on: loopback unless the user opens it to others.
    void setAddress(const std::string& address);
    // The server listens (or serves its client).
    bool listening() const { return p_.session.listening; }
    // The log keeps this many lines, the last.
    static constexpr int kLogLines = 2000;

    // The server socket's events.
    void listened();
    void accepted(const std::string& address);
    void clientConnected();
    void clientDisconnected();
    void received(std::span<const std::uint8_t> bytes);
    void socketError(SocketErrorKind kind, int number);
    void refused(const std::string& address);  // a second client while one is connected

    void timer4();
    // The main window closes: a server with no client stops listening.
    void windowClosing();
    // The receive chain's link values of one half block.
    void sendReceiveAudio(std::span<const std::int32_t> values);
    // A transmission for the client ended: its queue and flags start again.
    void transmissionEnded();
    // A transmission for the client stops at once: it left, the link closed, or the
    // program ends.
    void abandonTransmission();

private:
    bool transmitting() const override;
    bool transmitChainReady() const override;
    void identity(std::string_view text) override;
    void format(std::uint8_t mode, std::uint8_t rate) override;
    void startTransmission() override;
    void echo(std::span<const std::uint8_t> header) override;
    void audioBlock(bool last) override;
    void audio(std::span<const std::uint8_t> bytes) override;
    void lastBlockComplete() override;

    void log(const Bilingual& text);
    void send(std::span<const std::uint8_t> bytes);
    void setRateItemsEnabled(bool enabled);
    void sayRefusals();

    Parts p_;
    bool sendDropSaid_ = false;
    int logLines_ = 0;
    // Clients refused while one is served: the first is logged, the rest counted and said
    // once that client goes, so a client retrying in a loop does not flood the log.
    bool refusalSaid_ = false;
    long refusalsUnsaid_ = 0;
};

}  // namespace orv
