// The HF frequency memory window's logic: twelve edits, their Select buttons, OK,
// Cancel and Help.
#include "station/frequency_window.hpp"

#include "station/settings_controller.hpp"
#include "ui/text_utils.hpp"

namespace orv {

namespace {
// Maps the window's edit number k, which runs from 1 to 12, to a 0-based index into the memory,
// the edit and the control arrays: k = 1 gives 0 and k = 12 gives 11.
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }
}  // namespace

void FrequencyWindow::activate() {
    ControlsModel& controls = p_.controls;
    controls.setCaption(ctl::Form52, p_.language.text("HF frequencies at 0, for SdR", "Fréquences HF au 0, pour SdR"));
    const FrequencyMemory& memory = p_.store.frequencyMemory();
    for (int k = 1; k <= 12; ++k) {
        controls.setCaption(ctl::kFrequencySelects[at(k)], p_.language.text("Select", "Sélection"));
        // Filling goes through editChange, so the stored edit text and the control's text stay the
        // same; each memory entry is trimmed first, because okClick pads it again.
        editChange(k, trimCopy(memory[at(k)]));
    }
    controls.setCaption(ctl::Annuler, p_.language.text("Cancel", "Annuler"));
    controls.setCaption(ctl::Bouton_aide, p_.language.text("Help", "Aide"));
}

void FrequencyWindow::editChange(int k, std::string text) {
    // edits_ holds the text that selectClick and okClick read; the control only shows it.
    edit(k) = std::move(text);
    p_.controls.setText(ctl::kFrequencyEdits[at(k)], edit(k));
}

void FrequencyWindow::keepDigitsInEdits() {
    for (int k = 1; k <= 12; ++k) editChange(k, keepDigits(edit(k)));
}

void FrequencyWindow::selectClick(int k) {
    // All twelve edits are filtered to digits, not only edit k, and each edit is shown again
    // through editChange.
    keepDigitsInEdits();
    p_.settings.centreFrequencyChange(trimCopy(edit(k)));
}

bool FrequencyWindow::okClick() {
    keepDigitsInEdits();
    FrequencyMemory& memory = p_.store.frequencyMemory();
    // Each entry is written at a width of nine with padLeft; the store's memory changes here,
    // before the save.
    for (int k = 1; k <= 12; ++k) memory[at(k)] = padLeft(edit(k), 9);
    // The result says only whether saveFrequencyMemory succeeded; the new memory stays in the
    // store either way.
    return p_.settings.saveFrequencyMemory();
}

void FrequencyWindow::helpClick() {
    // An English interface opens HELP_TSR.CHM; any other language byte opens the French file.
    p_.view.openHelp(p_.language.byte() == kEnglish ? "HELP_TSR.CHM" : "AIDE_TSR.CHM", 68);
}

}  // namespace orv
