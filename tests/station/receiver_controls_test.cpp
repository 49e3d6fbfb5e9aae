#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "display/tuning.hpp"
#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

// A station receiving at 44100 (USB, 3300 Hz), its first open done.
struct Tuned : StationFixture {
    Tuned() { startReceiving(); }
};

TEST(Tuning, AClickBeyondTheRangeIsClampedToIt) {
    Tuned f;
    f.station->receiver().spectrumMouseDown(779);  // asks for 22000
    EXPECT_EQ(f.tuning().offsetHz(), 22000);
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "18700 Hz");
    EXPECT_EQ(f.rx().rxMixFrequencyHz, -18700);
    EXPECT_EQ(f.station->controls().get("Image_limite_gauche").position, hzToPixel(18700, 22000));
    EXPECT_EQ(f.station->controls().get("Image_limite_droite").position, 779);
    f.station->receiver().spectrumMouseDown(0);
    EXPECT_EQ(f.tuning().offsetHz(), -22000);
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "-22000 Hz");
}

TEST(Tuning, TheHfReadoutAddsTheCentreFrequency) {
    Tuned f;
    f.station->settings().centreFrequencyChange("7020000");
    f.station->receiver().setTuneOffset(0);
    EXPECT_EQ(f.station->controls().get("FREQUENCE_USB").text, "  7 020.000");
    EXPECT_FALSE(f.station->controls().get("FREQUENCE_LSB").visible);
}

TEST(Tuning, LsbAtTheBottomOfItsRangePutsTheLowerMarkerOnTheEdge) {
    Tuned f;
    f.station->receiver().modeClick(Mode::Lsb);
    f.station->receiver().setTuneOffset(-22000);  // clamped to 3300 − 22000
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "-18700 Hz");
    EXPECT_EQ(f.station->controls().get("Image_limite_gauche").position, 0);
    EXPECT_EQ(f.rx().rxMixFrequencyHz, 18700);
}

TEST(Tuning, TheCwBandsShowTheLowCutMarker) {
    Tuned f;
    f.station->receiver().bandClick("Bande_550_850");
    f.station->receiver().setTuneOffset(1000);
    EXPECT_TRUE(f.station->controls().get("Image_limite_gauche_gauche").visible);
    EXPECT_EQ(f.station->controls().get("Image_limite_gauche_gauche").position, hzToPixel(1550, 22000));
    f.station->receiver().bandClick("Bande_2700");
    EXPECT_FALSE(f.station->controls().get("Image_limite_gauche_gauche").visible);
}

TEST(Tuning, WheelNotchesCloserThan10MsCountOnce) {
    Tuned f;
    f.station->receiver().setTuneOffset(1000);
    f.clock.advance(100);
    f.station->receiver().mouseWheel(1);
    f.clock.advance(5);
    f.station->receiver().mouseWheel(1);
    EXPECT_EQ(f.tuning().offsetHz(), 1100);
    f.clock.advance(10);
    f.station->receiver().mouseWheel(-1);
    EXPECT_EQ(f.tuning().offsetHz(), 1000);
    // Limited to the control's range.
    f.station->receiver().setTuneOffset(18690);
    f.clock.advance(20);
    f.station->receiver().mouseWheel(1);
    EXPECT_EQ(f.tuning().offsetHz(), 18700);
}

TEST(Tuning, AFixedFrequencyIgnoresClicksWheelAndSweepAndSurvivesAModeChange) {
    Tuned f;
    f.station->receiver().setTuneOffset(2000);
    f.station->receiver().fixedFrequencyClick(true);
    EXPECT_FALSE(f.station->controls().get("REGLAGE_FREQUENCE").enabled);
    f.station->receiver().spectrumMouseDown(100);
    f.station->receiver().sweepClick(true);
    f.station->receiver().spectrumMouseMove(700);
    f.clock.advance(50);
    f.station->receiver().mouseWheel(1);
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "2000 Hz");
    f.station->receiver().modeClick(Mode::Lsb);
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "2000 Hz");
    f.station->receiver().fixedFrequencyClick(false);
    f.station->receiver().spectrumMouseMove(700);  // sweep: the pointer alone tunes
    EXPECT_EQ(f.tuning().offsetHz(), pixelToHz(700, 22000));
}

TEST(Tuning, TheUpDownControlRunsTheCycleAroundTheChange) {
    Tuned f;
    f.station->receiver().tuningControlClick(123);
    EXPECT_EQ(f.tuning().offsetHz(), 1230);
    EXPECT_EQ(f.station->controls().get("REGLAGE_FREQUENCE").position, 123);
}

TEST(Tuning, TheFirstOpenKeepsTheStoredOffsetLaterOnesTuneToTheMiddle) {
    StationFixture f;
    f.station->startUp();
    f.station->receiver().setTuneOffset(5000);
    f.station->initReceive();
    f.tick();
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "5000 Hz");
    f.station->soundMenus().cardItemClick("Carte_son1_RX");  // a new card restarts the receiver
    f.tick();
    // Column 389 of 780 lies just below the centre.
    EXPECT_EQ(f.tuning().offsetHz(), pixelToHz(389, 22000));
    EXPECT_EQ(f.station->controls().get("REGLAGE_FREQUENCE").maximum, 18700 / 10);
    EXPECT_EQ(f.station->controls().get("REGLAGE_FREQUENCE").minimum, -22000 / 10);
}

TEST(Tuning, TheMaxBandStillLeavesARangeAtTheLowRates) {
    StationFixture f;
    f.startReceiving();
    f.station->soundMenus().rateItemClick("Fe_12000");
    f.station->receiver().bandClick("Bande_max");
    // The passband is cut at Fes / 2 = 6000, so USB can tune from −6000 to 0.
    EXPECT_EQ(f.tuning().minOffsetHz(), -6000);
    EXPECT_EQ(f.tuning().maxOffsetHz(), 0);
    f.station->receiver().setTuneOffset(-3000);
    EXPECT_EQ(f.station->controls().get("Label_frequence").text, "-3000 Hz");
}

TEST(DisplayButtons, SetTheirFlagsAndTheHistoryMemo) {
    Tuned f;
    f.station->receiver().spectrumAgcClick(false);
    f.station->receiver().greyWaterfallClick(true);
    f.station->receiver().historyClick(true);
    EXPECT_FALSE(f.rx().spectrumAgcOn);
    EXPECT_TRUE(f.station->display().grey());
    EXPECT_TRUE(f.station->controls().get("Memo_Versions").visible);
    f.station->receiver().historyClick(false);
    EXPECT_FALSE(f.station->controls().get("Memo_Versions").visible);
    f.station->receiver().otherFrequenciesClick();
    EXPECT_EQ(f.view.frequencyMemoryOpened, 1);
}

// The receive I/Q swap: the chain reads I from the right channel, the button shows it, the
// settings keep it and the next start applies it again.
TEST(DisplayButtons, TheReceiveSwapReachesTheChainAndIsKept) {
    Tuned f;
    f.station->receiver().rxSwapIqClick(true);
    EXPECT_TRUE(f.rx().rxSwapIq);
    EXPECT_TRUE(f.station->controls().get("INVERSION_I_Q_RX").down);
    f.station->formClose();
    EXPECT_EQ(f.files.contents.at(f.files.pathOf(kConfigFileName))[config::kRxSwapIq], 2);
    f.station = std::make_unique<Station>(StationPorts{f.wave, f.clock, f.view, f.files, f.mixer, f.link, f.load, &f.serial});
    f.station->startUp();
    EXPECT_TRUE(f.rx().rxSwapIq);
    f.station->receiver().rxSwapIqClick(false);
    EXPECT_FALSE(f.rx().rxSwapIq);
}

// Each step of the band display's menu moves the keys and the wheel one step on its grid
// (off the grid, the first step lands on it), and a click on the waterfall snaps to it;
// 10 Hz keeps the up-down control's step for the keys and ten of them for the wheel.
TEST(Tuning, TheTuningStepMovesKeysWheelAndClicksOnItsGrid) {
    enum class Move { Key, Page, Wheel, Click500 };
    struct Case {
        int step;
        std::int32_t from;
        Move move;
        int amount;
        std::int32_t to;
    };
    const std::int32_t click500 = pixelToHz(500, 22000);
    const Case cases[] = {
        {10, 1000, Move::Key, 1, 1010},
        {10, 1000, Move::Wheel, 1, 1100},
        {10, 1000, Move::Page, -1, 900},
        {10, 0, Move::Click500, 0, click500},
        {50, 1030, Move::Key, 1, 1050},
        {50, 1030, Move::Key, -1, 1000},
        {50, 1030, Move::Wheel, 1, 1050},
        {50, 1030, Move::Wheel, -1, 1000},
        {500, -1230, Move::Key, 1, -1000},
        {500, -1230, Move::Key, -1, -1500},
        {500, -1000, Move::Key, -1, -1500},
        {1000, 1000, Move::Page, 1, 11000},
        {5000, 0, Move::Click500, 0, 5000},
        {5000, 15000, Move::Wheel, 1, 18700},  // the range's end
        {1000, 0, Move::Click500, 0, static_cast<std::int32_t>(std::lround(click500 / 1000.0)) * 1000},
    };
    for (const Case& c : cases) {
        Tuned f;
        f.station->bandDisplay().stepClick(c.step);
        f.station->receiver().setTuneOffset(c.from);
        f.clock.advance(100);
        switch (c.move) {
            case Move::Key: f.station->receiver().stepTuning(c.amount); break;
            case Move::Page: f.station->receiver().stepTuning(10 * c.amount); break;
            case Move::Wheel: f.station->receiver().mouseWheel(c.amount); break;
            case Move::Click500: f.station->receiver().spectrumMouseDown(500); break;
        }
        EXPECT_EQ(f.tuning().offsetHz(), c.to)
            << c.step << " Hz from " << c.from << ", move " << static_cast<int>(c.move);
    }
}

// The step chosen is kept beside the record and chosen again at the next start; a wider
// waterfall maps its columns onto the same band.
TEST(Tuning, TheStepIsKeptAndAWiderWaterfallMapsOntoTheBand) {
    Tuned first;
    first.station->bandDisplay().stepClick(500);
    EXPECT_TRUE(first.controls().get("Step_500").down);
    EXPECT_FALSE(first.controls().get("Step_10").down);
    StationFixture second;
    second.files.contents = first.files.contents;
    second.startReceiving();
    EXPECT_EQ(second.tuning().stepHz(), 500);
    EXPECT_TRUE(second.controls().get("Step_500").down);
    second.station->bandDisplay().stepClick(10);
    second.station->receiver().spectrumMouseDown(1579, 1580);
    EXPECT_EQ(second.tuning().offsetHz(), 22000);
    second.station->receiver().spectrumMouseDown(1200, 1580);
    EXPECT_EQ(second.tuning().offsetHz(), pixelToHz(1200, 22000, 1580));
}

// Muted, the speaker card plays silence while the queue runs on; unmuted, the sound is back.
TEST(Mute, SilencesTheSpeakerCardOnlyWhileDown) {
    Tuned f;
    std::minstd_rand noise(7);
    const auto heard = [&] {
        f.wave.played.clear();
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(f.sizes().captureBufferBytes));
        for (int i = 0; i < 60; ++i) {
            for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(noise());
            f.wave.completeCapture(bytes);
            f.tick();
            while (f.wave.finishPlayback()) {
            }
        }
        EXPECT_GT(f.wave.played.size(), 1000u);
        return std::count_if(f.wave.played.begin(), f.wave.played.end(), [](std::uint8_t b) { return b != 0; });
    };
    EXPECT_GT(heard(), 100);
    f.station->receiver().muteClick(true);
    EXPECT_TRUE(f.controls().get("Mute").down);
    heard();  // the buffers written before the click play out
    EXPECT_EQ(heard(), 0);
    f.station->receiver().muteClick(false);
    heard();
    EXPECT_GT(heard(), 100);
}

// The S-meter reads a carrier in the passband at its level (within 1 dB, with the
// spectrum AGC on or off), shows it, and sees one 1 kHz outside 65 dB down or more.
TEST(SignalMeter, ACarrierInThePassbandReadsItsLevel) {
    struct Case {
        Mode mode;
        std::int32_t offset;
        double toneHz;
        bool spectrumAgc;
        double dbfs;  // the reading wanted: the carrier's, or below this when outside
        bool inside;
    };
    const Case cases[] = {
        {Mode::Usb, 5000, 6000, true, -30, true},    {Mode::Usb, 5000, 6000, false, -30, true},
        {Mode::Lsb, 5000, 4000, true, -30, true},    {Mode::Usb, 5000, 9000, true, -95, false},
        {Mode::Usb, -8000, -6500, false, -30, true}, {Mode::Lsb, 5000, 6000, true, -95, false},
    };
    for (const Case& c : cases) {
        Tuned f;
        f.station->receiver().modeClick(c.mode);
        if (f.rx().spectrumAgcOn != c.spectrumAgc) f.station->receiver().spectrumAgcClick(c.spectrumAgc);
        f.station->receiver().setTuneOffset(c.offset);
        f.receiveTone(60, c.toneHz, 32768 * std::pow(10.0, -30 / 20.0));
        const SignalMeter& meter = f.station->meter();
        ASSERT_TRUE(meter.hasReading());
        if (c.inside)
            EXPECT_NEAR(meter.dbfs(), c.dbfs, 1) << c.toneHz;
        else
            EXPECT_LT(meter.dbfs(), c.dbfs) << c.toneHz;
        EXPECT_EQ(f.controls().get("S_meter").text, meter.text());
    }
}

// The card's full scale set once moves the readings in dBm and S-units, and is kept.
TEST(SignalMeter, TheReferenceIsKeptAndMovesTheDbmReading) {
    Tuned first;
    first.receiveTone(30, 11000, 3277);
    EXPECT_NEAR(first.station->meter().dbm(), first.station->meter().dbfs() - 10, 1e-9);
    first.station->receiver().meterReferenceChange(-33.33);
    EXPECT_DOUBLE_EQ(first.station->meter().fullScaleDbm(), -33.3);
    EXPECT_EQ(first.controls().get("S_meter").text, first.station->meter().text());
    StationFixture second;
    second.files.contents = first.files.contents;
    second.startReceiving();
    EXPECT_DOUBLE_EQ(second.station->meter().fullScaleDbm(), -33.3);
}

// A notch set on the waterfall lands on the carrier near the column (the spectrum's peak,
// within a few hertz); the same place again takes it away; eight at most.
TEST(Notch, AColumnNotchesTheCarrierThereAndTakesItAwayAgain) {
    Tuned f;
    f.receiveTone(60, 5230, 3277);
    const int column = hzToPixel(5230 + 40, 22000);  // a column beside the carrier
    f.station->receiver().notchAtPixel(column);
    ASSERT_EQ(f.station->receiveChain().notches().size(), 1u);
    EXPECT_NEAR(f.station->receiveChain().notches()[0], 5230, 3);
    f.station->receiver().notchAtPixel(column + 1);
    EXPECT_TRUE(f.station->receiveChain().notches().empty());
    for (int n = 0; n < 10; ++n) f.station->receiver().notchAtPixel(40 + 60 * n);
    EXPECT_EQ(f.station->receiveChain().notches().size(), ReceiverControls::kMaxNotches);
    f.station->receiver().setNotches({});
    EXPECT_TRUE(f.station->receiveChain().notches().empty());
}

}  // namespace
}  // namespace orv::test
