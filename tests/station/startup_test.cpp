/*
 * Checks what the station does at start-up and at shutdown, each test on a fresh StationFixture.
 * Start-up refuses to run when either wave device count is zero. It finds the mixer command, or
 * reports that none was found. initReceive clears the receive state. Destroying the station closes
 * both wave directions. Each test sets the fixture's wave devices, mixer command or language
 * before startUp. It then reads the result from the view's boxes, messages and beeps and from the
 * controls.
 */
#include <gtest/gtest.h>

#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

TEST(StartUp, HaltsWithBeepAndErrorBoxWhenARoleHasNoDevice) {
    // Each pair has a zero in at least one slot, so the loop covers either count missing and both
    // missing. A new fixture per pair keeps boxes and beeps from adding up across cases.
    for (const auto& devices : {std::array<int, 2>{1, 0}, std::array<int, 2>{0, 1}, std::array<int, 2>{0, 0}}) {
        StationFixture f;
        f.wave.devices = devices;
        EXPECT_FALSE(f.station->startUp());
        ASSERT_EQ(f.view.boxes.size(), 1u);
        EXPECT_EQ(f.view.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(f.view.boxes[0].text, "Impossible working because there is no sound card.");
        // Exactly one beep is expected, recorded as the pair {1000, 300}.
        EXPECT_EQ(f.view.beeps, (std::vector<std::pair<int, int>>{{1000, 300}}));
    }
}

TEST(StartUp, NoSoundCardMessageInFrench) {
    StationFixture f;
    // The language is set before startUp, so the box text follows it even though the station stops
    // at once.
    f.station->settings().setSystemLanguage(kFrench);
    f.wave.devices = {0, 0};
    f.station->startUp();
    ASSERT_EQ(f.view.boxes.size(), 1u);
    EXPECT_EQ(f.view.boxes[0].text, "Fonctionnement impossible car il n'y a pas de carte son.");
}

TEST(StartUp, FindsTheMixerQuietly) {
    StationFixture f;
    EXPECT_TRUE(f.station->startUp());
    EXPECT_EQ(f.station->soundMenus().mixerCommand(), "pavucontrol");
    EXPECT_TRUE(f.view.boxes.empty());
    // A mixer found quietly must not also request the start; only initReceive sets startRequested.
    EXPECT_FALSE(f.flags().startRequested);
}

// No mixer: no box before the window; the mixer buttons are off and say why, and the
// message window says it once the window is up, naming the programs looked for.
TEST(StartUp, NamesTheMixerProgramsLookedForWhenNoneIsFound) {
    StationFixture f;
    // An empty mixer command makes the search come up empty while start-up still succeeds.
    f.mixer.command.clear();
    EXPECT_TRUE(f.station->startUp());
    EXPECT_TRUE(f.view.boxes.empty());
    EXPECT_TRUE(f.view.messages.empty());
    for (const auto& b : kMixerButtons) {
        EXPECT_FALSE(f.controls().get(b.name).enabled) << b.name;
        EXPECT_EQ(f.controls().get(b.name).hint,
                  "No mixer program was found: install one of \"pavucontrol\" or \"alsamixer\"");
    }
    f.station->soundMenus().sayMissingMixer();
    // The second call must add nothing: the missing-mixer message is given once however often it
    // is asked for.
    f.station->soundMenus().sayMissingMixer();  // once
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0].text,
              "No mixer program has been found (\"pavucontrol\" or \"alsamixer\")... "
              "So the mixer control by the user from Tessaryn is not possible.");

    StationFixture french;
    // This fixture sets French through useLanguage before start-up, so both the hints and the
    // message come out in French.
    french.useLanguage(kFrench);
    french.mixer.command.clear();
    french.station->startUp();
    french.station->soundMenus().sayMissingMixer();
    ASSERT_EQ(french.view.messages.size(), 1u);
    EXPECT_EQ(french.view.messages[0].text,
              "Aucun programme de mixage n'a été trouvé (\"pavucontrol\" ou \"alsamixer\")... "
              "Le contrôle du mixer par l'utilisateur depuis Tessaryn n'est pas possible.");
}

TEST(InitReceive, ClearsTheBacklogAndRequestsTheStart) {
    StationFixture f;
    f.startReceiving();
    // One capture completion of 0x01 bytes is ticked through, leaving a remainder shorter than a
    // block in the backlog.
    f.wave.completeCapture(0x01);
    f.tick();
    ASSERT_FALSE(f.engine().rxBacklog().empty());  // the part of a buffer short of a block
    // The frequency slider is moved off zero so the test can see initReceive put it back to 0.
    f.station->controls().setPosition("REGLAGE_FREQUENCE", 12);
    f.station->initReceive();
    EXPECT_TRUE(f.engine().rxBacklog().empty());
    EXPECT_EQ(f.station->controls().get("REGLAGE_FREQUENCE").position, 0);
    EXPECT_TRUE(f.station->controls().get("INVERSION_I_Q_RX").enabled);
    EXPECT_TRUE(f.flags().startRequested);
}

TEST(Shutdown, StationClosesItsDevicesWhenDestroyed) {
    StationFixture f;
    f.startReceiving();
    // formClose runs first, as the window would, and then the station is destroyed. The checks are
    // made after reset, so they see the state the destructor leaves.
    f.station->formClose();
    f.station.reset();
    EXPECT_FALSE(f.wave.isOpen(WaveDirection::Capture));
    EXPECT_FALSE(f.wave.isOpen(WaveDirection::Playback));
}

}  // namespace
}  // namespace orv::test
