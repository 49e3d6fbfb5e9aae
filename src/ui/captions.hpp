/*
 * Holds the main window's text in both languages as one compile-time table. Each CaptionRow pairs
 * a ControlName with an English and a French string, and a flag says whether the pair replaces the
 * control's caption or its hint. Every row names its control through a ctl constant, so a control
 * missing from the name table breaks the build instead of failing a lookup at run time. A control
 * may have two rows, one per flag, and they come in either order: Squelch lists its caption before
 * its hint, while Bouton_spectre_gris lists the hint first. Whoever applies the table picks one of
 * the two strings for each row by the current language and writes it to the part the flag selects.
 */
#pragma once

#include "ui/control_names.hpp"

namespace orv {

// One caption or hint of the main window in both languages.
struct CaptionRow {
    // The control the row writes to. It is a ControlName, only an index into kControlNames, so a
    // row is cheap to copy and needs no lookup by text. Several rows may name one control, one per
    // flag, and several controls may share the same strings: Bouton_CAG_Spectre, Bouton_CAG_RX and
    // Bouton_CAG_TX all get the caption "AGC" in English and "CAG" in French. The two broadcast-FM
    // rows hold the same caption, "Broadcast FM", so only what is added when the table is applied
    // tells those two controls apart on screen.
    ControlName control;
    // Selects the target for both strings of the row: true writes them to the control's hint,
    // false writes them to its caption. A control that has only a true row here, such as
    // FREQUENCE_USB, S_meter, Squelch_level or CPUmetre, has no caption set by this table. The
    // flag alone tells apart two rows for the same control, as with Mixer or Squelch_auto, so
    // swapping it on one row makes that control's caption and hint trade places.
    bool hint;  // false: the caption
    // The English text. Every row in the table points it at a string literal, which has static
    // storage, so the pointer stays valid for the whole run and the row can be copied without
    // owning anything. The text is stored exactly as written, including any '&' marker such as the
    // one in "&Exit" and "&Help", and any non-ASCII character such as the ellipsis in the
    // Rig_control caption. How the widget renders those is left to whoever applies the row.
    const char* english;
    // The French counterpart of english, with the same lifetime and the same exact-as-written
    // rule. It is chosen in place of english only by the language in force when the table is
    // applied. Some rows carry identical text in both languages, such as "Squelch", "Auto",
    // "Modes" and "Tune", so switching language leaves those controls unchanged.
    const char* french;
};

// The main window's captions and hints, applied in this order whenever the language is
// applied. The broadcast-FM captions get their rate appended, and the hint of Bande_3300
// is copied to Bande_4000, by the one who applies them.
inline constexpr CaptionRow kCaptionRows[] = {
    {ctl::Connection, false, "Link opening", "Ouverture lien"},
    {ctl::Disconnection, false, "Disconnection", "Déconnexion"},
    {ctl::Abandon, false, "&Exit", "Abandon"},
    {ctl::Parametres_standard, false, "Standard parameters", "Paramètres standard"},
    {ctl::FREQUENCE_USB, true, "Ctrl+F: type a frequency to tune to (14.195, 7074k, 7074000)",
     "Ctrl+F : tapez une fréquence où s'accorder (14.195, 7074k, 7074000)"},
    {ctl::Rig_control, false, "Rig control for WSJT-X, fldigi… (Hamlib NET rigctl)",
     "Commande de la radio pour WSJT-X, fldigi… (Hamlib NET rigctl)"},
    {ctl::Mute, false, "Mute the speaker", "Couper le haut-parleur"},
    {ctl::S_meter, true,
     "S-meter: the signal in the passband (S9 = -73 dBm; the card's full scale as set in the settings menu)",
     "S-mètre : le signal dans la bande passante (S9 = -73 dBm ; la pleine échelle de la carte comme dans le menu des "
     "réglages)"},
    {ctl::S_meter_reference, false, "S-meter reference...", "Référence du S-mètre..."},
    {ctl::Squelch, false, "Squelch", "Squelch"},
    {ctl::Squelch, true, "Squelch: the speaker is silent while the passband holds only noise",
     "Squelch : le haut-parleur se tait tant que la bande passante ne contient que du bruit"},
    {ctl::Squelch_auto, false, "Auto", "Auto"},
    {ctl::Squelch_auto, true, "Automatic squelch: opens 6 dB over the noise floor",
     "Squelch automatique : s'ouvre 6 dB au-dessus du bruit de fond"},
    {ctl::Squelch_level, true, "Squelch level: the passband's signal (dBFS, as the S-meter reads) that opens it",
     "Seuil du squelch : le signal dans la bande passante (dBFS, comme le lit le S-mètre) qui l'ouvre"},
    {ctl::Band_display, false, "Band display", "Affichage de la bande"},
    {ctl::Tuning_step, false, "Tuning step (wheel and arrow keys)", "Pas d'accord (molette et flèches)"},
    {ctl::Step_10, false, "10 Hz (wheel 100 Hz)", "10 Hz (molette 100 Hz)"},
    {ctl::Step_50, false, "50 Hz", "50 Hz"},
    {ctl::Step_100, false, "100 Hz", "100 Hz"},
    {ctl::Step_500, false, "500 Hz", "500 Hz"},
    {ctl::Step_1000, false, "1 kHz", "1 kHz"},
    {ctl::Step_5000, false, "5 kHz", "5 kHz"},
    {ctl::Peak_hold, false, "Spectrum peak hold", "Maintien des crêtes du spectre"},
    {ctl::Waterfall_speed, false, "Waterfall speed", "Vitesse de la chute d'eau"},
    {ctl::Speed_1, false, "Normal", "Normale"},
    {ctl::Speed_2, false, "Half", "Moitié"},
    {ctl::Speed_4, false, "Quarter", "Quart"},
    {ctl::Colour_range, false, "Waterfall colours", "Couleurs de la chute d'eau"},
    {ctl::Range_0, false, "Standard", "Standard"},
    {ctl::Range_6, false, "6 dB brighter", "6 dB plus claires"},
    {ctl::Range_12, false, "12 dB brighter", "12 dB plus claires"},
    {ctl::Range_18, false, "18 dB brighter", "18 dB plus claires"},
    {ctl::Aide, false, "&Help", "&Aide"},
    {ctl::Portserie_sortie, false, "Serial port (PTT output)", "Port série (sortie PTT)"},
    {ctl::Port_serie_entree, false, "Serial port (PTT input)", "Port série (entrée PTT)"},
    {ctl::A_propos_de, false, "About...", "A propos de..."},
    {ctl::Help, false, "Help", "Aide"},
    {ctl::Bouton_spectre_gris, true, "Waterfall in grey levels", "Chute d'eau (\"Waterfall\") en nuances de gris"},
    {ctl::Bouton_spectre_gris, false, "Grey", "Gris"},
    {ctl::Bouton_CAG_Spectre, true, "Waterfall Automatic Gain Control",
     "Contrôle Automatique de Gain de la \"chute d'eau\" (\"Waterfall\")"},
    {ctl::Bouton_CAG_Spectre, false, "AGC", "CAG"},
    {ctl::Bouton_CAG_RX, true, "Automatic Gain Control of the sound level transmitted to the speaker",
     "Contrôle Automatique de Gain du volume du son envoyé vers le haut-parleur"},
    {ctl::Bouton_CAG_RX, false, "AGC", "CAG"},
    {ctl::INVERSION_I_Q_RX, true, "Swap I and Q (direct and quadrature sound card inputs) for SdR receivers",
     "Echange I et Q (entrées de la carte son directe et en quadrature) pour les récepteurs SdR"},
    {ctl::Mixer, false, "Sound mixer", "Mélangeur son"},
    {ctl::Mixer, true, "Opens the system's mixer on the chosen sound card",
     "Ouvre le mélangeur du système sur la carte son choisie"},
    {ctl::recording_RX, false, "RX input", "Entrée RX"},
    {ctl::recording_RX, true, "Recording level of the RX sound card", "Niveau d'enregistrement de la carte son RX"},
    {ctl::Volume_HP, false, "Speaker", "Haut-parleur"},
    {ctl::Volume_HP, true, "Volume of the speaker sound card", "Volume de la carte son du haut-parleur"},
    {ctl::Microphone, false, "Microphone", "Microphone"},
    {ctl::Microphone, true, "Recording level of the microphone sound card",
     "Niveau d'enregistrement de la carte son du microphone"},
    {ctl::Sortie_TX, false, "TX output", "Sortie TX"},
    {ctl::Sortie_TX, true, "Volume of the TX sound card", "Volume de la carte son TX"},
    {ctl::Le_temps_de_latence, false, "Latency time in 1/10 s", "Temps de latence en 1/10 s"},
    {ctl::TEMPS_DE_LATENCE, true, "To adjust the delay to the minimum necessary for Windows buffering",
     "Pour ajuster au minimum le retard dû à la gestion des buffers Windows"},
    {ctl::Groupe_freq, false, "Tuning (Hz)", "Accord (Hz)"},
    {ctl::REGLAGE_FREQUENCE, true,
     "Tuning offset from the centre of the band. Arrow keys: one step of 10 Hz; Page Up/Down: ten steps",
     "Ecart d'accord depuis le centre de la bande. Flèches : un pas de 10 Hz ; Page haut/bas : dix pas"},
    {ctl::Label_Frequence_centrale, false, "HF frequency at 0 Hz (Hz)", "Fréquence HF au 0 Hz (Hz)"},
    {ctl::Frequence_centrale, true,
     "Edition of the HF frequency at the 0 Hz waterfall. It corresponds to the central frequency given by the cristal "
     "or the VFO",
     "Editeur de la fréquence au 0 Hz du spectre. Elle correspond à la fréquence centrale donnée par le quartz ou le "
     "VFO."},
    {ctl::Autres_frequences_SDR, false, "Others", "Autres"},
    {ctl::Autres_frequences_SDR, true,
     "It can be also chosen between 12 different other frequencies. These ones can be modified by the user.",
     "Il peut être choisi également entre 12 autres fréquences. Celles-ci peuvent être modifiées par l'utilisateur."},
    {ctl::Group_FREQUENCE_HF, false, "HF frequency (KHz)", "Fréquence HF (KHz)"},
    {ctl::Group_FREQUENCE_HF, true,
     "They are two frequencies for a DSB receiver (USB and LSB) and only one for a SdR receiver",
     "Il y a deux fréquences pour un récepteur DSB (USB et LSB) mais une seule pour un récepteur SdR"},
    {ctl::Niveau_seul, false, "Input level", "Niveau d'entrée"},
    {ctl::Niveau_local, true,
     "It is given the level of the selected signal, between the 2 cursors, in %. It is also given the ratio between "
     "the selected signal and the global level.",
     "Il est donné le niveau du signal sélectionné, entre les 2 curseurs, en %. Il est aussi fourni le rapport entre "
     "le niveau du signal sélectionné et le niveau global."},
    {ctl::Groupe_saturation, false, "Saturation", "Saturation"},
    {ctl::Waterfall, false, "Waterfall", "Chute d'eau"},
    {ctl::La_carte_son, false, "Sound card", "Carte son"},
    {ctl::Box_Modes, false, "Modes", "Modes"},
    {ctl::Fonctions_DSP, false, "DSP functions", "Fonctions DSP"},
    {ctl::Largeur_de_bande, false, "Bandwidth (Hz)", "Largeur de bande (Hz)"},
    {ctl::Gestion_TCP_IP, false, "TCP/IP server management (Port 3020)", "Gestion du serveur TCP/IP (Port 3020)"},
    {ctl::Gestion_TCP_IP, true, "TCP/IP link for connection to Tessaryn", "Lien TCP/IP pour connexion à Tessaryn"},
    {ctl::Balayage, false, "Sweeping", "Balayage"},
    {ctl::Balayage, true, "Waterfall sweeping with a mouse movement or frequency positioned by a mouse click",
     "Balayage du spectre avec un mouvement de la souris ou positionnement de la fréquence avec un clic de souris"},
    {ctl::Log_TCP_IP, false, "Log of the TCP/IP (dis)connections + errors",
     "Journal des (dé)connexions TCP/IP + erreurs"},
    {ctl::La_Frequence_fixe, false, "Fixed", "Fixe"},
    {ctl::La_Frequence_fixe, true, "The tuned frequency stays where it is: clicks, sweeps and the wheel leave it",
     "La fréquence accordée reste où elle est : clics, balayages et molette la laissent"},
    {ctl::Panel_Reducteur_de_bruit, false, "Noise reducer", "Réducteur de bruit"},
    {ctl::REDUCTEUR_WIENER_FAIBLE, false, "Weak", "Faible"},
    {ctl::REDUCTEUR_WIENER_FORT, false, "Strong", "Fort"},
    {ctl::Fe_regulee, false, "Sf adapted", "Fe adaptée"},
    {ctl::Fe_regulee, true,
     "Sampling frequency adapted between 11015 and 11035. It is found, afterwards, the output buffer level and the "
     "sampling frequency. Attention only the sound cards of quality can be adapted.",
     "Fréquence d'échantillonnage adaptée entre 11015 et 11035. On trouve, ensuite, le niveau du buffer de sortie et "
     "la fréquence d'échantillonnage. Attention, seules les cartes sons de qualité peuvent être adaptées."},
    {ctl::Correction_phase_amplitude_RX, false, "RX I/Q balance", "Equilibre I/Q RX"},
    {ctl::Correction_phase_amplitude_RX, true, "Corrects the amplitude and phase of the receive I/Q",
     "Corrige l'amplitude et la phase de l'I/Q reçu"},
    {ctl::TX_3000_Hz, true, "I/Q signal at + 3000 Hz for sound card calibration (for SdR)",
     "Signal I/Q à + 3000 Hz pour calibrage de la carte son (pour SdR)"},
    {ctl::AM, true,
     "Do not use the \"AM\" mode for an AM transmission in base band (f=0 Hz). In this case, use the \"USB\" or "
     "\"LSB\" mode.",
     "Ne pas utiliser le mode \"AM\" pour une transmission AM en bande de base (f=0 Hz). Dans ce cas, utilisez le mode "
     "\"USB\" ou \"LSB\""},
    {ctl::Label_TX3, false,
     "The TX/RX and RX/TX switching is managed by Tessaryn, Orvandel being under the control of Tessaryn through the  "
     "TCP/IP link.",
     "La commutation TX/RX et RX/TX est gérée par Tessaryn, Orvandel étant sous le contrôle de Tessaryn via la liaison "
     "TCP/IP."},
    {ctl::Label_TX4, false,
     "The TX/RX and RX/TX switching is managed by Orvandel, through the DTR/RTS pins of the selected serial port.",
     "La commutation TX/RX et RX/TX est gérée par Orvandel, à travers les broches DTR/RTS du port série sélectionné."},
    {ctl::Label_transmission_TCP_IP, false, "Transmission by Tessaryn (TCP/IP)", "Emission par Tessaryn (TCP/IP)"},
    {ctl::Label_transmission_phonie, false, "Local transmission", "Emission locale"},
    {ctl::Transmission_tune, false, "Tune", "Tune"},
    {ctl::Transmission_tune, true,
     "Transmission test on the selected frequency and mode (USB or LSB), of a 1000 Hz AF modulation carrier (tune)",
     "Test de transmission sur la fréquence et le mode (USB ou LSB) sélectionnés, d'une porteuse BF de modulation à "
     "1000 Hz (\"tune\")"},
    {ctl::transmission_phonie, false, "Transmission", "Emission"},
    {ctl::transmission_phonie, true, "Voice transmission from the microphone sound card",
     "Emission en phonie depuis la carte son du microphone"},
    {ctl::Label_Niveau_TX, false, "Microphone level", "Niveau du microphone"},
    {ctl::Bouton_CAG_TX, true,
     "Automatic Gain Control of the sound level coming from the microphone. To avoid absolutly for CW and for digital "
     "modes (risk of spectrum splatters, even at low level).",
     "Contrôle Automatique de Gain du volume du son venant du microphone. A éviter absolument pour la CW et les modes "
     "numériques (risque d'étalement spectral, même si de faible niveau)."},
    {ctl::Bouton_CAG_TX, false, "AGC", "CAG"},
    {ctl::Correction_phase_amplitude_TX, false, "TX I/Q balance", "Equilibre I/Q TX"},
    {ctl::Correction_phase_amplitude_TX, true, "Corrects the amplitude and phase of the transmitted I/Q",
     "Corrige l'amplitude et la phase de l'I/Q émis"},
    {ctl::NOMBRE_MILLIERS, true, "Number of bytes received from Tessaryn through the TCP/IP link, in thousands",
     "Nombre d'octets reçus de Tessaryn à travers le lien TCP/IP, en milliers"},
    {ctl::Hauteur_Buffer, true, "Height of the reception buffer, in thousands of bytes",
     "Hauteur du buffer de réception, en milliers d'octets"},
    {ctl::INVERSION_I_Q_TX, true, "Swap I and Q of the TX sound card outputs for SdR transmitters",
     "Echange I et Q des sorties de la carte son TX pour les émetteurs SdR"},
    {ctl::Panel_Correction, false, "I/Q corrections", "Corrections I/Q"},
    {ctl::Box_Fonctions_RX, false, "RX functions", "Fonctions RX"},
    {ctl::Box_TCP_IP, false, "Link with Tessaryn", "Lien avec Tessaryn"},
    {ctl::Box_Fonctions_TX, false, "TX functions, for a transceiver working (QRG TX = QRG RX)",
     "Fonctions TX, pour un fonctionnement en transceiver (QRG TX = QRG RX)"},
    {ctl::FILTRE_TX, false, "TX filter 2800 Hz", "Filtre TX 2800 Hz"},
    {ctl::FILTRE_TX, true,
     "The input sound can be filtered through a low-pass filter at 2800 Hz, to limit the occupied AF band (useful for "
     "a phone transmission)",
     "Le son en entrée peut être filtré par un filtre passe-bas à 2800 Hz, pour limiter la bande BF occupée (utile "
     "pour une transmission en phonie)"},
    {ctl::Historique, false, "History", "Historique"},
    {ctl::Bande_3300, true,
     "Bandwidth to avoid, if reception/transmission (RX/TX) in CW or digital modes is done, because transmission is "
     "expected between 200 to 2500 Hz. For reception only, there is no problem to use this bandwidth.",
     "Largeur de bande à éviter, s'il est fait de la réception/émission en CW ou en modes numériques, car la "
     "transmission est prévu entre 200 et 2500 Hz. Pour la réception seulement, il n'y a de problème à utiliser cette "
     "largeur de bande."},
    {ctl::Bande_max, true, "The widest passband the output rate allows",
     "La bande passante la plus large que permet la fréquence de sortie"},
    {ctl::FM, true, "FM forces sampling frequency to 48 or 44.1 KHz",
     "La FM force la fréquence d'échantillonnage à 48 ou 44,1 KHz"},
    {ctl::FM_Commercial_96, false, "Broadcast FM", "Radio FM"},
    {ctl::FM_Commercial_96, true,
     "The demodulation of broadcast FM (87.5 to 108 MHz), received from a Funcube Dongle receiver, forces sampling "
     "frequency to 96 KHz, so the sound quality is not very good due to folding frequencies.",
     "La démodulation de la FM radiodiffusée (87,5 à 108 MHz), reçue d'un récepteur Funcube Dongle, force la "
     "fréquence d'échantillonnage à 96 KHz, donc la qualité n'est pas très bonne du fait des fréquences repliées."},
    {ctl::FM_Commercial_192, false, "Broadcast FM", "Radio FM"},
    {ctl::FM_Commercial_192, true,
     "The demodulation of broadcast FM (87.5 to 108 MHz), received from the new Funcube Dongle receiver (called "
     "\"+\"), forces sampling frequency to 192 KHz, so the sound quality is good.",
     "La démodulation de la FM radiodiffusée (87,5 à 108 MHz), reçue du nouveau récepteur Funcube Dongle (appelé "
     "\"+\"), force la fréquence d'échantillonnage à 192 KHz, donc la qualité est bonne."},
    {ctl::CPUmetre, true,
     "The button \"CPU\" allows the activation of the CPU measure of the PC XP (but not PC Pro) in %. Caution: when "
     "the CPU button is pressed the waterfall can appear (it depends on the PC) without any movement during 30 "
     "seconds. Then things are back to normal.",
     "Le bouton \"CPU\" permet l'activation de la mesure de charge CPU du PC XP (mais pas XP Pro) en %. "
     "Avertissement: quand le bouton \"CPU\" est poussé, la \"chute d'eau\" peut (cela dépend du PC) rester bloqué "
     "durant environ 30 secondes."},
};

}  // namespace orv
