// Sound-card enumeration, the four card menus, the sampling-rate and receiver-type
// menus, the two rate buttons, the format trial before each receive open and the
// mixer buttons.
#include <algorithm>

#include "station/sound_menus.hpp"

#include "station/monitor_controller.hpp"

namespace orv {

// Builds the flat table of card items once, on first call. For each row of kCardRoles, in order,
// it adds the default item carrying config::kDefaultCardValue, then items 1 to kMaxCards carrying
// their own number k. cardItemClick searches this table to learn which settings byte a click
// writes and what value goes in it.
const std::vector<CardItem>& cardItems() {
    static const std::vector<CardItem> items = [] {
        std::vector<CardItem> all;
        for (const auto& row : kCardRoles) {
            all.push_back({defaultCardItem(row), &row, config::kDefaultCardValue});
            for (int k = 1; k <= kMaxCards; ++k) all.push_back({cardItem(row, k), &row, static_cast<std::uint8_t>(k)});
        }
        return all;
    }();
    return items;
}

namespace {
// Dereferences find_if's result without testing for end, so every role passed in must have a row
// in kCardRoles.
const CardRoleRow& roleRow(CardRole role) {
    return *std::find_if(std::begin(kCardRoles), std::end(kCardRoles), [&](const auto& r) { return r.role == role; });
}
}  // namespace

// When enumeration finds no card, it beeps, shows an error box in the current language and returns
// false, which makes Station::startUp stop before any setting is loaded.
bool SoundMenus::enumerateCards() {
    if (!p_.cards.enumerate(p_.wave)) {
        p_.view.beep(1000, 300);
        p_.view.showStandardBox(BoxIcon::Error,
                                        p_.language.text("Impossible working because there is no sound card.",
                                                 "Fonctionnement impossible car il n'y a pas de carte son."));
        return false;
    }
    // Item 1 and the default item always stay; items above the count are hidden.
    for (const auto& row : kCardRoles)
        for (int k = 2; k <= kMaxCards; ++k)
            p_.controls.setVisible(cardItem(row, k), k <= p_.cards.count(row.counted));
    return true;
}

// Names that are not card items are ignored. The item's value goes into its role's settings byte,
// applyCard redraws the menu and sets the device, and the store is written last. For example,
// clicking card 3 of the TX menu stores 3 in config::kTxCard, and applyCard gives the TX role
// device index 2.
void SoundMenus::cardItemClick(ControlName item) {
    const auto& items = cardItems();
    const auto it = std::find_if(items.begin(), items.end(), [&](const CardItem& c) { return c.name == item; });
    if (it == items.end()) return;
    p_.store.record()[it->row->recordByte] = it->value;
    applyCard(it->row->role);
    p_.store.write();
}

// Called on a language change, so it only rewrites captions and hints: no item is pressed, no
// device is changed.
void SoundMenus::applyCaptions() {
    for (const auto& row : kCardRoles) roleCaptions(row);
    rateCaptions();
    receiverTypeCaptions();
}

void SoundMenus::roleCaptions(const CardRoleRow& row) {
    ControlsModel& controls = p_.controls;
    controls.setCaption(row.menu, p_.language.text(row.captionEnglish, row.captionFrench));
    controls.setHint(row.menu, p_.language.text(row.hintEnglish, row.hintFrench));
    controls.setCaption(defaultCardItem(row),
                        p_.language.text("Computer default sound card", "Carte son par défaut de l'ordinateur"));
    const int count = p_.cards.count(row.counted);
    for (int k = 1; k <= kMaxCards; ++k) {
        // An item whose number is above the role's device count gets an empty name. With 2 capture
        // cards, RX item 3 reads "&Sound card 3 : ".
        const std::string name = k <= count ? p_.cards.name(row.counted, k - 1) : "";
        controls.setCaption(cardItem(row, k), p_.language.text("&Sound card ", "&Carte son ") + std::to_string(k) + " : " + name);
    }
}

void SoundMenus::rateCaptions() {
    ControlsModel& controls = p_.controls;
    controls.setCaption(ctl::Frequence_echantillonnage,
                        p_.language.text("&Sampling frequency", "&Fréquence d'échantillonnage"));
    controls.setHint(ctl::Frequence_echantillonnage, p_.language.text("Selection of sampling frequency",
                                                                      "Sélection de la fréquence d'échantillonnage"));
    for (const auto& item : kRateItems) controls.setCaption(item.name, p_.language.text(item.english, item.french));
}

void SoundMenus::receiverTypeCaptions() {
    ControlsModel& controls = p_.controls;
    controls.setCaption(ctl::Type_recepteur, p_.language.text("&Receiver type", "&Type de récepteur"));
    controls.setHint(ctl::Type_recepteur,
                     p_.language.text("Selection of the receiver type (SdR or no direct conversion)",
                                      "Sélection du type de récepteur (SdR ou à conversion directe)"));
    controls.setCaption(ctl::Recepteur_type_SdR, p_.language.text("SdR receiver (USB and LSB distinct)",
                                                                  "Récepteur SdR (USB et LSB distincts)"));
    controls.setCaption(ctl::Recepteur_conversion_directe,
                        p_.language.text("Direct conversion receiver (USB and LSB mixed)",
                                         "Récepteur à conversion directe (USB et LSB confondus)"));
}

// Re-derives a role's menu state and engine device from its settings byte. Every item is released
// first, so that exactly one ends down.
void SoundMenus::applyCard(CardRole role) {
    ControlsModel& controls = p_.controls;
    const CardRoleRow& row = roleRow(role);
    roleCaptions(row);
    const ControlName defaultItem = defaultCardItem(row);
    controls.setDown(defaultItem, false);
    const int count = p_.cards.count(row.counted);
    for (int k = 1; k <= kMaxCards; ++k) controls.setDown(cardItem(row, k), false);
    std::uint8_t& stored = p_.store.record()[row.recordByte];
    std::uint8_t& device = p_.engine.cards()[role];
    // The settings byte is 1-based and the engine's device index is 0-based: card k is device k-1.
    device = static_cast<std::uint8_t>(stored - 1);
    // A card that has gone since the setting was made falls back to card 1.
    if (stored >= 1 && stored <= kMaxCards && stored > count) {
        device = 0;
        stored = 1;
        p_.store.write();
    }
    // The default item is down when the byte holds config::kDefaultCardValue; otherwise the item
    // numbered by the byte is down.
    controls.setDown(stored == config::kDefaultCardValue ? defaultItem : cardItem(row, stored), true);
    // Only the RX and speaker rows restart receive here, and the cycle restarts the devices only
    // while processing runs.
    if (row.restartsReceive) p_.cycle.restartReceive();
}

void SoundMenus::rateItemClick(ControlName item) {
    const auto it = std::find_if(std::begin(kRateItems), std::end(kRateItems),
                                 [&](const RateItem& r) { return item == r.name; });
    if (it == std::end(kRateItems)) return;
    // Choosing the rate already in use skips the card check and goes straight to storing it.
    const int fee = p_.engine.sizes().fee;
    if (it->rate != fee && !p_.engine.receiveCardTakes(it->rate)) {
        const std::string rate = std::to_string(it->rate), now = std::to_string(fee);
        p_.messages.showInformation(
            "The recording or sound card that receives cannot capture at " + rate + " samples/s: the rate stays at " +
                now + ".",
            "L'enregistrement ou la carte son de réception ne peut pas capturer à " + rate +
                " échantillons/s : la fréquence reste à " + now + ".");
        // On refusal, the buttons are set back so that only the item of the current rate shows
        // down.
        for (const auto& item : kRateItems) p_.controls.setDown(item.name, item.rate == fee);
        return;
    }
    // The rate is stored as a code in the settings byte; applySampleRate decodes it back into fee,
    // so the byte is the single source of the rate.
    p_.store.record()[config::kCaptureRate] = captureRateCode(it->rate);
    applySampleRate();
    p_.store.write();
}

// Forwards to rateItemClick for each menu item with exactly this rate. A rate with no item does
// nothing.
void SoundMenus::rateClick(int rate) {
    for (const auto& item : kRateItems)
        if (item.rate == rate) rateItemClick(item.name);
}

void SoundMenus::applySampleRate() {
    ControlsModel& controls = p_.controls;
    rateCaptions();
    for (const auto& item : kRateItems) controls.setDown(item.name, false);
    BufferSizes& sizes = p_.engine.sizes();
    // If the decoded rate matches no item, every rate button stays up.
    sizes.fee = captureRateFromCode(p_.store.record()[config::kCaptureRate]);
    p_.store.write();
    for (const auto& item : kRateItems)
        if (item.rate == sizes.fee) controls.setDown(item.name, true);
    p_.monitors.clearRegulation();
    // The receive chain gets the new fee and fes() before any restart, so the restarted devices
    // and filters use the new rates.
    p_.cycle.syncRates();
    if (p_.flags.processingRunning) p_.cycle.restartWithNewFormat();
}

void SoundMenus::receiverTypeClick(bool sdr) {
    // 1 means SdR and 2 means direct conversion. applyReceiverType treats any byte other than 1 as
    // direct conversion.
    p_.store.record()[config::kReceiverType] = sdr ? 1 : 2;
    applyReceiverType();
    p_.store.write();
}

void SoundMenus::applyReceiverType() {
    ControlsModel& controls = p_.controls;
    receiverTypeCaptions();
    controls.setDown(ctl::Recepteur_type_SdR, false);
    controls.setDown(ctl::Recepteur_conversion_directe, false);
    const bool sdr = p_.store.record()[config::kReceiverType] == 1;
    p_.receive.setReceiverIsSdR(sdr);
    p_.store.write();
    controls.setDown(sdr ? ctl::Recepteur_type_SdR : ctl::Recepteur_conversion_directe, true);
    // The RX and TX phase-and-amplitude correction controls are usable only with the SdR receiver
    // type.
    controls.setEnabled(ctl::Correction_phase_amplitude_RX, sdr);
    controls.setEnabled(ctl::Correction_phase_amplitude_TX, sdr);
    // With processing stopped, the new type only reaches the receive chain; regulation is cleared
    // and the format restarted only while running.
    if (!p_.flags.processingRunning) return;
    p_.monitors.clearRegulation();
    p_.cycle.restartWithNewFormat();
}

void SoundMenus::feRegulatedClick(bool down) {
    p_.monitors.setFeRegulated(down);
    p_.controls.setDown(ctl::Fe_regulee, down);
    if (!p_.flags.processingRunning) return;
    // retuneOnOpen is cleared before the receive restart.
    p_.flags.retuneOnOpen = false;
    p_.cycle.restartReceive();
}

void SoundMenus::fesEqualsFeeClick(bool down) {
    // This flag is not written to the settings record here. applySampleRate re-derives the rates
    // from it and restarts with the new format while processing runs.
    p_.engine.sizes().fesEqualsFee = down;
    p_.controls.setDown(ctl::Fes_egale_Fee, down);
    applySampleRate();
}

// Does nothing unless the mixer is wanted. If no program is found, it builds a quoted list of the
// programs searched, so that programs a and b give "a" or "b" in English and "a" ou "b" in French.
void SoundMenus::locateMixer() {
    Mixer& mixer = p_.mixer;
    if (!mixer.wanted()) return;
    mixerCommand_ = mixer.find();
    if (!mixerCommand_.empty()) return;
    std::string en;
    std::string fr;
    for (const auto& program : mixer.programsLookedFor()) {
        en += (en.empty() ? "\"" : " or \"") + program + "\"";
        fr += (fr.empty() ? "\"" : " ou \"") + program + "\"";
    }
    // Said once the main window is up (sayMissingMixer), not in a box before it.
    mixerNotice_ = {"No mixer program has been found (" + en +
                        ")... So the mixer control by the user from Tessaryn is not possible.",
                    "Aucun programme de mixage n'a été trouvé (" + fr +
                        ")... Le contrôle du mixer par l'utilisateur depuis Tessaryn n'est pas possible."};
    // The mixer buttons would do nothing: they are off, and say why.
    const std::string hint = p_.language.text("No mixer program was found: install one of " + en,
                                              "Aucun programme de mixage trouvé : installez " + fr);
    for (const auto& b : kMixerButtons) {
        p_.controls.setEnabled(b.name, false);
        p_.controls.setHint(b.name, hint);
    }
}

// Says the missing-mixer notice at most once: the notice is cleared once shown, and an empty
// English text means nothing is pending.
void SoundMenus::sayMissingMixer() {
    if (mixerNotice_.english.empty()) return;
    p_.messages.showInformation(mixerNotice_.english, mixerNotice_.french);
    mixerNotice_ = {};
}

// Does nothing without a mixer command. Otherwise it passes the button's card device, or -1 when
// that card is kDefaultCard, with the recording side taken from kMixerButtons.
void SoundMenus::mixerButtonClick(ControlName button) {
    if (mixerCommand_.empty()) return;
    for (const auto& b : kMixerButtons) {
        if (button != b.name) continue;
        const std::uint8_t device = p_.engine.cards()[b.card];
        p_.mixer.start(mixerCommand_, b.recording, device == kDefaultCard ? -1 : device);
        return;
    }
}

void SoundMenus::testCardFormat() {
    WaveEngine& engine = p_.engine;
    BufferSizes& sizes = engine.sizes();
    // The trial runs a second time only if the first fails; the message appears only when both
    // fail.
    if (!engine.formatTrial() && !engine.formatTrial()) {
        const std::string rate = std::to_string(sizes.fee);
        p_.messages.showInformation(
            "Your sound card does not support the minimum format required (" + rate + " samples/s)",
            "Votre carte son ne supporte pas le format minimum requis (" + rate + " échantillons/s)");
    }
    // Whatever the trial's outcome, the format counts as checked, capture is set to stereo, the
    // readout shows fee, and captureRate takes fee.
    p_.flags.formatChecked = true;
    sizes.captureStereo = true;
    p_.controls.setText(ctl::Label_full_duplex, p_.language.text("Format: ", "Format: ") + std::to_string(sizes.fee) +
                                                    p_.language.text(" samples/sec, ", " échantillons/sec, ") +
                                                    "16 bits" + ", full-duplex");
    sizes.captureRate = sizes.fee;
}

}  // namespace orv
