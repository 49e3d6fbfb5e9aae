// Rig control on a station: the frequency to the hertz, the modes and passbands a
// client names, and voice transmissions keyed on the serial PTT for the client that
// asked, released when it says so or leaves.
#include <gtest/gtest.h>

#include <string>

#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

struct RigRun : StationFixture {
    RigRun() {
        usePttOutput("ttyUSB0");
        startReceiving();
        std::string error;
        EXPECT_TRUE(station->rigControl().start("127.0.0.1", 4532, error)) << error;
        station->rigControl().clientConnected(1);
        station->rigControl().clientConnected(2);
    }
    // The answer to one line from `client`.
    std::string ask(const std::string& line, int client = 1) {
        rigServer.sent[client].clear();
        station->rigControl().received(client, line + "\n");
        return rigServer.sent[client];
    }
    bool keyed() { return serial.keyed("ttyUSB0"); }
};

TEST(RigControl, TheFrequencyIsTheReadoutsAndSetsTheOffsetToTheHertz) {
    RigRun f;
    const std::int64_t centre = f.tuning().centreFrequencyHz();
    EXPECT_EQ(f.ask("f"), std::to_string(centre + f.tuning().offsetHz()) + "\n");
    // The resolution probe: set to ...55 and ...51, read back exactly.
    for (const std::int64_t hz : {centre + 3055, centre + 3051, centre - 12007}) {
        EXPECT_EQ(f.ask("F " + std::to_string(hz) + ".000000"), "RPRT 0\n");
        EXPECT_EQ(f.ask("f"), std::to_string(hz) + "\n");
        EXPECT_EQ(f.tuning().offsetHz(), hz - centre);
    }
    // Outside the band the receiver takes: refused, and said once.
    f.view.messages.clear();
    EXPECT_EQ(f.ask("F 14074000"), "RPRT -1\n");
    EXPECT_EQ(f.ask("F 1000"), "RPRT -1\n");
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_NE(f.view.messages[0].text.find("outside the band the receiver takes"), std::string::npos);
}

TEST(RigControl, ModesAndPassbandsAsTheClientNamesThem) {
    struct Case {
        const char* set;
        const char* answer;
        const char* get;  // m afterwards
    };
    const Case cases[] = {
        {"M PKTUSB -1", "RPRT 0\n", "PKTUSB\n3300\n"},  // the data mode is USB, the passband kept
        {"M USB 0", "RPRT 0\n", "USB\n2700\n"},         // the usual passband
        {"M LSB 2000", "RPRT 0\n", "LSB\n2100\n"},      // the nearest of the eight
        {"M CW 0", "RPRT 0\n", "CW\n300\n"},            // the narrow filter
        {"M PKTLSB 0", "RPRT 0\n", "PKTLSB\n2700\n"},  {"M AM 3500", "RPRT 0\n", "AM\n3300\n"},
        {"M PKTFM -1", "RPRT 0\n", "PKTFM\n3300\n"},   {"M WFM 0", "RPRT -11\n", "PKTFM\n3300\n"},  // not at 44100
        {"M RTTY 0", "RPRT -1\n", "PKTFM\n3300\n"},
    };
    RigRun f;
    for (const Case& c : cases) {
        EXPECT_EQ(f.ask(c.set), c.answer) << c.set;
        EXPECT_EQ(f.ask("m"), c.get) << c.set;
    }
    // Changed in the window, the mode is named as the window has it.
    f.station->receiver().modeClick(Mode::Usb);
    EXPECT_EQ(f.ask("m"), "USB\n3300\n");
}

TEST(RigControl, TheClientThatKeysHoldsTheTransmitterUntilItReleasesOrLeaves) {
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "the client leaves" : "the client releases");
        RigRun f;
        EXPECT_EQ(f.ask("T 3"), "RPRT 0\n");
        f.tick();
        EXPECT_TRUE(f.keyed());
        EXPECT_EQ(f.ask("t"), "1\n");
        EXPECT_EQ(f.controls().get("Label_TX_en_cours").text, "CAT");
        // Another client can neither key over it nor release it.
        EXPECT_EQ(f.ask("T 1", 2), "RPRT -11\n");
        EXPECT_EQ(f.ask("T 0", 2), "RPRT 0\n");
        f.tick();
        EXPECT_TRUE(f.keyed());
        if (leaves) {
            f.station->rigControl().clientGone(1);  // at once, no release delay
            EXPECT_FALSE(f.keyed());
        } else {
            EXPECT_EQ(f.ask("T 0"), "RPRT 0\n");
            f.tick();
            EXPECT_TRUE(f.keyed());  // the last buffers still go out
            for (int k = 0; k < 100; ++k) f.tick();
            EXPECT_FALSE(f.keyed());
        }
        f.tick();
        EXPECT_FALSE(f.flags().txInProgress());
        EXPECT_EQ(f.ask("t", 2), "0\n");
        EXPECT_EQ(f.controls().get("Label_TX_en_cours").text, "TX");
    }
}

// Keyed again within the release delay, the transmission goes on; the client leaving
// during a release delay still releases at once.
TEST(RigControl, KeyedAgainDuringTheReleaseDelayItGoesOn) {
    RigRun f;
    EXPECT_EQ(f.ask("T 1"), "RPRT 0\n");
    EXPECT_EQ(f.ask("T 0"), "RPRT 0\n");
    EXPECT_EQ(f.ask("T 1"), "RPRT 0\n");
    for (int k = 0; k < 100; ++k) f.tick();
    EXPECT_TRUE(f.keyed());
    EXPECT_EQ(f.ask("T 0"), "RPRT 0\n");
    f.tick();
    f.station->rigControl().clientGone(1);
    EXPECT_FALSE(f.keyed());
    EXPECT_FALSE(f.flags().txInProgress());
}

TEST(RigControl, KeyingIsRefusedWhereTheVoiceButtonWouldBe) {
    RigRun f;
    f.station->transmitControls().tuneClick(true);
    f.tick();
    EXPECT_EQ(f.ask("T 1"), "RPRT -11\n");
    EXPECT_EQ(f.ask("F " + std::to_string(f.tuning().centreFrequencyHz() + 1000)), "RPRT -11\n");
    f.station->transmitControls().tuneClick(false);
    f.tick();
    EXPECT_FALSE(f.keyed());
    // Every exit path releases it.
    EXPECT_EQ(f.ask("T 1"), "RPRT 0\n");
    EXPECT_TRUE(f.keyed());
    f.station->formClose();
    EXPECT_FALSE(f.keyed());
}

// The settings menu's item serves rig control on this computer and keeps the choice in
// the program's own settings, which the next start follows; a port that cannot be taken
// is said and the item stays off.
TEST(RigControl, TheMenuItemsChoiceIsKeptBesideTheRecord) {
    StationFixture f;
    f.startReceiving();
    EXPECT_FALSE(f.station->rigControl().running());
    f.station->rigControl().menuClick(true);
    EXPECT_TRUE(f.rigServer.listening);
    EXPECT_EQ(f.rigServer.address, "127.0.0.1");
    EXPECT_EQ(f.rigServer.port, 4532);
    EXPECT_TRUE(f.controls().get("Rig_control").down);
    EXPECT_EQ(f.files.contents[f.files.pathOf("orvandel.conf")], "rig_control=on\n");
    EXPECT_EQ(f.files.contents[f.files.pathOf("CONFORVL.SER")].size(), kConfigLength);  // the record as it was

    StationFixture next;
    next.files.contents[next.files.pathOf("orvandel.conf")] = "rig_control=on\nrig_control_port=4533\nfuture=1\n";
    next.startReceiving();
    EXPECT_TRUE(next.station->rigControl().running());
    EXPECT_EQ(next.rigServer.port, 4533);
    next.station->rigControl().menuClick(false);
    EXPECT_FALSE(next.rigServer.listening);
    EXPECT_EQ(next.files.contents[next.files.pathOf("orvandel.conf")],
              "rig_control=off\nrig_control_port=4533\nfuture=1\n");

    StationFixture taken;
    taken.rigServer.refuse = true;
    taken.startReceiving();
    taken.view.messages.clear();
    taken.station->rigControl().menuClick(true);
    EXPECT_FALSE(taken.station->rigControl().running());
    EXPECT_FALSE(taken.controls().get("Rig_control").down);
    ASSERT_EQ(taken.view.messages.size(), 1u);
    EXPECT_EQ(taken.view.messages[0].text,
              "Rig control cannot listen on 127.0.0.1:4532: The bound address is already in use");
}

TEST(OwnSettings, AnyTextGivesSettings) {
    struct Case {
        const char* text;
        bool on;
        std::optional<int> port;
    };
    const Case cases[] = {
        {"", false, std::nullopt},
        {"rig_control=on\n", true, std::nullopt},
        {" rig_control = on \r\nrig_control_port=4600", true, 4600},
        {"rig_control=yes\nrig_control_port=0\n", false, std::nullopt},
        {"rig_control_port=70000\n\x01\xff=\n==\n", false, std::nullopt},
        {"garbage without an equals sign", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const OwnSettings s = parseOwnSettings(c.text);
        EXPECT_EQ(s.rigControl, c.on) << c.text;
        EXPECT_EQ(s.rigControlPort, c.port) << c.text;
        EXPECT_EQ(parseOwnSettings(formatOwnSettings(s)), s) << c.text;
    }
}

TEST(RigControl, QuitAnswersAndClosesTheClient) {
    RigRun f;
    EXPECT_EQ(f.ask("q"), "RPRT 0\n");
    EXPECT_EQ(f.rigServer.dropped, std::vector<int>{1});
}

}  // namespace
}  // namespace orv::test
