// The waterfall under its scale, the passband markers on top; the mouse tunes.
#include <QMouseEvent>
#include <QPainter>

#include "gui/main_window.hpp"
#include "gui/qt_text.hpp"

namespace orv {

WaterfallWidget::WaterfallWidget(Station& station, const WaterfallImage& image, QWidget* parent)
    : QWidget(parent), station_(station), image_(image) {
    setObjectName(q(ctl::Image_spectre));
    // The fixed width makes each widget x coordinate one waterfall column, which column() relies
    // on; the height adds the scale header above the band.
    setFixedSize(Display::kWidth, WaterfallImage::kHeaderHeight + Display::kHeight);
    // With tracking on, mouseMoveEvent arrives even with no button held, so every hover over the
    // band reaches spectrumMouseMove.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void WaterfallWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.width() > 0) {
        const std::span<const std::uint32_t> pixels = image_.composed();
        // The QImage wraps the composed pixels in place, with a stride of width × 4 bytes, so the
        // span must stay valid until drawImage returns.
        painter.drawImage(0, 0,
                          QImage(reinterpret_cast<const uchar*>(pixels.data()), image_.width(), image_.height(),
                                 image_.width() * 4, QImage::Format_RGB32));
    } else {
        // A width of 0 means no image has been composed yet, so the area is painted white instead.
        painter.fillRect(rect(), Qt::white);
    }
    // The passband markers over the band.
    const ControlsModel& controls = station_.controls();
    const struct {
        ControlName name;
        QColor colour;
    } markers[] = {{ctl::Image_limite_gauche, QColor(220, 0, 0)},
                   {ctl::Image_limite_droite, QColor(220, 0, 0)},
                   {ctl::Image_limite_gauche_gauche, QColor(0, 90, 255)}};
    for (const auto& m : markers) {
        const Control& c = controls.get(m.name);
        if (!c.visible) continue;
        painter.setPen(QPen(m.colour, 2));
        // Each marker runs from just below the scale header to the bottom row, at the x its
        // control holds.
        painter.drawLine(c.position, WaterfallImage::kHeaderHeight, c.position, height() - 1);
    }
}

int WaterfallWidget::column(const QMouseEvent* event) const {
    // The column is held inside the band: a drag to x = −5 gives 0, and one past the right edge
    // gives kWidth − 1.
    return std::clamp(static_cast<int>(event->position().x()), 0, Display::kWidth - 1);
}

void WaterfallWidget::mousePressEvent(QMouseEvent* event) {
    // Presses on the scale header or on a disabled widget do nothing.
    if (event->position().y() < WaterfallImage::kHeaderHeight || !isEnabled()) return;
    station_.receiver().spectrumMouseDown(column(event));
    // The repaint lets the markers follow the new tuning.
    update();
}

void WaterfallWidget::mouseMoveEvent(QMouseEvent* event) {
    if (event->position().y() < WaterfallImage::kHeaderHeight || !isEnabled()) return;
    station_.receiver().spectrumMouseMove(column(event));
    update();
}

}  // namespace orv
