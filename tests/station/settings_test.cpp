/*
 * Checks how the station loads, validates, completes and saves its 35-byte settings record and its
 * frequency-memory file. Each test builds a StationFixture whose MemoryFiles map stands for the
 * disk, starts the station, drives its controls, and reads back the stored bytes, the boxes and
 * messages the view collected, and the state the station exposes. Saving happens on formClose,
 * saveAllSettings or some clicks. The restart test copies one fixture's files into a second
 * fixture, so the second startUp reads what the first run wrote.
 */
#include <gtest/gtest.h>

#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

// Tests seed and read these keys directly in files.contents, so they must match where the station
// puts its files.
const std::string kConfigPath = "/settings/CONFORVL.SER";
const std::string kMemoryPath = "/settings/SDR_QRG.TXT";

// Copies the stored text into a zero-initialised record. contents.at throws if the file was never
// written, and text shorter than the record leaves the remaining bytes zero.
ConfigRecord stored(const MemoryFiles& files) {
    ConfigRecord r{};
    const std::string& text = files.contents.at(kConfigPath);
    std::copy(text.begin(), text.end(), r.begin());
    return r;
}

TEST(Settings, AFirstStartWritesTheStandardFilesWithoutAWord) {
    StationFixture f;
    f.files.contents.clear();
    ASSERT_TRUE(f.station->startUp());
    // Passes on no box at all or on a first box with the information icon; only boxes[0] is
    // checked.
    EXPECT_TRUE(f.view.boxes.empty() || f.view.boxes[0].icon == BoxIcon::Information);  // only the mixer note
    // A first start writes a full 35-byte record, so the comparison below covers every byte.
    ASSERT_EQ(f.files.contents.at(kConfigPath).size(), 35u);
    EXPECT_EQ(stored(f.files), kStandardConfig);
    EXPECT_EQ(f.files.contents.at(kMemoryPath), formatFrequencyFile(defaultFrequencyMemory()));
    EXPECT_EQ(f.sizes().fee, 48000);
    EXPECT_EQ(f.sizes().latencySetting, 6);
    EXPECT_EQ(f.tuning().bandWidthHz(), 2700);
    EXPECT_EQ(f.tuning().centreFrequencyHz(), 7020000);
    EXPECT_EQ(f.station->controls().get("Frequence_centrale").text, "7020000");
}

TEST(Settings, FrenchOfFranceStartsInFrenchWhenThereIsNoFile) {
    StationFixture f;
    f.files.contents.clear();
    f.station->settings().setSystemLanguage(kFrench);
    f.station->startUp();
    EXPECT_EQ(f.station->language(), kFrench);
    // Byte 0 of the record holds the language, so the language the system gives is saved as well
    // as applied.
    EXPECT_EQ(stored(f.files)[0], kFrench);
}

TEST(Settings, AnAlteredFileIsReplacedByTheStandardRecordWithAWarning) {
    // A 36-byte text (one byte too long), an empty text and a five-byte text are each rejected and
    // replaced by the standard record.
    for (const std::string& altered : {std::string(36, '\x01'), std::string(), std::string("\x01\x64\x01\x02\x15")}) {
        StationFixture f;
        f.files.contents[kConfigPath] = altered;
        f.station->startUp();
        ASSERT_FALSE(f.view.boxes.empty());
        EXPECT_EQ(f.view.boxes[0].icon, BoxIcon::Error);
        EXPECT_EQ(f.view.boxes[0].text, "The file CONFORVL.SER is altered, so standard parameters.");
        EXPECT_EQ(stored(f.files), kStandardConfig);
    }
}

// Unlike the short text above, the first 20 bytes of a valid record are accepted and the rest is
// filled in. The changed byte 4 comes back as latency setting 12.
TEST(Settings, AShortValidFileIsCompletedWithoutAWarning) {
    StationFixture f;
    ConfigRecord mine = kStandardConfig;
    mine[4] = 12;
    f.files.contents[kConfigPath] = std::string(mine.begin(), mine.begin() + 20);
    f.station->startUp();
    for (const auto& box : f.view.boxes) EXPECT_NE(box.icon, BoxIcon::Error) << box.text;
    EXPECT_EQ(f.sizes().latencySetting, 12);
}

TEST(Settings, EverySettingComesBackAfterARestart) {
    // What has a control is changed through it; the rest is read from the first file,
    // so it comes back only if it is both loaded and saved.
    StationFixture first;
    // Four capture and four playback devices, so card items 3 and 4 are valid choices in the
    // second run too.
    first.wave.devices = {4, 4};
    // These bytes have no control in this test, so they only come back if loading keeps them and
    // saving writes them back.
    ConfigRecord before = kStandardConfig;
    before[config::kLanguage] = kFrench;
    before[config::kLatency] = 14;
    before[config::kRxSwapIq] = 2;
    // Corrections are stored as offsets from 127: 127 - 42 reads back as -42 and 127 + 99 as 99,
    // as the checks on rx and tx below show.
    before[config::kRxAmplitude] = 127 - 42;
    before[config::kRxPhase] = 127 + 99;
    before[config::kTxAgc] = 2;
    before[config::kTxAmplitude] = 127 + 100;
    before[config::kTxPhase] = 127 - 100;
    before[config::kTxSwapIq] = 2;
    before[config::kTxFilter] = 2;
    first.files.contents[kConfigPath] = std::string(before.begin(), before.end());
    first.station->startUp();
    SoundMenus& menus = first.station->soundMenus();
    ReceiverControls& receiver = first.station->receiver();
    // Card items are numbered from 1 and select device index minus one: son3_RX gives 2, son2_TX
    // gives 1 and son4_HP gives 3.
    menus.cardItemClick("Carte_son3_RX");
    menus.cardItemClick("Carte_son2_TX");
    menus.cardItemClick("Carte_son4_HP");
    menus.cardItemClick("Carte_son_par_defaut_MICRO");
    menus.rateItemClick("Fe_96000");
    menus.receiverTypeClick(false);
    menus.feRegulatedClick(false);
    receiver.greyWaterfallClick(true);
    receiver.spectrumAgcClick(false);
    receiver.modeClick(Mode::Lsb);
    receiver.bandClick("Bande_550_850");
    receiver.setTuneOffset(-12340);
    receiver.fixedFrequencyClick(true);
    receiver.noiseReducerClick("REDUCTEUR_WIENER_FORT", true);
    receiver.rxAgcClick(false);
    receiver.sweepClick(true);
    first.station->settings().centreFrequencyChange("14250000");
    first.station->formClose();

    StationFixture second;
    second.wave.devices = {4, 4};
    // The whole file map is copied, so the second start sees both files exactly as formClose left
    // them.
    second.files.contents = first.files.contents;
    second.station->startUp();
    const CardChoices& cards = second.engine().cards();
    const ReceiveConfig& rx = second.rx();
    const Tuning& tuning = second.tuning();
    const TransmitChain::Options& tx = second.station->transmit().options();
    EXPECT_EQ(second.station->language(), kFrench);
    EXPECT_EQ(cards[CardRole::Rx], 2);
    EXPECT_EQ(cards[CardRole::Tx], 1);
    EXPECT_EQ(cards[CardRole::Speaker], 3);
    EXPECT_EQ(cards[CardRole::Mic], kDefaultCard);
    EXPECT_EQ(second.sizes().fee, 96000);
    EXPECT_EQ(second.sizes().latencySetting, 14);
    EXPECT_FALSE(rx.receiverIsSdR);
    EXPECT_FALSE(second.station->monitors().feRegulated());
    EXPECT_TRUE(second.station->display().grey());
    EXPECT_FALSE(rx.spectrumAgcOn);
    EXPECT_EQ(rx.mode, Mode::Lsb);
    // Bande_550_850 reads back as low edge 550 and width 300, which is 850 minus 550.
    EXPECT_EQ(tuning.bandLowHz(), 550);
    EXPECT_EQ(tuning.bandWidthHz(), 300);
    EXPECT_EQ(tuning.offsetHz(), -12340);
    EXPECT_TRUE(tuning.fixed());
    // REDUCTEUR_WIENER_FORT comes back as noise reducer level 3.
    EXPECT_EQ(rx.noiseReducerLevel, 3);
    EXPECT_FALSE(rx.rxAgcOn);
    EXPECT_TRUE(rx.rxSwapIq);
    EXPECT_EQ(tuning.centreFrequencyHz(), 14250000);
    EXPECT_EQ(rx.amplitudeCorrection, -42);
    EXPECT_EQ(rx.phaseCorrection, 99);
    EXPECT_TRUE(tuning.sweep());
    EXPECT_TRUE(tx.agcOn);
    EXPECT_EQ(tx.amplitudeCorrection, 100);
    EXPECT_EQ(tx.phaseCorrection, -100);
    EXPECT_TRUE(tx.swapIq);
    EXPECT_TRUE(tx.filterOn);
    EXPECT_TRUE(second.station->controls().get("Carte_son3_RX").down);
    EXPECT_TRUE(second.station->controls().get("LSB").down);
    EXPECT_TRUE(second.station->controls().get("Bande_550_850").down);
    // With fixed frequency on after the restart, the frequency adjustment control is expected to
    // be disabled.
    EXPECT_FALSE(second.station->controls().get("REGLAGE_FREQUENCE").enabled);
}

TEST(Settings, ASaveThatFailsHalfwayLeavesThePreviousFileWhole) {
    StationFixture f;
    f.station->startUp();
    const std::string before = f.files.contents.at(kConfigPath);
    f.station->receiver().modeClick(Mode::Lsb);
    // Makes writes fail partway through. The save must leave the earlier record in place rather
    // than a truncated one.
    f.files.failWriteAfter = 10;
    f.station->settings().saveAllSettings();
    EXPECT_EQ(f.files.contents.at(kConfigPath), before);
    ASSERT_FALSE(f.view.boxes.empty());
    EXPECT_EQ(f.view.boxes.back().text, "Impossible text record. Full hard disk? ");

    // The failure was said; the run saves nothing more and says nothing more.
    const std::size_t boxes = f.view.boxes.size();
    // Writes would succeed again from here. The checks below show that after a reported failure
    // neither formClose saves nor a second box appears, and saveFailed stays set.
    f.files.failWriteAfter = -1;
    f.station->formClose();
    EXPECT_EQ(f.files.contents.at(kConfigPath), before);
    EXPECT_EQ(f.view.boxes.size(), boxes);
    EXPECT_TRUE(f.station->store().saveFailed());
}

TEST(Settings, AFrequencyMemorySaveThatFailsHalfwayLeavesThePreviousFileWhole) {
    StationFixture f;
    f.station->startUp();
    // Set before the window is used. The edit itself writes nothing, so memoryBefore taken
    // afterwards is still the file from startUp.
    f.files.failWriteAfter = 40;
    f.station->frequencyWindow().activate();
    f.station->frequencyWindow().editChange(1, "123456");
    const std::string memoryBefore = f.files.contents.at(kMemoryPath);
    // okClick returns false on the failed write. This failure is reported as a view message, not a
    // box.
    EXPECT_FALSE(f.station->frequencyWindow().okClick());
    EXPECT_EQ(f.files.contents.at(kMemoryPath), memoryBefore);
    ASSERT_FALSE(f.view.messages.empty());
    EXPECT_EQ(f.view.messages.back().text, "No more room to write in the file SDR_QRG.TXT");
}

// The command line's options set the run: the fields they changed are saved as they were
// before, unless the user changes them afterwards in the window; every other change the
// window makes is saved as usual.
TEST(Settings, RunOptionsAreNotSavedButLaterChangesInTheWindowAre) {
    StationFixture f;
    f.station->startUp();
    // Saves first, so before holds this run's current record rather than whatever startUp found.
    f.station->settings().saveAllSettings();
    const ConfigRecord before = stored(f.files);
    f.station->settings().beginRunOptions();
    // AM allows only 44100 and 48000, so this click can also change the capture rate. That is why
    // kCaptureRate is among the bytes checked below.
    f.station->receiver().modeClick(Mode::Am);  // writes the record at once: a restricted mode
    f.station->receiver().bandClick("Bande_2100");
    f.station->receiver().setTuneOffset(-4000);
    f.station->receiver().rxAgcClick(false);
    f.station->settings().endRunOptions();
    // Everything set between beginRunOptions and endRunOptions, including the record write the AM
    // click made, leaves the stored record as it was.
    EXPECT_EQ(stored(f.files), before);
    f.station->receiver().bandClick("Bande_4000");  // the user, in the window
    f.station->receiver().greyWaterfallClick(true);
    f.station->formClose();
    const ConfigRecord saved = stored(f.files);
    // Bytes only the run options touched keep their earlier values. The band and grey waterfall
    // the user changed afterwards are saved.
    for (const std::size_t byte : {config::kMode, config::kCaptureRate, config::kOffsetHigh, config::kOffsetLow,
                                   config::kOffsetSign, config::kRxAgc})
        EXPECT_EQ(saved[byte], before[byte]) << "byte " << byte;
    // bandwidthCode returns an optional; 4000 is expected to have a code.
    EXPECT_EQ(saved[config::kBandwidth], *bandwidthCode(4000));
    EXPECT_EQ(saved[config::kGreyWaterfall], 2);
}

TEST(Settings, StandardSettingsPutEverythingBack) {
    StationFixture f;
    f.station->startUp();
    f.station->soundMenus().rateItemClick("Fe_192000");
    f.station->receiver().modeClick(Mode::Lsb);
    f.station->receiver().bandClick("Bande_4000");
    f.station->settings().standardSettingsClick();
    EXPECT_EQ(f.sizes().fee, 48000);
    EXPECT_EQ(f.sizes().latencySetting, 6);
    EXPECT_EQ(f.rx().mode, Mode::Usb);
    EXPECT_EQ(f.tuning().bandWidthHz(), 2700);
    EXPECT_TRUE(f.station->controls().get("USB").down);
    // The capture-rate byte holds the rate in thousands for 48000 (48), as 96 does for 96000
    // below.
    EXPECT_EQ(stored(f.files)[config::kCaptureRate], 48);
}

TEST(Settings, AStoredRateTheModeCannotUseIsReplaced) {
    StationFixture f;
    ConfigRecord r = kStandardConfig;
    // Mode byte 3 is AM. A stored 96 kHz rate is refused at startUp and replaced by 48, and the
    // 96000 item is disabled.
    r[config::kMode] = 3;  // AM allows 44100 and 48000 only
    r[config::kCaptureRate] = 96;
    f.files.contents[kConfigPath] = std::string(r.begin(), r.end());
    f.station->startUp();
    EXPECT_EQ(f.station->store().record()[config::kCaptureRate], 48);
    EXPECT_FALSE(f.station->controls().get("Fe_96000").enabled);
    EXPECT_TRUE(f.station->controls().get("Fe_44100").enabled);
}

TEST(FrequencyMemoryFile, AMisFormattedFileIsRewrittenWithTheStandardValues) {
    struct Case {
        std::string file;
        std::string message;
    };
    const std::string good = formatFrequencyFile(defaultFrequencyMemory());
    // The first case is the good file with a trailing CRLF and draws the whole-file message. The
    // second is spliced from pieces of the good file with altered entries and draws the field
    // message. Both are rewritten to the standard file.
    const Case cases[] = {
        {good + "\r\n", "The \"SDR_QRG.TXT\" file is incorrect, so re-initialization of this one."},
        {"SDR\r\n  18100000N\r\n" + good.substr(17, 120) + "43000000N\r\n", "A field of the \"SDR_QRG.TXT\" file is incorrect, so re-initialization of this file."}};
    for (const auto& c : cases) {
        StationFixture f;
        f.files.contents[kMemoryPath] = c.file;
        f.station->startUp();
        ASSERT_FALSE(f.view.boxes.empty());
        EXPECT_EQ(f.view.boxes.back().text, c.message);
        EXPECT_EQ(f.files.contents.at(kMemoryPath), good);
    }
}

TEST(FrequencyMemoryWindow, SelectCopiesTheDigitsAndOkStoresPaddedValues) {
    StationFixture f;
    f.station->startUp();
    f.station->frequencyWindow().activate();
    EXPECT_EQ(f.station->controls().get("Frequence1").text, "1810000");
    EXPECT_EQ(f.station->controls().get("Transfert1").caption, "Select");
    // Window fields are numbered from 1 while frequencyMemory is indexed from 0: field 3 is entry
    // 2. Select keeps only the digits, so "7.040.500" becomes 7040500 in both the centre frequency
    // and the field.
    f.station->frequencyWindow().editChange(3, "7.040.500");
    f.station->frequencyWindow().selectClick(3);
    EXPECT_EQ(f.station->controls().get("Frequence_centrale").text, "7040500");
    EXPECT_EQ(f.tuning().centreFrequencyHz(), 7040500);
    EXPECT_EQ(f.station->controls().get("Frequence3").text, "7040500");
    // An emptied field is stored as nine spaces. Other values are right-aligned in nine
    // characters, as "  7040500" shows, and each file entry ends in "N\r\n".
    f.station->frequencyWindow().editChange(5, "");
    EXPECT_TRUE(f.station->frequencyWindow().okClick());
    EXPECT_EQ(f.station->store().frequencyMemory()[2], "  7040500");
    EXPECT_EQ(f.station->store().frequencyMemory()[4], "         ");
    const std::string& file = f.files.contents.at(kMemoryPath);
    EXPECT_EQ(file.size(), 149u);
    EXPECT_NE(file.find("         N\r\n"), std::string::npos);
    f.station->frequencyWindow().helpClick();
    // Help opens topic 68 of HELP_TSR.CHM.
    EXPECT_EQ(f.view.help.back(), (std::pair<std::string, int>{"HELP_TSR.CHM", 68}));
}

TEST(CentreFrequency, KeepsDigitsAndRefusesMoreThanNine) {
    StationFixture f;
    // Runs without startUp. Non-digits are dropped, so "7.05MHz" gives 705; ten digits are refused
    // and the frequency and field become 0.
    f.station->settings().centreFrequencyChange("7.05MHz");
    EXPECT_EQ(f.tuning().centreFrequencyHz(), 705);
    f.station->settings().centreFrequencyChange("1234567890");
    EXPECT_EQ(f.tuning().centreFrequencyHz(), 0);
    EXPECT_EQ(f.station->controls().get("Frequence_centrale").text, "0");
}

}  // namespace
}  // namespace orv::test
