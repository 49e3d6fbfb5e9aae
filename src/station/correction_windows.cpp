/*
 * Drives the two windows that trim the amplitude and phase balance of Q against I, one for the
 * receive chain and one for the transmit chain. Opening a window backs up that chain's two
 * corrections, shows them on sliders from -100 to 100, sets the window's texts in the current
 * language and makes it visible. Each slider move is written straight into the chain. Cancel
 * writes the backup back, and Reset sets both values to zero. The windows exclude each other and
 * the link. The TX window also runs a 1500 Hz calibration tone that carries the corrections while
 * the window is open.
 */
#include "station/correction_windows.hpp"

#include <cstdio>
#include <optional>

#include "station/transmission.hpp"

namespace orv {

namespace {

// A text of one window or of both: the window's own name for its caption, a label's
// name for the label's text.
struct WindowText {
    // The control on each side that gets this text. An entry with both is shown in both windows;
    // an empty side skips the entry for that window.
    std::optional<ControlName> rx;
    std::optional<ControlName> tx;
    // Both languages are handed to the language object, which picks one when the texts are
    // applied.
    const char* english;
    const char* french;
};

// Set at every activation, in the language of the moment.
constexpr WindowText kWindowTexts[] = {
    {ctl::TForm3, std::nullopt,
     "Correction of phase and amplitude intended to compensate the imperfection of the quadrature putting of Q "
     "compared to I, for RX",
     "Correction de phase et d'amplitude destinée à compenser l'imperfection de la mise en quadrature de Q par rapport "
     "à I, pour RX"},
    {std::nullopt, ctl::TForm4,
     "Correction of phase and amplitude intended to compensate the imperfection of the quadrature putting of Q "
     "compared to I, for TX",
     "Correction de phase et d'amplitude destinée à compenser l'imperfection de la mise en quadrature de Q par rapport "
     "à I, pour TX"},
    {ctl::TForm3_Label0_1, std::nullopt,
     "Problem: the SdR receiver or the sound card can introduce a bias on the amplitude and on the phase of I et Q. "
     "These bias must be corrected otherwise",
     "Problème: le récepteur SdR ou la carte son peuvent introduire un biais sur l'amplitude et la phase de I et Q. "
     "Ces biais doivent être corrigées sinon on"},
    {std::nullopt, ctl::TForm4_Label0_1,
     "Problem: the SdR transmitter or the sound card can introduce a bias on the amplitude and on the phase of I et Q. "
     "These bias must be corrected otherwise",
     "Problème: l'émetteur SdR ou la carte son peuvent introduire un biais sur l'amplitude et la phase de I et Q. Ces "
     "biais doivent être corrigées sinon on"},
    {ctl::TForm3_Label0_2, ctl::TForm4_Label0_2,
     "a fraction of the USB (F>0) spectrum will be on the LSB part (F<0) and reversely. Normally, I et Q have the same "
     "amplitude but a phase of 90 ° between them.",
     "aura une fraction du spectre USB (F>0) dans la partie LSB (F<0) et inversement. Il est rappellé que I et Q ont "
     "la même amplitude mais sont déphasés de 90 °."},
    {ctl::TForm3_Label1, ctl::TForm4_Label1, "1. Preliminaries", "1. Préliminaires"},
    {ctl::TForm3_Label1_1, std::nullopt,
     "1.1) Check that the balance (on the mixer) of the \"Mic\" or \"Line in\" input receiving the signal, is located "
     "at the center of the span.",
     "1.1) S'assurer que la balance (sur la table de mixage) de l'entrée prise \"Mic\" ou \"Line in\" recevant le "
     "signal, est bien au centre."},
    {std::nullopt, ctl::TForm4_Label1_1,
     "1.1) Check that the balance (on the mixer) of the \"Speaker out\" or \"Line out\" output transmtting the I/Q "
     "signals, is located at the center of the span.",
     "1.1) S'assurer que la balance (sur la table de mixage) de la sortie \"Speaker out\" or \"Line out\" transmettant "
     "les signaux I/Q, est bien au centre."},
    {ctl::TForm3_Label2, std::nullopt, "2. Calibration of the sound card", "2. Calibrage de la carte son"},
    {std::nullopt, ctl::TForm4_Label2, "2. Calibration of the sound card and the transmitter",
     "2. Calibrage de la carte son et de l'émetteur"},
    {ctl::TForm3_Label2_1, std::nullopt,
     "2.1) Supply the \"Mic\" or \"Line in\" input with a + 3 KHz signal (Orvandel from an other PC can supply this "
     "reference, by pushing \"TX +3000 Hz\").",
     "2.1) Alimentez l'entrée \"Mic\" ou \"Line in\" avec un signal à + 3 KHz (Orvandel depuis un autre PC peut "
     "fournir cette référence, en appuyant sur \"TX+3000 Hz\")."},
    {ctl::TForm3_Label2_2, std::nullopt,
     "2.2) A signal at - 3 KHz might not appear. If it appears, it must be isolated with the \"1200 Hz\" filter, this "
     "to measure the local level in %.",
     "2.2) Un signal à - 3 KHz ne devrait pas apparaître. S'il apparaît,  il faut l'isoler avec le filtre \"1200 Hz\" "
     "puis mesurer le niveau local en %."},
    {ctl::TForm3_Label2_3, std::nullopt,
     "2.3) By slightly using the \"Amplitude\" and \"Phase\" cursors, the signal at -3000 Hz must be reduced down to "
     "measure Ratio=0.0 or 0.1 %.",
     "2.3) En utilisant doucement les curseurs \"Amplitude\" et \"Phase\", on doit réduire le signal à -3000 Hz "
     "jusqu'à mesurer Rapport=0.0 ou 0.1 %."},
    {ctl::TForm3_Label3, std::nullopt, "3. Taking into account of the SdR receiver",
     "3. Prise en compte du récepteur SdR"},
    {ctl::TForm3_Label3_1, std::nullopt,
     "3.1) Supply the \"Mic\" or \"Line in\" input with a powerful USB radio signal (by using, for example, a "
     "transceiver in \"Tune\" on a resistive load).",
     "3.1) Alimentez l'entrée \"Mic\" ou \"Line in\" avec un signal radio USB puissant (en utilisant, par exemple, un "
     "transceiver en \"Tune\" sur une charge résistive)."},
    {ctl::TForm3_Label3_2, std::nullopt,
     "3.2) Tune the SdR receiver to receive the signal in the superior part of the spectrum (at about 3000 Hz, for "
     "example).",
     "3.2) Régler le récepteur SdR pour recevoir  le signal dans la partie supérieure du spectre (vers 3000 Hz, par "
     "exemple)."},
    {ctl::TForm3_Label3_3, std::nullopt,
     "3.3) The LSB signal (at - 3 KHz in the example)  might not appear. If it appears, it must be isolated with the "
     "\"1200 Hz\" filter, this to measure the local level in %.",
     "3.3) Le signal LSB (à - 3 KHz dans l'exemple) ne devrait pas apparaître. S'il apparaît,  il faut l'isoler avec "
     "le filtre à 1200 Hz puis mesurer le niveau local en %."},
    {ctl::TForm3_Label3_4, std::nullopt,
     "3.4) By slightly using the \"Amplitude\" and \"Phase\" cursors, the signal at -3000 Hz must be reduced down to "
     "measure Ratio=0.0 or 0.1 %.",
     "3.4) En utilisant doucement les curseurs \"Amplitude\" et \"Phase\", on doit réduire le signal à -3000 Hz "
     "jusqu'à mesurer Rapport=0.0 ou 0.1 %."},
    {std::nullopt, ctl::TForm4_Label2_1,
     "During this test, it is transmitted a 1500 Hz AF SdR signal. None LSB signal must be received in the reference "
     "receiver (your transceiver, for example).",
     "Durant ce test, il est émis un signal BF USB SdR à 1500 Hz. Aucun signal LSB ne doit être reçu sur le récepteur "
     "de référence (votre transceiver, par exemple)"},
    {std::nullopt, ctl::TForm4_Label2_2,
     "2.1) The LSB signal at 1500 KHz might not appear. If it appears, it must be isolated with the the filter of the "
     "reference receiver, in LSB reception.",
     "2.1) Le signal LSB à 1500 Hz ne devrait pas apparaître. S'il apparaît,  il faut l'isoler avec le filtre du "
     "récepteur de référence, en réception LSB."},
    {std::nullopt, ctl::TForm4_Label2_3,
     "2.2) By slightly using the \"Amplitude\" and \"Phase\" cursors, this LSB signal must be reduced down to not hear "
     "it.",
     "2.2) En utilisant doucement les curseurs \"Amplitude\" et \"Phase\", on doit réduire ce signal LSB jusqu'à ne "
     "plus l'entendre."},
};

// The controls of one correction window, so that one code path serves both sides.
struct WindowNames {
    ControlName window;
    ControlName button;     // its main-window button
    ControlName amplitude;  // the sliders
    ControlName phase;
    ControlName amplitudeLabel;
    ControlName phaseLabel;
    ControlName reset;
    ControlName ok;
    ControlName cancel;
};
constexpr WindowNames kRxNames = {ctl::TForm3,
                                  ctl::Correction_phase_amplitude_RX,
                                  ctl::TForm3_Amplitude,
                                  ctl::TForm3_Phase,
                                  ctl::TForm3_Label_Amplitude,
                                  ctl::TForm3_Label_Phase,
                                  ctl::TForm3_Remise_a_0,
                                  ctl::TForm3_Correction_OK,
                                  ctl::TForm3_Annule};
constexpr WindowNames kTxNames = {ctl::TForm4,
                                  ctl::Correction_phase_amplitude_TX,
                                  ctl::TForm4_Amplitude_TX,
                                  ctl::TForm4_Phase_TX,
                                  ctl::TForm4_Label_Amplitude_TX,
                                  ctl::TForm4_Label_Phase_TX,
                                  ctl::TForm4_Remise_a_0_TX,
                                  ctl::TForm4_Correction_OK,
                                  ctl::TForm4_Annule};
// True selects the receive window's controls, false the transmit window's.
const WindowNames& names(bool receive) { return receive ? kRxNames : kTxNames; }

}  // namespace

// Positions are tenths of a percent. For example, readout("Phase: ", -25) gives "Phase: -2.5 %",
// and readout("Amplitude: ", 25) gives "Amplitude:  2.5 %" because %4.1f pads to four characters.
std::string CorrectionWindows::readout(const char* what, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%4.1f", value / 10.0);
    return std::string(what) + number + " %";
}

// The receive window's open state is kept in the receive chain's configuration. The transmit
// window's state is kept in txOpen_, set by activate and cleared by endTxCalibration.
bool CorrectionWindows::rxOpen() const { return p_.receive.config().correctionWindowOpen; }

// Only open windows get their texts here; a closed window gets them at its next activation.
void CorrectionWindows::applyCaptions() {
    if (rxOpen()) applyTexts(true);
    if (txOpen()) applyTexts(false);
}

void CorrectionWindows::applyTexts(bool receive) {
    const WindowNames& n = names(receive);
    // The same table serves both windows. An entry with no name for this side is skipped.
    for (const WindowText& t : kWindowTexts) {
        const std::optional<ControlName>& name = receive ? t.rx : t.tx;
        if (!name) continue;
        const std::string text = p_.language.text(t.english, t.french);
        // Only the window's own entry is a caption; every other entry is a label's text.
        if (*name == n.window)
            p_.controls.setCaption(n.window, text);
        else
            p_.controls.setText(*name, text);
    }
    // This caption is the same in both languages, so it is set without the language lookup.
    p_.controls.setCaption(n.ok, "Correction OK");
    p_.controls.setCaption(n.reset, p_.language.text("Reset to 0", "Remise à 0"));
    p_.controls.setCaption(n.cancel, p_.language.text("Cancel", "Annule"));
}

void CorrectionWindows::showValues(bool receive) {
    const WindowNames& n = names(receive);
    // Receive values come from the receive chain's configuration, transmit values from the
    // transmit chain's options.
    const std::int32_t amplitude =
        receive ? p_.receive.config().amplitudeCorrection : p_.transmit.options().amplitudeCorrection;
    const std::int32_t phase = receive ? p_.receive.config().phaseCorrection : p_.transmit.options().phaseCorrection;
    // The range is set again at each showing, ahead of the position. The -100 to 100 scale reads
    // as -10.0 % to 10.0 % in the labels.
    p_.controls.setRange(n.amplitude, -100, 100);
    p_.controls.setRange(n.phase, -100, 100);
    p_.controls.setPosition(n.amplitude, amplitude);
    p_.controls.setPosition(n.phase, phase);
    p_.controls.setText(n.amplitudeLabel, readout("Amplitude: ", amplitude));
    p_.controls.setText(n.phaseLabel, readout("Phase: ", phase));
}

void CorrectionWindows::activate(bool receive) {
    // The backup holds amplitude at index 0 and phase at index 1. It is taken before the window
    // can move anything, so Cancel returns to the values from before opening.
    std::int32_t* backup = receive ? rxBackup_ : txBackup_;
    if (receive) {
        backup[0] = p_.receive.config().amplitudeCorrection;
        backup[1] = p_.receive.config().phaseCorrection;
    } else {
        backup[0] = p_.transmit.options().amplitudeCorrection;
        backup[1] = p_.transmit.options().phaseCorrection;
    }
    // Values and texts are set before the window becomes visible, so it never appears with stale
    // contents.
    showValues(receive);
    applyTexts(receive);
    // The receive chain holds its input gain while its balance is trimmed.
    if (receive) p_.receive.setCorrectionWindowOpen(true);
    else txOpen_ = true;
    p_.controls.setVisible(names(receive).window, true);
}

void CorrectionWindows::rxButtonClick(bool down) {
    // While a link is open or has a client, or the TX window is open, the button is forced up and
    // nothing opens.
    if (p_.flags.linkOpen || p_.flags.linkClientConnected || txOpen()) {
        p_.controls.setDown(kRxNames.button, false);
        return;
    }
    // A click on an already open window changes nothing, so the backup taken at opening is kept.
    if (rxOpen()) return;
    p_.controls.setDown(kRxNames.button, down);
    // Releasing the button does not close the window; only OK and Cancel do, through closeRx.
    if (!down) return;
    // The tone is made unavailable while the receive balance is trimmed; closeRx makes it
    // available again.
    p_.transmission.setToneAvailable(false);
    activate(true);
}

void CorrectionWindows::rxAmplitudeChange(int position) {
    // The other correction is passed back unchanged, so each slider moves only its own value.
    p_.receive.setCorrections(position, p_.receive.config().phaseCorrection);
    showValues(true);
}

void CorrectionWindows::rxPhaseChange(int position) {
    p_.receive.setCorrections(p_.receive.config().amplitudeCorrection, position);
    showValues(true);
}

// Shared by OK and Cancel. It raises the button, makes the tone available again, releases the
// receive chain's held gain and hides the window.
void CorrectionWindows::closeRx() {
    p_.controls.setDown(kRxNames.button, false);
    p_.transmission.setToneAvailable(true);
    p_.receive.setCorrectionWindowOpen(false);
    p_.controls.setVisible(kRxWindow, false);
}

// The sliders have already written their values into the receive chain, so OK only closes.
void CorrectionWindows::rxOk() { closeRx(); }

void CorrectionWindows::rxReset() {
    p_.receive.setCorrections(0, 0);
    showValues(true);
}

void CorrectionWindows::rxCancel() {
    // The backup is restored before closing, so the chain ends with the values it had when the
    // window opened.
    p_.receive.setCorrections(rxBackup_[0], rxBackup_[1]);
    closeRx();
}

void CorrectionWindows::txButtonClick(bool down) {
    // The link, an open RX window, a transmission or a running test tone all block the click. The
    // link and the RX window block both pressing and releasing; a transmission or a test tone
    // blocks only pressing. The button is then set to match the window. For example, a release
    // while the link is open leaves the button down if the window is open.
    if (p_.flags.linkOpen || p_.flags.linkClientConnected || rxOpen() ||
        (down && (p_.flags.txInProgress() || p_.flags.testToneActive()))) {
        p_.controls.setDown(kTxNames.button, txOpen());
        return;
    }
    // A repeated click on an open window changes nothing, so the backup is kept.
    if (txOpen()) return;
    p_.controls.setDown(kTxNames.button, down);
    if (!down) return;
    const TransmitChain::Options& options = p_.transmit.options();
    // The tone starts with the current corrections. If it fails to start, the button goes back up
    // and the window does not open.
    if (!p_.transmission.startCalibrationTone(1500, options.amplitudeCorrection, options.phaseCorrection)) {
        p_.controls.setDown(kTxNames.button, false);
        return;
    }
    // The receive correction button and the connection stay disabled until endTxCalibration
    // enables them again.
    for (const ControlName name : {ctl::Correction_phase_amplitude_RX, ctl::Connection})
        p_.controls.setEnabled(name, false);
    p_.transmission.setToneAvailable(false);
    activate(false);
}

// The values are written to both the transmit options and the running tone's settings.
void CorrectionWindows::setTxCorrections(std::int32_t amplitude, std::int32_t phase) {
    TransmitChain::Options& options = p_.transmit.options();
    options.amplitudeCorrection = amplitude;
    options.phaseCorrection = phase;
    // The tone follows while the window is open: the user hears the change at once.
    p_.tone.amplitudeCorrection = amplitude;
    p_.tone.phaseCorrection = phase;
    // The sliders and readouts are redrawn from the options just written.
    showValues(false);
}

void CorrectionWindows::txAmplitudeChange(int position) {
    setTxCorrections(position, p_.transmit.options().phaseCorrection);
}

void CorrectionWindows::txPhaseChange(int position) {
    setTxCorrections(p_.transmit.options().amplitudeCorrection, position);
}

void CorrectionWindows::txReset() { setTxCorrections(0, 0); }

// The slider values are already in the transmit options, so OK only ends the calibration.
void CorrectionWindows::txOk() { endTxCalibration(); }

void CorrectionWindows::txCancel() {
    // The backup goes into both the options and the tone before the tone is ended.
    setTxCorrections(txBackup_[0], txBackup_[1]);
    endTxCalibration();
}

// Shared by OK and Cancel: it undoes everything txButtonClick set up, then keys off as the last
// step.
void CorrectionWindows::endTxCalibration() {
    p_.controls.setDown(kTxNames.button, false);
    p_.controls.setEnabled(ctl::Connection, true);
    p_.transmission.setToneAvailable(true);
    // The tone is ended only if it is still running.
    if (p_.flags.testToneActive()) p_.transmission.endCalibrationTone();
    // The receive correction button comes back enabled only when the receiver is marked SdR;
    // otherwise it stays disabled.
    p_.controls.setEnabled(ctl::Correction_phase_amplitude_RX, p_.receive.config().receiverIsSdR);
    // The flag is cleared before the window is hidden, so txOpen() turns false as the window goes
    // away.
    txOpen_ = false;
    p_.controls.setVisible(kTxWindow, false);
    p_.transmission.keyOff();
}

}  // namespace orv
