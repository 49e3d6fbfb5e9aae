#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/oscillator.hpp"
#include "dsp/receive_chain.hpp"
#include "settings/config_record.hpp"
#include "settings/settings_store.hpp"
#include "sound/cards.hpp"
#include "sound/mixer.hpp"
#include "sound/wave_api.hpp"
#include "sound/wave_engine.hpp"
#include "station/cycle_flags.hpp"
#include "station/language_controller.hpp"
#include "station/station_cycle.hpp"
#include "ui/control_names.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/message_window.hpp"
#include "ui/view.hpp"

namespace orv {

class MonitorController;

// One sound-card menu: its settings byte, the device count that bounds it, its texts.
struct CardRoleRow {
    CardRole role;
    ControlName menu;
    const ctl::MenuItems& items;  // [0] the default card, [k] card k
    std::size_t recordByte;
    WaveDirection counted;
    bool restartsReceive;  // the TX and microphone choices wait for the next transmission
    const char* captionEnglish;
    const char* captionFrench;
    const char* hintEnglish;
    const char* hintFrench;
};

inline constexpr CardRoleRow kCardRoles[] = {
    {CardRole::Rx, ctl::Carte_son_RX, ctl::kRxCardItems, config::kRxCard, WaveDirection::Capture, true, "Sound card RX",
     "Carte son RX",
     "Selection of the sound card connected, in input, to the SdR or DSB receiver or, possibly, to the reception "
     "antenna.",
     "Sélection de la carte son connectée, en entrée, au récepteur SdR ou DSB ou, éventuellement, à l'antenne de "
     "réception."},
    {CardRole::Tx, ctl::Carte_son_TX, ctl::kTxCardItems, config::kTxCard, WaveDirection::Playback, false,
     "&Sound card TX", "&Carte son TX",
     "Selection of the sound card connected in output, to the transmitter or, possibly, to a transmission antenna",
     "Sélection de la carte son connectée, en sortie, à l'émetteur ou, éventuellement, à l'antenne d'émission"},
    {CardRole::Speaker, ctl::Carte_son_HP, ctl::kSpeakerCardItems, config::kSpeakerCard, WaveDirection::Playback, true,
     "Sound card Speaker", "Carte son Haut-parleur",
     "Selection of the sound card connected, in output, to the speaker.",
     "Sélection de la carte son connectée, en sortie, au haut-parleur."},
    {CardRole::Mic, ctl::Carte_son_micro, ctl::kMicCardItems, config::kMicCard, WaveDirection::Capture, false,
     "&Sound card Microphone (or any sound input)", "&Carte son Microphone (ou toute entrée son)",
     "Selection of the sound card connected, in input, to the microphone or to the buzzer of a Morse key",
     "Sélection de la carte son connectée, en entrée, au microphone ou à un buzzer d'un manipulateur Morse"},
};

// Item names of a card menu: the default card, then cards 1 to 16.
inline ControlName defaultCardItem(const CardRoleRow& row) { return row.items[0]; }
inline ControlName cardItem(const CardRoleRow& row, int k) { return row.items[static_cast<std::size_t>(k)]; }

// The 68 card items, each with its menu and the value its click stores.
struct CardItem {
    ControlName name;
    const CardRoleRow* row;
    std::uint8_t value;
};
const std::vector<CardItem>& cardItems();

struct RateItem {
    ControlName name;
    int rate;
    const char* english;
    const char* french;
};

inline constexpr RateItem kRateItems[] = {
    {ctl::Fe_192000, 192000, "192000 (for very fast sound cards)", "192000 (pour cartes sons très rapides)"},
    {ctl::Fe_96000, 96000, "96000 (for fast sound cards)", "96000 (pour cartes sons rapides)"},
    {ctl::Fe_48000, 48000, "48000 (standard frequency for 48 KHz sound cards)",
     "48000 (fréquence standard pour cartes sons 48 KHz)"},
    {ctl::Fe_44100, 44100, "44100 (standard frequency for 44.1 KHz sound cards)",
     "44100 (fréquence standard pour cartes sons 44,1 KHz)"},
    {ctl::Fe_12000, 12000, "12000 (for slow computers or bad quality 48 KHz sound cards)",
     "12000 (pour les ordinateurs lents ou les cartes sons 48 KHz de mauvaise qualité)"},
    {ctl::Fe_11025, 11025, "11025 (for slow computers or bad quality 44.1 KHz sound cards)",
     "11025 (pour les ordinateurs lents ou les cartes sons 44,1 KHz de mauvaise qualité)"},
};

// The mixer buttons: which card each opens the mixer for, and whether on its recording side.
struct MixerButton {
    ControlName name;
    CardRole card;
    bool recording;
};

inline constexpr MixerButton kMixerButtons[] = {
    {ctl::Volume_HP, CardRole::Speaker, false},
    {ctl::Sortie_TX, CardRole::Tx, false},
    {ctl::recording_RX, CardRole::Rx, true},
    {ctl::Microphone, CardRole::Mic, true},
};

// The sound-card, sampling-rate and receiver-type menus, the two rate buttons, the
// format trial before each receive open and the mixer buttons.
class SoundMenus : public LanguageFollower {
public:
    struct Parts {
        CardList& cards;
        WaveApi& wave;
        View& view;
        Mixer& mixer;
        ControlsModel& controls;
        SettingsStore& store;
        WaveEngine& engine;
        ReceiveChain& receive;
        MessageWindow& messages;
        CycleFlags& flags;
        MixOscillator& mix;
        MonitorController& monitors;
        StationCycle& cycle;
        Language language;
    };

    explicit SoundMenus(Parts parts) : p_(parts) {}

    // Counts and names the cards, hides the items of absent ones. False when there is no
    // card at all (it has said so).
    bool enumerateCards();
    // The menus' captions in the current language, with nothing else changed.
    void applyCaptions() override;
    void cardItemClick(ControlName item);  // any of the 68 card items
    void applyCard(CardRole role);
    void rateItemClick(ControlName item);  // Fe_192000 … Fe_11025
    // The rate menu's item for `rate`, when the menu has one.
    void rateClick(int rate);
    void applySampleRate();
    void receiverTypeClick(bool sdr);           // Recepteur_type_SdR / Recepteur_conversion_directe
    void applyReceiverType();
    void feRegulatedClick(bool down);
    void fesEqualsFeeClick(bool down);

    // The format trial and its readout, before the devices are sized.
    void testCardFormat();
    // Finds the platform's mixer; without one, the mixer buttons are turned off with a
    // hint that says why, and sayMissingMixer() says it once.
    void locateMixer();
    // Once the main window is up (at once headless).
    void sayMissingMixer();
    void mixerButtonClick(ControlName button);
    const std::string& mixerCommand() const { return mixerCommand_; }

private:
    void roleCaptions(const CardRoleRow& row);
    void rateCaptions();
    void receiverTypeCaptions();

    Parts p_;
    std::string mixerCommand_;
    Bilingual mixerNotice_;  // there is no mixer, not said yet
};

}  // namespace orv
