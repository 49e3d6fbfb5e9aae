#pragma once

#include <functional>
#include <map>
#include <string>

#include <QAction>
#include <QMainWindow>
#include <QWidget>

#include "display/waterfall_image.hpp"
#include "gui/band_display_widget.hpp"
#include "station/station.hpp"

namespace orv {

class CorrectionDialog;

// The station's main window (Form1): the menus, the button groups, track bars, labels and
// the waterfall, each widget named by its form name. It mirrors the controls model and
// calls the station's handlers; it holds no radio logic.
class MainWindow final : public QMainWindow {
public:
    MainWindow(Station& station, const WaterfallImage& waterfall);

    // The widget or menu item of a form name, or nullptr.
    QObject* control(const std::string& name) const;
    // A typed frequency (Ctrl+F asks for one): tuned to inside the band; outside, with
    // `askToMoveCentre`, the user is asked whether the centre frequency moves to it.
    ReceiverControls::Entry enterFrequency(const QString& text, bool askToMoveCentre);
    // Where the window was at the last close, and its split (the station started: the
    // program's own settings read); else the form's size at the screen's corner.
    void restorePlacement();
    BandDisplayWidget& bandDisplay() { return *waterfall_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // At the form's 800 × 594 every widget at its place; larger, the band display takes
    // the new room and the controls stay together under it, centred.
    void layOut();
    void buildMenus();
    void buildWidgets();
    void styleWidgets();
    void connectHandlers();
    void connectSoundHandlers();
    void connectTransmitHandlers();
    void connectSettingsHandlers();
    void connectBandDisplayHandlers();
    // The up-down control's arrows move one tuning step.
    void showTuningStep();
    // One control's state shown as the model holds it.
    void mirror(ControlName name, const Control& control);
    void mirrorAction(QAction& action, const Control& control);
    void mirrorWidget(ControlName name, QWidget& widget, const Control& control);
    void onClick(ControlName name, std::function<void(bool)> handler);
    // A checkable button or menu item shows the station's down state again.
    void showDown(ControlName name);
    void askFrequency();
    // The receive card's full scale in dBm, for the S-meter.
    void askMeterReference();
    // Ctrl+U, L, A, M the modes, Ctrl+1 … 8 the bandwidths, Ctrl+G the AGC, Ctrl+W and
    // Ctrl+Shift+W the noise reducer, Ctrl+F a frequency, Ctrl+Q Exit.
    void addShortcuts();
    static QString shortcutOf(ControlName name);

    Station& station_;
    const WaterfallImage& image_;
    BandDisplayWidget* waterfall_ = nullptr;
    std::int64_t rowsShown_ = -1;
    std::map<ControlName, QWidget*> widgets_;
    // The form's own size: the least the window takes.
    static constexpr int kFormWidth = 800;
    static constexpr int kFormHeight = 594;
    std::map<ControlName, QAction*> actions_;
    std::map<ControlName, QMenu*> menus_;
    bool closing_ = false;
    CorrectionDialog* rxDialog_ = nullptr;  // TForm3
    CorrectionDialog* txDialog_ = nullptr;  // TForm4
};

}  // namespace orv
