// The main window's controls connected to the station's handlers. A button whose press
// the station may refuse, or that belongs to a group, shows afterwards what the station
// holds.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "gui/correction_dialog.hpp"
#include "gui/main_window.hpp"
#include "gui/window_layout.hpp"
#include "station/sound_menus.hpp"

namespace orv {

// An action name connects triggered; otherwise the name must be a widget, since at() throws. Both
// signals pass the new checked state, which is false for a control that is not checkable.
void MainWindow::onClick(ControlName name, std::function<void(bool)> handler) {
    if (const auto a = actions_.find(name); a != actions_.end()) {
        QObject::connect(a->second, &QAction::triggered, this, [handler](bool checked) { handler(checked); });
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widgets_.at(name));
    QObject::connect(button, &QAbstractButton::clicked, this, [handler](bool checked) { handler(checked); });
}

void MainWindow::showDown(ControlName name) {
    // The model's down state overrides whatever Qt toggled by itself, so a press the station
    // refused shows as not taken. A widget that is not a button is left alone.
    const bool down = station_.controls().get(name).down;
    if (const auto a = actions_.find(name); a != actions_.end())
        a->second->setChecked(down);
    else if (auto* b = qobject_cast<QAbstractButton*>(widgets_.at(name)))
        b->setChecked(down);
}

void MainWindow::connectHandlers() {
    Station& s = station_;
    ReceiverControls& rx = s.receiver();
    // A mode, band or rate may be refused or already in use: afterwards each button of
    // the group shows what the station holds.
    for (const auto& b : kModeButtons)
        onClick(b.name, [this, &rx, mode = b.mode](bool) {
            rx.modeClick(mode);
            // Qt toggled only the clicked button, so every mode button is set again from the
            // model.
            for (const auto& m : kModeButtons) showDown(m.name);
        });
    for (const auto& b : kBandButtons)
        onClick(b.name, [this, &rx, name = b.name](bool) {
            rx.bandClick(name);
            // Bandwidth buttons form a group too; each one is re-read after any band click.
            for (const auto& band : kBandButtons) showDown(band.name);
        });
    for (const ControlName nr : {ctl::REDUCTEUR_WIENER_FAIBLE, ctl::REDUCTEUR_WIENER_FORT})
        onClick(nr, [&rx, nr](bool down) { rx.noiseReducerClick(nr, down); });
    onClick(ctl::Bouton_CAG_RX, [&rx](bool down) { rx.rxAgcClick(down); });
    onClick(ctl::INVERSION_I_Q_RX, [&rx](bool down) { rx.rxSwapIqClick(down); });
    onClick(ctl::Bouton_CAG_Spectre, [&rx](bool down) { rx.spectrumAgcClick(down); });
    onClick(ctl::Bouton_spectre_gris, [&rx](bool down) { rx.greyWaterfallClick(down); });
    onClick(ctl::Historique, [&rx](bool down) { rx.historyClick(down); });
    onClick(ctl::La_Frequence_fixe, [&rx](bool down) { rx.fixedFrequencyClick(down); });
    onClick(ctl::Balayage, [&rx](bool down) { rx.sweepClick(down); });
    onClick(ctl::Autres_frequences_SDR, [&rx](bool) { rx.otherFrequenciesClick(); });
    onClick(ctl::Mute, [&rx](bool down) { rx.muteClick(down); });
    SquelchControls& squelch = s.squelchControls();
    onClick(ctl::Squelch, [&squelch](bool down) { squelch.squelchClick(down); });
    onClick(ctl::Squelch_auto, [&squelch](bool down) { squelch.automaticClick(down); });
    // The slider's position is passed as the squelch level in dBFS. Model updates are blocked by
    // mirrorWidget, so only user moves reach levelChange.
    QObject::connect(static_cast<QSlider*>(widgets_[ctl::Squelch_level]), &QSlider::valueChanged, this,
                     [&squelch](int dbfs) { squelch.levelChange(dbfs); });
    auto* tuning = static_cast<QSpinBox*>(widgets_[ctl::REGLAGE_FREQUENCE]);
    QObject::connect(tuning, &QSpinBox::valueChanged, this, [this, &rx](int position) {
        // A value equal to the model's position is not passed on; only a real change of position
        // calls the tuning handler.
        if (station_.controls().get(ctl::REGLAGE_FREQUENCE).position != position) rx.tuningControlClick(position);
    });
    connectSoundHandlers();
    connectTransmitHandlers();
    // Transmit handlers are connected before settings; this is the step that creates the
    // correction dialogs mirror relies on.
    connectSettingsHandlers();
}

void MainWindow::connectSoundHandlers() {
    Station& s = station_;
    SoundMenus& menus = s.soundMenus();
    onClick(ctl::Fe_regulee, [&menus](bool down) { menus.feRegulatedClick(down); });
    onClick(ctl::CPUmetre, [&s](bool down) { s.monitors().cpuMeterClick(down); });
    auto* latency = static_cast<QSlider*>(widgets_[ctl::TEMPS_DE_LATENCE]);
    QObject::connect(latency, &QSlider::valueChanged, this,
                     [&s](int position) { s.monitors().latencyChange(position); });
    onClick(ctl::Fes_egale_Fee, [&menus](bool down) { menus.fesEqualsFeeClick(down); });
    for (const auto& b : kMixerButtons)
        onClick(b.name, [&menus, name = b.name](bool) { menus.mixerButtonClick(name); });
    // Every card item of every role gets a handler that passes its own name.
    for (const auto& item : cardItems())
        onClick(item.name, [&menus, name = item.name](bool) { menus.cardItemClick(name); });
    for (const auto& r : kRateItems)
        onClick(r.name, [this, &menus, name = r.name](bool) {
            menus.rateItemClick(name);
            // A rate click may be refused, so every rate item is set again from the model.
            for (const auto& item : kRateItems) showDown(item.name);
        });
    onClick(ctl::Recepteur_type_SdR, [&menus](bool) { menus.receiverTypeClick(true); });
    // The two receiver-type items share one handler, told true for the SDR item and false for
    // direct conversion.
    onClick(ctl::Recepteur_conversion_directe, [&menus](bool) { menus.receiverTypeClick(false); });
}

void MainWindow::connectSettingsHandlers() {
    Station& s = station_;
    onClick(ctl::Connection, [&s](bool) { s.link().connectionClick(); });
    onClick(ctl::Disconnection, [&s](bool) { s.link().disconnectionClick(); });
    onClick(ctl::Parametres_standard, [&s](bool) { s.settings().standardSettingsClick(); });
    onClick(ctl::Rig_control, [&s](bool down) { s.rigControl().menuClick(down); });
    onClick(ctl::English1, [&s](bool) { s.languages().englishClick(); });
    onClick(ctl::Francais1, [&s](bool) { s.languages().frenchClick(); });
    onClick(ctl::Help, [&s](bool) { s.languages().helpClick(); });
    onClick(ctl::A_propos_de, [&s](bool) { s.languages().aboutClick(); });
    onClick(ctl::Abandon, [this](bool) { close(); });
    connectBandDisplayHandlers();
    onClick(ctl::S_meter_reference, [this](bool) { askMeterReference(); });
    auto* centre = static_cast<QLineEdit*>(widgets_[ctl::Frequence_centrale]);
    QObject::connect(centre, &QLineEdit::textEdited, this,
                     [&s](const QString& text) { s.settings().centreFrequencyChange(text.toStdString()); });
}

void MainWindow::connectBandDisplayHandlers() {
    BandDisplayMenu& menu = station_.bandDisplay();
    // A group of choices, each item showing afterwards whether it is the one chosen.
    const auto choices = [this](std::span<const ChoiceItem> items, std::function<void(int)> choose) {
        for (const ChoiceItem& choice : items)
            onClick(choice.name, [this, items, choose, value = choice.value](bool) {
                choose(value);
                for (const ChoiceItem& other : items) showDown(other.name);
            });
    };
    choices(kStepItems, [&menu](int hz) { menu.stepClick(hz); });
    choices(kSpeedItems, [&menu](int slowdown) { menu.speedClick(slowdown); });
    choices(kRangeItems, [&menu](int db) { menu.rangeClick(db); });
    onClick(ctl::Peak_hold, [&menu](bool on) { menu.peakHoldClick(on); });
}

void MainWindow::showTuningStep() {
    // The arrow step is in up-down positions: stepHz divided by kTuneStepHz, with integer
    // division. A step ten times kTuneStepHz makes one arrow click move ten positions.
    static_cast<QSpinBox*>(widgets_[ctl::REGLAGE_FREQUENCE])->setSingleStep(station_.tuning().stepHz() / kTuneStepHz);
}

void MainWindow::connectTransmitHandlers() {
    Station& s = station_;
    TransmitControls& tx = s.transmitControls();
    // These buttons may refuse a press: afterwards each shows what the station holds.
    const auto button = [this](ControlName name, std::function<void(bool)> handler) {
        // After the handler, the button shows the model's down state, so a refused press springs
        // back. The name must be a widget here, since at() throws for a name that is not.
        onClick(name, [this, name, handler](bool down) {
            handler(down);
            if (auto* b = qobject_cast<QAbstractButton*>(widgets_.at(name)))
                b->setChecked(station_.controls().get(name).down);
        });
    };
    button(ctl::transmission_phonie, [&tx](bool down) { tx.voiceClick(down); });
    button(ctl::Transmission_tune, [&tx](bool down) { tx.tuneClick(down); });
    button(ctl::TX_3000_Hz, [&tx](bool down) { tx.calibrationToneClick(down); });
    button(ctl::Bouton_CAG_TX, [&tx](bool down) { tx.agcClick(down); });
    button(ctl::FILTRE_TX, [&tx](bool down) { tx.filterClick(down); });
    button(ctl::INVERSION_I_Q_TX, [&tx](bool down) { tx.swapIqClick(down); });
    CorrectionWindows& windows = s.correctionWindows();
    button(ctl::Correction_phase_amplitude_RX, [&windows](bool down) { windows.rxButtonClick(down); });
    button(ctl::Correction_phase_amplitude_TX, [&windows](bool down) { windows.txButtonClick(down); });
    SerialPttController& ptt = s.serialPtt();
    // Each port item is set again from the model on its own after its click; the other items of
    // the menu are not re-read here.
    for (int n = 0; n <= SerialPtt::kPorts; ++n) {
        const ControlName out = SerialPttController::outputItem(n);
        const ControlName in = SerialPttController::inputItem(n);
        onClick(out, [this, &ptt, n, out](bool) {
            ptt.outputPortClick(n);
            actions_.at(out)->setChecked(station_.controls().get(out).down);
        });
        onClick(in, [this, &ptt, n, in](bool) {
            ptt.inputPortClick(n);
            actions_.at(in)->setChecked(station_.controls().get(in).down);
        });
    }
    // Both dialogs have the window as parent, so they are deleted with it. The flag is true for
    // the one kept as rxDialog_ and false for txDialog_.
    rxDialog_ = new CorrectionDialog(station_, true, this);
    txDialog_ = new CorrectionDialog(station_, false, this);
}

}  // namespace orv
