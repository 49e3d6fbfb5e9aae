// The band display in a grown window, off screen, through the real widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/main_window.hpp"
#include "support/station_fixture.hpp"

namespace orv::test {
namespace {

// A station receiving at 44100 with its window shown (off screen), a carrier of
// `amplitude` (of 32768) at `toneHz` in the band.
struct GrownWindow : StationFixture {
    WaterfallImage waterfall;
    std::unique_ptr<MainWindow> window;

    // `stored`: the files of an earlier run, read at start-up.
    explicit GrownWindow(const MemoryFiles* stored = nullptr) {
        if (stored) {
            files = *stored;
            station = std::make_unique<Station>(
                StationPorts{wave, clock, view, files, mixer, link, load, &serial, &rigServer});
        }
        waterfall.keepHistory(BandDisplayWidget::kHistoryRows);
        window = std::make_unique<MainWindow>(*station, waterfall);
        station->setWaterfallCanvas(&waterfall);
        startReceiving();
        window->restorePlacement();
        window->show();
    }
    void grow(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }
    BandDisplayWidget& band() { return window->bandDisplay(); }
    void receive(int buffers, double toneHz, double amplitude) {
        receiveTone(buffers, toneHz, amplitude);
        band().refresh();
    }
    // The column of the trace's highest point.
    int peakColumn() {
        const std::vector<float>& trace = band().trace();
        return static_cast<int>(std::max_element(trace.begin(), trace.end()) - trace.begin());
    }
};

// At 1600 × 1000 the band display takes the new room: the waterfall and the trace across
// the width, the controls together under them; the trace reads a carrier's level in dBFS
// (spectrum AGC on and off), and a click at its column tunes there.
TEST(BandDisplay, AGrownWindowShowsTheTraceAndAClickAtASignalTunesToIt) {
    for (const bool agc : {true, false}) {
        GrownWindow f;
        if (f.station->receiveChain().config().spectrumAgcOn != agc) f.station->receiver().spectrumAgcClick(agc);
        f.grow(1600, 1000);
        BandDisplayWidget& band = f.band();
        EXPECT_EQ(band.width(), 1580);
        EXPECT_EQ(band.height(), 100 + 1000 - 594);
        EXPECT_GT(band.shownTraceHeight(), BandDisplayWidget::kMinTraceHeight);
        EXPECT_EQ(f.window->control("Box_Modes")->property("pos").toPoint(), QPoint(8 + 400, 106 + 406));
        f.receive(60, 5000, 3277);  // −20 dBFS
        const int column = f.peakColumn();
        EXPECT_NEAR(pixelToHz(column, 22000, 1580), 5000, 30) << agc;
        EXPECT_NEAR(band.trace()[static_cast<std::size_t>(column)], -20, 1) << agc;
        // A click 1 kHz below the carrier: USB hears it at 1 kHz.
        const int x = column - static_cast<int>(std::lround(1000 * 1579 / 44000.0));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, band.height() - 20), band.mapToGlobal(QPointF(x, 0)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&band, &press);
        EXPECT_EQ(f.tuning().offsetHz(), pixelToHz(x, 22000, 1580));
        EXPECT_NEAR(f.tuning().offsetHz(), 4000, 30);
    }
}

// At the form's size the band display is the station's picture, pixel for pixel where no
// marker is drawn, and holds no trace.
TEST(BandDisplay, AtTheFormsSizeItIsTheStationsPicture) {
    GrownWindow f;
    f.receive(20, 5000, 3277);
    BandDisplayWidget& band = f.band();
    ASSERT_EQ(band.size(), QSize(780, 100));
    EXPECT_EQ(band.shownTraceHeight(), 0);
    const QImage shown = band.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::span<const std::uint32_t> picture = f.waterfall.composed();
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 780; ++x)
            if ((shown.pixel(x, y) | 0xFF000000u) != picture[static_cast<std::size_t>(y * 780 + x)]) ++differing;
    EXPECT_LE(differing, 3 * 2 * 80);  // the three markers, two pixels wide
}

// Size, place and split come back at the next start; the band display's menu sets the
// tuning step, the peak hold and the waterfall's speed.
TEST(BandDisplay, TheWindowComesBackAsItWasLeftAndTheMenuSetsItsChoices) {
    GrownWindow first;
    first.grow(1200, 900);
    first.band().setTraceHeight(150);
    first.window->close();
    const std::string conf = first.files.contents.at(first.files.pathOf(kOwnSettingsFileName));
    EXPECT_NE(conf.find("window="), std::string::npos) << conf;
    EXPECT_NE(conf.find("trace_height=150"), std::string::npos) << conf;

    GrownWindow second(&first.files);
    EXPECT_EQ(second.window->size(), QSize(1200, 900));
    EXPECT_EQ(second.band().traceHeight(), 150);
    EXPECT_EQ(second.band().shownTraceHeight(), 150);

    qobject_cast<QAction*>(second.window->control("Step_1000"))->trigger();
    EXPECT_EQ(second.tuning().stepHz(), 1000);
    EXPECT_EQ(qobject_cast<QSpinBox*>(second.window->control("REGLAGE_FREQUENCE"))->singleStep(), 100);
    const std::int32_t before = second.tuning().offsetHz();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(second.window.get(), &up);
    EXPECT_EQ(second.tuning().offsetHz(), (before / 1000 + 1) * 1000);
    qobject_cast<QAction*>(second.window->control("Speed_2"))->trigger();
    EXPECT_EQ(second.station->bandDisplay().slowdown(), 2);
    EXPECT_TRUE(second.controls().get("Speed_2").down);
    EXPECT_FALSE(second.controls().get("Speed_1").down);
    qobject_cast<QAction*>(second.window->control("Peak_hold"))->trigger();
    EXPECT_TRUE(second.station->bandDisplay().peakHold());

    // A place on no screen (a monitor gone) gives the screen's corner, the size kept.
    MemoryFiles away = first.files;
    away.contents[away.pathOf(kOwnSettingsFileName)] = "window=90000,90000,1000,700\n";
    GrownWindow third(&away);
    EXPECT_EQ(third.window->pos(), QPoint(0, 0));
    EXPECT_EQ(third.window->size(), QSize(1000, 700));
}

}  // namespace
}  // namespace orv::test
