/*
 * Carries out the station's requests on screen with Qt: a fixed-size message dialog, standard
 * boxes, beeps, focus, a help browser, the about box and the frequency memory dialog. GuiView
 * needs attach before the calls that use the station or main window; until then setFocus and
 * openFrequencyMemory do nothing and boxes get no parent. One message dialog is kept and reused
 * for every message, and the help window is made on first use and then kept.
 */
#include "gui/gui_view.hpp"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/qt_text.hpp"
#include "gui/main_window.hpp"
#include "ui/message_window.hpp"

namespace orv {

MessageDialog::MessageDialog() {
    setObjectName("Form36");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(418, 73 + 30);
    setStyleSheet("QDialog { background: #87CEEB; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("Memo_message");
    text_->setReadOnly(true);
    text_->setStyleSheet("font-weight: bold; background: #87CEEB; border: none;");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK_message");
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(text_);
    layout->addWidget(ok);
}

void MessageDialog::show(const std::string& title, const std::string& text) {
    setWindowTitle(q(title));
    QString t = q(text);
    // CR LF pairs become single newlines before the text is shown, so each break counts once.
    t.replace("\r\n", "\n");
    text_->setPlainText(t);
}

void GuiView::attach(Station& station, MainWindow& window) {
    station_ = &station;
    window_ = &window;
}

void GuiView::openMessageWindow(const std::string& title, const std::string& text) {
    messages_.show(title, text);
    const QPoint pointer = QCursor::pos();
    // The dialog is placed from the pointer's position through messageWindowTopLeft, then exec
    // blocks until OK.
    const auto [x, y] = messageWindowTopLeft(pointer.x(), pointer.y());
    messages_.move(x, y);
    messages_.exec();  // modal; the timers go on meanwhile
}

// Only title and text change; the dialog is neither moved nor shown.
void GuiView::replaceMessageWindow(const std::string& title, const std::string& text) { messages_.show(title, text); }

void GuiView::showStandardBox(BoxIcon icon, const std::string& text) {
    if (icon == BoxIcon::Error)
        QMessageBox::critical(window_, "Orvandel", q(text));
    else
        QMessageBox::information(window_, "Orvandel", q(text));
}

// Both numbers are ignored; only the system beep sounds.
void GuiView::beep(int, int) { QApplication::beep(); }

void GuiView::setFocus(const std::string& control) {
    if (!window_) return;
    // Only controls that are widgets can take focus; a name with no control is ignored.
    if (auto* w = qobject_cast<QWidget*>(window_->control(control))) w->setFocus();
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 640);
}

void HelpWindow::showPage(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
    // The page's own title, or the program's name when it has none.
    setWindowTitle(browser_->documentTitle().isEmpty() ? "Orvandel" : browser_->documentTitle());
    show();
    raise();
    activateWindow();
}

void GuiView::openHelp(const std::string& file, int) {
    // The help is ours: one HTML page per language in place of the two help files.
    const bool french = file.rfind("AIDE", 0) == 0;
    const QString page = french ? "aide_fr.html" : "help_en.html";
    const QString path = q(helpFolder_) + "/" + page;
    if (!helpFolder_.empty() && QFile::exists(path)) {
        // One window, parented to the main window, is made on first use and reused for later
        // pages.
        if (!help_) help_ = std::make_unique<HelpWindow>(window_);
        help_->showPage(path);
        return;
    }
    QMessageBox::information(window_, "Orvandel",
                             french ? "L'aide (" + page + ") n'est pas installée." : "The help (" + page + ") is not installed.");
}

void GuiView::openFrequencyMemory() {
    if (!station_) return;
    FrequencyDialog dialog(*station_, window_);
    dialog.exec();
}

void GuiView::openAbout() {
    // French only when a station is attached and its language is French.
    const bool french = station_ && station_->language() == kFrench;
    QMessageBox::about(window_, french ? "A propos d'Orvandel" : "About Orvandel",
                       QString("Orvandel ") + ORVANDEL_VERSION + "\n\n" +
                           (french ? "Emetteur-récepteur radio logiciel sur les cartes son du PC.\n"
                                     "Logiciel libre sous licence GPL version 3 ou suivante."
                                   : "A software-defined-radio transceiver on the PC's sound cards.\n"
                                     "Free software under the GPL, version 3 or later."));
}

FrequencyDialog::FrequencyDialog(Station& station, QWidget* parent) : QDialog(parent) {
    setObjectName(q(ctl::Form52));
    move(470, 20);
    FrequencyWindow& logic = station.frequencyWindow();
    ControlsModel& controls = station.controls();
    // The fields and captions below are read only after the logic is activated.
    logic.activate();
    setWindowTitle(q(controls.get(ctl::Form52).caption));
    auto* grid = new QGridLayout(this);
    // Twelve rows, each an edit and a select button named by the k-th entries of kFrequencyEdits
    // and kFrequencySelects; k goes to the logic as 1 to 12.
    for (int k = 1; k <= 12; ++k) {
        const ControlName edit = ctl::kFrequencyEdits[static_cast<std::size_t>(k - 1)];
        auto* field = new QLineEdit(q(controls.get(edit).text), this);
        field->setObjectName(q(edit));
        QObject::connect(field, &QLineEdit::textEdited, this,
                         [&logic, k](const QString& text) { logic.editChange(k, text.toStdString()); });
        const ControlName select = ctl::kFrequencySelects[static_cast<std::size_t>(k - 1)];
        auto* button = new QPushButton(q(controls.get(select).caption), this);
        button->setObjectName(q(select));
        QObject::connect(button, &QPushButton::clicked, this, [&logic, &controls, field, edit, k] {
            logic.selectClick(k);
            // After a select the field is reloaded from its control, which the logic may have
            // changed.
            field->setText(q(controls.get(edit).text));
        });
        grid->addWidget(field, k - 1, 0);
        grid->addWidget(button, k - 1, 1);
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    auto* cancel = new QPushButton(q(controls.get(ctl::Annuler).caption), this);
    cancel->setObjectName(q(ctl::Annuler));
    auto* help = new QPushButton(q(controls.get(ctl::Bouton_aide).caption), this);
    help->setObjectName(q(ctl::Bouton_aide));
    // OK lets the logic act before the dialog closes; cancel only rejects and tells the logic
    // nothing.
    QObject::connect(ok, &QPushButton::clicked, this, [this, &logic] {
        logic.okClick();
        accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, this, [&logic] { logic.helpClick(); });
    grid->addWidget(ok, 12, 0);
    grid->addWidget(cancel, 12, 1);
    // The help button spans both columns of the last row.
    grid->addWidget(help, 13, 0, 1, 2);
}

}  // namespace orv
