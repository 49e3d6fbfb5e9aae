/*
 * Builds the station's main window and keeps it in step with the controls model. The constructor
 * creates the waterfall, the menus and the positioned widgets from the layout tables. It registers
 * each one under its control name in three maps: widgets, actions and menus. Those maps are the
 * shared state that mirroring, control lookup, shortcuts and layout all search. Each control's
 * current model state is then pushed into its widget, and a listener carries every later change
 * the same way. User input goes back to the station through the click handlers and the key and
 * wheel events, and a timer repaints the waterfall when new rows arrive.
 */
#include "gui/main_window.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QProxyStyle>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/qt_text.hpp"
#include "gui/correction_dialog.hpp"
#include "gui/window_layout.hpp"
#include "station/sound_menus.hpp"

namespace orv {

namespace {

// The band display's offset inside the central widget; layOut reuses the same corner when the
// display grows.
constexpr int kWaterfallLeft = 10;
constexpr int kWaterfallTop = 2;

// The version history shown by Historique.
constexpr const char* kVersions =
    "0.1.0: reception of USB, LSB, AM, FM and broadcast FM from sound cards or recordings; waterfall and tuning; "
    "settings and frequency memory; the link to Tessaryn; the window in English and French. "
    "0.2.0: transmission of voice, tune carrier, calibration tones and the link's audio in USB, LSB, AM and FM; "
    "serial PTT; I/Q balance windows for receive and transmit.";

// Hints appear 300 ms after the pointer rests on a control.
class HintStyle final : public QProxyStyle {
public:
    // Only the tooltip wake-up delay changes; every other hint falls through to the style being
    // proxied.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 300;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

}  // namespace

MainWindow::MainWindow(Station& station, const WaterfallImage& waterfall) : station_(station), image_(waterfall) {
    setObjectName(q(ctl::Form1));
    // The style is installed only when the current one is not already a HintStyle, so a second
    // window does not replace it again.
    if (!dynamic_cast<HintStyle*>(QApplication::style())) QApplication::setStyle(new HintStyle);
    auto* central = new QWidget(this);
    central->setObjectName("central");
    setCentralWidget(central);
    // The waterfall is registered as Image_spectre so name lookups find it like any other widget.
    waterfall_ = new BandDisplayWidget(station_, waterfall, central);
    waterfall_->move(kWaterfallLeft, kWaterfallTop);
    widgets_[ctl::Image_spectre] = waterfall_;
    buildMenus();
    buildWidgets();
    // connectHandlers creates the two correction dialogs, and mirror and control dereference them.
    // It must therefore run before the first mirror call below.
    connectHandlers();
    addShortcuts();
    setMinimumSize(kFormWidth, kFormHeight);
    // The window starts at the form's size in the screen's corner; restorePlacement may move it
    // later.
    resize(kFormWidth, kFormHeight);
    move(0, 0);
    // Mirror every control as it stands, then each change as it comes.
    for (const auto& [name, widget] : widgets_) mirror(name, station_.controls().get(name));
    for (const auto& [name, action] : actions_) mirror(name, station_.controls().get(name));
    for (const auto& [name, menu] : menus_) mirror(name, station_.controls().get(name));
    // From here on, every change the model reports reaches mirror, which routes it to the matching
    // dialog, action, menu or widget.
    station_.controls().setListener([this](ControlName name, const Control& c) { mirror(name, c); });
    // The waterfall is repainted when it has new rows, at most 20 times a second.
    auto* repaint = new QTimer(this);
    QObject::connect(repaint, &QTimer::timeout, this, [this] {
        // rowsShown_ starts at -1, so the first tick repaints even when the image has no rows yet.
        // After that, an unchanged row count skips the repaint.
        if (image_.rows() == rowsShown_) return;
        rowsShown_ = image_.rows();
        waterfall_->refresh();
    });
    repaint->start(50);
}

// Lookup order: the correction dialogs by their object name or a dotted prefix, then widgets,
// actions and menus. For a dialog named D, "D" returns the dialog itself and "D.Track" returns
// dialog->control("Track").
QObject* MainWindow::control(const std::string& name) const {
    for (CorrectionDialog* dialog : {rxDialog_, txDialog_}) {
        const std::string window = dialog->objectName().toStdString();
        if (name == window) return dialog;
        if (name.starts_with(window + ".")) return dialog->control(name.substr(window.size() + 1));
    }
    const std::optional<ControlName> named = ControlName::find(name);
    // A name the control table does not know gives nullptr; so does a known name that no map
    // holds.
    if (!named) return nullptr;
    if (const auto w = widgets_.find(*named); w != widgets_.end()) return w->second;
    if (const auto a = actions_.find(*named); a != actions_.end()) return a->second;
    if (const auto m = menus_.find(*named); m != menus_.end()) return m->second;
    return nullptr;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    // Every submenu goes into menus_ and every item into actions_. An item's text starts as its
    // control name until mirror puts in the model's caption.
    const auto menu = [&](QMenu* parent, ControlName name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(q(name));
        m->setToolTipsVisible(true);
        menus_[name] = m;
        return m;
    };
    const auto item = [&](QMenu* m, ControlName name, bool checkable) {
        QAction* a = m->addAction(q(name));
        a->setObjectName(q(name));
        a->setCheckable(checkable);
        actions_[name] = a;
        return a;
    };
    // The card, rate and receiver-type menus of the sound system gather under one title,
    // so the menu bar holds on one line in both languages.
    QMenu* sound = menu(nullptr, ctl::Menu_son, "&Sound / Son");
    for (const auto& row : kCardRoles) {
        QMenu* m = menu(sound, row.menu, row.captionEnglish);
        item(m, defaultCardItem(row), true);
        // Each card role gets a default item plus the items numbered 1 to kMaxCards inclusive, all
        // checkable.
        for (int k = 1; k <= kMaxCards; ++k) item(m, cardItem(row, k), true);
    }
    QMenu* rates = menu(sound, ctl::Frequence_echantillonnage, "&Sampling frequency");
    for (const auto& r : kRateItems) item(rates, r.name, true);
    QMenu* type = menu(sound, ctl::Type_recepteur, "&Receiver type");
    item(type, ctl::Recepteur_type_SdR, true);
    item(type, ctl::Recepteur_conversion_directe, true);
    // Mute's Ctrl+Shift+M lives on the action itself. It is not in kKeyRows, so its hint gets no
    // shortcut suffix.
    item(sound, ctl::Mute, true)->setShortcut(QKeySequence("Ctrl+Shift+M"));
    QMenu* settings = menu(nullptr, ctl::Menu_reglages, "Se&ttings / Réglages");
    item(settings, ctl::Parametres_standard, false);
    item(settings, ctl::Rig_control, true);
    item(settings, ctl::S_meter_reference, false);
    QMenu* band = menu(settings, ctl::Band_display, "Band display");
    const auto choices = [&](ControlName name, const char* caption, std::span<const ChoiceItem> items) {
        QMenu* m = menu(band, name, caption);
        for (const ChoiceItem& choice : items) item(m, choice.name, true);
    };
    choices(ctl::Tuning_step, "Tuning step", kStepItems);
    item(band, ctl::Peak_hold, true);
    choices(ctl::Waterfall_speed, "Waterfall speed", kSpeedItems);
    choices(ctl::Colour_range, "Waterfall colours", kRangeItems);
    QMenu* output = menu(settings, ctl::Portserie_sortie, "Serial port (PTT output)");
    QMenu* input = menu(settings, ctl::Port_serie_entree, "Serial port (PTT input)");
    // Ports run from 0 to kPorts inclusive, so each of the two PTT menus holds kPorts + 1 items.
    for (int n = 0; n <= SerialPtt::kPorts; ++n) {
        item(output, SerialPttController::outputItem(n), true);
        item(input, SerialPttController::inputItem(n), true);
    }
    QMenu* language = menu(nullptr, ctl::Langue, "&Language / Langue");
    item(language, ctl::English1, true);
    item(language, ctl::Francais1, true);
    QMenu* help = menu(nullptr, ctl::Aide, "&Help");
    item(help, ctl::Help, false);
    item(help, ctl::A_propos_de, false);
    // Exit is an action on the menu bar itself, not inside a menu, so it is registered by hand
    // rather than through item.
    QAction* exit = bar->addAction("&Exit");
    exit->setObjectName(q(ctl::Abandon));
    actions_[ctl::Abandon] = exit;
}

namespace {

// One widget of the layout, as its kind makes it, in `parent`.
QWidget* makeWidget(const WidgetRow& row, QWidget* parent) {
    QWidget* w = nullptr;
    switch (row.kind) {
        case WidgetKind::Group: w = new QGroupBox(row.caption, parent); break;
        case WidgetKind::Toggle:
        case WidgetKind::Push: {
            auto* b = new QPushButton(row.caption, parent);
            b->setCheckable(row.kind == WidgetKind::Toggle);
            b->setFocusPolicy(Qt::NoFocus);  // the arrow keys tune
            w = b;
            break;
        }
        case WidgetKind::Label: {
            auto* l = new QLabel(row.caption, parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            w = l;
            break;
        }
        case WidgetKind::Edit: w = new QLineEdit(parent); break;
        case WidgetKind::Memo: {
            auto* m = new QPlainTextEdit(parent);
            m->setReadOnly(true);
            w = m;
            break;
        }
        case WidgetKind::Slider: {
            auto* s = new QSlider(Qt::Horizontal, parent);
            // A default range that mirrorWidget replaces once the model gives a non-zero minimum
            // or maximum.
            s->setRange(2, 20);
            w = s;
            break;
        }
        case WidgetKind::Meter: {
            auto* m = new QProgressBar(parent);
            m->setRange(0, 20);
            m->setTextVisible(false);
            w = m;
            break;
        }
        case WidgetKind::UpDown: {
            auto* s = new QSpinBox(parent);
            // With keyboard tracking off, typed digits emit valueChanged only when the entry is
            // committed, not on each keystroke.
            s->setKeyboardTracking(false);
            // Click focus only, so tabbing never lands in the box and the arrow keys stay with the
            // window's tuning.
            s->setFocusPolicy(Qt::ClickFocus);
            w = s;
            break;
        }
    }
    return w;
}

}  // namespace

void MainWindow::buildWidgets() {
    for (const WidgetRow& row : kWidgetRows) {
        // A row with a parent looks it up with at(), which throws if the parent is not built yet.
        // A group's row must therefore come before its children in kWidgetRows.
        QWidget* w = makeWidget(row, row.parent ? widgets_.at(*row.parent) : centralWidget());
        w->setObjectName(q(row.name));
        w->setGeometry(row.x, row.y, row.w, row.h);
        // Tooltip duration is in milliseconds.
        w->setToolTipDuration(10000);  // a hint stays 10 s
        widgets_[row.name] = w;
    }
    styleWidgets();
}

void MainWindow::styleWidgets() {
    // The readout that matters most stands out; so does the transmit light. Its blue is
    // dark on a light desktop and light on a dark one: the window follows the desktop's
    // palette, and only these few colours are the program's own.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QString readout = QString("font-weight: bold; font-size: 14px; color: %1;").arg(dark ? "#8fb4ff" : "#003399");
    widgets_[ctl::FREQUENCE_USB]->setStyleSheet(readout);
    widgets_[ctl::FREQUENCE_LSB]->setStyleSheet(readout);
    widgets_[ctl::Label_Frequence_centrale]->setStyleSheet("font-size: 9px;");
    widgets_[ctl::Label_TX_en_cours]->setStyleSheet(
        "background: red; color: white; font-weight: bold; qproperty-alignment: AlignCenter;");
    widgets_[ctl::Label_saturation]->setStyleSheet("color: red; font-weight: bold;");
    widgets_[ctl::S_meter]->setStyleSheet("font-weight: bold;");
    for (const ControlName name : {ctl::detecte_PC_pb_RX, ctl::detecte_PC_pb_TX})
        widgets_[name]->setStyleSheet("color: red; font-weight: bold;");
    for (const ControlName name :
         {ctl::Label_TX3, ctl::Label_TX4, ctl::Label_Fe, ctl::Label_Utilisateur, ctl::Label_Niveau_TX})
        widgets_[name]->setStyleSheet("font-size: 9px;");
    // Buttons whose captions are long for their place.
    for (const auto& b : kBandButtons) widgets_[b.name]->setStyleSheet("font-size: 10px; padding: 0px;");
    for (const ControlName name : {ctl::FM_Commercial_96, ctl::FM_Commercial_192})
        widgets_[name]->setStyleSheet("font-size: 9px; padding: 0px;");
    // The cast relies on Memo_Versions being a Memo row. raise() puts it above the siblings it
    // overlaps.
    auto* versions = static_cast<QPlainTextEdit*>(widgets_[ctl::Memo_Versions]);
    versions->setPlainText(kVersions);
    versions->raise();
    // These start hidden; the mirror pass in the constructor then sets each one's visibility from
    // the model.
    for (const ControlName name : {ctl::Label_TX_en_cours, ctl::Memo_Versions, ctl::Label_saturation,
                                   ctl::detecte_PC_pb_RX, ctl::detecte_PC_pb_TX})
        widgets_[name]->hide();
}

void MainWindow::mirror(ControlName name, const Control& c) {
    const std::string_view text = name.text();
    // A dialog receives its own name as "" and a dotted name without the prefix. For a dialog
    // named D, "D.X" arrives as "X".
    for (CorrectionDialog* dialog : {rxDialog_, txDialog_}) {
        const std::string window = dialog->objectName().toStdString();
        if (text == window) return dialog->mirror("", c);
        if (text.starts_with(window + ".")) return dialog->mirror(std::string(text.substr(window.size() + 1)), c);
    }
    if (name == ctl::Form1) {
        // An empty caption leaves the title as it is.
        if (!c.caption.empty()) setWindowTitle(q(c.caption));
        return;
    }
    if (text.starts_with("Image_limite")) {
        // No widget is registered under these names; a change to one only repaints the band
        // display.
        waterfall_->update();
        return;
    }
    if (const auto a = actions_.find(name); a != actions_.end()) {
        mirrorAction(*a->second, c);
        // The up-down control's arrows follow the tuning step chosen.
        if (c.down && text.starts_with("Step_")) showTuningStep();
        return;
    }
    if (const auto m = menus_.find(name); m != menus_.end()) {
        if (!c.caption.empty()) m->second->setTitle(q(c.caption));
        m->second->setToolTip(q(c.hint));
        m->second->setEnabled(c.enabled);
        return;
    }
    if (const auto w = widgets_.find(name); w != widgets_.end()) mirrorWidget(name, *w->second, c);
}

void MainWindow::mirrorAction(QAction& a, const Control& c) {
    // An empty caption keeps the current text, while the hint is always replaced, even by an empty
    // one. The checked state only applies to checkable actions.
    if (!c.caption.empty()) a.setText(q(c.caption));
    a.setToolTip(q(c.hint));
    a.setEnabled(c.enabled);
    a.setVisible(c.visible);
    if (a.isCheckable()) a.setChecked(c.down);
}

void MainWindow::mirrorWidget(ControlName name, QWidget& widget, const Control& c) {
    QWidget* w = &widget;
    // The shortcut is appended to the hint: a hint H on the USB button becomes "H (Ctrl+U)".
    w->setToolTip(q(c.hint) + shortcutOf(name));
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!c.caption.empty()) b->setText(q(c.caption));
        if (b->isCheckable()) b->setChecked(c.down);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (!c.caption.empty()) g->setTitle(q(c.caption));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        const std::string& shown = c.text.empty() ? c.caption : c.text;
        // A label shows the model's text, falling back to its caption. When both are empty, the
        // label keeps what it shows.
        if (!shown.empty() || !c.text.empty()) l->setText(q(shown));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Rewriting only on a difference keeps the cursor where the user is typing when the model
        // echoes the same text back.
        if (e->text() != q(c.text)) e->setText(q(c.text));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        // Only the log memo is copied from the model; the versions memo keeps the text
        // styleWidgets gave it. CRLF becomes LF, and the cursor moves to the end so the newest
        // line shows.
        if (name == ctl::Memo_Log && memo->toPlainText() != q(c.text)) {
            QString text = q(c.text);
            text.replace("\r\n", "\n");
            memo->setPlainText(text.trimmed());
            memo->moveCursor(QTextCursor::End);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Blocking signals stops a value set from the model from coming back as valueChanged,
        // which the handlers would treat as a user change.
        const QSignalBlocker quiet(spin);
        // A range of 0 to 0 in the model means none is given, so the widget keeps its own.
        if (c.minimum != 0 || c.maximum != 0) spin->setRange(c.minimum, c.maximum);
        spin->setValue(c.position);
    } else if (auto* slider = qobject_cast<QSlider*>(w)) {
        const QSignalBlocker quiet(slider);
        if (c.minimum != 0 || c.maximum != 0) slider->setRange(c.minimum, c.maximum);
        slider->setValue(c.position);
    } else if (auto* meter = qobject_cast<QProgressBar*>(w)) {
        if (c.minimum != 0 || c.maximum != 0) meter->setRange(c.minimum, c.maximum);
        meter->setValue(c.position);
    }
    // Raised again each time it is shown, so it stays above the widgets it overlaps.
    if (name == ctl::Memo_Versions && c.visible) w->raise();
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    // A notch away from the user tunes up, towards the user down, as over the up-down
    // control (Qt's angle is positive away from the user).
    const int delta = event->angleDelta().y();
    // Each event counts as one notch whatever its size: a delta of 120 and one of 15 both give +1.
    if (delta != 0) station_.receiver().mouseWheel(delta > 0 ? 1 : -1);
    // The event is accepted even with no vertical delta, so a horizontal scroll goes no further.
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        // Arrow keys move one tuning step and Page Up/Down ten. Any other key goes to
        // QMainWindow's own handling, unaccepted here.
        case Qt::Key_Right: station_.receiver().stepTuning(1); break;
        case Qt::Key_Down:
        case Qt::Key_Left: station_.receiver().stepTuning(-1); break;
        case Qt::Key_PageUp: station_.receiver().stepTuning(10); break;
        case Qt::Key_PageDown: station_.receiver().stepTuning(-10); break;
        default: QMainWindow::keyPressEvent(event); return;
    }
    event->accept();
}

namespace {

// The keyboard's way to the buttons: the same click as the mouse's.
struct KeyRow {
    const char* keys;
    ControlName control;
};

// One table feeds both the shortcuts and the hint suffixes from shortcutOf, so a key added here
// shows up in its button's hint too.
constexpr KeyRow kKeyRows[] = {
    {"Ctrl+U", ctl::USB},
    {"Ctrl+L", ctl::LSB},
    {"Ctrl+A", ctl::AM},
    {"Ctrl+M", ctl::FM},
    {"Ctrl+1", ctl::Bande_550_850},
    {"Ctrl+2", ctl::Bande_400_1100},
    {"Ctrl+3", ctl::Bande_1200},
    {"Ctrl+4", ctl::Bande_2100},
    {"Ctrl+5", ctl::Bande_2700},
    {"Ctrl+6", ctl::Bande_3300},
    {"Ctrl+7", ctl::Bande_4000},
    {"Ctrl+8", ctl::Bande_max},
    {"Ctrl+G", ctl::Bouton_CAG_RX},
    {"Ctrl+W", ctl::REDUCTEUR_WIENER_FAIBLE},
    {"Ctrl+Shift+W", ctl::REDUCTEUR_WIENER_FORT},
};

}  // namespace

void MainWindow::addShortcuts() {
    for (const KeyRow& row : kKeyRows) {
        auto* shortcut = new QShortcut(QKeySequence(row.keys), this);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, name = row.control] {
            // widgets_.at throws for a name that is not a widget. A widget that is not a button,
            // or one that is disabled or hidden, ignores the key.
            auto* button = qobject_cast<QAbstractButton*>(widgets_.at(name));
            // click() emits clicked, so the key reaches the same onClick handler as the mouse
            // does.
            if (button && button->isEnabled() && !button->isHidden()) button->click();
        });
    }
    auto* frequency = new QShortcut(QKeySequence("Ctrl+F"), this);
    // Ctrl+F and Ctrl+Q are not in kKeyRows, so no hint shows them. Ctrl+Q goes through close and
    // thus closeEvent.
    QObject::connect(frequency, &QShortcut::activated, this, [this] { askFrequency(); });
    auto* quit = new QShortcut(QKeySequence("Ctrl+Q"), this);
    QObject::connect(quit, &QShortcut::activated, this, [this] { close(); });
}

// A control's shortcut, as its hint ends: " (Ctrl+U)".
QString MainWindow::shortcutOf(ControlName name) {
    // A linear search where the first matching row wins; a control with no row gets an empty
    // suffix, leaving its hint unchanged.
    for (const KeyRow& row : kKeyRows)
        if (row.control == name) return QString(" (") + row.keys + ")";
    return {};
}

void MainWindow::askFrequency() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, q(station_.text("Frequency", "Fréquence")),
                              q(station_.text("Frequency to tune to (14.195 MHz, 7074k, 7074000 Hz):",
                                              "Fréquence où s'accorder (14.195 MHz, 7074k, 7074000 Hz) :")),
                              QLineEdit::Normal, QString(), &ok);
    // Cancel leaves ok false and nothing is entered. A typed entry may offer to move the centre
    // frequency.
    if (ok) enterFrequency(text, true);
}

void MainWindow::askMeterReference() {
    bool ok = false;
    const double dbm = QInputDialog::getDouble(
        this, q(station_.text("S-meter reference", "Référence du S-mètre")),
        q(station_.text("The receive card's full scale in dBm (measure it with a signal generator; "
                        "-10 dBm suits many sound cards):",
                        "La pleine échelle de la carte de réception en dBm (mesurez-la avec un générateur ; "
                        "-10 dBm convient à bien des cartes son) :")),
        station_.meter().fullScaleDbm(), -60, 30, 1, &ok);
    if (ok) station_.receiver().meterReferenceChange(dbm);
}

ReceiverControls::Entry MainWindow::enterFrequency(const QString& text, bool askToMoveCentre) {
    using Entry = ReceiverControls::Entry;
    const Entry entry = station_.receiver().enterFrequency(text.toStdString());
    // The receiver's verdict comes back unchanged. Only an out-of-band entry with askToMoveCentre
    // set goes on to the question.
    if (entry != Entry::OutsideBand || !askToMoveCentre) return entry;
    // The band is the centre frequency ± half the rate: the centre may move so the
    // frequency lies where the receiver is tuned now (the radio's own dial to follow).
    const std::int64_t hz = *parseFrequencyEntry(text.toStdString());
    // The proposed centre keeps the current tuning offset. Entering 7074000 Hz with an offset of
    // 12000 Hz proposes 7062000.
    const std::string centre = std::to_string(hz - station_.tuning().offsetHz());
    const std::string question = station_.text(
        "This frequency is outside the band the receiver takes. Move the centre frequency to " + centre +
            " Hz (and tune the radio there)?",
        "Cette fréquence est hors de la bande que reçoit le récepteur. Déplacer la fréquence centrale à " + centre +
            " Hz (et y accorder la radio) ?");
    if (QMessageBox::question(this, "Orvandel", q(question)) == QMessageBox::Yes)
        station_.settings().centreFrequencyChange(centre);
    return entry;
}

void MainWindow::restorePlacement() {
    const std::optional<WindowPlacement> saved = station_.bandDisplay().savedWindow();
    // The trace height is restored even when no window placement was saved.
    if (const std::optional<int> split = station_.bandDisplay().savedTraceHeight()) waterfall_->setTraceHeight(*split);
    if (!saved) {
        resize(kFormWidth, kFormHeight);
        move(0, 0);
        return;
    }
    // The saved size never goes below the form's size: a saved 640 × 480 becomes 800 × 594.
    resize(std::max(saved->width, kFormWidth), std::max(saved->height, kFormHeight));
    // A place on a screen no longer there (a monitor unplugged) gives the screen's corner.
    const QRect wanted(saved->x, saved->y, width(), height());
    // The screen test uses the rectangle's centre at the size just applied. With no screen there,
    // the window goes to (0, 0).
    move(QGuiApplication::screenAt(wanted.center()) ? wanted.topLeft() : QPoint(0, 0));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Each resize, whether the user's or restorePlacement's, lays the window out again.
    layOut();
}

void MainWindow::layOut() {
    // A window smaller than the form gives no extra room. At 1000 × 700, extraWidth is 200 and
    // extraHeight 106: the band display grows by 200 × 106, and each top-level row moves 100 right
    // and 106 down.
    const int extraWidth = std::max(width() - kFormWidth, 0);
    const int extraHeight = std::max(height() - kFormHeight, 0);
    waterfall_->setGeometry(kWaterfallLeft, kWaterfallTop, Display::kWidth + extraWidth,
                            WaterfallImage::kHeaderHeight + Display::kHeight + extraHeight);
    for (const WidgetRow& row : kWidgetRows)
        if (!row.parent) widgets_.at(row.name)->move(row.x + extraWidth / 2, row.y + extraHeight);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // closing_ makes the placement save and formClose happen once, however many times close is
    // requested. The event is accepted every time.
    if (!closing_) {
        closing_ = true;
        // The placement is saved before the station is told the form closes.
        station_.bandDisplay().saveWindow({x(), y(), width(), height()}, waterfall_->traceHeight());
        station_.formClose();
    }
    event->accept();
}

}  // namespace orv
