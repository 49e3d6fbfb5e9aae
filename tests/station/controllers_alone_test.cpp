// Each controller built with its own parts on the subsystems and a recording main cycle,
// without a station: what it does to its parts, and what it asks of the cycle.
#include <gtest/gtest.h>

#include "link/link_protocol.hpp"
#include "station/correction_windows.hpp"
#include "station/frequency_window.hpp"
#include "station/language_controller.hpp"
#include "station/link_controller.hpp"
#include "station/monitor_controller.hpp"
#include "station/receiver_controls.hpp"
#include "station/rig_control.hpp"
#include "station/serial_ptt_controller.hpp"
#include "station/settings_controller.hpp"
#include "station/sound_menus.hpp"
#include "station/transmission.hpp"
#include "station/transmit_controls.hpp"
#include "support/controller_bench.hpp"

namespace orv::test {
namespace {

// The receive side's controllers, each given what it uses.
struct ReceiveParts : ControllerBench {
    // Members are built in declaration order. monitors is built before menus takes it, and menus
    // before receiver takes it. s, cycle, clock, view and the fakes come from ControllerBench.
    MonitorController monitors{{s.engine, s.receive, s.controls, s.messages, s.flags, s.speakerPacing, cycle, clock,
                                view, load, s.language}};
    SoundMenus menus{{s.cards, wave, view, mixer, s.controls, s.store, s.engine, s.receive, s.messages, s.flags, s.mix,
                      monitors, cycle, s.language}};
    ReceiverControls receiver{{s.tuning, s.receive, s.engine, s.display, s.meter, s.controls, s.store, s.messages,
                               clock, view, menus, cycle}};
};

// The transmit side's, on top of them: the serial PTT on ttyS0 (COM 1).
struct TransmitParts : ReceiveParts {
    // These three refer to each other in a cycle. transmission takes serialPtt, serialPtt takes
    // transmission and windows, and windows takes transmission. buttons takes transmission and
    // windows.
    Transmission transmission{{s.engine, s.transmit, s.receive, s.mix, s.tone, s.tuning, s.controls, s.messages,
                               s.flags, s.ptt, cycle, monitors, receiver, serialPtt}};
    SerialPttController serialPtt{{s.serialPtt, s.ptt, s.store, s.controls, s.flags, transmission, windows, s.language}};
    CorrectionWindows windows{{s.controls, s.receive, s.transmit, s.tone, s.flags, transmission, s.language}};
    TransmitControls buttons{{s.controls, s.flags, s.ptt, clock, s.tune, s.transmit, transmission, windows, cycle}};

    // The fake serial layer must list ttyS0 before the scan. The record must hold port 1's code
    // before openConfiguredPorts. The later tests rely on both steps to find ttyS0 keyed during a
    // local transmission.
    TransmitParts() {
        serial.names = {"ttyS0"};
        s.serialPtt.scan();
        s.store.record()[config::kPttOutputPort] = SerialPtt::codeForPort(1);
        serialPtt.openConfiguredPorts();
    }
};

// In both states, the click sets the engine rate, stores the rate code, moves the check to the
// 48000 item and asks for syncRates once. It also writes the config file. restartWithNewFormat is
// requested only when the receiver was running.
TEST(SoundMenusAlone, ANewRateIsStoredAndReopensOnlyARunningReceiver) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "stopped");
        ReceiveParts p;
        if (running) p.receiving();
        p.menus.rateItemClick("Fe_48000");
        EXPECT_EQ(p.s.engine.sizes().fee, 48000);
        EXPECT_EQ(p.s.store.record()[config::kCaptureRate], captureRateCode(48000));
        EXPECT_TRUE(p.s.controls.get("Fe_48000").down);
        EXPECT_FALSE(p.s.controls.get("Fe_44100").down);
        EXPECT_EQ(p.cycle.count("syncRates"), 1);
        EXPECT_EQ(p.cycle.count("restartWithNewFormat"), running ? 1 : 0);
        EXPECT_TRUE(p.files.contents.count(p.files.pathOf(kConfigFileName)));
    }
}

// After 150 clicks the offset is 150 * kTuneStepHz. The click records exactly two runCycle calls
// and leaves a nonzero receive mix frequency.
TEST(ReceiverControlsAlone, TheUpDownControlTunesBetweenTwoCycles) {
    ReceiveParts p;
    p.receiver.tuningControlClick(150);
    EXPECT_EQ(p.s.tuning.offsetHz(), 150 * kTuneStepHz);
    EXPECT_EQ(p.cycle.calls, (std::vector<std::string>{"runCycle", "runCycle"}));
    EXPECT_NE(p.s.receive.config().rxMixFrequencyHz, 0);
}

// In the record, 1 means up and 2 means down, and amplitudes are stored plus 127, so 127 + 12
// reads as a correction of 12. The test applies the record, then changes AGC on the subsystem and
// saves. The byte at kRxAgc then becomes 2, so saving follows the subsystems' state, not the
// record's earlier value.
TEST(SettingsAlone, TheRecordsFlagsReachTheirSubsystemsAndComeBack) {
    ReceiveParts p;
    LanguageController languages{p.s.controls, p.s.store, p.view, {&p.menus}};
    SettingsController settings{{p.s.store, p.s.controls, p.view, p.s.messages, p.s.engine, p.s.receive, p.s.tuning,
                                 p.s.transmit, p.s.display, p.menus, p.receiver, p.monitors, languages, p.s.language}};
    ConfigRecord& record = p.s.store.record();
    record[config::kRxAgc] = 1;        // up
    record[config::kTxFilter] = 2;     // down
    record[config::kFeRegulated] = 2;  // down
    record[config::kRxAmplitude] = 127 + 12;
    settings.applyConfigControls();
    EXPECT_FALSE(p.s.receive.config().rxAgcOn);
    EXPECT_FALSE(p.s.controls.get("Bouton_CAG_RX").down);
    EXPECT_TRUE(p.s.transmit.options().filterOn);
    EXPECT_TRUE(p.monitors.feRegulated());
    EXPECT_EQ(p.s.receive.config().amplitudeCorrection, 12);
    p.s.receive.setRxAgc(true);
    settings.saveAllSettings();
    // The saved config file is indexed by the same config offsets as the record.
    const std::string& saved = p.files.contents.at(p.files.pathOf(kConfigFileName));
    EXPECT_EQ(static_cast<std::uint8_t>(saved[config::kRxAgc]), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[config::kTxFilter]), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[config::kRxAmplitude]), 127 + 12);
}

// Memory slot 2 appears in control "Frequence3" with its leading spaces dropped. editChange(3, "14
// 074 000 Hz") reads as 14074000. selectClick copies that number into the tuning's centre
// frequency and its control. okClick writes the memory back as " 14074000".
TEST(FrequencyWindowAlone, SelectCopiesAMemoryIntoTheCentreFrequency) {
    ReceiveParts p;
    LanguageController languages{p.s.controls, p.s.store, p.view, {&p.menus}};
    SettingsController settings{{p.s.store, p.s.controls, p.view, p.s.messages, p.s.engine, p.s.receive, p.s.tuning,
                                 p.s.transmit, p.s.display, p.menus, p.receiver, p.monitors, languages, p.s.language}};
    FrequencyWindow window{{p.s.controls, p.s.store, p.view, settings, p.s.language}};
    p.s.store.frequencyMemory()[2] = "  14070000";
    window.activate();
    EXPECT_EQ(p.s.controls.get("Frequence3").text, "14070000");
    window.editChange(3, "14 074 000 Hz");
    window.selectClick(3);
    EXPECT_EQ(p.s.tuning.centreFrequencyHz(), 14074000);
    EXPECT_EQ(p.s.controls.get("Frequence_centrale").text, "14074000");
    EXPECT_TRUE(window.okClick());
    EXPECT_EQ(p.s.store.frequencyMemory()[2], " 14074000");
}

// When the playback open fails, startLocal returns false. The PTT stays released, one message is
// shown, and initReceive is requested once. In both cases stopAllSound is the first cycle call.
// endLocal then leaves the PTT released, hides the TX label and re-enables the RX card control,
// even after a refusal.
TEST(TransmissionAlone, ALocalTransmissionKeysOnlyWhenTheTxCardOpens) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the TX card opens" : "no TX card");
        TransmitParts p;
        if (!opens) p.wave.failNext(WaveDirection::Playback, ScriptedWaveApi::Call::Open, kWaveBadDevice, 2);
        EXPECT_EQ(p.transmission.startLocal(false), opens);
        EXPECT_EQ(p.serial.keyed("ttyS0"), opens);
        EXPECT_EQ(p.s.flags.txInProgress(), opens);
        EXPECT_EQ(p.s.flags.localTransmission(), opens);
        EXPECT_EQ(p.view.messages.size(), opens ? 0u : 1u);
        ASSERT_FALSE(p.cycle.calls.empty());
        EXPECT_EQ(p.cycle.calls.front(), "stopAllSound");
        // Refused, the station receives again at once.
        EXPECT_EQ(p.cycle.count("initReceive"), opens ? 0 : 1);
        p.transmission.endLocal();
        EXPECT_FALSE(p.serial.keyed("ttyS0"));
        EXPECT_FALSE(p.s.flags.txInProgress());
        EXPECT_FALSE(p.s.controls.get("Label_TX_en_cours").visible);
        EXPECT_TRUE(p.s.controls.get("Carte_son_RX").enabled);
    }
}

// Tune down starts a transmission with a 1000 Hz tone at the transmit audio rate. A voice click
// while tuning leaves its button up. Tune up ends the transmission and releases ttyS0.
TEST(TransmitControlsAlone, OneTransmissionAtATime) {
    TransmitParts p;
    p.buttons.tuneClick(true);
    EXPECT_TRUE(p.s.flags.txInProgress());
    EXPECT_EQ(p.s.tune.frequencyHz(), 1000);
    EXPECT_EQ(p.s.tune.rate(), p.s.transmit.audioRate());
    p.buttons.voiceClick(true);
    EXPECT_FALSE(p.s.controls.get("transmission_phonie").down);
    p.buttons.tuneClick(false);
    EXPECT_FALSE(p.s.flags.txInProgress());
    EXPECT_FALSE(p.serial.keyed("ttyS0"));
}

// Whether ttyS0 opens decides what goes into the record and the saved file: port 1's code, or
// kNoPortCode. It also decides whether COM1_sortie shows down. Choosing a port never keys it.
TEST(SerialPttAlone, APortThatCannotOpenFallsBackToNoneSaved) {
    struct Case {
        const char* name;
        bool refused;
        std::uint8_t stored;
    };
    const Case kCases[] = {{"opens", false, SerialPtt::codeForPort(1)}, {"refused", true, SerialPtt::kNoPortCode}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TransmitParts p;
        if (c.refused) p.serial.refuse = {"ttyS0"};
        p.serialPtt.outputPortClick(1);
        EXPECT_EQ(p.s.store.record()[config::kPttOutputPort], c.stored);
        EXPECT_EQ(p.files.contents.at(p.files.pathOf(kConfigFileName))[config::kPttOutputPort], c.stored);
        EXPECT_EQ(p.s.controls.get("COM1_sortie").down, !c.refused);
        EXPECT_FALSE(p.serial.keyed("ttyS0"));
    }
}

// Opening the transmit correction window starts the test tone and keys the PTT. The amplitude
// change goes to the tone only, so cancelling leaves the transmit option at its earlier 4.
TEST(CorrectionWindowsAlone, TheTransmitWindowsToneEndsWithItsCancel) {
    TransmitParts p;
    p.s.transmit.options().amplitudeCorrection = 4;
    p.windows.txButtonClick(true);
    EXPECT_TRUE(p.windows.txOpen());
    EXPECT_TRUE(p.s.flags.testToneActive());
    EXPECT_TRUE(p.serial.keyed("ttyS0"));
    p.windows.txAmplitudeChange(30);
    EXPECT_EQ(p.s.tone.amplitudeCorrection, 30);
    p.windows.txCancel();
    EXPECT_FALSE(p.windows.txOpen());
    EXPECT_FALSE(p.s.flags.testToneActive());
    EXPECT_FALSE(p.serial.keyed("ttyS0"));
    EXPECT_EQ(p.s.transmit.options().amplitudeCorrection, 4);
}

// Rig control on its parts: a client's commands move the tuning and key the transmitter
// through the transmission, which the client's leaving ends.
TEST(RigControlAlone, AClientTunesKeysAndLeavingReleases) {
    // "F" is answered as tuning offset from the current centre: centre + 1234 gives offset 1234.
    // All three answers accumulate in server.sent[5]. "T 1" keys ttyS0 through the transmission,
    // and clientGone releases it.
    TransmitParts p;
    FakeRigServer server;
    RigControl rig{{server, p.receiver, p.transmission, p.s.tuning, p.s.receive, p.s.meter, p.s.engine, p.s.flags,
                    p.s.ptt, p.clock, p.s.messages, p.view, p.s.controls, p.s.store, p.s.language}};
    std::string error;
    ASSERT_TRUE(rig.start("127.0.0.1", 4532, error));
    EXPECT_TRUE(server.listening);
    rig.clientConnected(5);
    const std::int64_t hz = p.s.tuning.centreFrequencyHz() + 1234;
    rig.received(5, "F " + std::to_string(hz) + "\nT 1\nt\n");
    EXPECT_EQ(server.sent[5], "RPRT 0\nRPRT 0\n1\n");
    EXPECT_EQ(p.s.tuning.offsetHz(), 1234);
    EXPECT_TRUE(p.serial.keyed("ttyS0"));
    rig.clientGone(5);
    EXPECT_FALSE(p.serial.keyed("ttyS0"));
    EXPECT_FALSE(p.s.flags.txInProgress());
}

// The stored 44100 rate is overridden to 48000 while the link is open, and the 44100 item is
// disabled. Opening runs one cycle and listens on kLinkPort at 127.0.0.1. Accepting a client sets
// the client flag and link audio. Disconnecting undoes the listening and the link audio, and
// enables the 44100 item again.
TEST(LinkControllerAlone, OpeningTheLinkForces48000AndListensOn3020) {
    TransmitParts p;
    LinkController link{{p.s.link, p.link, p.clock, p.view, p.s.controls, p.s.store, p.s.engine, p.s.transmit,
                         p.s.tuning, p.s.flags, p.menus, p.receiver, p.transmission, p.cycle, p.s.language}};
    p.s.store.record()[config::kCaptureRate] = captureRateCode(44100);
    link.connectionClick();
    EXPECT_EQ(p.s.engine.sizes().fee, 48000);
    EXPECT_TRUE(p.link.listening);
    EXPECT_EQ(p.link.port, kLinkPort);
    EXPECT_EQ(p.link.address, "127.0.0.1");
    EXPECT_FALSE(p.s.controls.get("Fe_44100").enabled);
    EXPECT_EQ(p.cycle.count("runCycle"), 1);
    link.accepted("127.0.0.1");
    EXPECT_TRUE(p.s.flags.linkClientConnected);
    EXPECT_TRUE(p.s.receive.config().linkAudio);
    link.disconnectionClick();
    EXPECT_FALSE(p.link.listening);
    EXPECT_FALSE(p.s.receive.config().linkAudio);
    EXPECT_TRUE(p.s.controls.get("Fe_44100").enabled);
}

}  // namespace
}  // namespace orv::test
