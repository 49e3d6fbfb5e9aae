/*
 * Tests the station's link to a remote client, driving the link controller by its event calls and
 * checking the log memo, the labels, the flags and the frames sent back. Each test builds a fresh
 * fixture. The Linked fixture brings a receiving station to an open link with one client, so most
 * tests start from that state. Incoming frames are built by frame() from the protocol encoder and
 * handed in through received(). Where the server's clock matters, timer4() and tick() stand in for
 * the periodic reports and the main cycle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an incoming frame from the encoded header, then fills payload bytes with 0x80; for
// example frame('S', 3000, 3000) is the header followed by 3000 such bytes.
Bytes frame(char letter, std::uint16_t value, std::size_t payload = 0) {
    const auto header = encodeLinkFrame(letter, value);
    Bytes bytes(header.size() + payload, 0x80);
    std::copy(header.begin(), header.end(), bytes.begin());
    return bytes;
}

// A station receiving at 44100 whose link is open, with a client connected.
struct Linked : StationFixture {
    // The calls follow the order a real connection raises them: the click, the listen result, the
    // accept, the client's connect.
    Linked() {
        startReceiving();
        station->link().connectionClick();
        station->link().listened();
        station->link().accepted("127.0.0.1");
        station->link().clientConnected();
        tick();  // the forced 48000 reopens the devices
    }
    LinkController& l() { return station->link(); }
    std::string memo() { return controls().get("Memo_Log").text; }
    void receive(const Bytes& bytes) { l().received(bytes); }
};

std::size_t countIn(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search goes on from at + 1, so overlapping matches are each counted.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A client retrying in a loop while another is served: the first refusal is logged, the
// rest counted and said when the served client goes (or the link closes).
TEST(Link, RefusalsAreCountedNotLoggedOneByOne) {
    // The same scenario runs twice, ending the served client's session once by its departure and
    // once by closing the link.
    for (const bool closeLink : {false, true}) {
        SCOPED_TRACE(closeLink ? "the link closes" : "the client leaves");
        Linked f;
        // Of 4000 refusals only the first is logged, which leaves 4000 − 1 = 3999 to be reported
        // in the summary.
        for (int k = 0; k < 4000; ++k) f.l().refused("127.0.0.1");
        EXPECT_EQ(countIn(f.memo(), "was refused: one client at a time."), 1u);
        if (closeLink)
            f.l().disconnectionClick();
        else
            f.l().clientDisconnected();
        // The summary line appears only after the served client goes or the link closes.
        EXPECT_EQ(countIn(f.memo(), "3999 more clients were refused while one was served."), 1u) << f.memo();
        // Counting starts again with the next client.
        f.l().accepted("127.0.0.1");
        f.l().refused("127.0.0.1");
        EXPECT_EQ(countIn(f.memo(), "was refused: one client at a time."), 2u);
    }
}

// The log of a link open for days keeps its last lines.
TEST(Link, TheLogKeepsItsLastLines) {
    Linked f;
    // Each round logs one departure and one connection, so kLogLines rounds write more lines than
    // the log keeps.
    for (int k = 0; k < LinkController::kLogLines; ++k) {
        f.l().clientDisconnected();
        f.l().accepted("10.0.0." + std::to_string(k % 250));
    }
    const std::string memo = f.memo();
    // Each kept line ends with CRLF, so counting them counts the lines kept.
    EXPECT_EQ(countIn(memo, "\r\n"), static_cast<std::size_t>(LinkController::kLogLines));
    // The newest line must be the connection from the last round, k = kLogLines − 1.
    EXPECT_TRUE(memo.ends_with("Connected to 10.0.0." + std::to_string((LinkController::kLogLines - 1) % 250) + "\r\n"))
        << memo.substr(memo.size() - 200);
    EXPECT_EQ(memo.find("Link opening"), std::string::npos);  // the first lines went
}

TEST(Link, ListeningBeyondThisComputerIsSaidToBeOpenToTransmissions) {
    StationFixture f;
    f.startReceiving();
    f.station->link().setAddress("0.0.0.0");
    f.station->link().connectionClick();
    f.station->link().listened();
    EXPECT_NE(f.controls().get("Memo_Log").text.find(
                  "Warning: every computer that reaches this address can make the station transmit."),
              std::string::npos);
    StationFixture local;
    local.startReceiving();
    local.station->link().connectionClick();
    local.station->link().listened();
    EXPECT_EQ(local.controls().get("Memo_Log").text.find("Warning"), std::string::npos);
}

TEST(Link, OpeningForces48000SavesItAndListensOnLoopback) {
    StationFixture f;
    f.startReceiving();
    // 96000 is chosen first so that the link has a rate to force away from.
    f.station->soundMenus().rateItemClick("Fe_96000");
    f.station->link().connectionClick();
    EXPECT_EQ(f.sizes().fee, 48000);
    // The saved rate is stored in the configuration record as 48.
    EXPECT_EQ(f.files.contents.at(f.files.pathOf(kConfigFileName))[config::kCaptureRate], 48);
    // With the link open, 48000 is the only rate item left enabled.
    for (const ControlName item : {ctl::Fe_192000, ctl::Fe_96000, ctl::Fe_44100, ctl::Fe_12000, ctl::Fe_11025})
        EXPECT_FALSE(f.controls().get(item).enabled) << item;
    EXPECT_TRUE(f.controls().get("Fe_48000").enabled);
    EXPECT_FALSE(f.controls().get("Transmission_tune").enabled);
    EXPECT_TRUE(f.link.listening);
    EXPECT_EQ(f.link.address, "127.0.0.1");
    EXPECT_EQ(f.link.port, 3020);
    EXPECT_EQ(f.controls().get("Label_Fe").text, "Not connected");
    EXPECT_EQ(f.controls().get("Memo_Log").text, "00:00:00: Link opening\r\n");
    // Closing: Label_Fe empty (not "Not connected"), the rates back.
    f.station->link().disconnectionClick();
    EXPECT_EQ(f.controls().get("Label_Fe").text, "");
    EXPECT_TRUE(f.controls().get("Fe_96000").enabled);
    EXPECT_FALSE(f.link.listening);
}

TEST(Link, IdentityAndFormatShowInTheLabels) {
    Linked f;
    Bytes identity = frame('I', 10);
    // The frame is cut or padded with zero bytes to six bytes before the user text is appended.
    identity.resize(6);
    for (const char c : std::string("F4ABC Jean")) identity.push_back(static_cast<std::uint8_t>(c));
    f.receive(identity);
    // Only the first word of the text, the call sign, reaches the label.
    EXPECT_EQ(f.controls().get("Label_Utilisateur").text, "User: F4ABC");
    // In this example the format value 0x0401 gives TX=48K RX=5.5K.
    f.receive(frame('F', 0x0401));
    EXPECT_EQ(f.controls().get("Label_Fe").text, "TX=48K RX=5.5K");
}

TEST(Link, ReceiveAudioGoesToTheClientInWholeBlocks) {
    Linked f;
    f.receive(frame('F', 0x0000));  // 11K
    for (int k = 0; k < 60; ++k) {
        // Every fifth tick one capture and one playback buffer complete.
        if (k % 5 == 0) {
            f.wave.completeCapture(0x00);
            f.wave.finishPlayback();
        }
        f.tick();
    }
    ASSERT_FALSE(f.link.sent.empty());
    // Audio goes out only in whole 500-byte blocks.
    EXPECT_EQ(f.link.sent.size() % 500, 0u);
    // A client that does not read loses whole blocks, said once.
    f.link.clientReads = false;
    for (int k = 0; k < 60; ++k) {
        if (k % 5 == 0) f.wave.completeCapture(0x00);
        f.tick();
    }
    std::size_t said = 0;
    // This counts the occurrences in the same way as countIn.
    for (std::size_t at = 0; (at = f.memo().find("does not read", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u);
}

TEST(Link, ATransmissionReportsItsBacklogEchoesAndEndsWhenTheClientLeaves) {
    Linked f;
    // A P frame is echoed only during a transmission, so nothing is sent yet.
    f.receive(frame('P', 1));  // not transmitting: no echo
    EXPECT_TRUE(f.link.sent.empty());
    f.receive(frame('T', 0));
    EXPECT_TRUE(f.flags().txInProgress());
    EXPECT_TRUE(f.flags().txChainReady);
    EXPECT_FALSE(f.flags().receiveActive);
    EXPECT_TRUE(f.controls().get("Label_TX_en_cours").visible);
    EXPECT_FALSE(f.controls().get("Connection").enabled);
    f.receive(frame('P', 0x1234));
    EXPECT_EQ(f.link.sent, frame('P', 0x1234));
    f.link.sent.clear();
    // An S frame brings 3000 payload bytes; timer4 then reports the backlog back as an N frame
    // with the same count.
    f.receive(frame('S', 3000, 3000));
    f.station->timer4();
    EXPECT_EQ(f.link.sent, frame('N', 3000));
    EXPECT_EQ(f.controls().get("Hauteur_Buffer").text, "H=3");  // (3000 + 500) div 1000
    EXPECT_EQ(f.controls().get("NOMBRE_MILLIERS").text, "N=3");
    // The client leaves in the middle: the transmission ends at once, receive comes back.
    f.l().clientDisconnected();
    EXPECT_FALSE(f.flags().txInProgress());
    EXPECT_TRUE(f.flags().receiveActive);
    EXPECT_FALSE(f.controls().get("Label_TX_en_cours").visible);
    EXPECT_NE(f.memo().find("ORVANDEL disconnected"), std::string::npos);
    f.tick();
    EXPECT_TRUE(f.flags().processingRunning);
    f.link.sent.clear();
    f.station->timer4();
    EXPECT_TRUE(f.link.sent.empty());  // no report outside a transmission
}

TEST(Link, TheLastBlockEndsTheTransmissionOnceItHasPlayed) {
    Linked f;
    f.receive(frame('T', 0));
    // An R frame carries the last block and asks for the end of the transmission.
    f.receive(frame('R', 1100, 1100));
    EXPECT_TRUE(f.flags().linkTxEndRequested);
    // The modulator takes the queue, the end pads the TX queue and it plays out.
    for (int k = 0; k < 200 && f.flags().txInProgress(); ++k) {
        f.wave.finishPlayback();
        f.tick();
    }
    EXPECT_FALSE(f.flags().txInProgress());
    EXPECT_FALSE(f.flags().linkTxEndRequested);
    EXPECT_TRUE(f.station->linkSession().txAudio().empty());
}

TEST(Link, ErrorsAreLoggedInTheInterfaceLanguage) {
    Linked f;
    // Error 10054 is shown with its number and its reason text.
    f.l().socketError(SocketErrorKind::Send, 10054);
    EXPECT_NE(f.memo().find("00:00:00: Writing error. Socket Error n°10054 : Connection reset by peer."),
              std::string::npos)
        << f.memo();
    StationFixture french;
    // The French fixture shows the same error format in the interface language.
    french.useLanguage(kFrench);
    french.startReceiving();
    french.station->link().socketError(SocketErrorKind::Other, 12345);
    EXPECT_NE(french.controls().get("Memo_Log").text.find("Erreur indéterminée. Erreur de socket n°12345 : Erreur de socket indéterminée."),
              std::string::npos);
}

TEST(Link, ClosingTheWindowStopsListeningOnlyWithoutAClient) {
    Linked f;
    // With a client connected, closing the window neither stops listening nor closes the socket.
    f.station->formClose();
    EXPECT_EQ(f.memo().find("No more listening."), std::string::npos);
    EXPECT_EQ(f.link.closes, 0);
    f.l().clientDisconnected();
    f.station->formClose();
    EXPECT_NE(f.memo().find("No more listening."), std::string::npos);
    EXPECT_EQ(f.link.closes, 1);
}

}  // namespace
}  // namespace orv::test
