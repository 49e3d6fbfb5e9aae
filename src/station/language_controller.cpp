/*
 * Puts the window's texts in the language byte held by the settings store. applyLanguage sets the
 * title and the two language items, then walks kCaptionRows, setting each row as a hint or as a
 * caption in the chosen language. Last, it calls applyCaptions on each follower given to the
 * constructor, in that order. choose records the new byte, applies it and writes the settings, and
 * the Help item opens the help file that matches the byte.
 */
#include "station/language_controller.hpp"

#include "ui/captions.hpp"
#include "ui/lang_text.hpp"

namespace orv {

void LanguageController::applyLanguage() {
    const std::uint8_t language = store_.language();
    // The byte is read once, so every row of the table picks the same language.
    const auto text = [language](std::string_view english, std::string_view french) {
        return langText(language, english, french);
    };
    controls_.setCaption(ctl::Form1, text("Orvandel: SdR transceiver", "Orvandel : émetteur-récepteur SdR"));
    controls_.setCaption(ctl::English1, "English");
    controls_.setCaption(ctl::Francais1, "Français");
    // If the byte is neither kEnglish nor kFrench, neither item is shown down.
    controls_.setDown(ctl::English1, language == kEnglish);
    controls_.setDown(ctl::Francais1, language == kFrench);
    for (const CaptionRow& row : kCaptionRows) {
        const std::string caption = text(row.english, row.french);
        if (row.hint) {
            controls_.setHint(row.control, caption);
            // Bande_4000 shares the hint of Bande_3300.
            if (row.control == ctl::Bande_3300) controls_.setHint(ctl::Bande_4000, caption);
        } else if (row.control == ctl::FM_Commercial_96) {
            // The sample-rate suffixes are added unchanged in both languages.
            controls_.setCaption(row.control, caption + " (96 KHz)");
        } else if (row.control == ctl::FM_Commercial_192) {
            controls_.setCaption(row.control, caption + " (192KHz)");
        } else {
            controls_.setCaption(row.control, caption);
        }
    }
    for (LanguageFollower* follower : followers_) follower->applyCaptions();
}

void LanguageController::choose(std::uint8_t language) {
    // The byte is recorded before applyLanguage, which reads it back from the store. The file is
    // written afterwards, so a failed write still leaves the window in the new language.
    store_.record()[config::kLanguage] = language;
    applyLanguage();
    store_.write();
}

void LanguageController::englishClick() { choose(kEnglish); }

void LanguageController::frenchClick() { choose(kFrench); }

void LanguageController::helpClick() {
    view_.openHelp(store_.language() == kEnglish ? "HELP_ORV.CHM" : "AIDE_ORV.CHM", 0);
}

void LanguageController::aboutClick() { view_.openAbout(); }

}  // namespace orv
