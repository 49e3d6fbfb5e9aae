// Start-up, receive initialisation, the restart pattern and shutdown.
#include "station/station.hpp"

namespace orv {

// The receive chain gets the engine's rates before any other step runs.
Station::Station(StationPorts ports) : s_(ports) { syncRates(); }

bool Station::startUp() {
    s_.flags.startRequested = false;
    // What the window shows only when something happens starts hidden.
    for (const ControlName name :
         {ctl::Memo_Versions, ctl::Label_TX_en_cours, ctl::Label_saturation, ctl::detecte_PC_pb_RX,
          ctl::detecte_PC_pb_TX, ctl::FREQUENCE_LSB, CorrectionWindows::kRxWindow, CorrectionWindows::kTxWindow})
        s_.controls.setVisible(name, false);
    // Stops at the first step that fails, before the config and own settings are loaded. Each
    // later step reads what the steps before it loaded or set.
    if (!soundMenus_.enumerateCards()) return false;
    serialPttController_.scanPorts();
    settingsController_.loadConfig();
    s_.store.loadOwn();
    bandDisplay_.applySaved();
    receiver_.applySavedMeterReference();
    squelchControls_.applySaved();
    languageController_.applyLanguage();
    soundMenus_.locateMixer();
    settingsController_.applyConfigControls();
    serialPttController_.openConfiguredPorts();
    s_.controls.setRange(ctl::ProgressBar1, 0, 63);
    settingsController_.loadFrequencyMemory();
    s_.receive.setupIfFilters();
    rigControl_.applySavedChoice();
    return true;
}

void Station::initReceive() {
    // startRequested stays false while the queues, display and receive chain are rebuilt, and
    // becomes true only at the end.
    s_.flags.startRequested = false;
    s_.engine.clearReceiveQueues();
    s_.display.initDisplay(s_.engine.sizes().fee, canvas_);
    // Gain control restarted, the decimator emptied, the anti-alias filter designed
    // when the output rate is below the capture rate.
    s_.receive.initReceive();
    receiver_.computeOffsetRange();
    s_.controls.setEnabled(ctl::INVERSION_I_Q_RX, true);
    s_.controls.setPosition(ctl::REGLAGE_FREQUENCE, 0);
    s_.flags.startRequested = true;
}

void Station::syncRates() {
    const BufferSizes& sizes = s_.engine.sizes();
    s_.receive.setRates(sizes.fee, sizes.fes(), sizes.fesEqualsFee);
}

void Station::stopAllSound() {
    s_.flags.processingRunning = false;
    s_.engine.stopAllSound();
}

void Station::resetReceiveState() {
    s_.engine.clearReceiveQueues();
    s_.flags.devicesOpened = false;
    s_.flags.openingDevices = false;
    s_.mix.phase = 0;
}

void Station::restartDevices() {
    stopAllSound();
    resetReceiveState();
}

void Station::restartReceive() {
    if (s_.flags.processingRunning) restartDevices();
}

// Unlike restartDevices, this rebuilds the display and receive chain at the current fee. Then
// captureRate follows fee, the tuning offset is reapplied and the resampler is reset.
void Station::restartWithNewFormat() {
    stopAllSound();
    initReceive();
    resetReceiveState();
    BufferSizes& sizes = s_.engine.sizes();
    sizes.captureRate = sizes.fee;
    s_.flags.retuneOnOpen = false;
    receiver_.applyTuning(s_.tuning.offsetHz());
    s_.receive.resetResampler();
}

void Station::endEveryTransmission() {
    // A test tone ends through the TX correction window when that window is open, otherwise
    // through the tone button.
    if (s_.flags.testToneActive()) {
        if (correctionWindows_.txOpen()) correctionWindows_.endTxCalibration();
        else transmitControls_.calibrationToneClick(false);
    }
    // A local transmission is stopped and released here; any other transmission in progress
    // belongs to the link and is abandoned there.
    if (s_.flags.txInProgress() && s_.flags.localTransmission()) {
        s_.ptt.releaseWaiting = false;
        transmission_.stopVoice();
        transmission_.release(LocalSource::Tune);
    } else if (s_.flags.txInProgress()) {
        linkController_.abandonTransmission();
    }
    // Whatever happened before, the transmitter is released.
    s_.serialPtt.keyOff();
    s_.ptt.releaseWaiting = false;
}

void Station::formClose() {
    // The transmitter is released before anything else.
    endEveryTransmission();
    linkController_.windowClosing();
    rigControl_.stop();
    // Settings are saved after the rig control stops and before the serial ports close.
    settingsController_.saveAllSettings();
    s_.serialPtt.closeAll();
}

}  // namespace orv
