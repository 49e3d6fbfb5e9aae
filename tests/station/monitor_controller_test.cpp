/*
 * Tests the monitor controller, which runs the watchdog, the latency setting, the processor-load
 * meter, the rate regulation and the clock-drift report. The first tests build it from bench parts
 * and count the restartDevices calls on a stub cycle. The others run a whole station, where timer2
 * runs the watchdog and the load meter and timer3 runs a regulation period. Completions fed
 * through the scripted wave API and the fixture clock set the pace. The watchdog needs two
 * firings: the first takes the completion count as its start, and the second finds it unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "support/controller_bench.hpp"
#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

// The monitors built with their own parts, without a station.
struct MonitorParts : ControllerBench {
    MonitorController monitors{{s.engine, s.receive, s.controls, s.messages, s.flags, s.speakerPacing, cycle,
                                clock, view, load, s.language}};
    // Only restart requests made to the stubbed cycle are counted here.
    int restarts() const { return cycle.count("restartDevices"); }
};

TEST(MonitorsAlone, TheWatchdogRestartsTheDevicesOnlyWhenCaptureStalledWhileReceiving) {
    struct Case {
        const char* name;
        void (*set)(CycleFlags&);
        bool restarts;
    };
    // Of these four states, only plain receiving lets a stalled capture restart the devices.
    const Case kCases[] = {
        {"receiving", [](CycleFlags&) {}, true},
        {"transmitting", [](CycleFlags& f) { f.tx = TxState::Link; }, false},
        {"a block in work", [](CycleFlags& f) { f.blockBusy = true; }, false},
        {"stopped", [](CycleFlags& f) { f.processingRunning = false; }, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MonitorParts p;
        // The indicator starts hidden so that the check can see the restart turn it on.
        p.s.controls.setVisible("detecte_PC_pb_RX", false);  // as start-up leaves it
        p.receiving();
        c.set(p.s.flags);
        p.monitors.timer2();  // the first look sees the count move from its start
        p.monitors.timer2();  // nothing completed since
        EXPECT_EQ(p.restarts(), c.restarts ? 1 : 0);
        EXPECT_EQ(p.monitors.captureRestarts(), c.restarts ? 1 : 0);
        EXPECT_EQ(p.s.controls.get("detecte_PC_pb_RX").visible, c.restarts);
        EXPECT_EQ(p.view.messages.size(), c.restarts ? 1u : 0u);
    }
}

TEST(MonitorsAlone, ALatencyChangeRestartsOnlyARunningReceiver) {
    for (const bool running : {false, true}) {
        MonitorParts p;
        if (running) p.receiving();
        // Latency 12 is stored and shown either way. A receiver that is not running is not
        // restarted, but is flagged to retune when it next opens.
        p.monitors.latencyChange(12);
        EXPECT_EQ(p.s.engine.sizes().latencySetting, 12);
        EXPECT_EQ(p.s.controls.get("TEMPS_DE_LATENCE").position, 12);
        EXPECT_EQ(p.restarts(), running ? 1 : 0);
        EXPECT_EQ(p.s.flags.retuneOnOpen, !running);
    }
}

TEST(MonitorsAlone, TheProcessorLoadIsShownInTheLanguageItIsAsked) {
    MonitorParts p;
    // Each display shows the mean of the last two readings: (0 + 40) / 2 = 20, then (40 + 60) / 2
    // = 50.
    p.load.readings = {0, 40, 60};
    p.monitors.cpuMeterClick(true);
    p.monitors.timer2();
    EXPECT_EQ(p.s.controls.get("Label_CPU").text, "CPU: 20 %");
    p.monitors.timer2();
    EXPECT_EQ(p.s.controls.get("Label_CPU").text, "CPU: 50 %");
    p.monitors.cpuMeterClick(false);
    EXPECT_EQ(p.s.controls.get("Label_CPU").text, "");
}

TEST(Monitors, AStalledCaptureIsToldOncePerFiringAndTheDevicesReopen) {
    StationFixture f;
    f.startReceiving();
    f.wave.completeCapture(0x00);
    f.tick();
    f.station->timer2();  // capture went on
    EXPECT_TRUE(f.view.messages.empty());
    const int opens = f.wave.count(WaveDirection::Capture, ScriptedWaveApi::Call::Open);
    // 1100 ms pass without a capture completion, so the second firing finds the capture stalled.
    f.clock.advance(1100);
    f.station->timer2();  // nothing completed since
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0].text, "Increase the latency time which is too short.");
    EXPECT_TRUE(f.controls().get("detecte_PC_pb_RX").visible);
    // The watchdog stops processing. The next tick reopens the devices.
    EXPECT_FALSE(f.flags().processingRunning);
    f.tick();
    EXPECT_TRUE(f.flags().processingRunning);
    EXPECT_GT(f.wave.count(WaveDirection::Capture, ScriptedWaveApi::Call::Open), opens);
    // After the restart the count starts over, so this firing only takes a new starting point.
    f.station->timer2();  // the restart counts as a new start
    EXPECT_EQ(f.view.messages.size(), 1u);
    f.station->timer2();  // and then still nothing: told again
    EXPECT_EQ(f.view.messages.size(), 2u);
}

TEST(Monitors, WithoutARefillThePeriodChangesNothing) {
    StationFixture f;
    f.startReceiving();
    f.controls().setText("Label_Fe_regulee", "kept");
    // With no refill since the last period, timer3 leaves the label alone and the resample ratio
    // stays at its nominal 10000.
    f.station->timer3();
    EXPECT_EQ(f.controls().get("Label_Fe_regulee").text, "kept");
    EXPECT_EQ(f.station->receiveChain().resampleRatio(), 10000);
}

TEST(Monitors, ARegulationPeriodShowsTheFillAndTheRate) {
    StationFixture f;
    f.startReceiving();
    for (int k = 0; k < 30; ++k) {
        if (k % 5 == 0) {
            f.wave.completeCapture(0x00);
            f.wave.finishPlayback();
        }
        f.tick();
    }
    ASSERT_GT(f.engine().refillCount(), 0);
    f.station->timer3();
    const std::string label = f.controls().get("Label_Fe_regulee").text;
    // The regulation label includes the " % / 110" text, and the period resets the refill count to
    // zero.
    EXPECT_NE(label.find(" % / 110"), std::string::npos) << label;
    EXPECT_EQ(f.engine().refillCount(), 0);
}

// The speaker card stops taking samples while the receive card goes on. Following a card,
// the main cycle cuts the queue back to 250 % of a buffer and the regulation runs; on the
// virtual clock of a batch run there is no second clock to follow:
// the queue keeps every sample and the rate stays nominal, whatever the queue's level.
TEST(Monitors, OnlyARunThatFollowsACardDropsSamplesOrMovesTheRate) {
    for (const SpeakerPacing pacing : {SpeakerPacing::FollowCard, SpeakerPacing::EverySample}) {
        SCOPED_TRACE(pacing == SpeakerPacing::FollowCard ? "follow the card" : "every sample");
        StationFixture f;
        f.station->setSpeakerPacing(pacing);
        f.startReceiving();
        // Each tick completes two capture buffers, but playback completes only on the first two
        // ticks, so the speaker queue can only grow.
        for (int k = 0; k < 20; ++k) {
            f.wave.completeCapture(0x00);
            f.wave.completeCapture(0x00);
            if (k < 2) f.wave.finishPlayback();
            f.tick();
        }
        const std::size_t queued = f.engine().speakerQueue().size();
        f.station->timer3();
        const bool follows = pacing == SpeakerPacing::FollowCard;
        // 250 % of a 551-sample buffer gives 551 × 250 / 100 = 1377 samples.
        const std::size_t limit = 551 * 250 / 100;
        EXPECT_EQ(queued <= limit, follows) << queued;
        // An empty label means no regulation period ran.
        EXPECT_EQ(f.controls().get("Label_Fe_regulee").text.empty(), !follows);  // a regulation period ran
        if (follows) continue;
        EXPECT_EQ(f.station->receiveChain().resampleRatio(), 10000);
        EXPECT_EQ(f.station->monitors().corrections(), 0);
        // With every sample kept, timer3 drops nothing from the queue.
        EXPECT_EQ(f.engine().speakerQueue().size(), queued);
    }
}

TEST(Monitors, TheDriftOfTheCardsIsShownAfterAMinuteAndSaidAgainOnlyWhenItMoves) {
    StationFixture f;
    f.startReceiving();
    // Both cards complete a buffer every 50 ms: the drift is what their sizes make of it.
    const BufferSizes& sizes = f.engine().sizes();
    // The drift compares how long each card's buffer lasts; for example, 551 frames at 11025
    // against 2204 frames at 44100 is exactly +0 ppm.
    const double speakerSeconds = (sizes.outBufferBytes / 2) / static_cast<double>(sizes.fes());
    const double captureSeconds =
        (sizes.captureBufferBytes / sizes.captureFrameBytes()) / static_cast<double>(sizes.captureRate);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%+.0f ppm", (speakerSeconds / captureSeconds - 1) * 1e6);
    // Each tick is 10 ms, so 9000 ticks make 90 s; timer3 fires every 300 ticks, that is every 3
    // s.
    for (int k = 1; k <= 9000; ++k) {  // 90 s
        if (k % 5 == 0) {
            f.wave.completeCapture(0x00);
            f.wave.finishPlayback();
        }
        f.tick();
        if (k % 300 == 0) f.station->timer3();
        // At 57 s there is less than a minute of readings, so no drift is shown yet.
        if (k == 5700) {  // 57 s: not a minute of sightings yet
            EXPECT_EQ(f.controls().get("Label_Fe_regulee").hint, "");
            EXPECT_FALSE(f.station->monitors().driftPpm());
        }
    }
    EXPECT_EQ(f.controls().get("Label_Fe_regulee").hint,
              std::string("Clock drift of the speaker card against the receive card: ") + figure);
    // Said once: it has not moved since.
    ASSERT_EQ(f.view.statusLines.size(), 1u);
    EXPECT_EQ(f.view.statusLines[0], std::string("Clock drift, speaker card against receive card: ") + figure);
}

TEST(Monitors, TheLatencyChangeReopensTheDevicesWithTheNewSizes) {
    StationFixture f;
    f.startReceiving();
    // Latency 20 closes the devices now. The tick reopens them with the larger buffers.
    f.station->monitors().latencyChange(20);
    EXPECT_FALSE(f.wave.isOpen(WaveDirection::Capture));
    f.tick();
    EXPECT_EQ(f.sizes().captureBufferBytes, 88192);
    EXPECT_EQ(f.sizes().outBufferBytes, 11024);
    EXPECT_FALSE(f.flags().retuneOnOpen);
}

TEST(Monitors, TheProcessorLoadShowsTheMeanOfTwoReadingsOrNothingWithoutASource) {
    StationFixture f;
    f.startReceiving();
    f.load.readings = {0, 40, 60};
    f.station->monitors().cpuMeterClick(true);
    f.station->timer2();
    EXPECT_EQ(f.controls().get("Label_CPU").text, "CPU: 20 %");
    f.station->timer2();
    EXPECT_EQ(f.controls().get("Label_CPU").text, "CPU: 50 %");
    f.station->monitors().cpuMeterClick(false);
    EXPECT_EQ(f.controls().get("Label_CPU").text, "");

    StationFixture none;
    none.startReceiving();
    // With no load source available, the meter leaves the label empty even though it is switched
    // on.
    none.load.available = false;
    none.station->monitors().cpuMeterClick(true);
    none.station->timer2();
    EXPECT_EQ(none.controls().get("Label_CPU").text, "");
}

}  // namespace
}  // namespace orv::test
