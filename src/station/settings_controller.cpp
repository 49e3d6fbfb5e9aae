// The settings record loaded, applied, gathered and saved; the frequency memory's file.
#include "station/settings_controller.hpp"

#include <algorithm>

#include "station/language_controller.hpp"
#include "station/monitor_controller.hpp"
#include "station/receiver_controls.hpp"
#include "station/sound_menus.hpp"
#include "ui/text_utils.hpp"

namespace orv {

namespace {

// A settings byte that is a button's flag (1 up, 2 down), with the subsystem that owns it.
struct FlagByte {
    std::size_t byte;
    ControlName button;
    // The accessors take Parts, so the table stays constexpr and is shared by applying and
    // gathering.
    bool (*get)(const SettingsController::Parts&);
    void (*set)(const SettingsController::Parts&, bool);
};

// An I/Q correction, stored as value + 127.
struct CorrectionByte {
    std::size_t byte;
    std::int32_t (*get)(const SettingsController::Parts&);
    void (*set)(const SettingsController::Parts&, std::int32_t);
};

using Parts = SettingsController::Parts;

// applyConfigControls reads this table from record to subsystems to buttons, and gatherSettings
// reads it from subsystems back to record, so one row covers both directions.
constexpr FlagByte kFlagBytes[] = {
    {config::kGreyWaterfall, ctl::Bouton_spectre_gris, [](const Parts& s) { return s.display.grey(); },
     [](const Parts& s, bool on) { s.display.setGrey(on); }},
    {config::kSpectrumAgc, ctl::Bouton_CAG_Spectre, [](const Parts& s) { return s.receive.config().spectrumAgcOn; },
     [](const Parts& s, bool on) { s.receive.setSpectrumAgc(on); }},
    {config::kFeRegulated, ctl::Fe_regulee, [](const Parts& s) { return s.monitors.feRegulated(); },
     [](const Parts& s, bool on) { s.monitors.setFeRegulated(on); }},
    {config::kRxAgc, ctl::Bouton_CAG_RX, [](const Parts& s) { return s.receive.config().rxAgcOn; },
     [](const Parts& s, bool on) { s.receive.setRxAgc(on); }},
    {config::kRxSwapIq, ctl::INVERSION_I_Q_RX, [](const Parts& s) { return s.receive.config().rxSwapIq; },
     [](const Parts& s, bool on) { s.receive.setSwapIq(on); }},
    {config::kSweep, ctl::Balayage, [](const Parts& s) { return s.tuning.sweep(); },
     [](const Parts& s, bool on) { s.tuning.setSweep(on); }},
    {config::kTxAgc, ctl::Bouton_CAG_TX, [](const Parts& s) { return s.transmit.options().agcOn; },
     [](const Parts& s, bool on) { s.transmit.options().agcOn = on; }},
    {config::kTxSwapIq, ctl::INVERSION_I_Q_TX, [](const Parts& s) { return s.transmit.options().swapIq; },
     [](const Parts& s, bool on) { s.transmit.options().swapIq = on; }},
    {config::kTxFilter, ctl::FILTRE_TX, [](const Parts& s) { return s.transmit.options().filterOn; },
     [](const Parts& s, bool on) { s.transmit.options().filterOn = on; }},
};
// The RX corrections are set as a pair, so each RX row passes the other current value through
// unchanged. A stored byte of 122 gives −5, and the range is −127 to 128.
constexpr CorrectionByte kCorrectionBytes[] = {
        {config::kRxAmplitude, [](const Parts& s) { return s.receive.config().amplitudeCorrection; },
         [](const Parts& s, std::int32_t v) { s.receive.setCorrections(v, s.receive.config().phaseCorrection); }},
        {config::kRxPhase, [](const Parts& s) { return s.receive.config().phaseCorrection; },
         [](const Parts& s, std::int32_t v) { s.receive.setCorrections(s.receive.config().amplitudeCorrection, v); }},
        {config::kTxAmplitude, [](const Parts& s) { return s.transmit.options().amplitudeCorrection; },
         [](const Parts& s, std::int32_t v) { s.transmit.options().amplitudeCorrection = v; }},
        {config::kTxPhase, [](const Parts& s) { return s.transmit.options().phaseCorrection; },
         [](const Parts& s, std::int32_t v) { s.transmit.options().phaseCorrection = v; }},
};

}  // namespace

void SettingsController::setSystemLanguage(std::uint8_t language) {
    p_.store.setSystemLanguage(language);
    // Until the settings are read, what start-up says is said in the system's language.
    p_.store.record()[config::kLanguage] = language;
}

void SettingsController::writeConfig() { p_.store.write(); }

void SettingsController::loadConfig() {
    const auto load = p_.store.load();
    if (load == SettingsStore::Load::Altered)
        p_.view.showStandardBox(BoxIcon::Error,
                                        p_.language.text("The file CONFORVL.SER is altered, so standard parameters.",
                                                 "Le fichier CONFORVL.SER est altéré, donc paramètres standard."));
    applyConfigMenus();  // a fresh or replaced record is written by its rate and receiver-type steps
    // Only a missing file is written here.
    if (load == SettingsStore::Load::Missing) writeConfig();
}

void SettingsController::applyConfigMenus() {
    for (const CardRole role : {CardRole::Tx, CardRole::Rx, CardRole::Mic, CardRole::Speaker})
        p_.soundMenus.applyCard(role);
    p_.soundMenus.applySampleRate();
    p_.soundMenus.applyReceiverType();
    // The serial PTT menus take bytes 29 and 33 once the serial lines are built.
}

void SettingsController::applyConfigControls() {
    ConfigRecord& record = p_.store.record();
    ControlsModel& controls = p_.controls;
    for (const auto& f : kFlagBytes) {
        // Any byte other than 1 turns the flag on, 0 included. The button then shows what the
        // subsystem actually took, read back through get.
        f.set(p_, record[f.byte] != 1);
        controls.setDown(f.button, f.get(p_));
    }
    for (const auto& c : kCorrectionBytes) c.set(p_, record[c.byte] - 127);

    p_.engine.sizes().latencySetting = record[config::kLatency];
    controls.setPosition(ctl::TEMPS_DE_LATENCE, record[config::kLatency]);

    const Mode mode = modeFromNumber(record[config::kMode]);
    // The mode is set before its buttons. A broadcast FM mode disables the TX functions box.
    p_.receive.setMode(mode);
    for (const auto& b : kModeButtons) controls.setDown(b.name, b.mode == mode);
    controls.setEnabled(ctl::Box_Fonctions_TX, !isBroadcastFm(mode));

    Tuning& tuning = p_.tuning;
    // Low is reset to 0 with the current width first, so a stored byte that matches no button
    // leaves the band at 0 low and its old width. A matching button sets both values.
    tuning.setBand(0, tuning.bandWidthHz());
    for (const auto& b : kBandButtons) {
        const bool chosen = bandwidthCode(b.widthHz) == record[config::kBandwidth];
        controls.setDown(b.name, chosen);
        if (chosen) tuning.setBand(b.lowHz, b.widthHz);
    }

    // The offset is decoded in kTuneStepHz steps. The fixed flag, decoded separately, also
    // disables the frequency adjustment while fixed.
    tuning.setOffsetHz(decodeOffset(record, kTuneStepHz));
    const bool fixed = decodeFixed(record);
    controls.setDown(ctl::La_Frequence_fixe, fixed);
    controls.setEnabled(ctl::REGLAGE_FREQUENCE, !fixed);
    tuning.setFixed(fixed);

    // The rates the mode allows; a stored rate it does not allow is replaced and takes
    // effect the next time the rate is applied.
    const ModeButton& button = modeButton(mode);
    for (const auto& item : kRateItems) controls.setEnabled(item.name, button.allows(item.rate));
    std::uint8_t& rate = record[config::kCaptureRate];
    // Only the record byte changes here. A rate the mode does not allow becomes the code of the
    // mode's forcedRate.
    if (!button.allows(captureRateFromCode(rate))) rate = captureRateCode(button.forcedRate);

    const int noiseReducer = record[config::kNoiseReducer];
    p_.receive.setNoiseReducerLevel(noiseReducer);
    // Level 2 checks the weak reducer and 3 the strong one; any other level leaves both up.
    controls.setDown(ctl::REDUCTEUR_WIENER_FAIBLE, noiseReducer == 2);
    controls.setDown(ctl::REDUCTEUR_WIENER_FORT, noiseReducer == 3);
    // The centre frequency goes through the text path, so it gets the same parsing, clamp and
    // readout as a typed value.
    centreFrequencyChange(std::to_string(decodeCentreFrequency(record)));
}

void SettingsController::saveAllSettings() {
    // Gathering first makes the file hold the current state, not the last loaded one.
    gatherSettings();
    writeConfig();
}

// Gathering before each run-options call gives the store the current values to keep or restore.
void SettingsController::beginRunOptions() {
    gatherSettings();
    p_.store.beginRunOptions();
}

void SettingsController::endRunOptions() {
    gatherSettings();
    p_.store.endRunOptions();
}

void SettingsController::gatherSettings() {
    ConfigRecord& record = p_.store.record();
    // Each flag goes back through flagByte, the 1-up, 2-down byte the table describes.
    for (const auto& f : kFlagBytes) record[f.byte] = flagByte(f.get(p_));
    for (const auto& c : kCorrectionBytes) record[c.byte] = static_cast<std::uint8_t>(c.get(p_) + 127);
    record[config::kLatency] = static_cast<std::uint8_t>(p_.engine.sizes().latencySetting);
    record[config::kMode] = static_cast<std::uint8_t>(modeNumber(p_.receive.config().mode));
    // A width with no bandwidth code leaves the previous byte in place.
    if (const auto code = bandwidthCode(p_.tuning.bandWidthHz())) record[config::kBandwidth] = *code;
    // The offset and the fixed flag share one encoding.
    encodeOffset(record, p_.tuning.offsetHz(), p_.tuning.fixed(), kTuneStepHz);
    record[config::kNoiseReducer] = static_cast<std::uint8_t>(p_.receive.config().noiseReducerLevel);
    encodeCentreFrequency(record, p_.tuning.centreFrequencyHz());
}

void SettingsController::standardSettingsClick() {
    p_.store.resetToStandard();
    // Menus come before the language and the controls, so applyConfigControls sees the standard
    // rate and receiver type already applied.
    applyConfigMenus();
    p_.languages.applyLanguage();
    applyConfigControls();
    // The passband markers and the readout follow the standard mode and band at once.
    p_.receiver.computeOffsetRange();
    p_.receiver.applyTuning(p_.tuning.offsetHz());
}

void SettingsController::centreFrequencyChange(std::string_view text) {
    const std::string digits = keepDigits(text);
    // Only digits count. "14 074 000 Hz" gives 14074000, while no digits or more than nine give 0.
    std::int32_t value = digits.size() >= 1 && digits.size() <= 9 ? parseDigits(digits) : 0;
    value = std::min(value, 999999999);
    p_.tuning.setCentreFrequencyHz(value);
    p_.controls.setText(ctl::Frequence_centrale, std::to_string(value));
    p_.tuning.showReadout(p_.controls);  // the HF readout of the new centre, at once
}

void SettingsController::loadFrequencyMemory() {
    using MemoryLoad = SettingsStore::MemoryLoad;
    const MemoryLoad load = p_.store.loadFrequencyMemory();
    if (load == MemoryLoad::Incorrect)
        p_.view.showStandardBox(
            BoxIcon::Error, p_.language.text("The \"SDR_QRG.TXT\" file is incorrect, so re-initialization of this one.",
                                     "Le fichier \"SDR_QRG.TXT\" est incorrect, donc réinitialisation de celui-ci."));
    if (load == MemoryLoad::FieldIncorrect)
        p_.view.showStandardBox(
            BoxIcon::Error,
            p_.language.text("A field of the \"SDR_QRG.TXT\" file is incorrect, so re-initialization of this file.",
                     "Un champ du fichier \"SDR_QRG.TXT\" est incorrect, donc réinitialisation de ce fichier."));
    // The file is rewritten for every result except Loaded and ReadFailed, so an incorrect or
    // missing file is replaced by the current memory.
    if (load != MemoryLoad::Loaded && load != MemoryLoad::ReadFailed) saveFrequencyMemory();
}

bool SettingsController::saveFrequencyMemory() {
    const auto saved = p_.store.saveFrequencyMemory();
    if (saved == SettingsStore::Save::NoRoom)
        p_.messages.showError(std::string("No more room to write in the file ") + kFrequencyFileName,
                                std::string("Plus de place pour écrire le fichier.") + kFrequencyFileName);
    // True only when saved. NoRoom shows an error, and other failures return false with no
    // message.
    return saved == SettingsStore::Save::Saved;
}

}  // namespace orv
