/*
 * Checks that every control name in the table is unique and found again by its own text, while
 * near misses, wrong case and the empty string find nothing. It also checks that each indexed
 * family maps to the expected text, and that a ControlsModel starts at its defaults and tells its
 * listener only about real changes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/controls_model.hpp"

namespace orv::test {
namespace {

TEST(ControlNames, EachNameIsOnceInTheTableAndFoundByItsText) {
    std::set<std::string_view> seen;
    for (const std::string_view name : kControlNames) {
        // insert returns false in second for a text already seen, so a duplicate table entry fails
        // and prints its text.
        EXPECT_TRUE(seen.insert(name).second) << name;
        const std::optional<ControlName> found = ControlName::find(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->text(), name);
    }
}

TEST(ControlNames, AMisspeltNameIsNoControl) {
    // The lowercase "connection" fails although Connection exists, so lookup is case-sensitive.
    for (const char* wrong : {"Conection", "connection", "TForm3.Amplitude_TX", "COM17_sortie", "Frequence13", ""})
        EXPECT_FALSE(ControlName::find(wrong).has_value()) << wrong;
}

TEST(ControlNames, TheFamiliesFollowTheMenusOrder) {
    struct Case {
        ControlName name;
        const char* text;
    };
    // Card and port families keep the default or none entry at index 0, so index n names number n,
    // but frequency families start at 1: index 11 is Frequence12.
    const Case kCases[] = {
        {ctl::kRxCardItems[0], "Carte_son_par_defaut_RX"},
        {ctl::kRxCardItems[3], "Carte_son3_RX"},
        {ctl::kMicCardItems[16], "Carte_son16_MICRO"},
        {ctl::kSpeakerCardItems[1], "Carte_son1_HP"},
        {ctl::kPttOutputItems[0], "Aucun_port_serie_sortie"},
        {ctl::kPttInputItems[12], "COM12_entree"},
        {ctl::kFrequencyEdits[11], "Frequence12"},
        {ctl::kFrequencySelects[0], "Transfert1"},
        {ctl::TForm4_Amplitude_TX, "TForm4.Amplitude_TX"},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.name.text(), c.text);
}

TEST(ControlsModel, EveryControlStartsAtTheDefaultsAndEachChangeIsToldOnce) {
    ControlsModel controls;
    std::vector<std::string> told;
    controls.setListener([&](ControlName name, const Control&) { told.emplace_back(name.text()); });
    EXPECT_TRUE(controls.get(ctl::Connection).enabled);
    EXPECT_FALSE(controls.get(ctl::Connection).down);
    controls.setDown(ctl::Connection, true);
    controls.setDown(ctl::Connection, true);  // no change: nothing told
    controls.setRange(ctl::REGLAGE_FREQUENCE, -10, 10);
    // The repeated setDown adds nothing, so each name appears once, in call order.
    EXPECT_EQ(told, (std::vector<std::string>{"Connection", "REGLAGE_FREQUENCE"}));
    // Pressing Connection leaves Disconnection at its default, not down.
    EXPECT_FALSE(controls.get(ctl::Disconnection).down);
}

}  // namespace
}  // namespace orv::test
