/*
 * Choosing French or English rewrites control captions and hints from kCaptionRows, notifies every
 * LanguageFollower and sets the two menu checks. The choice is also written at once into the
 * config file at config::kLanguage. The first test builds the controller alone on memory files and
 * a recording view, and it checks that help opens the file matching the current language. The
 * station tests switch languages on a started station and restart a second station on the first
 * one's files to see the choice come back. The last test requires both texts in every table row
 * and a fixed row count.
 */
#include <gtest/gtest.h>

#include "support/station_fixture.hpp"
#include "ui/captions.hpp"

namespace orv::test {
namespace {

// One expected row: the control, whether the text is its hint rather than its caption, and its
// English and French texts.
struct Telling {
    ControlName control;
    bool hint;
    const char* english;
    const char* french;
};

// The language controller built with its own parts: the controls, the settings store,
// the view and whatever follows the language.
struct CountingFollower final : LanguageFollower {
    // Counts applyCaptions calls, so the test can see each follower told once per choice: 1 after
    // French, 2 after English.
    int applied = 0;
    void applyCaptions() override { ++applied; }
};

TEST(LanguageAlone, AChoiceIsAppliedToTheTableAndTheFollowersAndSaved) {
    MemoryFiles files;
    RecordingView view;
    ControlsModel controls;
    SettingsStore store(files, view);
    CountingFollower menus, windows;
    LanguageController languages(controls, store, view, {&menus, &windows});
    languages.frenchClick();
    EXPECT_EQ(controls.get("Form1").caption, "Orvandel : émetteur-récepteur SdR");
    EXPECT_EQ(controls.get("Connection").caption, "Ouverture lien");
    EXPECT_EQ(controls.get("FM_Commercial_96").caption, "Radio FM (96 KHz)");
    // Bande_4000 takes Bande_3300's hint rather than a row of its own, in either language.
    EXPECT_EQ(controls.get("Bande_4000").hint, controls.get("Bande_3300").hint);
    EXPECT_TRUE(controls.get("Francais1").down);
    EXPECT_FALSE(controls.get("English1").down);
    EXPECT_EQ(menus.applied, 1);
    EXPECT_EQ(windows.applied, 1);
    EXPECT_EQ(files.contents.at(files.pathOf(kConfigFileName))[config::kLanguage], kFrench);
    // Help follows the language at the time of the click: AIDE_ORV.CHM under French, then
    // HELP_ORV.CHM after switching to English.
    languages.helpClick();
    languages.englishClick();
    languages.helpClick();
    ASSERT_EQ(view.help.size(), 2u);
    EXPECT_EQ(view.help[0].first, "AIDE_ORV.CHM");
    EXPECT_EQ(view.help[1].first, "HELP_ORV.CHM");
    EXPECT_EQ(controls.get("Connection").caption, "Link opening");
    EXPECT_EQ(menus.applied, 2);
}

TEST(Language, TheCaptionTableAndItsSpecialRowsFollowTheLanguage) {
    constexpr Telling kRows[] = {
        {"Connection", false, "Link opening", "Ouverture lien"},
        {"Abandon", false, "&Exit", "Abandon"},
        {"Le_temps_de_latence", false, "Latency time in 1/10 s", "Temps de latence en 1/10 s"},
        {"Fe_regulee", false, "Sf adapted", "Fe adaptée"},
        {"Group_FREQUENCE_HF", false, "HF frequency (KHz)", "Fréquence HF (KHz)"},
        {"FM_Commercial_96", false, "Broadcast FM (96 KHz)", "Radio FM (96 KHz)"},
        {"FM_Commercial_192", false, "Broadcast FM (192KHz)", "Radio FM (192KHz)"},
        {"Bouton_spectre_gris", true, "Waterfall in grey levels", "Chute d'eau (\"Waterfall\") en nuances de gris"},
        {"Fe_48000", false, "48000 (standard frequency for 48 KHz sound cards)",
         "48000 (fréquence standard pour cartes sons 48 KHz)"},
    };
    // A single started station goes French then English. The English pass therefore also shows
    // that every French text is overwritten.
    StationFixture f;
    f.station->startUp();
    for (const std::uint8_t language : {kFrench, kEnglish}) {
        if (language == kFrench)
            f.station->languages().frenchClick();
        else
            f.station->languages().englishClick();
        for (const auto& r : kRows) {
            const Control& c = f.controls().get(r.control);
            EXPECT_EQ(r.hint ? c.hint : c.caption, language == kEnglish ? r.english : r.french) << r.control;
        }
        EXPECT_EQ(f.controls().get("Bande_4000").hint, f.controls().get("Bande_3300").hint);
        EXPECT_EQ(f.controls().get("English1").down, language == kEnglish);
        EXPECT_EQ(f.controls().get("Francais1").down, language == kFrench);
        // Written at once.
        EXPECT_EQ(f.files.contents.at(f.files.pathOf(kConfigFileName))[config::kLanguage], language);
    }
}

TEST(Language, TheChoiceSurvivesARestart) {
    StationFixture first;
    first.station->startUp();
    first.station->languages().frenchClick();
    StationFixture second;
    // The second station starts on a copy of the first one's files, so its language can only come
    // from the saved config byte.
    second.files.contents = first.files.contents;
    second.station->startUp();
    EXPECT_EQ(second.station->language(), kFrench);
    EXPECT_EQ(second.controls().get("Connection").caption, "Ouverture lien");
    EXPECT_EQ(second.controls().get("Carte_son_par_defaut_RX").caption, "Carte son par défaut de l'ordinateur");
}

TEST(Language, EveryRowHasBothTexts) {
    // An empty text in either language would leave a control blank after a switch, so both are
    // required in every row.
    for (const CaptionRow& row : kCaptionRows) {
        EXPECT_NE(std::string(row.english), "") << row.control;
        EXPECT_NE(std::string(row.french), "") << row.control;
    }
    // The form's, and of our own: rig control, frequency entry, mute, the S-meter and its
    // reference, the squelch's five, and the band display's 18.
    EXPECT_EQ(std::size(kCaptionRows), 91u + 2 + 1 + 2 + 5 + 18);
}

}  // namespace
}  // namespace orv::test
