/*
 * Drives the sound-card, sample-rate, receiver-type, mixer and format-check behaviour against a
 * scripted wave API. Each test sets devices to the capture and playback device counts and may make
 * names or opens fail. It then starts the station, clicks menu items, and checks the record bytes,
 * the engine's card choices, control states and the opens the API recorded. Changes that affect
 * receive audio close capture at once and reopen it on the next tick. That is why several tests
 * check capture closed right after a click and open again after f.tick().
 */
#include <gtest/gtest.h>

#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

using Call = ScriptedWaveApi::Call;
constexpr auto kCapture = WaveDirection::Capture;
constexpr auto kPlayback = WaveDirection::Playback;

TEST(EnumerateCards, NamesTheCardsAndHidesTheItemsAboveTheCount) {
    StationFixture f;
    f.wave.devices = {3, 2};
    // Three capture and two playback devices. The capture device with index 1 fails to give a name
    // and is listed as "?".
    f.wave.failingName = 1;
    ASSERT_TRUE(f.station->startUp());
    EXPECT_EQ(f.station->cards().count(kCapture), 3);
    EXPECT_EQ(f.station->cards().name(kCapture, 0), "Capture 0");
    EXPECT_EQ(f.station->cards().name(kCapture, 1), "?");
    EXPECT_EQ(f.station->cards().name(kPlayback, 1), "Playback 1");
    const auto& c = f.station->controls();
    // Item k stands for card k. With three capture cards, items 3 and above 3 are hidden; with two
    // playback cards, items 1 and 2 show, 3 is hidden, and item 0 stays visible.
    for (const ctl::MenuItems* items : {&ctl::kRxCardItems, &ctl::kMicCardItems}) {
        EXPECT_TRUE(c.get((*items)[3]).visible);
        EXPECT_FALSE(c.get((*items)[4]).visible);
        EXPECT_FALSE(c.get((*items)[16]).visible);
    }
    for (const ctl::MenuItems* items : {&ctl::kTxCardItems, &ctl::kSpeakerCardItems}) {
        EXPECT_TRUE(c.get((*items)[1]).visible);
        EXPECT_TRUE(c.get((*items)[2]).visible);
        EXPECT_FALSE(c.get((*items)[3]).visible);
        EXPECT_TRUE(c.get((*items)[0]).visible);
    }
}

TEST(EnumerateCards, CountsAreCappedAtSixteen) {
    StationFixture f;
    // Twenty capture and seventeen playback devices are both reported as 16, and the sixteenth RX
    // item is shown.
    f.wave.devices = {20, 17};
    ASSERT_TRUE(f.station->startUp());
    EXPECT_EQ(f.station->cards().count(kCapture), 16);
    EXPECT_EQ(f.station->cards().count(kPlayback), 16);
    EXPECT_TRUE(f.station->controls().get("Carte_son16_RX").visible);
}

TEST(CardMenus, EveryItemStoresItsValueInItsRolesByte) {
    StationFixture f;
    f.wave.devices = {16, 16};
    f.station->startUp();
    // The test walks all 68 card items across the four roles, so a change to the menus must keep
    // this count.
    ASSERT_EQ(cardItems().size(), 68u);
    for (const auto& item : cardItems()) {
        f.station->soundMenus().cardItemClick(item.name);
        EXPECT_EQ(f.station->store().record()[item.row->recordByte], item.value) << item.name;
        // The record byte keeps the item's value, and the engine uses that value minus one as the
        // device index.
        EXPECT_EQ(f.engine().cards()[item.row->role], static_cast<std::uint8_t>(item.value - 1)) << item.name;
        EXPECT_TRUE(f.station->controls().get(item.name).down) << item.name;
    }
    // Only the last item clicked in a menu stays checked.
    EXPECT_FALSE(f.station->controls().get("Carte_son15_MICRO").down);
}

TEST(CardMenus, ACardThatHasGoneFallsBackToCardOne) {
    StationFixture f;
    f.wave.devices = {3, 3};
    // A stored RX card 5 with only three devices is reset to card 1 in memory and in the file,
    // device index 0.
    f.files.contents[f.files.pathOf(kConfigFileName)][config::kRxCard] = 5;
    f.station->startUp();
    EXPECT_EQ(f.station->store().record()[config::kRxCard], 1);
    EXPECT_EQ(f.files.contents[f.files.pathOf(kConfigFileName)][config::kRxCard], 1);
    EXPECT_EQ(f.engine().cards()[CardRole::Rx], 0);
    EXPECT_TRUE(f.station->controls().get("Carte_son1_RX").down);
    EXPECT_FALSE(f.station->controls().get("Carte_son5_RX").down);
}

TEST(CardMenus, TheDefaultCardIsNeverComparedWithTheCount) {
    StationFixture f;
    f.station->startUp();
    // No device count is set here, yet the default item stores 100 and stays checked.
    f.station->soundMenus().cardItemClick("Carte_son_par_defaut_HP");
    EXPECT_EQ(f.station->store().record()[config::kSpeakerCard], 100);
    EXPECT_EQ(f.engine().cards()[CardRole::Speaker], kDefaultCard);
    EXPECT_TRUE(f.station->controls().get("Carte_son_par_defaut_HP").down);
}

TEST(CardMenus, CaptionsCarryTheDeviceNamesInTheChosenLanguage) {
    StationFixture f;
    f.wave.devices = {2, 2};
    f.station->startUp();
    // Item 2's caption carries the name of device index 1, in the chosen language.
    f.station->soundMenus().applyCard(CardRole::Mic);
    EXPECT_EQ(f.station->controls().get("Carte_son2_MICRO").caption, "&Sound card 2 : Capture 1");
    EXPECT_EQ(f.station->controls().get("Carte_son_micro").caption, "&Sound card Microphone (or any sound input)");
    StationFixture french;
    french.wave.devices = {2, 2};
    french.useLanguage(kFrench);
    french.station->startUp();
    EXPECT_EQ(french.station->controls().get("Carte_son1_HP").caption, "&Carte son 1 : Playback 0");
    EXPECT_EQ(french.station->controls().get("Carte_son_par_defaut_HP").caption,
              "Carte son par défaut de l'ordinateur");
    EXPECT_EQ(french.station->controls().get("Carte_son_HP").caption, "Carte son Haut-parleur");
}

TEST(CardMenus, OnlyTheRxAndSpeakerChoicesInterruptTheReceiveAudio) {
    StationFixture f;
    f.wave.devices = {2, 2};
    f.startReceiving();
    const int opens = f.wave.count(kCapture, Call::Open);
    // TX and microphone choices leave capture open and processing running.
    f.station->soundMenus().cardItemClick("Carte_son2_TX");
    f.station->soundMenus().cardItemClick("Carte_son2_MICRO");
    EXPECT_TRUE(f.wave.isOpen(kCapture));
    EXPECT_TRUE(f.flags().processingRunning);

    // Choosing the RX card closes capture; the next tick reopens it on device index 1, so the open
    // count rises.
    f.station->soundMenus().cardItemClick("Carte_son2_RX");
    EXPECT_FALSE(f.wave.isOpen(kCapture));
    f.tick();
    EXPECT_TRUE(f.wave.isOpen(kCapture));
    EXPECT_EQ(f.wave.openedDevice[0], 1);
    EXPECT_GT(f.wave.count(kCapture, Call::Open), opens);
}

struct RateCase {
    ControlName item;
    int fee, fes, blockLength;
};

TEST(RateMenu, EachItemSetsTheRatesAndTheBlock) {
    // The output rate is 24000 for 192000 and 96000, a quarter of 48000 and 44100, and equal to
    // the capture rate at 12000 and 11025. The block is 2048 above 12000 and 1024 at or below it.
    // Only the clicked rate item stays down.
    for (const auto& c : {RateCase{"Fe_192000", 192000, 24000, 2048}, RateCase{"Fe_96000", 96000, 24000, 2048},
                          RateCase{"Fe_48000", 48000, 12000, 2048}, RateCase{"Fe_44100", 44100, 11025, 2048},
                          RateCase{"Fe_12000", 12000, 12000, 1024}, RateCase{"Fe_11025", 11025, 11025, 1024}}) {
        StationFixture f;
        f.station->startUp();
        f.station->soundMenus().rateItemClick(c.item);
        EXPECT_EQ(f.sizes().fee, c.fee);
        EXPECT_EQ(f.sizes().fes(), c.fes);
        EXPECT_EQ(f.sizes().blockLength(), c.blockLength);
        EXPECT_EQ(f.station->store().record()[config::kCaptureRate], captureRateCode(c.fee));
        for (const auto& item : kRateItems)
            EXPECT_EQ(f.station->controls().get(item.name).down, item.rate == c.fee) << item.name;
    }
}

TEST(RateMenu, AChangeWhileReceivingReopensAtTheNewRate) {
    StationFixture f;
    f.startReceiving();
    // Capture closes at once without retuneOnOpen. On the tick it reopens at 96000, and playback
    // at 24000.
    f.station->soundMenus().rateItemClick("Fe_96000");
    EXPECT_FALSE(f.wave.isOpen(kCapture));
    EXPECT_FALSE(f.flags().retuneOnOpen);
    f.tick();
    EXPECT_EQ(f.wave.openedFormat[0].samplesPerSecond, 96000);
    EXPECT_EQ(f.wave.openedFormat[1].samplesPerSecond, 24000);
    EXPECT_EQ(f.sizes().captureBufferBytes, 19200);
}

TEST(RateMenu, FesEqualsFeeFollowsTheCaptureRateAndReturns) {
    StationFixture f;
    f.station->startUp();
    f.station->soundMenus().rateItemClick("Fe_48000");
    // With fes equal to fee the output rate follows the capture rate; turning it off returns 48000
    // to 12000.
    f.station->soundMenus().fesEqualsFeeClick(true);
    EXPECT_EQ(f.sizes().fes(), 48000);
    f.station->soundMenus().fesEqualsFeeClick(false);
    EXPECT_EQ(f.sizes().fes(), 12000);
}

TEST(ReceiverType, DirectConversionDisablesTheCorrectionWindows) {
    StationFixture f;
    f.startReceiving();
    // Direct conversion stores 2, disables both correction windows and closes capture so receiving
    // restarts.
    f.station->soundMenus().receiverTypeClick(false);
    EXPECT_FALSE(f.rx().receiverIsSdR);
    EXPECT_EQ(f.station->store().record()[config::kReceiverType], 2);
    EXPECT_FALSE(f.station->controls().get("Correction_phase_amplitude_RX").enabled);
    EXPECT_FALSE(f.station->controls().get("Correction_phase_amplitude_TX").enabled);
    EXPECT_TRUE(f.station->controls().get("Recepteur_conversion_directe").down);
    EXPECT_FALSE(f.wave.isOpen(kCapture));  // restarted
    f.station->soundMenus().receiverTypeClick(true);
    EXPECT_TRUE(f.station->controls().get("Correction_phase_amplitude_RX").enabled);
    EXPECT_FALSE(f.station->controls().get("Recepteur_conversion_directe").down);
}

TEST(RegulatedRate, AClickWhileReceivingRestartsTheDevices) {
    StationFixture f;
    f.startReceiving();
    f.station->soundMenus().feRegulatedClick(true);
    EXPECT_TRUE(f.station->monitors().feRegulated());
    EXPECT_FALSE(f.wave.isOpen(kCapture));
    EXPECT_FALSE(f.flags().retuneOnOpen);
    f.tick();
    EXPECT_TRUE(f.wave.isOpen(kCapture));
}

TEST(MixerButtons, OpenTheMixerOnTheRightSideForTheChosenCard) {
    StationFixture f;
    f.wave.devices = {4, 4};
    f.station->startUp();
    f.station->soundMenus().cardItemClick("Carte_son3_RX");
    f.station->soundMenus().cardItemClick("Carte_son4_TX");
    // Started in this order: speaker, TX, RX, microphone. The bool is true for the two
    // capture-side buttons. The index is 3 for TX card 4 and 2 for RX card 3, and -1 for the
    // speaker and microphone, whose cards this test leaves as started.
    for (const ControlName button : {ctl::Volume_HP, ctl::Sortie_TX, ctl::recording_RX, ctl::Microphone})
        f.station->soundMenus().mixerButtonClick(button);
    using S = FakeMixer::Start;
    EXPECT_EQ(f.mixer.started, (std::vector<S>{{"pavucontrol", false, -1},
                                               {"pavucontrol", false, 3},
                                               {"pavucontrol", true, 2},
                                               {"pavucontrol", true, -1}}));
}

TEST(MixerButtons, DoNothingWhenNoMixerWasFound) {
    StationFixture f;
    // With no mixer command, the buttons start nothing.
    f.mixer.command.clear();
    f.station->startUp();
    f.station->soundMenus().mixerButtonClick("Volume_HP");
    EXPECT_TRUE(f.mixer.started.empty());
}

TEST(FormatCheck, TrialOpensCaptureStereoAndAnEightBitSpeakerThenReportsInText) {
    StationFixture f;
    f.station->startUp();
    f.station->soundMenus().rateItemClick("Fe_48000");
    // The trial opens capture in stereo at 48000, then the speaker as 8-bit mono at the 12000
    // output rate. The label reports the result and capture stays open.
    f.station->initReceive();
    f.tick();
    ASSERT_GE(f.wave.opens.size(), 4u);
    EXPECT_EQ(f.wave.opens[0].channels, 2);
    EXPECT_EQ(f.wave.opens[0].samplesPerSecond, 48000);
    EXPECT_EQ(f.wave.opens[1].bitsPerSample, 8);
    EXPECT_EQ(f.wave.opens[1].channels, 1);
    EXPECT_EQ(f.wave.opens[1].samplesPerSecond, 12000);
    EXPECT_EQ(f.station->controls().get("Label_full_duplex").text, "Format: 48000 samples/sec, 16 bits, full-duplex");
    EXPECT_TRUE(f.view.messages.empty());
    EXPECT_TRUE(f.wave.isOpen(kCapture));
}

TEST(FormatCheck, TwoFailedTrialsAreReportedAndTheOpenGoesAhead) {
    StationFixture f;
    f.useLanguage(kFrench);
    f.station->startUp();
    f.station->initReceive();
    // Fails the next two capture opens, so both trials fail. One information message is shown in
    // French, the label reports 44100, and the open still goes ahead with formatChecked set.
    f.wave.failNext(kCapture, Call::Open, 32, 2);
    f.tick();
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0].title, "Information");
    EXPECT_EQ(f.view.messages[0].text, "Votre carte son ne supporte pas le format minimum requis (44100 échantillons/s)");
    EXPECT_EQ(f.station->controls().get("Label_full_duplex").text,
              "Format: 44100 échantillons/sec, 16 bits, full-duplex");
    EXPECT_TRUE(f.wave.isOpen(kCapture));
    EXPECT_TRUE(f.flags().formatChecked);
}

TEST(FormatCheck, ASecondTrialThatPassesSaysNothing) {
    StationFixture f;
    f.station->startUp();
    f.station->initReceive();
    // Only one playback open fails: the first trial's speaker. The second trial's capture and
    // speaker are opens 2 and 3.
    f.wave.failNext(kPlayback, Call::Open, 32, 1);
    f.tick();
    EXPECT_TRUE(f.view.messages.empty());
    // First trial: capture, then the refused speaker; second trial: both open.
    ASSERT_GE(f.wave.opens.size(), 4u);
    EXPECT_EQ(f.wave.opens[2].channels, 2);
    EXPECT_EQ(f.wave.opens[3].bitsPerSample, 8);
}

}  // namespace
}  // namespace orv::test
