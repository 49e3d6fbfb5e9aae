// The HF frequency memory window's logic: twelve edits, their Select buttons, OK,
// Cancel and Help.
#include "station/frequency_window.hpp"

#include "station/settings_controller.hpp"
#include "ui/text_utils.hpp"

namespace orv {

namespace {
std::string edit(int k) { return "Frequence" + std::to_string(k); }
}  // namespace

void FrequencyWindow::activate() {
    ControlsModel& controls = p_.controls;
    controls.setCaption("Form52", p_.language.text("HF frequencies at 0, for SdR", "Fréquences HF au 0, pour SdR"));
    const FrequencyMemory& memory = p_.store.frequencyMemory();
    for (int k = 1; k <= 12; ++k) {
        controls.setCaption("Transfert" + std::to_string(k), p_.language.text("Select", "Sélection"));
        controls.setText(edit(k), trimCopy(memory[static_cast<std::size_t>(k - 1)]));
    }
    controls.setCaption("Annuler", p_.language.text("Cancel", "Annuler"));
    controls.setCaption("Bouton_aide", p_.language.text("Help", "Aide"));
}

void FrequencyWindow::keepDigitsInEdits() {
    for (int k = 1; k <= 12; ++k) p_.controls.setText(edit(k), keepDigits(p_.controls.get(edit(k)).text));
}

void FrequencyWindow::selectClick(int k) {
    keepDigitsInEdits();
    p_.settings.centreFrequencyChange(trimCopy(p_.controls.get(edit(k)).text));
}

bool FrequencyWindow::okClick() {
    keepDigitsInEdits();
    FrequencyMemory& memory = p_.store.frequencyMemory();
    for (int k = 1; k <= 12; ++k) memory[static_cast<std::size_t>(k - 1)] = padLeft(p_.controls.get(edit(k)).text, 9);
    return p_.settings.saveFrequencyMemory();
}

void FrequencyWindow::helpClick() {
    p_.view.openHelp(p_.language.byte() == kEnglish ? "HELP_TSR.CHM" : "AIDE_TSR.CHM", 68);
}

}  // namespace orv
