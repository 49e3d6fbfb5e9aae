/*
 * Keeps one constexpr table of every control, menu and menu-item name, and a ControlName type that
 * stores only a 16-bit position in that table. A ControlName built from a literal is resolved by a
 * consteval constructor, so an unknown name fails to compile. A name known only at run time goes
 * through find(), which returns an empty optional when the name is not in the table. The ctl
 * namespace turns each name into a constant, and the arrays at its end group the card, serial-port
 * and frequency-memory families into positional lists. Equality and ordering of ControlName follow
 * table position, so reordering kControlNames changes indices and comparisons everywhere they are
 * used.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// The form names of every control, menu and menu item the station sets and the windows
// show: the one table of them. The station, the windows and the tests name a control
// through it only.
// clang-format off
inline constexpr std::string_view kControlNames[] = {
    // The main window and its widgets.
    "Form1", "Image_spectre", "Image_limite_gauche", "Image_limite_droite", "Image_limite_gauche_gauche", "Box_Modes",
    "USB", "LSB", "AM", "FM", "FM_Commercial_96", "FM_Commercial_192", "Largeur_de_bande", "Bande_550_850",
    "Bande_400_1100", "Bande_1200", "Bande_2100", "Bande_2700", "Bande_3300", "Bande_4000", "Bande_max", "Groupe_freq",
    "REGLAGE_FREQUENCE", "Label_frequence", "La_Frequence_fixe", "Balayage", "Group_FREQUENCE_HF", "FREQUENCE_USB",
    "FREQUENCE_LSB", "Label_Frequence_centrale", "Frequence_centrale", "Autres_frequences_SDR", "Box_Fonctions_RX",
    "Bouton_CAG_RX", "INVERSION_I_Q_RX", "Correction_phase_amplitude_RX", "Panel_Reducteur_de_bruit",
    "REDUCTEUR_WIENER_FAIBLE", "REDUCTEUR_WIENER_FORT", "Waterfall", "Bouton_CAG_Spectre", "Bouton_spectre_gris",
    "Historique", "Niveau_seul", "TrackBar_niveau", "Le_niveau", "Label_saturation", "Niveau_local", "Fe_regulee",
    "Fes_egale_Fee", "Label_Fe_regulee", "CPUmetre", "Label_CPU", "Le_temps_de_latence", "TEMPS_DE_LATENCE",
    "Box_TCP_IP", "Gestion_TCP_IP", "Connection", "Disconnection", "Label_Fe", "Label_Utilisateur", "Log_TCP_IP",
    "Memo_Log", "Box_Fonctions_TX", "Label_transmission_phonie", "Label_transmission_TCP_IP", "NOMBRE_MILLIERS",
    "Hauteur_Buffer", "transmission_phonie", "Transmission_tune", "TX_3000_Hz", "Bouton_CAG_TX", "FILTRE_TX",
    "INVERSION_I_Q_TX", "Correction_phase_amplitude_TX", "Label_TX_en_cours", "Label_Niveau_TX", "ProgressBar1",
    "Label_TX3", "Label_TX4", "Mixer", "Volume_HP", "Sortie_TX", "recording_RX", "Microphone", "Label_full_duplex",
    "Label_RX", "Label_TX", "detecte_PC_pb_RX", "detecte_PC_pb_TX", "Memo_Versions", "Button2",
    // Captioned only.
    "Abandon", "Parametres_standard", "Aide", "Portserie_sortie", "Port_serie_entree", "A_propos_de", "Help",
    "Groupe_saturation", "La_carte_son", "Fonctions_DSP", "Panel_Correction",
    // The menus.
    "Menu_son", "Carte_son_RX", "Carte_son_TX", "Carte_son_HP", "Carte_son_micro", "Frequence_echantillonnage",
    "Fe_192000", "Fe_96000", "Fe_48000", "Fe_44100", "Fe_12000", "Fe_11025", "Type_recepteur", "Recepteur_type_SdR",
    "Recepteur_conversion_directe", "Menu_reglages", "Langue", "English1", "Francais1",
    // The card menus' items: per role, the default card then cards 1 to 16.
    "Carte_son_par_defaut_RX", "Carte_son1_RX", "Carte_son2_RX", "Carte_son3_RX", "Carte_son4_RX", "Carte_son5_RX",
    "Carte_son6_RX", "Carte_son7_RX", "Carte_son8_RX", "Carte_son9_RX", "Carte_son10_RX", "Carte_son11_RX",
    "Carte_son12_RX", "Carte_son13_RX", "Carte_son14_RX", "Carte_son15_RX", "Carte_son16_RX", "Carte_son_par_defaut_TX",
    "Carte_son1_TX", "Carte_son2_TX", "Carte_son3_TX", "Carte_son4_TX", "Carte_son5_TX", "Carte_son6_TX",
    "Carte_son7_TX", "Carte_son8_TX", "Carte_son9_TX", "Carte_son10_TX", "Carte_son11_TX", "Carte_son12_TX",
    "Carte_son13_TX", "Carte_son14_TX", "Carte_son15_TX", "Carte_son16_TX", "Carte_son_par_defaut_HP", "Carte_son1_HP",
    "Carte_son2_HP", "Carte_son3_HP", "Carte_son4_HP", "Carte_son5_HP", "Carte_son6_HP", "Carte_son7_HP",
    "Carte_son8_HP", "Carte_son9_HP", "Carte_son10_HP", "Carte_son11_HP", "Carte_son12_HP", "Carte_son13_HP",
    "Carte_son14_HP", "Carte_son15_HP", "Carte_son16_HP", "Carte_son_par_defaut_MICRO", "Carte_son1_MICRO",
    "Carte_son2_MICRO", "Carte_son3_MICRO", "Carte_son4_MICRO", "Carte_son5_MICRO", "Carte_son6_MICRO",
    "Carte_son7_MICRO", "Carte_son8_MICRO", "Carte_son9_MICRO", "Carte_son10_MICRO", "Carte_son11_MICRO",
    "Carte_son12_MICRO", "Carte_son13_MICRO", "Carte_son14_MICRO", "Carte_son15_MICRO", "Carte_son16_MICRO",
    // The serial PTT menus' items: none, then COM 1 to 16.
    "Aucun_port_serie_sortie", "COM1_sortie", "COM2_sortie", "COM3_sortie", "COM4_sortie", "COM5_sortie", "COM6_sortie",
    "COM7_sortie", "COM8_sortie", "COM9_sortie", "COM10_sortie", "COM11_sortie", "COM12_sortie", "COM13_sortie",
    "COM14_sortie", "COM15_sortie", "COM16_sortie", "Aucun_port_serie_entree", "COM1_entree", "COM2_entree",
    "COM3_entree", "COM4_entree", "COM5_entree", "COM6_entree", "COM7_entree", "COM8_entree", "COM9_entree",
    "COM10_entree", "COM11_entree", "COM12_entree", "COM13_entree", "COM14_entree", "COM15_entree", "COM16_entree",
    // The HF frequency memory window.
    "Form52", "Frequence1", "Frequence2", "Frequence3", "Frequence4", "Frequence5", "Frequence6", "Frequence7",
    "Frequence8", "Frequence9", "Frequence10", "Frequence11", "Frequence12", "Transfert1", "Transfert2", "Transfert3",
    "Transfert4", "Transfert5", "Transfert6", "Transfert7", "Transfert8", "Transfert9", "Transfert10", "Transfert11",
    "Transfert12", "Annuler", "Bouton_aide",
    // The receive and transmit I/Q balance windows.
    "TForm3", "TForm3.Label0_1", "TForm3.Label0_2", "TForm3.Label1", "TForm3.Label1_1", "TForm3.Label2",
    "TForm3.Label2_1", "TForm3.Label2_2", "TForm3.Label2_3", "TForm3.Label3", "TForm3.Label3_1", "TForm3.Label3_2",
    "TForm3.Label3_3", "TForm3.Label3_4", "TForm3.Amplitude", "TForm3.Phase", "TForm3.Label_Amplitude",
    "TForm3.Label_Phase", "TForm3.Correction_OK", "TForm3.Remise_a_0", "TForm3.Annule", "TForm4", "TForm4.Label0_1",
    "TForm4.Label0_2", "TForm4.Label1", "TForm4.Label1_1", "TForm4.Label2", "TForm4.Label2_1", "TForm4.Label2_2",
    "TForm4.Label2_3", "TForm4.Amplitude_TX", "TForm4.Phase_TX", "TForm4.Label_Amplitude_TX", "TForm4.Label_Phase_TX",
    "TForm4.Correction_OK", "TForm4.Remise_a_0_TX", "TForm4.Annule",
    // Of our own, beyond the form: the rig-control item of the settings menu, and the band
    // display's menu (tuning step, peak hold, waterfall speed and colour range).
    "Rig_control", "Mute", "S_meter", "S_meter_reference", "Squelch", "Squelch_auto", "Squelch_level", "Band_display", "Tuning_step", "Step_10", "Step_50", "Step_100", "Step_500", "Step_1000", "Step_5000", "Peak_hold", "Waterfall_speed", "Speed_1", "Speed_2", "Speed_4", "Colour_range", "Range_0", "Range_6", "Range_12", "Range_18",
};
// clang-format on
inline constexpr std::size_t kControlCount = std::size(kControlNames);

// A control's name, always one of the table's. A literal becomes one at compile time, and
// fails to compile when the table does not hold it; a name read at run time (a widget's,
// in the windows) is looked up with find().
class ControlName {
public:
    // Not explicit, so a string literal converts to ControlName wherever one is expected, for
    // example in an aggregate initializer. Because it is consteval, every such conversion must
    // happen during constant evaluation. A const char* known only at run time cannot be passed
    // here, and such code does not compile; run-time names go through find().
    consteval ControlName(const char* name) : index_(indexOf(name)) {}

    // Converts a run-time string into a ControlName, or returns std::nullopt. An optional is
    // needed because ControlName has no default or "invalid" value. The function is constexpr, so
    // it can also be used inside a static_assert. The match is exact and case-sensitive, so "usb"
    // finds nothing while "USB" finds index 6.
    static constexpr std::optional<ControlName> find(std::string_view name) {
        // Scans the table linearly from the start and returns the first entry equal to the name.
        // The cost grows with the table's length on each call, so a caller that resolves many
        // names often may want to keep the result rather than look the name up again each time.
        for (std::size_t i = 0; i < kControlCount; ++i)
            if (kControlNames[i] == name) return ControlName(static_cast<std::uint16_t>(i));
        // Reached only when no entry matched. Callers must check the optional before using it,
        // because dereferencing an empty optional is undefined behaviour.
        return std::nullopt;
    }
    // Returns a view into kControlNames itself. The view refers to a constexpr array with static
    // storage, so it remains valid after the ControlName is gone. Dotted names come back with
    // their dot: ctl::TForm3_Label1.text() is "TForm3.Label1".
    constexpr std::string_view text() const { return kControlNames[index_]; }
    // Always less than kControlCount, because both constructors take the index from a position in
    // the table. A caller can therefore use it directly to index an array of kControlCount entries
    // without a bounds check. Such an array must follow the table: inserting a name shifts the
    // index of every later name by one.
    constexpr std::size_t index() const { return index_; }
    // The defaulted comparison compares only index_, so order is table position, not alphabetical
    // order. For example, ctl::USB (index 6) sorts before ctl::LSB (index 7) although "LSB" comes
    // first alphabetically. The defaulted <=> also brings a defaulted ==, so two ControlNames are
    // equal exactly when they name the same table entry.
    constexpr auto operator<=>(const ControlName&) const = default;

private:
    // The only way to build a ControlName from a number. It is private and used only by find(),
    // which passes a position it has just matched, so this constructor does no range check. Being
    // explicit keeps an integer from turning silently into a ControlName.
    constexpr explicit ControlName(std::uint16_t index) : index_(index) {}
    // Receives the literal as a string_view, converted from the constructor's const char*, and is
    // evaluated only at compile time. It returns the position of the first entry equal to that
    // name.
    static consteval std::uint16_t indexOf(std::string_view name) {
        // The comparison is between whole string_views, so a prefix such as "Bande" does not match
        // "Bande_3300". The static_cast to uint16_t keeps the position exact only while the table
        // has at most 65536 entries.
        for (std::size_t i = 0; i < kControlCount; ++i)
            if (kControlNames[i] == name) return static_cast<std::uint16_t>(i);
        // Because indexOf is consteval, reaching this throw makes the call not a constant
        // expression, so the program fails to compile instead of throwing at run time. For
        // example, ctl-style code writing ControlName{"Form2"} stops the build, and the quoted
        // text typically appears in the compiler's diagnostic.
        throw "not a control name of the table";  // at compile time: an error
    }

    // The only state of a ControlName. It is two bytes wide and always a valid position in
    // kControlNames, which keeps copies, comparisons and the arrays below cheap.
    std::uint16_t index_;
};

// The names as constants (a dot of the balance windows' names becomes an underscore).
namespace ctl {

// Every constant below is built through the consteval constructor, so a misspelt literal here
// fails the build. Form1 is the table's first entry and so has index 0, the smallest ControlName
// in any ordering.
inline constexpr ControlName Form1{"Form1"};
inline constexpr ControlName Image_spectre{"Image_spectre"};
inline constexpr ControlName Image_limite_gauche{"Image_limite_gauche"};
inline constexpr ControlName Image_limite_droite{"Image_limite_droite"};
inline constexpr ControlName Image_limite_gauche_gauche{"Image_limite_gauche_gauche"};
inline constexpr ControlName Box_Modes{"Box_Modes"};
// Index 6 in the table, directly followed by LSB at 7. This is the pair used in the ordering
// example at operator<=>.
inline constexpr ControlName USB{"USB"};
inline constexpr ControlName LSB{"LSB"};
inline constexpr ControlName AM{"AM"};
inline constexpr ControlName FM{"FM"};
inline constexpr ControlName FM_Commercial_96{"FM_Commercial_96"};
inline constexpr ControlName FM_Commercial_192{"FM_Commercial_192"};
inline constexpr ControlName Largeur_de_bande{"Largeur_de_bande"};
inline constexpr ControlName Bande_550_850{"Bande_550_850"};
inline constexpr ControlName Bande_400_1100{"Bande_400_1100"};
inline constexpr ControlName Bande_1200{"Bande_1200"};
inline constexpr ControlName Bande_2100{"Bande_2100"};
inline constexpr ControlName Bande_2700{"Bande_2700"};
// Bande_3300 has its own hint row in kCaptionRows, while Bande_4000, declared next, has none
// there. Any change to how that hint reaches Bande_4000 must therefore keep both constants.
inline constexpr ControlName Bande_3300{"Bande_3300"};
inline constexpr ControlName Bande_4000{"Bande_4000"};
inline constexpr ControlName Bande_max{"Bande_max"};
inline constexpr ControlName Groupe_freq{"Groupe_freq"};
inline constexpr ControlName REGLAGE_FREQUENCE{"REGLAGE_FREQUENCE"};
inline constexpr ControlName Label_frequence{"Label_frequence"};
inline constexpr ControlName La_Frequence_fixe{"La_Frequence_fixe"};
inline constexpr ControlName Balayage{"Balayage"};
inline constexpr ControlName Group_FREQUENCE_HF{"Group_FREQUENCE_HF"};
inline constexpr ControlName FREQUENCE_USB{"FREQUENCE_USB"};
inline constexpr ControlName FREQUENCE_LSB{"FREQUENCE_LSB"};
inline constexpr ControlName Label_Frequence_centrale{"Label_Frequence_centrale"};
inline constexpr ControlName Frequence_centrale{"Frequence_centrale"};
inline constexpr ControlName Autres_frequences_SDR{"Autres_frequences_SDR"};
inline constexpr ControlName Box_Fonctions_RX{"Box_Fonctions_RX"};
inline constexpr ControlName Bouton_CAG_RX{"Bouton_CAG_RX"};
inline constexpr ControlName INVERSION_I_Q_RX{"INVERSION_I_Q_RX"};
inline constexpr ControlName Correction_phase_amplitude_RX{"Correction_phase_amplitude_RX"};
inline constexpr ControlName Panel_Reducteur_de_bruit{"Panel_Reducteur_de_bruit"};
inline constexpr ControlName REDUCTEUR_WIENER_FAIBLE{"REDUCTEUR_WIENER_FAIBLE"};
inline constexpr ControlName REDUCTEUR_WIENER_FORT{"REDUCTEUR_WIENER_FORT"};
inline constexpr ControlName Waterfall{"Waterfall"};
inline constexpr ControlName Bouton_CAG_Spectre{"Bouton_CAG_Spectre"};
inline constexpr ControlName Bouton_spectre_gris{"Bouton_spectre_gris"};
inline constexpr ControlName Historique{"Historique"};
inline constexpr ControlName Niveau_seul{"Niveau_seul"};
inline constexpr ControlName TrackBar_niveau{"TrackBar_niveau"};
inline constexpr ControlName Le_niveau{"Le_niveau"};
inline constexpr ControlName Label_saturation{"Label_saturation"};
inline constexpr ControlName Niveau_local{"Niveau_local"};
inline constexpr ControlName Fe_regulee{"Fe_regulee"};
inline constexpr ControlName Fes_egale_Fee{"Fes_egale_Fee"};
inline constexpr ControlName Label_Fe_regulee{"Label_Fe_regulee"};
inline constexpr ControlName CPUmetre{"CPUmetre"};
inline constexpr ControlName Label_CPU{"Label_CPU"};
inline constexpr ControlName Le_temps_de_latence{"Le_temps_de_latence"};
inline constexpr ControlName TEMPS_DE_LATENCE{"TEMPS_DE_LATENCE"};
inline constexpr ControlName Box_TCP_IP{"Box_TCP_IP"};
inline constexpr ControlName Gestion_TCP_IP{"Gestion_TCP_IP"};
// Connection and Disconnection are adjacent in the table as well as here, but a constant's
// declaration order in ctl never matters. Only the string's position in kControlNames sets its
// index.
inline constexpr ControlName Connection{"Connection"};
inline constexpr ControlName Disconnection{"Disconnection"};
inline constexpr ControlName Label_Fe{"Label_Fe"};
inline constexpr ControlName Label_Utilisateur{"Label_Utilisateur"};
inline constexpr ControlName Log_TCP_IP{"Log_TCP_IP"};
inline constexpr ControlName Memo_Log{"Memo_Log"};
inline constexpr ControlName Box_Fonctions_TX{"Box_Fonctions_TX"};
inline constexpr ControlName Label_transmission_phonie{"Label_transmission_phonie"};
inline constexpr ControlName Label_transmission_TCP_IP{"Label_transmission_TCP_IP"};
inline constexpr ControlName NOMBRE_MILLIERS{"NOMBRE_MILLIERS"};
inline constexpr ControlName Hauteur_Buffer{"Hauteur_Buffer"};
inline constexpr ControlName transmission_phonie{"transmission_phonie"};
inline constexpr ControlName Transmission_tune{"Transmission_tune"};
inline constexpr ControlName TX_3000_Hz{"TX_3000_Hz"};
inline constexpr ControlName Bouton_CAG_TX{"Bouton_CAG_TX"};
inline constexpr ControlName FILTRE_TX{"FILTRE_TX"};
inline constexpr ControlName INVERSION_I_Q_TX{"INVERSION_I_Q_TX"};
inline constexpr ControlName Correction_phase_amplitude_TX{"Correction_phase_amplitude_TX"};
inline constexpr ControlName Label_TX_en_cours{"Label_TX_en_cours"};
inline constexpr ControlName Label_Niveau_TX{"Label_Niveau_TX"};
inline constexpr ControlName ProgressBar1{"ProgressBar1"};
inline constexpr ControlName Label_TX3{"Label_TX3"};
inline constexpr ControlName Label_TX4{"Label_TX4"};
inline constexpr ControlName Mixer{"Mixer"};
inline constexpr ControlName Volume_HP{"Volume_HP"};
inline constexpr ControlName Sortie_TX{"Sortie_TX"};
inline constexpr ControlName recording_RX{"recording_RX"};
inline constexpr ControlName Microphone{"Microphone"};
inline constexpr ControlName Label_full_duplex{"Label_full_duplex"};
inline constexpr ControlName Label_RX{"Label_RX"};
inline constexpr ControlName Label_TX{"Label_TX"};
inline constexpr ControlName detecte_PC_pb_RX{"detecte_PC_pb_RX"};
inline constexpr ControlName detecte_PC_pb_TX{"detecte_PC_pb_TX"};
inline constexpr ControlName Memo_Versions{"Memo_Versions"};
inline constexpr ControlName Button2{"Button2"};
// Declared like the widget names above, but its entry belongs to the table's captioned-only group.
// The type treats it exactly like any other name: the grouping lives only in the table's comments.
inline constexpr ControlName Abandon{"Abandon"};
inline constexpr ControlName Parametres_standard{"Parametres_standard"};
inline constexpr ControlName Aide{"Aide"};
inline constexpr ControlName Portserie_sortie{"Portserie_sortie"};
inline constexpr ControlName Port_serie_entree{"Port_serie_entree"};
inline constexpr ControlName A_propos_de{"A_propos_de"};
inline constexpr ControlName Help{"Help"};
inline constexpr ControlName Groupe_saturation{"Groupe_saturation"};
inline constexpr ControlName La_carte_son{"La_carte_son"};
inline constexpr ControlName Fonctions_DSP{"Fonctions_DSP"};
inline constexpr ControlName Panel_Correction{"Panel_Correction"};
// The menu names start here. From here on, ctl follows the table's order only partly, as the items
// from Rig_control to Range_18 show.
inline constexpr ControlName Menu_son{"Menu_son"};
inline constexpr ControlName Carte_son_RX{"Carte_son_RX"};
inline constexpr ControlName Carte_son_TX{"Carte_son_TX"};
inline constexpr ControlName Carte_son_HP{"Carte_son_HP"};
inline constexpr ControlName Carte_son_micro{"Carte_son_micro"};
inline constexpr ControlName Frequence_echantillonnage{"Frequence_echantillonnage"};
// The sample-rate items run from 192000 down to 11025, in the same order as in the table. Any code
// that picks the item for a rate has to name it explicitly, because no array here groups them.
inline constexpr ControlName Fe_192000{"Fe_192000"};
inline constexpr ControlName Fe_96000{"Fe_96000"};
inline constexpr ControlName Fe_48000{"Fe_48000"};
inline constexpr ControlName Fe_44100{"Fe_44100"};
inline constexpr ControlName Fe_12000{"Fe_12000"};
inline constexpr ControlName Fe_11025{"Fe_11025"};
inline constexpr ControlName Type_recepteur{"Type_recepteur"};
inline constexpr ControlName Recepteur_type_SdR{"Recepteur_type_SdR"};
inline constexpr ControlName Recepteur_conversion_directe{"Recepteur_conversion_directe"};
inline constexpr ControlName Menu_reglages{"Menu_reglages"};
// Declared between Menu_reglages and Langue, but its string sits in the table's last group. Its
// index is therefore larger than that of Langue or of any card, COM or balance-window name, and
// comparisons and index-based arrays follow that table position, not the order of these lines.
inline constexpr ControlName Rig_control{"Rig_control"};
inline constexpr ControlName Mute{"Mute"};
inline constexpr ControlName S_meter{"S_meter"};
inline constexpr ControlName S_meter_reference{"S_meter_reference"};
inline constexpr ControlName Squelch{"Squelch"};
inline constexpr ControlName Squelch_auto{"Squelch_auto"};
inline constexpr ControlName Squelch_level{"Squelch_level"};
inline constexpr ControlName Band_display{"Band_display"};
inline constexpr ControlName Tuning_step{"Tuning_step"};
// Step_10 to Step_5000 are in increasing step order in the table, so their indices increase with
// the step. No code here turns a step item into its number of hertz.
inline constexpr ControlName Step_10{"Step_10"};
inline constexpr ControlName Step_50{"Step_50"};
inline constexpr ControlName Step_100{"Step_100"};
inline constexpr ControlName Step_500{"Step_500"};
inline constexpr ControlName Step_1000{"Step_1000"};
inline constexpr ControlName Step_5000{"Step_5000"};
inline constexpr ControlName Peak_hold{"Peak_hold"};
inline constexpr ControlName Waterfall_speed{"Waterfall_speed"};
inline constexpr ControlName Speed_1{"Speed_1"};
inline constexpr ControlName Speed_2{"Speed_2"};
inline constexpr ControlName Speed_4{"Speed_4"};
inline constexpr ControlName Colour_range{"Colour_range"};
inline constexpr ControlName Range_0{"Range_0"};
inline constexpr ControlName Range_6{"Range_6"};
inline constexpr ControlName Range_12{"Range_12"};
inline constexpr ControlName Range_18{"Range_18"};
// Langue, English1 and Francais1 directly follow Menu_reglages in the table, while in this
// namespace they come after the band-display items. Moving these declarations would change no
// index.
inline constexpr ControlName Langue{"Langue"};
inline constexpr ControlName English1{"English1"};
inline constexpr ControlName Francais1{"Francais1"};
// The first of the 68 card items. Within each role the table lists the default card and then cards
// 1 to 16 one after another. The arrays at the end of the namespace, rather than index arithmetic,
// are what map a card number to its item.
inline constexpr ControlName Carte_son_par_defaut_RX{"Carte_son_par_defaut_RX"};
inline constexpr ControlName Carte_son1_RX{"Carte_son1_RX"};
inline constexpr ControlName Carte_son2_RX{"Carte_son2_RX"};
inline constexpr ControlName Carte_son3_RX{"Carte_son3_RX"};
inline constexpr ControlName Carte_son4_RX{"Carte_son4_RX"};
inline constexpr ControlName Carte_son5_RX{"Carte_son5_RX"};
inline constexpr ControlName Carte_son6_RX{"Carte_son6_RX"};
inline constexpr ControlName Carte_son7_RX{"Carte_son7_RX"};
inline constexpr ControlName Carte_son8_RX{"Carte_son8_RX"};
inline constexpr ControlName Carte_son9_RX{"Carte_son9_RX"};
inline constexpr ControlName Carte_son10_RX{"Carte_son10_RX"};
inline constexpr ControlName Carte_son11_RX{"Carte_son11_RX"};
inline constexpr ControlName Carte_son12_RX{"Carte_son12_RX"};
inline constexpr ControlName Carte_son13_RX{"Carte_son13_RX"};
inline constexpr ControlName Carte_son14_RX{"Carte_son14_RX"};
inline constexpr ControlName Carte_son15_RX{"Carte_son15_RX"};
inline constexpr ControlName Carte_son16_RX{"Carte_son16_RX"};
inline constexpr ControlName Carte_son_par_defaut_TX{"Carte_son_par_defaut_TX"};
inline constexpr ControlName Carte_son1_TX{"Carte_son1_TX"};
inline constexpr ControlName Carte_son2_TX{"Carte_son2_TX"};
inline constexpr ControlName Carte_son3_TX{"Carte_son3_TX"};
inline constexpr ControlName Carte_son4_TX{"Carte_son4_TX"};
inline constexpr ControlName Carte_son5_TX{"Carte_son5_TX"};
inline constexpr ControlName Carte_son6_TX{"Carte_son6_TX"};
inline constexpr ControlName Carte_son7_TX{"Carte_son7_TX"};
inline constexpr ControlName Carte_son8_TX{"Carte_son8_TX"};
inline constexpr ControlName Carte_son9_TX{"Carte_son9_TX"};
inline constexpr ControlName Carte_son10_TX{"Carte_son10_TX"};
inline constexpr ControlName Carte_son11_TX{"Carte_son11_TX"};
inline constexpr ControlName Carte_son12_TX{"Carte_son12_TX"};
inline constexpr ControlName Carte_son13_TX{"Carte_son13_TX"};
inline constexpr ControlName Carte_son14_TX{"Carte_son14_TX"};
inline constexpr ControlName Carte_son15_TX{"Carte_son15_TX"};
inline constexpr ControlName Carte_son16_TX{"Carte_son16_TX"};
inline constexpr ControlName Carte_son_par_defaut_HP{"Carte_son_par_defaut_HP"};
inline constexpr ControlName Carte_son1_HP{"Carte_son1_HP"};
inline constexpr ControlName Carte_son2_HP{"Carte_son2_HP"};
inline constexpr ControlName Carte_son3_HP{"Carte_son3_HP"};
inline constexpr ControlName Carte_son4_HP{"Carte_son4_HP"};
inline constexpr ControlName Carte_son5_HP{"Carte_son5_HP"};
inline constexpr ControlName Carte_son6_HP{"Carte_son6_HP"};
inline constexpr ControlName Carte_son7_HP{"Carte_son7_HP"};
inline constexpr ControlName Carte_son8_HP{"Carte_son8_HP"};
inline constexpr ControlName Carte_son9_HP{"Carte_son9_HP"};
inline constexpr ControlName Carte_son10_HP{"Carte_son10_HP"};
inline constexpr ControlName Carte_son11_HP{"Carte_son11_HP"};
inline constexpr ControlName Carte_son12_HP{"Carte_son12_HP"};
inline constexpr ControlName Carte_son13_HP{"Carte_son13_HP"};
inline constexpr ControlName Carte_son14_HP{"Carte_son14_HP"};
inline constexpr ControlName Carte_son15_HP{"Carte_son15_HP"};
inline constexpr ControlName Carte_son16_HP{"Carte_son16_HP"};
inline constexpr ControlName Carte_son_par_defaut_MICRO{"Carte_son_par_defaut_MICRO"};
inline constexpr ControlName Carte_son1_MICRO{"Carte_son1_MICRO"};
inline constexpr ControlName Carte_son2_MICRO{"Carte_son2_MICRO"};
inline constexpr ControlName Carte_son3_MICRO{"Carte_son3_MICRO"};
inline constexpr ControlName Carte_son4_MICRO{"Carte_son4_MICRO"};
inline constexpr ControlName Carte_son5_MICRO{"Carte_son5_MICRO"};
inline constexpr ControlName Carte_son6_MICRO{"Carte_son6_MICRO"};
inline constexpr ControlName Carte_son7_MICRO{"Carte_son7_MICRO"};
inline constexpr ControlName Carte_son8_MICRO{"Carte_son8_MICRO"};
inline constexpr ControlName Carte_son9_MICRO{"Carte_son9_MICRO"};
inline constexpr ControlName Carte_son10_MICRO{"Carte_son10_MICRO"};
inline constexpr ControlName Carte_son11_MICRO{"Carte_son11_MICRO"};
inline constexpr ControlName Carte_son12_MICRO{"Carte_son12_MICRO"};
inline constexpr ControlName Carte_son13_MICRO{"Carte_son13_MICRO"};
inline constexpr ControlName Carte_son14_MICRO{"Carte_son14_MICRO"};
inline constexpr ControlName Carte_son15_MICRO{"Carte_son15_MICRO"};
inline constexpr ControlName Carte_son16_MICRO{"Carte_son16_MICRO"};
// Each serial family has 17 entries: "none" and then COM 1 to 16. Position 0 of the matching array
// is this item, so the COM number and the array index coincide.
inline constexpr ControlName Aucun_port_serie_sortie{"Aucun_port_serie_sortie"};
inline constexpr ControlName COM1_sortie{"COM1_sortie"};
inline constexpr ControlName COM2_sortie{"COM2_sortie"};
inline constexpr ControlName COM3_sortie{"COM3_sortie"};
inline constexpr ControlName COM4_sortie{"COM4_sortie"};
inline constexpr ControlName COM5_sortie{"COM5_sortie"};
inline constexpr ControlName COM6_sortie{"COM6_sortie"};
inline constexpr ControlName COM7_sortie{"COM7_sortie"};
inline constexpr ControlName COM8_sortie{"COM8_sortie"};
inline constexpr ControlName COM9_sortie{"COM9_sortie"};
inline constexpr ControlName COM10_sortie{"COM10_sortie"};
inline constexpr ControlName COM11_sortie{"COM11_sortie"};
inline constexpr ControlName COM12_sortie{"COM12_sortie"};
inline constexpr ControlName COM13_sortie{"COM13_sortie"};
inline constexpr ControlName COM14_sortie{"COM14_sortie"};
inline constexpr ControlName COM15_sortie{"COM15_sortie"};
inline constexpr ControlName COM16_sortie{"COM16_sortie"};
// The input-port family mirrors the output one name for name, with the _entree suffix in place of
// _sortie. kPttInputItems relies on this ordering when it pairs each item with its number.
inline constexpr ControlName Aucun_port_serie_entree{"Aucun_port_serie_entree"};
inline constexpr ControlName COM1_entree{"COM1_entree"};
inline constexpr ControlName COM2_entree{"COM2_entree"};
inline constexpr ControlName COM3_entree{"COM3_entree"};
inline constexpr ControlName COM4_entree{"COM4_entree"};
inline constexpr ControlName COM5_entree{"COM5_entree"};
inline constexpr ControlName COM6_entree{"COM6_entree"};
inline constexpr ControlName COM7_entree{"COM7_entree"};
inline constexpr ControlName COM8_entree{"COM8_entree"};
inline constexpr ControlName COM9_entree{"COM9_entree"};
inline constexpr ControlName COM10_entree{"COM10_entree"};
inline constexpr ControlName COM11_entree{"COM11_entree"};
inline constexpr ControlName COM12_entree{"COM12_entree"};
inline constexpr ControlName COM13_entree{"COM13_entree"};
inline constexpr ControlName COM14_entree{"COM14_entree"};
inline constexpr ControlName COM15_entree{"COM15_entree"};
inline constexpr ControlName COM16_entree{"COM16_entree"};
// Form52 is the frequency-memory window itself. Its twelve edits and twelve buttons follow it, and
// the arrays below pair them by position.
inline constexpr ControlName Form52{"Form52"};
inline constexpr ControlName Frequence1{"Frequence1"};
inline constexpr ControlName Frequence2{"Frequence2"};
inline constexpr ControlName Frequence3{"Frequence3"};
inline constexpr ControlName Frequence4{"Frequence4"};
inline constexpr ControlName Frequence5{"Frequence5"};
inline constexpr ControlName Frequence6{"Frequence6"};
inline constexpr ControlName Frequence7{"Frequence7"};
inline constexpr ControlName Frequence8{"Frequence8"};
inline constexpr ControlName Frequence9{"Frequence9"};
inline constexpr ControlName Frequence10{"Frequence10"};
inline constexpr ControlName Frequence11{"Frequence11"};
inline constexpr ControlName Frequence12{"Frequence12"};
inline constexpr ControlName Transfert1{"Transfert1"};
inline constexpr ControlName Transfert2{"Transfert2"};
inline constexpr ControlName Transfert3{"Transfert3"};
inline constexpr ControlName Transfert4{"Transfert4"};
inline constexpr ControlName Transfert5{"Transfert5"};
inline constexpr ControlName Transfert6{"Transfert6"};
inline constexpr ControlName Transfert7{"Transfert7"};
inline constexpr ControlName Transfert8{"Transfert8"};
inline constexpr ControlName Transfert9{"Transfert9"};
inline constexpr ControlName Transfert10{"Transfert10"};
inline constexpr ControlName Transfert11{"Transfert11"};
inline constexpr ControlName Transfert12{"Transfert12"};
// Annuler and Bouton_aide belong to the same window as Form52 but are not part of either
// twelve-entry array, so any code that walks those arrays never sees them.
inline constexpr ControlName Annuler{"Annuler"};
inline constexpr ControlName Bouton_aide{"Bouton_aide"};
// From here on the string holds a dot between the window and the widget, and the identifier uses
// an underscore instead. Lookups through find() must pass the dotted text exactly as text()
// returns it.
inline constexpr ControlName TForm3{"TForm3"};
// Both balance windows use the same widget names after the dot. The window prefix is what keeps
// TForm3.Label0_1 and TForm4.Label0_1 two different table entries with two different indices.
inline constexpr ControlName TForm3_Label0_1{"TForm3.Label0_1"};
inline constexpr ControlName TForm3_Label0_2{"TForm3.Label0_2"};
inline constexpr ControlName TForm3_Label1{"TForm3.Label1"};
inline constexpr ControlName TForm3_Label1_1{"TForm3.Label1_1"};
inline constexpr ControlName TForm3_Label2{"TForm3.Label2"};
inline constexpr ControlName TForm3_Label2_1{"TForm3.Label2_1"};
inline constexpr ControlName TForm3_Label2_2{"TForm3.Label2_2"};
inline constexpr ControlName TForm3_Label2_3{"TForm3.Label2_3"};
inline constexpr ControlName TForm3_Label3{"TForm3.Label3"};
inline constexpr ControlName TForm3_Label3_1{"TForm3.Label3_1"};
inline constexpr ControlName TForm3_Label3_2{"TForm3.Label3_2"};
inline constexpr ControlName TForm3_Label3_3{"TForm3.Label3_3"};
inline constexpr ControlName TForm3_Label3_4{"TForm3.Label3_4"};
inline constexpr ControlName TForm3_Amplitude{"TForm3.Amplitude"};
inline constexpr ControlName TForm3_Phase{"TForm3.Phase"};
inline constexpr ControlName TForm3_Label_Amplitude{"TForm3.Label_Amplitude"};
inline constexpr ControlName TForm3_Label_Phase{"TForm3.Label_Phase"};
inline constexpr ControlName TForm3_Correction_OK{"TForm3.Correction_OK"};
inline constexpr ControlName TForm3_Remise_a_0{"TForm3.Remise_a_0"};
inline constexpr ControlName TForm3_Annule{"TForm3.Annule"};
// The transmit window has fewer labels than TForm3 and ends its sliders and reset button with _TX.
// Code shared between the two windows therefore cannot just swap the prefix for every widget.
inline constexpr ControlName TForm4{"TForm4"};
inline constexpr ControlName TForm4_Label0_1{"TForm4.Label0_1"};
inline constexpr ControlName TForm4_Label0_2{"TForm4.Label0_2"};
inline constexpr ControlName TForm4_Label1{"TForm4.Label1"};
inline constexpr ControlName TForm4_Label1_1{"TForm4.Label1_1"};
inline constexpr ControlName TForm4_Label2{"TForm4.Label2"};
inline constexpr ControlName TForm4_Label2_1{"TForm4.Label2_1"};
inline constexpr ControlName TForm4_Label2_2{"TForm4.Label2_2"};
inline constexpr ControlName TForm4_Label2_3{"TForm4.Label2_3"};
inline constexpr ControlName TForm4_Amplitude_TX{"TForm4.Amplitude_TX"};
inline constexpr ControlName TForm4_Phase_TX{"TForm4.Phase_TX"};
inline constexpr ControlName TForm4_Label_Amplitude_TX{"TForm4.Label_Amplitude_TX"};
inline constexpr ControlName TForm4_Label_Phase_TX{"TForm4.Label_Phase_TX"};
inline constexpr ControlName TForm4_Correction_OK{"TForm4.Correction_OK"};
inline constexpr ControlName TForm4_Remise_a_0_TX{"TForm4.Remise_a_0_TX"};
// The last balance-window constant. TForm3_Annule and TForm4_Annule compare unequal because their
// dotted strings occupy different table positions.
inline constexpr ControlName TForm4_Annule{"TForm4.Annule"};

// The families, in the order the menus and windows show them.
using MenuItems = std::array<ControlName, 17>;
// clang-format off
// A card menu's items: [0] the computer's default card, [k] card k.
inline constexpr MenuItems kRxCardItems{Carte_son_par_defaut_RX, Carte_son1_RX, Carte_son2_RX, Carte_son3_RX,
    Carte_son4_RX, Carte_son5_RX, Carte_son6_RX, Carte_son7_RX, Carte_son8_RX, Carte_son9_RX, Carte_son10_RX,
    Carte_son11_RX, Carte_son12_RX, Carte_son13_RX, Carte_son14_RX, Carte_son15_RX, Carte_son16_RX};
// ControlName has no default constructor, so each 17-element family must list exactly 17 names:
// one missing is as much a compile error as one too many. Here [0] is the computer's default TX
// card and [k] is card k. For example, kTxCardItems[3] is Carte_son3_TX.
inline constexpr MenuItems kTxCardItems{Carte_son_par_defaut_TX, Carte_son1_TX, Carte_son2_TX, Carte_son3_TX,
    Carte_son4_TX, Carte_son5_TX, Carte_son6_TX, Carte_son7_TX, Carte_son8_TX, Carte_son9_TX, Carte_son10_TX,
    Carte_son11_TX, Carte_son12_TX, Carte_son13_TX, Carte_son14_TX, Carte_son15_TX, Carte_son16_TX};
// Same layout for the speaker role: an item is mapped back to its card number by finding its
// position in this array, and position 0 means the default card rather than a numbered one.
inline constexpr MenuItems kSpeakerCardItems{Carte_son_par_defaut_HP, Carte_son1_HP, Carte_son2_HP, Carte_son3_HP,
    Carte_son4_HP, Carte_son5_HP, Carte_son6_HP, Carte_son7_HP, Carte_son8_HP, Carte_son9_HP, Carte_son10_HP,
    Carte_son11_HP, Carte_son12_HP, Carte_son13_HP, Carte_son14_HP, Carte_son15_HP, Carte_son16_HP};
// Same layout for the microphone role. Only the array fixes the card order; the family's names
// could be spread across the table without changing it.
inline constexpr MenuItems kMicCardItems{Carte_son_par_defaut_MICRO, Carte_son1_MICRO, Carte_son2_MICRO,
    Carte_son3_MICRO, Carte_son4_MICRO, Carte_son5_MICRO, Carte_son6_MICRO, Carte_son7_MICRO, Carte_son8_MICRO,
    Carte_son9_MICRO, Carte_son10_MICRO, Carte_son11_MICRO, Carte_son12_MICRO, Carte_son13_MICRO, Carte_son14_MICRO,
    Carte_son15_MICRO, Carte_son16_MICRO};
// A serial PTT menu's items: [0] none, [n] COM n.
inline constexpr MenuItems kPttOutputItems{Aucun_port_serie_sortie, COM1_sortie, COM2_sortie, COM3_sortie, COM4_sortie,
    COM5_sortie, COM6_sortie, COM7_sortie, COM8_sortie, COM9_sortie, COM10_sortie, COM11_sortie, COM12_sortie,
    COM13_sortie, COM14_sortie, COM15_sortie, COM16_sortie};
// [0] means no input port and [n] means COM n. For example, if a click delivers COM7_entree, its
// position 7 here is the port number to open.
inline constexpr MenuItems kPttInputItems{Aucun_port_serie_entree, COM1_entree, COM2_entree, COM3_entree, COM4_entree,
    COM5_entree, COM6_entree, COM7_entree, COM8_entree, COM9_entree, COM10_entree, COM11_entree, COM12_entree,
    COM13_entree, COM14_entree, COM15_entree, COM16_entree};
// The frequency memory window's twelve edits and their Select buttons.
inline constexpr std::array<ControlName, 12> kFrequencyEdits{Frequence1, Frequence2, Frequence3, Frequence4, Frequence5,
    Frequence6, Frequence7, Frequence8, Frequence9, Frequence10, Frequence11, Frequence12};
// Paired element for element with kFrequencyEdits: Transfert1 at position 0 selects Frequence1.
// Unlike the menu families, memory n is at position n-1. Both arrays must hold exactly 12 names,
// for the same no-default-constructor reason.
inline constexpr std::array<ControlName, 12> kFrequencySelects{Transfert1, Transfert2, Transfert3, Transfert4,
    Transfert5, Transfert6, Transfert7, Transfert8, Transfert9, Transfert10, Transfert11, Transfert12};
// clang-format on
}  // namespace ctl

}  // namespace orv
