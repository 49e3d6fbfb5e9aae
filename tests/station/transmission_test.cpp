/*
 * Drives the station's transmit paths through StationFixture: serial PTT port codes and keying,
 * button, foot-switch and link transmissions, failures of the TX and microphone cards, and the
 * receive and transmit correction windows. WiredStation adds test settings with chosen PTT output
 * and input codes and latency, plus a list of ttyS serial devices. Each test then calls
 * startReceiving, presses controls, advances the clock and ticks. It checks the serial log and
 * keyed lines, wave opens and played bytes, the flags and the control captions. speak feeds one
 * buffer of tone into the microphone queue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "station/correction_windows.hpp"
#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

constexpr auto kCapture = WaveDirection::Capture;
constexpr auto kPlayback = WaveDirection::Playback;

// A station whose settings name serial ports (codes 1 … 18, 10 for none) on a system
// with `ports` serial devices ttyS0 … .
struct WiredStation : StationFixture {
    // Output and input codes use the serial code scheme (10 means no port). The defaults give no
    // input, four serial devices and latency 2.
    explicit WiredStation(std::uint8_t outputCode, std::uint8_t inputCode = 10, int ports = 4,
                          std::uint8_t latency = 2) {
        // The settings files are replaced first, so the two storeSetting calls write into settings
        // that already carry the chosen latency.
        files = filesWithTestSettings(latency);
        storeSetting(config::kPttOutputPort, outputCode);
        storeSetting(config::kPttInputPort, inputCode);
        // Devices are named ttyS0 up to ttyS(ports-1), so COM n lines up with ttyS(n-1), as in
        // COM2: ttyS1 below.
        for (int n = 0; n < ports; ++n) serial.names.push_back("ttyS" + std::to_string(n));
    }
    Station& st() { return *station; }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // The microphone buffer next in the queue filled with a 1000 Hz tone.
    void speak() {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sizes().captureBufferBytes));
        // Bytes are filled in pairs; the n + 1 bound leaves a trailing odd byte at zero rather
        // than writing past the end.
        for (std::size_t n = 0; n + 1 < bytes.size(); n += 2) {
            // Sample k = n/2 is 10000·sin(2π·1000·k/micRate). At 11025 samples per second one
            // cycle spans about 11 samples, and the peak of 10000 stays well inside int16.
            const auto v = static_cast<std::int16_t>(
                10000 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(n / 2) / sizes().micRate));
            // Each sample is stored little-endian: low byte first, then the high byte.
            bytes[n] = static_cast<std::uint8_t>(v & 0xFF);
            bytes[n + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        }
        wave.completeCapture(bytes);
    }
};

TEST(SerialPtt, PortCodesSkip7And10) {
    struct Case {
        int port;
        std::uint8_t code;
    };
    // Ports 1–6 keep their number, 7 and 8 shift up by one, and 9 onward shift up by two. So 9 →
    // 11, 12 → 14 and 16 → 18, while port 0 (none) is code 10.
    constexpr Case kCases[] = {{1, 1}, {6, 6}, {7, 8}, {8, 9}, {9, 11}, {12, 14}, {16, 18}, {0, 10}};
    for (const auto& c : kCases) {
        EXPECT_EQ(SerialPtt::codeForPort(c.port), c.code) << c.port;
        EXPECT_EQ(SerialPtt::portFromCode(c.code), c.port) << int(c.code);
    }
    // Codes outside the scheme, including the skipped 7 and values past 18, all decode to port 0.
    for (const std::uint8_t never : {0, 7, 19, 255}) EXPECT_EQ(SerialPtt::portFromCode(never), 0) << int(never);
}

TEST(SerialPtt, WithoutAnOutputPortNoSerialCallIsMade) {
    // Code 10 selects no output port, so neither tune nor voice has a line to key.
    WiredStation f(10);
    f.startReceiving();
    f.st().transmitControls().tuneClick(true);
    f.ticks(5);
    f.st().transmitControls().tuneClick(false);
    f.st().transmitControls().voiceClick(true);
    f.ticks(5);
    f.st().transmitControls().voiceClick(false);
    // The clock is advanced past any release latency so a late release would also have been logged
    // before the count is taken.
    f.clock.advance(1000);
    f.ticks(2);
    f.st().formClose();
    // The ports are only listed, never opened: opening one raises its lines.
    EXPECT_EQ(f.serial.portCalls(), 0u);
}

TEST(SerialPtt, TheOutputOpensReleasedAndKeysOnlyForLocalTransmissions) {
    // With four devices, COM2 is ttyS1 and ttyS0 exists but is not chosen.
    WiredStation f(2);  // COM2: ttyS1
    f.startReceiving();
    // Opened at start-up, both lines dropped before anything else is done with it.
    ASSERT_GE(f.serial.log.size(), 4u);
    EXPECT_EQ(f.serial.log[1], "open ttyS1");
    EXPECT_EQ(f.serial.log[2], "dtr 1 off");
    EXPECT_EQ(f.serial.log[3], "rts 1 off");
    // find returning 0 would mean a log entry begins with "open ttyS0", so this checks that no
    // entry does.
    for (const auto& call : f.serial.log) EXPECT_NE(call.find("open ttyS0"), 0u) << "the scan opened a port";
    EXPECT_FALSE(f.serial.keyed("ttyS1"));

    f.st().transmitControls().tuneClick(true);
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
    EXPECT_TRUE(f.flags().txInProgress());
    // Tune opens the playback card as a 44100 Hz stereo TX card; the calibration tone below opens
    // it at 11025 Hz.
    EXPECT_EQ(f.wave.opens.back().channels, 2);
    EXPECT_EQ(f.wave.opens.back().samplesPerSecond, 44100);
    f.ticks(3);
    EXPECT_GT(f.engine().txFrames(), 0u);
    f.st().transmitControls().tuneClick(false);
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
    EXPECT_FALSE(f.flags().txInProgress());

    f.st().transmitControls().calibrationToneClick(true);
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
    EXPECT_TRUE(f.flags().testToneActive());
    EXPECT_EQ(f.wave.opens.back().samplesPerSecond, 11025);
    f.st().transmitControls().calibrationToneClick(false);
    EXPECT_FALSE(f.serial.keyed("ttyS1"));

    // The link's transmissions never key.
    f.st().link().connectionClick();
    // The link is taken through listen, accept and client connection, then ticked, before its 'T'
    // frame can start a transmission.
    f.st().link().listened();
    f.st().link().accepted("127.0.0.1");
    f.st().link().clientConnected();
    f.tick();
    const auto start = encodeLinkFrame('T', 0);
    f.st().link().received(start);
    EXPECT_TRUE(f.flags().txInProgress());
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
}

TEST(SerialPtt, ClosingTheWindowDuringATransmissionReleasesThePttFirst) {
    // Each of the three ways of keying is closed mid-transmission on its own fresh station.
    for (const char* what : {"tune", "voice", "tone"}) {
        WiredStation f(2);
        f.startReceiving();
        TransmitControls& buttons = f.st().transmitControls();
        if (std::string(what) == "tune") buttons.tuneClick(true);
        if (std::string(what) == "voice") buttons.voiceClick(true);
        if (std::string(what) == "tone") buttons.calibrationToneClick(true);
        f.ticks(3);
        ASSERT_TRUE(f.serial.keyed("ttyS1")) << what;
        f.st().formClose();
        EXPECT_FALSE(f.serial.keyed("ttyS1")) << what;
        EXPECT_FALSE(f.flags().txInProgress()) << what;
        EXPECT_FALSE(f.flags().testToneActive()) << what;
        // Playback may be open again for receiving; only still holding it as the TX card would
        // fail this check.
        EXPECT_FALSE(f.wave.isOpen(kPlayback) && f.engine().playbackIsTxCard()) << what;
    }
}

TEST(SerialPtt, ChoosingCom12StoresCode14AndReportsTheOpen) {
    // Sixteen devices make ttyS11 exist for COM12 and ttyS15 for COM16.
    WiredStation f(10, 10, 16);
    f.startReceiving();
    // Choosing COM12 stores code 14 (12 + 2) in the record and in the saved config file.
    f.st().serialPtt().outputPortClick(12);
    EXPECT_EQ(f.st().store().record()[config::kPttOutputPort], 14);
    EXPECT_TRUE(f.controls().get("COM12_sortie").down);
    EXPECT_FALSE(f.controls().get("Aucun_port_serie_sortie").down);
    EXPECT_EQ(f.controls().get("Label_full_duplex").text, "Success when opening the serial port COM 12.");
    EXPECT_EQ(f.controls().get("COM12_sortie").caption, "COM 12 detected (ttyS11)");
    // The menu's open is a test: the port is closed again, released.
    EXPECT_TRUE(f.serial.open_.empty());
    EXPECT_FALSE(f.serial.keyed("ttyS11"));
    EXPECT_EQ(f.files.contents[f.files.pathOf(kConfigFileName)][config::kPttOutputPort], 14);

    // A port that cannot be opened falls back to none, saved.
    f.serial.refuse = {"ttyS2"};
    f.st().serialPtt().outputPortClick(3);
    EXPECT_EQ(f.controls().get("Label_full_duplex").text,
              "Failure when opening the serial port COM 3. So, no selected serial port.");
    EXPECT_EQ(f.st().store().record()[config::kPttOutputPort], 10);
    EXPECT_TRUE(f.controls().get("Aucun_port_serie_sortie").down);
    EXPECT_EQ(f.files.contents[f.files.pathOf(kConfigFileName)][config::kPttOutputPort], 10);
    // An absent port is not detected.
    EXPECT_EQ(f.controls().get("COM16_sortie").caption, "COM 16 detected (ttyS15)");
    // With two devices there is no ttyS2, so COM3 gets the bare caption without "detected".
    WiredStation few(10, 10, 2);
    few.startReceiving();
    EXPECT_EQ(few.controls().get("COM3_sortie").caption, "COM 3");
    // Switching to French rebuilds the captions, including the detected device name.
    few.st().languages().frenchClick();
    EXPECT_EQ(few.controls().get("COM2_entree").caption, "COM 2 détecté (ttyS1)");
    EXPECT_EQ(few.controls().get("Aucun_port_serie_entree").caption, "Aucun");
}

// The menus offer the ports the system has (and the one the record names), and say when
// there are none.
TEST(SerialPtt, TheMenusOfferThePortsTheSystemHas) {
    WiredStation few(10, 10, 2);
    few.startReceiving();
    EXPECT_TRUE(few.controls().get("COM2_sortie").visible);
    // Only COM1 and COM2 exist, so COM3 and above are hidden in both menus.
    EXPECT_FALSE(few.controls().get("COM3_sortie").visible);
    EXPECT_FALSE(few.controls().get("COM16_entree").visible);
    EXPECT_EQ(few.controls().get("Aucun_port_serie_sortie").caption, "None");
    // With no devices the "none" entry says so, and only that first entry stays visible.
    WiredStation none(10, 10, 0);
    none.startReceiving();
    EXPECT_EQ(none.controls().get("Aucun_port_serie_sortie").caption, "None (no serial port found)");
    for (const ControlName item : ctl::kPttOutputItems)
        EXPECT_EQ(none.controls().get(item).visible, item == ctl::kPttOutputItems[0]);
    none.st().languages().frenchClick();
    EXPECT_EQ(none.controls().get("Aucun_port_serie_entree").caption, "Aucun (aucun port série trouvé)");
}

TEST(SerialPtt, TheInputOnCom9FeedsTheSwitchFromDtr) {
    // Ten devices make ttyS8 exist for COM9.
    WiredStation f(10, 10, 10);
    f.startReceiving();
    // COM9 is stored as code 11 (9 + 2).
    f.st().serialPtt().inputPortClick(9);
    EXPECT_EQ(f.st().store().record()[config::kPttInputPort], 11);
    EXPECT_TRUE(f.controls().get("COM9_entree").down);
    // The input port is opened with DTR raised and RTS dropped; the switch is read from that DTR
    // supply.
    EXPECT_TRUE(f.serial.dtr["ttyS8"]);
    EXPECT_FALSE(f.serial.rts["ttyS8"]);
    EXPECT_TRUE(f.st().ptt().inputPort);
}

TEST(SerialPtt, TheFootSwitchStartsVoiceAndItsReleaseEndsItAfterTheLatency) {
    // Latency 4 is used; the release is expected to take effect between 440 and 450 ms after the
    // tick that sees the switch open.
    WiredStation f(2, 1, 4, 4);  // output COM2, input COM1, latency 4
    f.startReceiving();
    // Closing the switch on ttyS0 (COM1) is seen on the next tick, which starts voice and keys
    // ttyS1.
    f.serial.switchOn["ttyS0"] = true;
    f.tick();
    EXPECT_TRUE(f.flags().txInProgress());
    EXPECT_TRUE(f.controls().get("transmission_phonie").down);
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
    // The microphone opened: 16-bit mono at its rate.
    EXPECT_EQ(f.wave.openedFormat[0].channels, 1);
    EXPECT_EQ(f.wave.openedFormat[0].samplesPerSecond, 11025);

    f.serial.switchOn["ttyS0"] = false;
    f.tick();
    const std::int64_t released = f.clock.nowMs();
    while (f.clock.nowMs() - released < 440) f.tick();
    // At 440 ms the transmission must still be on; one tick after 450 ms it must be off.
    EXPECT_TRUE(f.flags().txInProgress());
    while (f.clock.nowMs() - released < 450) f.tick();
    f.tick();
    EXPECT_FALSE(f.flags().txInProgress());
    EXPECT_FALSE(f.controls().get("transmission_phonie").down);
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
}

TEST(SerialPtt, APressDuringAButtonVoiceTransmissionEndsItAndTuneIgnoresTheSwitch) {
    WiredStation f(2, 1);
    f.startReceiving();
    f.st().transmitControls().voiceClick(true);
    f.tick();
    f.serial.switchOn["ttyS0"] = true;
    f.tick();
    // A press during a voice transmission started by the button arms the release rather than
    // ending the transmission at once.
    EXPECT_TRUE(f.st().ptt().releaseWaiting);
    // 300 ms covers the default latency of 2, so the following tick ends the transmission.
    f.clock.advance(300);
    f.tick();
    EXPECT_FALSE(f.flags().txInProgress());

    WiredStation tune(2, 1);
    tune.startReceiving();
    tune.st().transmitControls().tuneClick(true);
    // During tune the switch is ignored: no release is armed and voice is never pressed.
    tune.serial.switchOn["ttyS0"] = true;
    tune.ticks(3);
    EXPECT_FALSE(tune.st().ptt().releaseWaiting);
    EXPECT_TRUE(tune.controls().get("Transmission_tune").down);
    EXPECT_FALSE(tune.controls().get("transmission_phonie").down);
}

TEST(Transmission, VoiceFromTheMicrophoneReachesTheTxCard) {
    WiredStation f(10);
    f.startReceiving();
    f.st().transmitControls().voiceClick(true);
    // A cushion of silence is queued at once: one and a half capture buffers.
    EXPECT_EQ(f.st().transmit().modulator().fee(), 44100);
    for (int i = 0; i < 40; ++i) {
        // A buffer is spoken only when one is queued, so each completion hands the station a full
        // buffer of tone.
        if (f.wave.queuedCaptureBuffers() > 0) f.speak();
        f.tick();
        // All finished playback buffers are drained each pass so the TX queue keeps moving.
        while (f.wave.finishPlayback()) {
        }
    }
    EXPECT_NE(f.controls().get("ProgressBar1").position, 0);
    // The frames played carry the voice: far from silence.
    std::int64_t peak = 0;
    // Played bytes are read as little-endian int16. A peak above 5000 cannot come from the silent
    // cushion, only from the 10000-peak tone.
    for (std::size_t n = 0; n + 1 < f.wave.played.size(); n += 2)
        peak = std::max<std::int64_t>(peak, std::abs(static_cast<std::int16_t>(f.wave.played[n] | f.wave.played[n + 1] << 8)));
    EXPECT_GT(peak, 5000);
}

TEST(Transmission, OneTransmissionAtATime) {
    WiredStation f(10);
    f.startReceiving();
    TransmitControls& buttons = f.st().transmitControls();
    // While tune is down, voice stays up and the +3000 Hz tone is refused with its button
    // disabled.
    buttons.tuneClick(true);
    buttons.voiceClick(true);
    EXPECT_FALSE(f.controls().get("transmission_phonie").down);
    buttons.calibrationToneClick(true);
    EXPECT_FALSE(f.flags().testToneActive());
    EXPECT_FALSE(f.controls().get("TX_3000_Hz").enabled);
    buttons.tuneClick(false);
    // The +3000 Hz tone disables tune; the transmit window's tone gives way to it (below).
    buttons.calibrationToneClick(true);
    buttons.tuneClick(true);
    EXPECT_TRUE(f.flags().testToneActive());
    EXPECT_FALSE(f.flags().txInProgress());
    EXPECT_FALSE(f.controls().get("Transmission_tune").down);
    buttons.calibrationToneClick(false);
    buttons.tuneClick(true);
    EXPECT_TRUE(f.flags().txInProgress());
    buttons.tuneClick(false);
    f.ticks(2);
    // Back to receive: the receive card reopened in stereo.
    EXPECT_TRUE(f.flags().processingRunning);
    EXPECT_EQ(f.wave.openedFormat[0].channels, 2);
    EXPECT_TRUE(f.controls().get("USB").enabled);
}

// Every way of transmitting, pressed when the TX card cannot be opened: the message
// window says why, a link transmission says it in the link's log too, the PTT is never
// keyed and the station receives again.
TEST(Transmission, WithoutATxCardEveryStartSaysWhyAndNeverKeys) {
    struct Case {
        const char* name;
        // Each press is a captureless lambda held as a plain function pointer, so the table can be
        // a const array.
        void (*press)(WiredStation&);
        bool link;
    };
    const Case kCases[] = {
        {"voice", [](WiredStation& f) { f.st().transmitControls().voiceClick(true); }, false},
        {"tune", [](WiredStation& f) { f.st().transmitControls().tuneClick(true); }, false},
        {"TX +3000 Hz", [](WiredStation& f) { f.st().transmitControls().calibrationToneClick(true); }, false},
        {"transmit balance", [](WiredStation& f) { f.st().correctionWindows().txButtonClick(true); }, false},
        {"link T", [](WiredStation& f) { f.st().link().received(encodeLinkFrame('T', 0)); }, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WiredStation f(2);
        f.startReceiving();
        // Only the link case needs a connected client before its 'T' frame can be received.
        if (c.link) {
            f.st().link().connectionClick();
            f.st().link().listened();
            f.st().link().accepted("127.0.0.1");
            f.st().link().clientConnected();
            f.tick();
        }
        // Messages from start-up are cleared so exactly one message, the refusal, is counted.
        f.view.messages.clear();
        // Playback opens are scripted to fail with kWaveBadDevice just before the press, so the TX
        // card open is what fails.
        f.wave.failNext(WaveDirection::Playback, ScriptedWaveApi::Call::Open, kWaveBadDevice, 2);
        c.press(f);
        ASSERT_EQ(f.view.messages.size(), 1u);
        EXPECT_NE(f.view.messages[0].text.find("no TX card could be opened"), std::string::npos)
            << f.view.messages[0].text;
        EXPECT_FALSE(f.serial.keyed("ttyS1"));
        EXPECT_FALSE(f.flags().txInProgress());
        EXPECT_FALSE(f.flags().testToneActive());
        const std::string log = f.controls().get("Memo_Log").text;
        // The refusal appears in the link log exactly when the case is the link: found equals
        // c.link.
        EXPECT_EQ(log.find("Transmission refused: no TX card could be opened.") != std::string::npos, c.link) << log;
        f.ticks(2);
        EXPECT_TRUE(f.flags().processingRunning);
        EXPECT_FALSE(f.serial.keyed("ttyS1"));
    }
}

// Voice with no microphone card to open: nothing to send, so no transmission and no PTT,
// and the message says why; the station receives again.
TEST(Transmission, WithoutAMicrophoneVoiceSaysWhyAndNeverKeys) {
    WiredStation f(2);
    f.startReceiving();
    f.view.messages.clear();
    // Capture opens are scripted to fail, so the microphone open fails before anything is keyed.
    f.wave.failNext(WaveDirection::Capture, ScriptedWaveApi::Call::Open, kWaveBadDevice, 1);
    f.st().transmitControls().voiceClick(true);
    ASSERT_FALSE(f.view.messages.empty());
    EXPECT_NE(f.view.messages.back().text.find("the microphone card could not be opened"), std::string::npos)
        << f.view.messages.back().text;
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
    EXPECT_FALSE(f.flags().txInProgress());
    f.ticks(2);
    EXPECT_TRUE(f.flags().processingRunning);
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
}

TEST(CorrectionWindows, ReadoutsAreOneDecimalFourWide) {
    // Values are tenths shown with one decimal in a four-wide field: 25 → " 2.5", 0 → " 0.0". -100
    // → "-10.0" is five wide, so it takes no padding.
    EXPECT_EQ(CorrectionWindows::readout("Amplitude: ", 25), "Amplitude:  2.5 %");
    EXPECT_EQ(CorrectionWindows::readout("Phase: ", -100), "Phase: -10.0 %");
    EXPECT_EQ(CorrectionWindows::readout("Phase: ", 0), "Phase:  0.0 %");
}

TEST(CorrectionWindows, CancelRestoresTheValuesOfTheActivation) {
    WiredStation f(10);
    // 147 is stored; taking off the 127 offset gives 20, which shows as position 20 and "2.0 %".
    f.storeSetting(config::kRxAmplitude, 127 + 20);  // stored offset by 127
    f.startReceiving();
    CorrectionWindows& w = f.st().correctionWindows();
    w.rxButtonClick(true);
    EXPECT_TRUE(w.rxOpen());
    EXPECT_FALSE(f.controls().get("TX_3000_Hz").enabled);
    EXPECT_EQ(f.controls().get("TForm3.Amplitude").position, 20);
    EXPECT_EQ(f.controls().get("TForm3.Label_Amplitude").text, "Amplitude:  2.0 %");
    EXPECT_EQ(f.controls().get("TForm3.Label1").text, "1. Preliminaries");
    // Slider changes reach the receive chain at once, before OK or Cancel.
    w.rxAmplitudeChange(-35);
    EXPECT_EQ(f.rx().amplitudeCorrection, -35);  // at once
    w.rxPhaseChange(7);
    w.rxReset();
    EXPECT_EQ(f.rx().amplitudeCorrection, 0);
    w.rxAmplitudeChange(60);
    // Cancel restores the activation values, amplitude 20 and phase 0, not the reset zeros or the
    // later 60.
    w.rxCancel();
    EXPECT_EQ(f.rx().amplitudeCorrection, 20);
    EXPECT_EQ(f.rx().phaseCorrection, 0);
    EXPECT_FALSE(w.rxOpen());
    EXPECT_TRUE(f.controls().get("TX_3000_Hz").enabled);
}

// While the receive balance is trimmed, the input gain stays at 100 whatever the level,
// so what the user hears moves only with the sliders; OK or Cancel gives the gain control
// back.
TEST(CorrectionWindows, TheReceiveWindowHoldsTheInputGainWhileItIsOpen) {
    // The same input is run with the window closed and open, so only the window accounts for the
    // gain staying at 100.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "window open" : "window closed");
        StationFixture f;
        f.startReceiving();
        CorrectionWindows& w = f.station->correctionWindows();
        if (open) w.rxButtonClick(true);
        EXPECT_EQ(f.rx().correctionWindowOpen, open);
        for (int k = 0; k < 40; ++k) {
            f.wave.completeCapture(0x10);  // samples of 4112: the gain control would raise them
            f.wave.finishPlayback();
            f.tick();
        }
        EXPECT_EQ(f.station->receiveChain().inputGain() == 100, open) << f.station->receiveChain().inputGain();
        if (!open) continue;
        // After OK the gain control runs again, so the same input moves the gain away from 100.
        w.rxOk();
        EXPECT_FALSE(f.rx().correctionWindowOpen);
        for (int k = 0; k < 40; ++k) {
            f.wave.completeCapture(0x10);
            f.wave.finishPlayback();
            f.tick();
        }
        EXPECT_NE(f.station->receiveChain().inputGain(), 100);
    }
}

TEST(CorrectionWindows, NeitherOpensWhileTheLinkIsOpenOrTheOtherIs) {
    WiredStation f(10);
    f.startReceiving();
    CorrectionWindows& w = f.st().correctionWindows();
    f.st().link().connectionClick();
    // While the link is open the receive window refuses to open and its button is left up.
    w.rxButtonClick(true);
    EXPECT_FALSE(w.rxOpen());
    EXPECT_FALSE(f.controls().get("Correction_phase_amplitude_RX").down);
    f.st().link().disconnectionClick();
    w.rxButtonClick(true);
    // With the receive window open, the transmit window refuses, and no tone starts.
    w.txButtonClick(true);
    EXPECT_FALSE(w.txOpen());
    EXPECT_FALSE(f.flags().testToneActive());
}

TEST(CorrectionWindows, TheTransmitWindowSendsA1500HzToneTheSlidersMoveAtOnce) {
    WiredStation f(2);
    // 132 is stored, so the transmit phase correction is 5 and Cancel must bring it back to 5.
    f.storeSetting(config::kTxPhase, 127 + 5);
    f.startReceiving();
    CorrectionWindows& w = f.st().correctionWindows();
    w.txButtonClick(true);
    ASSERT_TRUE(w.txOpen());
    EXPECT_TRUE(f.flags().testToneActive());
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
    EXPECT_FALSE(f.controls().get("Connection").enabled);
    // Each call clears the played bytes, runs four ticks with a playback completion after each,
    // and scans 4-byte frames. It returns the highest first-channel (I) and second-channel (Q)
    // samples.
    const auto peaks = [&] {
        f.wave.played.clear();
        for (int n = 0; n < 4; ++n) {
            f.ticks(1);
            f.wave.finishPlayback();
        }
        std::int32_t i = 0, q = 0;
        for (std::size_t n = 0; n + 3 < f.wave.played.size(); n += 4) {
            i = std::max<std::int32_t>(i, static_cast<std::int16_t>(f.wave.played[n] | f.wave.played[n + 1] << 8));
            q = std::max<std::int32_t>(q, static_cast<std::int16_t>(f.wave.played[n + 2] | f.wave.played[n + 3] << 8));
        }
        return std::pair{i, q};
    };
    // The +3000 Hz button cannot end the window's tone, nor can tune's release.
    f.st().transmitControls().calibrationToneClick(false);
    f.st().transmitControls().tuneClick(false);
    EXPECT_TRUE(f.flags().testToneActive());
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
    // The first two buffers are the opening's silence.
    peaks();
    // Amplitude 100 tenths (10.0 %) scales Q up by a tenth against I: 29400 × 11 / 10 = 32340,
    // each within 30.
    w.txAmplitudeChange(100);
    const auto [i, q] = peaks();
    EXPECT_NEAR(i, 29400, 30);
    EXPECT_NEAR(q, 29400 * 11 / 10, 30);
    // Cancel restores amplitude 0 and phase 5 and also ends the tone, unkeys and re-enables
    // Connection.
    w.txCancel();
    EXPECT_EQ(f.st().transmit().options().amplitudeCorrection, 0);
    EXPECT_EQ(f.st().transmit().options().phaseCorrection, 5);
    EXPECT_FALSE(f.flags().testToneActive());
    EXPECT_FALSE(f.serial.keyed("ttyS1"));
    EXPECT_FALSE(w.txOpen());
    EXPECT_TRUE(f.controls().get("Connection").enabled);

    // Tune pressed while the window sends its tone: the window closes, tune goes out.
    w.txButtonClick(true);
    // Tune takes over from the window: the window closes, its tone stops, and tune keys the same
    // port.
    f.st().transmitControls().tuneClick(true);
    EXPECT_FALSE(w.txOpen());
    EXPECT_FALSE(f.flags().testToneActive());
    EXPECT_TRUE(f.flags().txInProgress());
    EXPECT_TRUE(f.serial.keyed("ttyS1"));
}

}  // namespace
}  // namespace orv::test
