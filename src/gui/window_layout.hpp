/*
 * Describes the main window's widgets as data: one constexpr table of rows, each naming a widget,
 * its kind, the group it sits in and its rectangle within that group, with a default caption.
 * Groups nest: the noise reducer, waterfall and input-level groups sit inside the RX functions
 * group, and the TCP/IP management and log groups sit inside the link group. In the table every
 * group row comes before the rows placed in it, so a reader going top to bottom meets each parent
 * first. Top-level rows start at y = 106, just under the 100-pixel waterfall.
 */
#pragma once

#include <optional>

#include "ui/control_names.hpp"

namespace orv {

// What a widget of the main window is.
enum class WidgetKind {
    // Every parent named in the table is a row of this kind.
    Group,      // a captioned frame
    Toggle,     // a button that stays down
    Push,       // a button that springs back
    // Most label rows start with an empty caption; a few, such as the saturation and "Pb RX!"
    // labels, carry fixed text.
    Label,
    // Frequence_centrale is the only row of this kind.
    Edit,       // one line of text
    // Used by the link log and by the versions box.
    Memo,       // lines of text, read only
    // Used for the latency time and the squelch level.
    Slider,     // a track bar
    // Shows the input level in the RX group and the microphone level in the TX group.
    Meter,      // a progress bar
    // REGLAGE_FREQUENCE is the only row of this kind.
    UpDown,     // the tuning control
};

// One widget: its form name, kind, the group it sits in (none: the window), its place in
// that parent, and the caption it shows before the language is applied.
struct WidgetRow {
    // The ControlName that identifies the row; no two rows in the table share one.
    ControlName name;
    WidgetKind kind;
    // std::nullopt places the row directly on the window; otherwise it names a Group row that
    // appears earlier in the table.
    std::optional<ControlName> parent;
    // Pixels, measured from the parent's top-left corner. USB at (6, 20) inside Box_Modes at (8,
    // 106) lands at (14, 126) in the window. FREQUENCE_USB and FREQUENCE_LSB share one rectangle,
    // so they occupy the same spot.
    int x, y, w, h;
    // A plain string literal that is empty where the row starts with no text; the language setting
    // replaces it later.
    const char* caption;
};

// Under the 800 × 100 waterfall (scale and band) at the top of the window.
inline constexpr WidgetRow kWidgetRows[] = {
    // Modes, bandwidth, tuning and the HF readout.
    {ctl::Box_Modes, WidgetKind::Group, std::nullopt, 8, 106, 256, 84, "Modes"},
    {ctl::USB, WidgetKind::Toggle, ctl::Box_Modes, 6, 20, 58, 24, "USB"},
    {ctl::LSB, WidgetKind::Toggle, ctl::Box_Modes, 67, 20, 58, 24, "LSB"},
    {ctl::AM, WidgetKind::Toggle, ctl::Box_Modes, 128, 20, 58, 24, "AM"},
    {ctl::FM, WidgetKind::Toggle, ctl::Box_Modes, 189, 20, 58, 24, "FM"},
    {ctl::FM_Commercial_96, WidgetKind::Toggle, ctl::Box_Modes, 6, 50, 119, 26, "Broadcast FM (96 KHz)"},
    {ctl::FM_Commercial_192, WidgetKind::Toggle, ctl::Box_Modes, 128, 50, 119, 26, "Broadcast FM (192KHz)"},
    {ctl::Largeur_de_bande, WidgetKind::Group, std::nullopt, 268, 106, 228, 84, "Bandwidth (Hz)"},
    {ctl::Bande_550_850, WidgetKind::Toggle, ctl::Largeur_de_bande, 6, 20, 52, 24, "550-850"},
    {ctl::Bande_400_1100, WidgetKind::Toggle, ctl::Largeur_de_bande, 60, 20, 56, 24, "400-1100"},
    {ctl::Bande_1200, WidgetKind::Toggle, ctl::Largeur_de_bande, 118, 20, 50, 24, "1200"},
    {ctl::Bande_2100, WidgetKind::Toggle, ctl::Largeur_de_bande, 170, 20, 50, 24, "2100"},
    {ctl::Bande_2700, WidgetKind::Toggle, ctl::Largeur_de_bande, 6, 50, 52, 24, "2700"},
    {ctl::Bande_3300, WidgetKind::Toggle, ctl::Largeur_de_bande, 60, 50, 56, 24, "3300"},
    {ctl::Bande_4000, WidgetKind::Toggle, ctl::Largeur_de_bande, 118, 50, 50, 24, "4000"},
    {ctl::Bande_max, WidgetKind::Toggle, ctl::Largeur_de_bande, 170, 50, 50, 24, "Max"},
    {ctl::Groupe_freq, WidgetKind::Group, std::nullopt, 500, 106, 138, 84, "Tuning (Hz)"},
    {ctl::REGLAGE_FREQUENCE, WidgetKind::UpDown, ctl::Groupe_freq, 6, 20, 66, 24, ""},
    {ctl::Label_frequence, WidgetKind::Label, ctl::Groupe_freq, 76, 20, 58, 24, ""},
    {ctl::La_Frequence_fixe, WidgetKind::Toggle, ctl::Groupe_freq, 6, 50, 60, 26, "Fixed"},
    {ctl::Balayage, WidgetKind::Toggle, ctl::Groupe_freq, 69, 50, 63, 26, "Sweeping"},
    {ctl::Group_FREQUENCE_HF, WidgetKind::Group, std::nullopt, 642, 106, 150, 84, "HF frequency (KHz)"},
    {ctl::FREQUENCE_USB, WidgetKind::Label, ctl::Group_FREQUENCE_HF, 6, 16, 144, 20, ""},
    {ctl::FREQUENCE_LSB, WidgetKind::Label, ctl::Group_FREQUENCE_HF, 6, 16, 144, 20, ""},
    {ctl::Label_Frequence_centrale, WidgetKind::Label, ctl::Group_FREQUENCE_HF, 6, 36, 144, 14, ""},
    {ctl::Frequence_centrale, WidgetKind::Edit, ctl::Group_FREQUENCE_HF, 6, 52, 80, 26, ""},
    {ctl::Autres_frequences_SDR, WidgetKind::Push, ctl::Group_FREQUENCE_HF, 89, 52, 55, 26, "Others"},

    // Receive functions.
    {ctl::Box_Fonctions_RX, WidgetKind::Group, std::nullopt, 8, 194, 392, 172, "RX functions"},
    {ctl::Bouton_CAG_RX, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 6, 20, 54, 24, "AGC"},
    {ctl::INVERSION_I_Q_RX, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 62, 20, 54, 24, "I/Q"},
    {ctl::Correction_phase_amplitude_RX, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 118, 20, 110, 24, "RX I/Q balance"},
    {ctl::Panel_Reducteur_de_bruit, WidgetKind::Group, ctl::Box_Fonctions_RX, 232, 14, 154, 54, "Noise reducer"},
    {ctl::REDUCTEUR_WIENER_FAIBLE, WidgetKind::Toggle, ctl::Panel_Reducteur_de_bruit, 6, 20, 68, 26, "Weak"},
    {ctl::REDUCTEUR_WIENER_FORT, WidgetKind::Toggle, ctl::Panel_Reducteur_de_bruit, 78, 20, 68, 26, "Strong"},
    {ctl::Waterfall, WidgetKind::Group, ctl::Box_Fonctions_RX, 6, 48, 222, 50, "Waterfall"},
    {ctl::Bouton_CAG_Spectre, WidgetKind::Toggle, ctl::Waterfall, 6, 18, 66, 24, "AGC"},
    {ctl::Bouton_spectre_gris, WidgetKind::Toggle, ctl::Waterfall, 76, 18, 66, 24, "Grey"},
    {ctl::Historique, WidgetKind::Toggle, ctl::Waterfall, 146, 18, 70, 24, "History"},
    {ctl::Niveau_seul, WidgetKind::Group, ctl::Box_Fonctions_RX, 232, 70, 154, 56, "Input level"},
    {ctl::TrackBar_niveau, WidgetKind::Meter, ctl::Niveau_seul, 6, 18, 80, 14, ""},
    {ctl::Le_niveau, WidgetKind::Label, ctl::Niveau_seul, 90, 16, 60, 18, ""},
    {ctl::Label_saturation, WidgetKind::Label, ctl::Niveau_seul, 6, 34, 140, 18, "Saturation!"},
    {ctl::Niveau_local, WidgetKind::Label, ctl::Box_Fonctions_RX, 6, 102, 222, 20, ""},
    {ctl::Fe_regulee, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 6, 128, 84, 24, "Sf adapted"},
    {ctl::Fes_egale_Fee, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 94, 128, 84, 24, "Fes = Fee"},
    {ctl::Label_Fe_regulee, WidgetKind::Label, ctl::Box_Fonctions_RX, 182, 130, 120, 20, ""},
    {ctl::CPUmetre, WidgetKind::Toggle, ctl::Box_Fonctions_RX, 306, 128, 40, 24, "CPU"},
    {ctl::Label_CPU, WidgetKind::Label, ctl::Box_Fonctions_RX, 348, 130, 40, 20, ""},
    {ctl::Le_temps_de_latence, WidgetKind::Label, ctl::Box_Fonctions_RX, 6, 150, 190, 18, "Latency time in 1/10 s"},
    {ctl::TEMPS_DE_LATENCE, WidgetKind::Slider, ctl::Box_Fonctions_RX, 200, 150, 186, 18, ""},

    // The link.
    {ctl::Box_TCP_IP, WidgetKind::Group, std::nullopt, 406, 194, 386, 172, "Link with Tessaryn"},
    {ctl::Gestion_TCP_IP, WidgetKind::Group, ctl::Box_TCP_IP, 6, 16, 374, 50, "TCP/IP server management (Port 3020)"},
    {ctl::Connection, WidgetKind::Toggle, ctl::Gestion_TCP_IP, 6, 18, 110, 26, "Link opening"},
    {ctl::Disconnection, WidgetKind::Toggle, ctl::Gestion_TCP_IP, 120, 18, 110, 26, "Disconnection"},
    {ctl::Label_Fe, WidgetKind::Label, ctl::Gestion_TCP_IP, 236, 14, 134, 16, ""},
    {ctl::Label_Utilisateur, WidgetKind::Label, ctl::Gestion_TCP_IP, 236, 30, 134, 16, ""},
    {ctl::Log_TCP_IP, WidgetKind::Group, ctl::Box_TCP_IP, 6, 68, 374, 98, "Log"},
    {ctl::Memo_Log, WidgetKind::Memo, ctl::Log_TCP_IP, 6, 18, 362, 74, ""},

    // Transmit functions (their handlers come with transmission).
    {ctl::Box_Fonctions_TX, WidgetKind::Group, std::nullopt, 8, 370, 784, 104, "TX functions"},
    {ctl::Label_transmission_phonie, WidgetKind::Label, ctl::Box_Fonctions_TX, 6, 16, 200, 18, "Local transmission"},
    {ctl::Label_transmission_TCP_IP, WidgetKind::Label, ctl::Box_Fonctions_TX, 400, 16, 230, 18, ""},
    {ctl::NOMBRE_MILLIERS, WidgetKind::Label, ctl::Box_Fonctions_TX, 636, 16, 70, 18, ""},
    {ctl::Hauteur_Buffer, WidgetKind::Label, ctl::Box_Fonctions_TX, 708, 16, 70, 18, ""},
    {ctl::transmission_phonie, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 6, 36, 96, 26, "Transmission"},
    {ctl::Transmission_tune, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 105, 36, 56, 26, "Tune"},
    {ctl::TX_3000_Hz, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 164, 36, 66, 26, "3000 Hz"},
    {ctl::Bouton_CAG_TX, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 233, 36, 48, 26, "AGC"},
    {ctl::FILTRE_TX, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 284, 36, 116, 26, "TX filter 2800 Hz"},
    {ctl::INVERSION_I_Q_TX, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 403, 36, 44, 26, "I/Q"},
    {ctl::Correction_phase_amplitude_TX, WidgetKind::Toggle, ctl::Box_Fonctions_TX, 450, 36, 110, 26, "TX I/Q balance"},
    {ctl::Label_TX_en_cours, WidgetKind::Label, ctl::Box_Fonctions_TX, 566, 38, 36, 22, "TX"},
    {ctl::Label_Niveau_TX, WidgetKind::Label, ctl::Box_Fonctions_TX, 606, 40, 120, 18, "Microphone level"},
    {ctl::ProgressBar1, WidgetKind::Meter, ctl::Box_Fonctions_TX, 728, 42, 50, 14, ""},
    {ctl::Label_TX3, WidgetKind::Label, ctl::Box_Fonctions_TX, 6, 66, 772, 16, ""},
    {ctl::Label_TX4, WidgetKind::Label, ctl::Box_Fonctions_TX, 6, 82, 772, 16, ""},

    // The mixers and the state of the devices.
    {ctl::Mixer, WidgetKind::Group, std::nullopt, 8, 478, 392, 50, "Sound mixer"},
    {ctl::Volume_HP, WidgetKind::Push, ctl::Mixer, 6, 18, 90, 26, "Speaker"},
    {ctl::Sortie_TX, WidgetKind::Push, ctl::Mixer, 100, 18, 90, 26, "TX output"},
    {ctl::recording_RX, WidgetKind::Push, ctl::Mixer, 194, 18, 90, 26, "RX input"},
    {ctl::Microphone, WidgetKind::Push, ctl::Mixer, 288, 18, 98, 26, "Microphone"},
    {ctl::Label_full_duplex, WidgetKind::Label, std::nullopt, 406, 484, 386, 18, ""},
    {ctl::Label_RX, WidgetKind::Label, std::nullopt, 406, 506, 40, 18, ""},
    {ctl::Label_TX, WidgetKind::Label, std::nullopt, 450, 506, 40, 18, ""},
    {ctl::detecte_PC_pb_RX, WidgetKind::Label, std::nullopt, 500, 506, 60, 18, "Pb RX!"},
    {ctl::detecte_PC_pb_TX, WidgetKind::Label, std::nullopt, 566, 506, 60, 18, "Pb TX!"},
    {ctl::S_meter, WidgetKind::Label, std::nullopt, 406, 530, 188, 20, ""},
    {ctl::Squelch, WidgetKind::Toggle, std::nullopt, 596, 528, 64, 24, "Squelch"},
    {ctl::Squelch_auto, WidgetKind::Toggle, std::nullopt, 662, 528, 44, 24, "Auto"},
    {ctl::Squelch_level, WidgetKind::Slider, std::nullopt, 710, 531, 82, 18, ""},
    {ctl::Memo_Versions, WidgetKind::Memo, std::nullopt, 2, 428, 396, 100, ""},
};

}  // namespace orv
