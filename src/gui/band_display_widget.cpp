// The band display: scale, waterfall, trace and markers; the mouse tunes.
#include "gui/band_display_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "gui/qt_text.hpp"

namespace orv {

namespace {

// The trace's scale, dBFS: a 16-bit card's noise in one bin of the display's transform
// lies near −130, a full-scale carrier at 0.
constexpr float kTraceTopDb = 0;
constexpr float kTraceBottomDb = -140;

// Goes through the waterfall image's own RGB mapping, so the scale's background matches the colour
// in the composed picture.
QColor colourOf(Colour c) { return QColor::fromRgb(WaterfallImage::toRgb(c)); }

}  // namespace

// Starts at the standard size, so the station's composed picture is drawn as it is; mouse tracking
// delivers moves without a button, which set the cursor and tune.
BandDisplayWidget::BandDisplayWidget(Station& station, const WaterfallImage& image, QWidget* parent)
    : QWidget(parent), station_(station), image_(image) {
    setObjectName(q(ctl::Image_spectre));
    resize(Display::kWidth, WaterfallImage::kHeaderHeight + Display::kHeight);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

// Only the exact display size counts; one pixel more in either direction switches to the stretched
// form, with its own waterfall ring and a redrawn scale.
bool BandDisplayWidget::standardForm() const {
    return width() == Display::kWidth && height() == WaterfallImage::kHeaderHeight + Display::kHeight;
}

// No trace until the room below the full waterfall reaches the minimum; then the user's height, or
// a third of everything under the header, is clamped between the minimum and that room. For a
// header of 30 in a 600-pixel widget with 200 spare rows, (600 − 30) / 3 = 190 lies between 60 and
// 200 and stands.
int BandDisplayWidget::shownTraceHeight() const {
    const int room = height() - WaterfallImage::kHeaderHeight - Display::kHeight;
    if (room < kMinTraceHeight) return 0;
    const int wanted = traceHeight_ > 0 ? traceHeight_ : (height() - WaterfallImage::kHeaderHeight) / 3;
    return std::clamp(wanted, kMinTraceHeight, room);
}

// A negative height becomes 0, the automatic third; the ring is rebuilt because its top and row
// count follow the trace's height.
void BandDisplayWidget::setTraceHeight(int pixels) {
    traceHeight_ = std::max(pixels, 0);
    rebuildWaterfall();
    update();
}

// Maps linearly so the first and last pixels hit columns 0 and 779: in a 1561-wide widget, x = 780
// gives 780 × 779 / 1560 = 389.5, which lround makes 390. Below 2 pixels of width the division
// would fail, so column 0 is returned.
int BandDisplayWidget::displayColumn(int x) const {
    if (width() < 2) return 0;
    return static_cast<int>(std::lround(static_cast<double>(x) * (Display::kWidth - 1) / (width() - 1)));
}

// The ring and the column map are resized before refresh adds any rows to them.
void BandDisplayWidget::resizeEvent(QResizeEvent*) {
    rebuildWaterfall();
    refresh();
}

// The shown waterfall made anew from the picture's history: the rows the speed keeps,
// newest at the top, each stretched to the width.
void BandDisplayWidget::rebuildWaterfall() {
    // At least one row and one column, so the modulo in addRow never divides by zero.
    const int rows = std::max(height() - waterfallTop(), 1);
    rows_ = QImage(std::max(width(), 1), rows, QImage::Format_RGB32);
    rows_.fill(Qt::white);
    top_ = 0;
    slowdown_ = station_.bandDisplay().slowdown();
    // Every row the picture holds now counts as taken, so refresh adds only later ones.
    rowsTaken_ = image_.rows();
    sourceColumn_.resize(static_cast<std::size_t>(rows_.width()));
    // Each pixel column is clamped to the picture's last column; addRow also floors it at 0.
    for (int x = 0; x < rows_.width(); ++x)
        sourceColumn_[static_cast<std::size_t>(x)] = std::min(displayColumn(x), image_.width() - 1);
    // In the standard form the composed picture is painted instead, so the ring stays white.
    if (standardForm() || image_.width() == 0) return;
    // Oldest first, so the newest ends on top.
    std::vector<std::int64_t> kept;
    // Walks back from the newest row while it is still in the picture's history and the ring has
    // room, keeping only multiples of the slowdown: with slowdown 3 and 10 rows, indexes 9, 6, 3
    // and 0.
    for (std::int64_t index = image_.rows() - 1;
         index >= 0 && image_.rows() - index <= image_.historyRows() && std::ssize(kept) < rows; --index)
        if (index % slowdown_ == 0) kept.push_back(index);
    top_ = 0;
    for (auto index = kept.rbegin(); index != kept.rend(); ++index) addRow(*index);
}

void BandDisplayWidget::addRow(std::int64_t index) {
    // Rows off the slowdown's multiples, or already gone from the history, are skipped, so live
    // and rebuilt rings hold the same rows.
    if (index % slowdown_ != 0 || image_.width() == 0) return;
    const int age = static_cast<int>(image_.rows() - 1 - index);
    if (age >= image_.historyRows()) return;
    const std::span<const std::uint32_t> row = image_.historyRow(age);
    // Each row moves top_ back one place round the ring, overwriting the oldest; adding the height
    // first keeps the result non-negative: from 0 in 200 rows it goes to 199.
    top_ = (top_ + rows_.height() - 1) % rows_.height();
    auto* line = reinterpret_cast<std::uint32_t*>(rows_.scanLine(top_));
    for (std::size_t x = 0; x < sourceColumn_.size(); ++x)
        line[x] = row[static_cast<std::size_t>(std::max(sourceColumn_[x], 0))];
}

void BandDisplayWidget::refresh() {
    // A changed slowdown keeps a different set of rows, so the whole ring is rebuilt before the
    // new rows are taken in, oldest first.
    if (slowdown_ != station_.bandDisplay().slowdown()) rebuildWaterfall();
    if (!standardForm())
        for (std::int64_t index = rowsTaken_; index < image_.rows(); ++index) addRow(index);
    rowsTaken_ = image_.rows();
    const int traceRows = shownTraceHeight();
    // One value per pixel column, preset to the scale's bottom, or none when no trace fits; only a
    // non-empty vector is passed to the display's traceDbfs.
    trace_.assign(traceRows > 0 ? static_cast<std::size_t>(width()) : 0, kTraceBottomDb);
    if (!trace_.empty()) station_.display().traceDbfs(trace_);
    // Peak hold keeps a running maximum per column; turning it off or losing the trace clears it,
    // and a change of width starts it again from the bottom.
    if (!station_.bandDisplay().peakHold() || trace_.empty()) {
        peaks_.clear();
    } else {
        if (peaks_.size() != trace_.size()) peaks_.assign(trace_.size(), kTraceBottomDb);
        for (std::size_t x = 0; x < trace_.size(); ++x) peaks_[x] = std::max(peaks_[x], trace_[x]);
    }
    update();
}

void BandDisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With no picture only white is drawn; the standard form wraps the composed pixels, 4 bytes
    // each, in a QImage that uses that memory only during this paint. Markers are drawn in every
    // case.
    if (image_.width() == 0) {
        painter.fillRect(rect(), Qt::white);
    } else if (standardForm()) {
        const std::span<const std::uint32_t> pixels = image_.composed();
        painter.drawImage(0, 0,
                          QImage(reinterpret_cast<const uchar*>(pixels.data()), image_.width(), image_.height(),
                                 image_.width() * 4, QImage::Format_RGB32));
    } else {
        paintTrace(painter);
        paintScale(painter);
        paintWaterfall(painter);
    }
    paintMarkers(painter);
}

void BandDisplayWidget::paintTrace(QPainter& painter) const {
    const int h = shownTraceHeight();
    if (h == 0) return;
    painter.fillRect(0, 0, width(), h, Qt::black);
    // 0 dBFS at the top row, −140 at the bottom: −70 in a 141-row trace gives 70 / 140 × 140 = row
    // 70; values outside the scale stick to its edges.
    const auto y = [h](float db) {
        const float share =
            (kTraceTopDb - std::clamp(db, kTraceBottomDb, kTraceTopDb)) / (kTraceTopDb - kTraceBottomDb);
        return share * static_cast<float>(h - 1);
    };
    // A line every 10 dB, or 20 when they would crowd, labelled at the left.
    const int every = h >= 14 * 14 ? 10 : 20;
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int db = static_cast<int>(kTraceTopDb); db >= kTraceBottomDb; db -= every) {
        const int at = static_cast<int>(y(static_cast<float>(db)));
        painter.setPen(QColor(60, 60, 60));
        painter.drawLine(0, at, width(), at);
        painter.setPen(QColor(170, 170, 170));
        // A label is written only when its baseline stays inside the trace.
        if (at + 11 < h) painter.drawText(3, at + 11, QString::number(db) + (db == 0 ? " dBFS" : ""));
    }
    const auto curve = [&](const std::vector<float>& values, QColor colour) {
        if (values.empty()) return;
        QPainterPath path(QPointF(0, y(values[0])));
        for (std::size_t x = 1; x < values.size(); ++x) path.lineTo(static_cast<double>(x), y(values[x]));
        painter.setPen(QPen(colour, 1));
        painter.drawPath(path);
    };
    // Peaks are drawn first so the live trace lies over them.
    curve(peaks_, QColor(230, 200, 40));
    curve(trace_, QColor(80, 230, 80));
}

void BandDisplayWidget::paintScale(QPainter& painter) const {
    const int top = scaleTop();
    painter.fillRect(0, top, width(), WaterfallImage::kHeaderHeight, colourOf(kScaleBackground));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    for (const ScaleTick& tick : scaleTicks(station_.engine().sizes().fee, width())) {
        painter.drawLine(tick.x, top + 11, tick.x, top + WaterfallImage::kHeaderHeight - 1);
        const QString label = QString::fromStdString(tick.label);
        const int w = metrics.horizontalAdvance(label);
        // Each label is centred on its tick but pushed back inside the widget at either edge.
        painter.drawText(std::clamp(tick.x - w / 2, 0, width() - w), top + 10, label);
    }
}

void BandDisplayWidget::paintWaterfall(QPainter& painter) const {
    const int top = waterfallTop();
    const int rows = rows_.height();
    // The ring is drawn in two pieces, top_ to its bottom and then the rows above top_, so the
    // newest row shows first under the scale.
    painter.drawImage(QPoint(0, top), rows_, QRect(0, top_, rows_.width(), rows - top_));
    if (top_ > 0) painter.drawImage(QPoint(0, top + rows - top_), rows_, QRect(0, 0, rows_.width(), top_));
}

void BandDisplayWidget::paintMarkers(QPainter& painter) const {
    const ControlsModel& controls = station_.controls();
    const struct {
        ControlName name;
        QColor colour;
    } markers[] = {{ctl::Image_limite_gauche, QColor(220, 0, 0)},
                   {ctl::Image_limite_droite, QColor(220, 0, 0)},
                   {ctl::Image_limite_gauche_gauche, QColor(0, 90, 255)}};
    // Marker positions are in the 780-column display's pixels and are stretched to this width.
    const double stretch = static_cast<double>(width() - 1) / (Display::kWidth - 1);
    // The notches, dashed, over the waterfall.
    painter.setPen(QPen(QColor(255, 230, 0), 1, Qt::DashLine));
    for (const std::int32_t hz : station_.receiveChain().notches()) {
        // Each notch's frequency is placed by the tuning's half band and this width.
        const int x = hzToPixel(hz, station_.tuning().halfBandHz(), width());
        painter.drawLine(x, waterfallTop(), x, height() - 1);
    }
    for (const auto& m : markers) {
        const Control& c = controls.get(m.name);
        if (!c.visible) continue;
        const int x = static_cast<int>(std::lround(c.position * stretch));
        painter.setPen(QPen(m.colour, 2));
        painter.drawLine(x, waterfallTop(), x, height() - 1);
        // With a trace shown, the markers also cross it above the scale.
        if (scaleTop() > 0) painter.drawLine(x, 0, x, scaleTop() - 1);
    }
}

void BandDisplayWidget::tune(const QMouseEvent* event, bool press) {
    // Clamped so a drag past either edge tunes to that edge.
    const int x = std::clamp(static_cast<int>(event->position().x()), 0, width() - 1);
    if (press)
        station_.receiver().spectrumMouseDown(x, width());
    else
        station_.receiver().spectrumMouseMove(x, width());
    update();
}

void BandDisplayWidget::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    const int y = static_cast<int>(event->position().y());
    const bool onScale = y >= scaleTop() && y < waterfallTop();
    // A press on the scale never tunes; it only starts dragging the split, and only when a trace
    // is shown.
    if (onScale) {
        draggingSplit_ = shownTraceHeight() > 0;
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+click: a notch on the carrier there, or away when one is there already.
        const int x = std::clamp(static_cast<int>(event->position().x()), 0, width() - 1);
        station_.receiver().notchAtPixel(x, width());
        update();
        return;
    }
    tune(event, true);
}

void BandDisplayWidget::mouseMoveEvent(QMouseEvent* event) {
    const int y = static_cast<int>(event->position().y());
    const bool onScale = y >= scaleTop() && y < waterfallTop();
    if (draggingSplit_) {
        // While dragging, the pointer's y becomes the trace height, at least the minimum;
        // shownTraceHeight still caps what is drawn by the room.
        setTraceHeight(std::max(y, kMinTraceHeight));
        return;
    }
    setCursor(onScale && shownTraceHeight() > 0 ? Qt::SplitVCursor : Qt::CrossCursor);
    // Any move off the scale tunes, with a button held or not, since mouse tracking delivers both.
    if (!onScale && isEnabled()) tune(event, false);
}

void BandDisplayWidget::mouseReleaseEvent(QMouseEvent*) { draggingSplit_ = false; }

}  // namespace orv
