// The window over a station on the scripted sound system, off screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QShortcut>
#include <QSpinBox>
#include <QPalette>
#include <algorithm>
#include <QRegularExpression>
#include <QFile>
#include <QMenu>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include "gui/gui_view.hpp"
#include "gui/main_window.hpp"
#include "gui/window_layout.hpp"
#include "station/sound_menus.hpp"
#include "platform/install_paths.hpp"
#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

// A station receiving at 44100 with its window.
struct Windowed : StationFixture {
    // Declared before the window, so it is destroyed after it; both the window and the station
    // hold it.
    WaterfallImage waterfall;
    std::unique_ptr<MainWindow> window;

    // The window is built first; only then is the station given the canvas and receiving started.
    Windowed() {
        window = std::make_unique<MainWindow>(*station, waterfall);
        station->setWaterfallCanvas(&waterfall);
        startReceiving();
    }
    // Looks a control up by object name and casts it; the result is nullptr when no object has
    // that name or it is of another type.
    template <typename T>
    T* widget(const std::string& name) {
        return qobject_cast<T*>(window->control(name));
    }
    // Tries a button first and then a menu action, so a name used by both reaches the button; a
    // name matching neither fails the test.
    void click(const std::string& name) {
        if (auto* b = widget<QAbstractButton>(name)) b->click();
        else if (auto* a = widget<QAction>(name)) a->trigger();
        else ADD_FAILURE() << "no control " << name;
    }
};

// A recording at 44100 cannot give broadcast FM's rates, nor any other: the buttons and
// the rate menu say so, and mode, rate and settings stay as they were.
TEST(MainWindow, AModeOrRateTheRecordingCannotCarryIsRefusedAndNothingStops) {
    Windowed f;
    // With only 44100 available to capture, every other rate and every broadcast FM mode must be
    // refused.
    f.wave.captureRates = {44100};
    // Snapshot of the saved settings, to prove a refusal writes nothing.
    const std::string settings = f.files.contents.at(f.files.pathOf(kConfigFileName));
    for (const char* control : {"FM_Commercial_96", "FM_Commercial_192", "Fe_96000", "Fe_12000"}) {
        SCOPED_TRACE(control);
        f.view.messages.clear();
        f.click(control);
        ASSERT_EQ(f.view.messages.size(), 1u);
        const std::string& said = f.view.messages[0].text;
        // A control whose name starts with "FM_" is a mode, and the other names are rates; rfind
        // at position 0 is a prefix test.
        const bool mode = std::string(control).rfind("FM_", 0) == 0;
        EXPECT_NE(said.find(mode ? "Broadcast FM needs a recording or a sound card at 96000 or 192000 samples/s"
                                 : "cannot capture at"),
                  std::string::npos)
            << said;
        EXPECT_EQ(f.rx().mode, Mode::Usb);
        EXPECT_EQ(f.sizes().fee, 44100);
        EXPECT_TRUE(f.flags().processingRunning);
        EXPECT_EQ(f.files.contents.at(f.files.pathOf(kConfigFileName)), settings);
        // One tick lets the widgets catch up with the model before their state is checked.
        f.tick();
        EXPECT_FALSE(f.widget<QAbstractButton>("FM_Commercial_96")->isChecked());
        EXPECT_TRUE(f.widget<QAbstractButton>("USB")->isChecked());
        auto* item = f.widget<QAction>("Fe_44100");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isChecked());
    }
    // In French too.
    f.station->languages().frenchClick();
    f.view.messages.clear();
    f.click("FM_Commercial_96");
    ASSERT_EQ(f.view.messages.size(), 1u);
    // The French text also names the rate the capture runs at.
    EXPECT_NE(f.view.messages[0].text.find("La FM de radiodiffusion demande un enregistrement ou une carte son à 96000 ou "
                                           "192000 échantillons/s, et la capture tourne à 44100"),
              std::string::npos)
        << f.view.messages[0].text;
}

// Names come from the form's widget rows, the card items, the card roles' menus and the rate
// items, plus a fixed list; each must resolve to an object carrying exactly that name.
TEST(MainWindow, EveryFormNameOfTheReceiverIsAWidgetOrAMenuItem) {
    Windowed f;
    std::vector<std::string> expected = {"Image_spectre", "English1", "Francais1", "Help", "A_propos_de", "Abandon",
                                         "Parametres_standard", "Portserie_sortie", "Port_serie_entree",
                                         "Frequence_echantillonnage", "Type_recepteur", "Recepteur_type_SdR",
                                         "Recepteur_conversion_directe"};
    for (const WidgetRow& row : kWidgetRows) expected.emplace_back(row.name.text());
    for (const auto& item : cardItems()) expected.emplace_back(item.name.text());
    for (const auto& role : kCardRoles) expected.emplace_back(role.menu.text());
    for (const auto& rate : kRateItems) expected.emplace_back(rate.name.text());
    for (const auto& name : expected) {
        QObject* control = f.window->control(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName().toStdString(), name);
    }
    // The window opens at the form's own 800 by 594.
    EXPECT_EQ(f.window->width(), 800);
    EXPECT_EQ(f.window->height(), 594);
}

TEST(MainWindow, ClicksReachTheStationAndTheModelReachesTheWidgets) {
    Windowed f;
    f.click("LSB");
    EXPECT_EQ(f.rx().mode, Mode::Lsb);
    EXPECT_TRUE(f.widget<QAbstractButton>("LSB")->isChecked());
    EXPECT_FALSE(f.widget<QAbstractButton>("USB")->isChecked());
    f.click("Bande_2100");
    EXPECT_EQ(f.tuning().bandWidthHz(), 2100);
    EXPECT_TRUE(f.widget<QAbstractButton>("Bande_2100")->isChecked());
    f.click("Carte_son_par_defaut_HP");
    EXPECT_EQ(f.engine().cards()[CardRole::Speaker], kDefaultCard);
    EXPECT_TRUE(f.widget<QAction>("Carte_son_par_defaut_HP")->isChecked());
    f.click("Fe_48000");
    EXPECT_EQ(f.sizes().fee, 48000);
    EXPECT_TRUE(f.widget<QAction>("Fe_48000")->isChecked());
    EXPECT_FALSE(f.widget<QAction>("Fe_44100")->isChecked());
    f.click("Recepteur_conversion_directe");
    EXPECT_FALSE(f.rx().receiverIsSdR);
    EXPECT_TRUE(f.widget<QAction>("Recepteur_conversion_directe")->isChecked());
    f.click("AM");  // AM allows only 44100 and 48000
    // The rate item is disabled rather than removed.
    EXPECT_FALSE(f.widget<QAction>("Fe_96000")->isEnabled());
    // A change made by the station shows: the HF readout follows the centre frequency.
    f.widget<QLineEdit>("Frequence_centrale")->setText("14000000");
    f.station->settings().centreFrequencyChange("14000000");
    f.station->receiver().setTuneOffset(1000);
    // Centre 14 000 000 Hz plus an offset of 1000 Hz reads as 14 001.000 kHz, with a space between
    // thousands.
    EXPECT_NE(f.widget<QLabel>("FREQUENCE_USB")->text().toStdString().find("14 001.000"), std::string::npos);
    // The settings menu's rig control, on and off, its tick following the station.
    f.click("Rig_control");
    EXPECT_TRUE(f.station->rigControl().running());
    EXPECT_TRUE(f.widget<QAction>("Rig_control")->isChecked());
    EXPECT_EQ(f.widget<QAction>("Rig_control")->text().toStdString(),
              "Rig control for WSJT-X, fldigi… (Hamlib NET rigctl)");
    f.click("Rig_control");
    EXPECT_FALSE(f.station->rigControl().running());
    EXPECT_FALSE(f.widget<QAction>("Rig_control")->isChecked());
}

TEST(MainWindow, TheLanguageMenuSwitchesTheCaptions) {
    Windowed f;
    f.click("Francais1");
    EXPECT_EQ(f.widget<QAbstractButton>("Connection")->text().toStdString(), "Ouverture lien");
    EXPECT_EQ(f.widget<QGroupBox>("Group_FREQUENCE_HF")->title().toStdString(), "Fréquence HF (KHz)");
    EXPECT_EQ(f.widget<QAbstractButton>("FM_Commercial_192")->text().toStdString(), "Radio FM (192KHz)");
    EXPECT_EQ(f.widget<QAction>("Abandon")->text().toStdString(), "Abandon");
    EXPECT_TRUE(f.widget<QAction>("Francais1")->isChecked());
    f.click("English1");
    EXPECT_EQ(f.widget<QAbstractButton>("Connection")->text().toStdString(), "Link opening");
    EXPECT_EQ(f.widget<QAbstractButton>("Bouton_spectre_gris")->toolTip().toStdString(), "Waterfall in grey levels");
}

TEST(MainWindow, AWheelNotchAndAnArrowKeyEachMoveTheOffsetByOneStep) {
    Windowed f;
    const std::int32_t start = f.tuning().offsetHz();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &up);
    // An up arrow moves 10 Hz and a page down 100 Hz, ten steps.
    EXPECT_EQ(f.tuning().offsetHz(), start + 10);  // one step of the up-down control
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &pageDown);
    EXPECT_EQ(f.tuning().offsetHz(), start + 10 - 100);
    // A notch away from the user tunes up ten steps, towards the user down, as the up-down
    // control's own wheel does.
    const struct {
        int angle;
        std::int32_t change;
    } notches[] = {{120, 100}, {-120, -100}, {-120, -100}};
    std::int32_t expected = start + 10 - 100;
    for (const auto& n : notches) {
        // The fixture's clock moves 50 between notches, so each notch arrives at its own time.
        f.clock.advance(50);
        QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, n.angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.window.get(), &notch);
        expected += n.change;
        EXPECT_EQ(f.tuning().offsetHz(), expected) << n.angle;
    }
    auto* spin = f.widget<QSpinBox>("REGLAGE_FREQUENCE");
    ASSERT_NE(spin, nullptr);
    const int position = spin->value();
    // The spin box's own step only has to move its value upward.
    spin->stepUp();  // what a notch away does over it
    EXPECT_GT(spin->value(), position);
}

// A typed frequency inside the band tunes there (in the up-down control's steps, the
// readout showing it); outside, or not a frequency, nothing moves.
TEST(MainWindow, AFrequencyTypedInTunesThere) {
    Windowed f;
    using Entry = ReceiverControls::Entry;
    const std::int64_t centre = f.tuning().centreFrequencyHz();
    // Centre plus 5230 Hz written in kHz with a "k" suffix; std::to_string gives six decimals, for
    // a centre of 7074000 "7079.230000k".
    const std::string inside = std::to_string((centre + 5230) / 1000.0) + "k";
    EXPECT_EQ(f.window->enterFrequency(QString::fromStdString(inside), false), Entry::Tuned) << inside;
    EXPECT_EQ(f.tuning().offsetHz(), 5230);
    EXPECT_NE(f.widget<QLabel>("FREQUENCE_USB")
                  ->text()
                  .toStdString()
                  .find(hfReadout(5230, static_cast<std::int32_t>(centre))),
              std::string::npos);
    // "28.5" is read as a frequency outside the band, and "hello" as no frequency at all.
    EXPECT_EQ(f.window->enterFrequency("28.5", false), Entry::OutsideBand);
    EXPECT_EQ(f.window->enterFrequency("hello", false), Entry::NotAFrequency);
    // Neither refusal moves the offset.
    EXPECT_EQ(f.tuning().offsetHz(), 5230);
    f.click("La_Frequence_fixe");
    // With the fixed frequency chosen, the same entry reports Fixed instead of tuning.
    EXPECT_EQ(f.window->enterFrequency(QString::fromStdString(inside), false), Entry::Fixed);
}

// The keyboard reaches the buttons as the mouse does, and the hints name the keys.
TEST(MainWindow, ShortcutsClickTheButtonsAndTheHintsNameThem) {
    Windowed f;
    f.window->show();
    // Emits activated() on every shortcut whose key matches, skipping key events and focus
    // altogether.
    const auto press = [&](const char* keys) {
        for (QShortcut* s : f.window->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(keys)) emit s->activated();
    };
    press("Ctrl+L");
    EXPECT_EQ(f.rx().mode, Mode::Lsb);
    press("Ctrl+4");
    EXPECT_EQ(f.tuning().bandWidthHz(), 2100);
    EXPECT_TRUE(f.widget<QAbstractButton>("Bande_2100")->isChecked());
    const bool agc = f.widget<QAbstractButton>("Bouton_CAG_RX")->isChecked();
    press("Ctrl+G");
    // Ctrl+G flips the RX AGC button from whatever state it started in.
    EXPECT_NE(f.widget<QAbstractButton>("Bouton_CAG_RX")->isChecked(), agc);
    EXPECT_TRUE(f.widget<QAbstractButton>("LSB")->toolTip().endsWith("(Ctrl+L)"));
    EXPECT_TRUE(f.widget<QAbstractButton>("Bande_2100")->toolTip().endsWith("(Ctrl+4)"));
    // The speaker's mute is an item of the sound menu, its key shown beside it.
    auto* mute = f.widget<QAction>("Mute");
    ASSERT_NE(mute, nullptr);
    // The mute's key is set on the action, so the menu shows it beside the item.
    EXPECT_EQ(mute->shortcut(), QKeySequence("Ctrl+Shift+M"));
    mute->trigger();
    EXPECT_TRUE(f.engine().speakerMuted());
    EXPECT_TRUE(mute->isChecked());
    mute->trigger();
    EXPECT_FALSE(f.engine().speakerMuted());
    ASSERT_TRUE(f.window->isVisible());
    // Ctrl+Q acts as Exit, which closes the window and writes the settings file.
    press("Ctrl+Q");  // as Exit: closed, the settings saved
    EXPECT_FALSE(f.window->isVisible());
    // A nonzero count means the config file was written.
    EXPECT_TRUE(f.files.contents.count(f.files.pathOf(kConfigFileName)));
}

// On a dark desktop the window follows its palette, the readout's blue turned light so it
// reads; the waterfall's colours are its own either way.
TEST(MainWindow, ADarkDesktopGivesALightReadout) {
    // The desktop palette is saved so it can be restored for the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    {
        // The dark window is destroyed at the end of this block, before the palette is restored.
        Windowed f;
        // A light blue on the dark palette, where the light palette gives the dark blue #003399.
        EXPECT_TRUE(f.widget<QLabel>("FREQUENCE_USB")->styleSheet().contains("#8fb4ff"));
    }
    QApplication::setPalette(before);
    Windowed light;
    EXPECT_TRUE(light.widget<QLabel>("FREQUENCE_USB")->styleSheet().contains("#003399"));
}

// The readout shows the truth after every change: the centre frequency typed, a memory
// chosen, Standard parameters (the markers too).
TEST(MainWindow, TheReadoutAndTheMarkersFollowEveryChange) {
    Windowed f;
    // Reads the label afresh on each call.
    const auto readout = [&] { return f.widget<QLabel>("FREQUENCE_USB")->text().toStdString(); };
    f.station->settings().centreFrequencyChange("14000000");
    // Only the leading megahertz digits are checked, for 14 MHz here and 7 MHz next.
    EXPECT_NE(readout().find("14 0"), std::string::npos) << readout();
    f.station->settings().centreFrequencyChange("7074000");
    EXPECT_NE(readout().find("7 0"), std::string::npos) << readout();
    f.click("LSB");
    f.click("Parametres_standard");
    const Mode mode = f.rx().mode;
    const int left = f.controls().get("Image_limite_gauche").position;
    const int right = f.controls().get("Image_limite_droite").position;
    // Reapplying the current offset must leave the mode and both marker positions exactly as
    // Standard parameters set them.
    f.station->receiver().applyTuning(f.tuning().offsetHz());  // what the next retune would show
    EXPECT_EQ(f.rx().mode, mode);
    EXPECT_EQ(f.controls().get("Image_limite_gauche").position, left);
    EXPECT_EQ(f.controls().get("Image_limite_droite").position, right);
}

TEST(MainWindow, HistoryShowsTheVersionsAndTheWaterfallShowsRows) {
    Windowed f;
    EXPECT_FALSE(f.widget<QPlainTextEdit>("Memo_Versions")->isVisibleTo(f.window.get()));
    f.click("Historique");
    EXPECT_TRUE(f.widget<QPlainTextEdit>("Memo_Versions")->isVisibleTo(f.window.get()));
    // Each pass completes one capture, finishes playback and ticks; after ten passes the waterfall
    // holds at least one row.
    for (int k = 0; k < 10; ++k) {
        f.wave.completeCapture(0x10);
        f.wave.finishPlayback();
        f.tick();
    }
    EXPECT_GT(f.waterfall.rows(), 0);
}

// The help opens in the program's own window from the folder of its pages, in the
// language asked; with no pages there it says so.
TEST(GuiView, TheHelpOpensInAWindowOfItsOwn) {
    GuiView view(dataFolder() + "/help");
    // The topic "HELP" opens the English page.
    view.openHelp("HELP", 0);
    ASSERT_NE(view.help(), nullptr);
    EXPECT_TRUE(view.help()->isVisible());
    EXPECT_TRUE(view.help()->browser().source().toLocalFile().endsWith("help_en.html"));
    EXPECT_FALSE(view.help()->browser().toPlainText().isEmpty());
    // "AIDE" switches the same help window to the French page.
    view.openHelp("AIDE", 0);
    EXPECT_TRUE(view.help()->browser().source().toLocalFile().endsWith("aide_fr.html"));
    view.help()->close();
}

// Every control the help pages name (in bold) is one the window shows, by its caption in
// the page's language.
TEST(GuiView, TheHelpPagesNameTheControlsByTheirCaptions) {
    // Gathers the texts of every button, label, group box, menu and action in the window.
    const auto captions = [](Windowed& f) {
        std::vector<QString> texts;
        for (QObject* o : f.window->findChildren<QObject*>()) {
            if (auto* b = qobject_cast<QAbstractButton*>(o)) texts.push_back(b->text());
            if (auto* l = qobject_cast<QLabel*>(o)) texts.push_back(l->text());
            if (auto* g = qobject_cast<QGroupBox*>(o)) texts.push_back(g->title());
            if (auto* m = qobject_cast<QMenu*>(o)) texts.push_back(m->title());
            if (auto* a = qobject_cast<QAction*>(o)) texts.push_back(a->text());
        }
        // Removes the ampersands that mark keyboard mnemonics, so captions compare as shown.
        for (QString& t : texts) t.remove('&');
        return texts;
    };
    for (const bool french : {false, true}) {
        Windowed f;
        if (french) f.station->languages().frenchClick();
        const std::vector<QString> shown = captions(f);
        QFile page(QString::fromStdString(dataFolder()) + (french ? "/help/aide_fr.html" : "/help/help_en.html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // Captures text between <b> and </b> that holds no further tag.
        const QRegularExpression bold("<b>([^<]+)</b>");
        int named = 0;
        for (auto it = bold.globalMatch(html); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (name == "CAT") continue;  // the TX label's text while rig control keys
            ++named;
            const bool found =
                std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return t.contains(name); });
            EXPECT_TRUE(found) << (french ? "aide_fr: " : "help_en: ") << name.toStdString();
        }
        // More than 15 bold names proves the page was read and the pattern matched.
        EXPECT_GT(named, 15);
    }
}

TEST(GuiView, ASecondMessageReplacesTheFirstInTheOneWindow) {
    GuiView view("");
    std::string shown;
    // The zero-delay timer fires from the event loop that runs while the first message is open; it
    // replaces the text in that same window, reads it back and accepts, so openMessageWindow
    // returns.
    QTimer::singleShot(0, [&] {
        view.replaceMessageWindow("Information", "second");
        shown = view.messages().findChild<QPlainTextEdit*>("Memo_message")->toPlainText().toStdString();
        view.messages().accept();
    });
    view.openMessageWindow("Error", "first");
    EXPECT_EQ(shown, "second");
    EXPECT_EQ(view.messages().windowTitle().toStdString(), "Information");
    // The replacement keeps the one window, still named Form36.
    EXPECT_EQ(view.messages().objectName().toStdString(), "Form36");
}

TEST(FrequencyDialog, SelectCopiesAMemoryIntoTheCentreFrequency) {
    Windowed f;
    FrequencyDialog dialog(*f.station, f.window.get());
    auto* edit = dialog.findChild<QLineEdit*>("Frequence3");
    ASSERT_NE(edit, nullptr);
    edit->setText("7040500");
    // setText alone does not emit textEdited in Qt, so the signal is sent by hand as a user edit
    // would send it.
    emit edit->textEdited("7040500");
    dialog.findChild<QAbstractButton*>("Transfert3")->click();
    EXPECT_EQ(f.controls().get("Frequence_centrale").text, "7040500");
    EXPECT_EQ(f.widget<QLineEdit>("Frequence_centrale")->text().toStdString(), "7040500");
    // The dialog opens at 470, 20 relative to the window.
    EXPECT_EQ(dialog.pos(), QPoint(470, 20));
}

TEST(MainWindow, TransmitButtonsAndTheBalanceWindows) {
    Windowed f;
    f.click("Transmission_tune");
    // The tune button starts a transmission, checks itself and shows the TX label.
    EXPECT_TRUE(f.flags().txInProgress());
    EXPECT_TRUE(f.widget<QAbstractButton>("Transmission_tune")->isChecked());
    EXPECT_TRUE(f.widget<QLabel>("Label_TX_en_cours")->isVisibleTo(f.window.get()));
    // A second transmission is refused and its button stays up.
    f.click("transmission_phonie");
    EXPECT_FALSE(f.widget<QAbstractButton>("transmission_phonie")->isChecked());
    f.click("Transmission_tune");
    EXPECT_FALSE(f.flags().txInProgress());

    f.click("Correction_phase_amplitude_TX");
    // The balance window is found by the name TForm4, and its children are named with the
    // "TForm4." prefix.
    auto* dialog = qobject_cast<QDialog*>(f.window->control("TForm4"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(f.flags().testToneActive());
    auto* phase = f.widget<QSlider>("TForm4.Phase_TX");
    ASSERT_NE(phase, nullptr);
    phase->setValue(-25);
    EXPECT_EQ(f.station->transmit().options().phaseCorrection, -25);
    // A slider value of −25 shows as −2.5 %, tenths of a percent.
    EXPECT_EQ(f.widget<QLabel>("TForm4.Label_Phase_TX")->text().toStdString(), "Phase: -2.5 %");
    // Closing the window is Correction OK: the tone ends, the value stays.
    dialog->close();
    EXPECT_FALSE(f.flags().testToneActive());
    EXPECT_FALSE(f.widget<QAbstractButton>("Correction_phase_amplitude_TX")->isChecked());
    EXPECT_EQ(f.station->transmit().options().phaseCorrection, -25);

    // The serial menus list seventeen items each, "None" checked.
    EXPECT_TRUE(f.widget<QAction>("Aucun_port_serie_sortie")->isChecked());
    // COM16 exists, so the input menu runs past COM1.
    EXPECT_NE(f.widget<QAction>("COM16_entree"), nullptr);
    f.click("COM3_sortie");  // no serial port on this machine: back to none
    EXPECT_TRUE(f.widget<QAction>("Aucun_port_serie_sortie")->isChecked());
    EXPECT_FALSE(f.widget<QAction>("COM3_sortie")->isChecked());
}

// The squelch's button, its Auto and its level slider reach the squelch and are kept.
TEST(MainWindow, TheSquelchsControlsSetItAndAreKept) {
    Windowed f;
    // The squelch starts Off.
    EXPECT_EQ(f.station->squelch().setting(), Squelch::Setting::Off);
    // The first click goes to Automatic, where the level slider is disabled.
    f.click("Squelch");
    EXPECT_EQ(f.station->squelch().setting(), Squelch::Setting::Automatic);
    EXPECT_FALSE(f.widget<QSlider>("Squelch_level")->isEnabled());
    // Squelch_auto turns Automatic into a set level, enabling the slider.
    f.click("Squelch_auto");
    EXPECT_EQ(f.station->squelch().setting(), Squelch::Setting::Level);
    auto* level = f.widget<QSlider>("Squelch_level");
    ASSERT_TRUE(level->isEnabled());
    EXPECT_EQ(level->minimum(), -130);
    // The slider spans from −130 and starts at −80.
    EXPECT_EQ(level->value(), -80);
    level->setValue(-60);
    EXPECT_EQ(f.station->squelch().levelDbfs(), -60);
    const std::string conf = f.files.contents.at(f.files.pathOf(kOwnSettingsFileName));
    // Moving the slider saves at once, as three lines in this order.
    EXPECT_NE(conf.find("squelch=on\nsquelch_auto=off\nsquelch_level=-60\n"), std::string::npos) << conf;
}

}  // namespace
}  // namespace orv::test

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is constructed, since the platform is
    // chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Google Test reads its own flags from argv after QApplication has been built.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
