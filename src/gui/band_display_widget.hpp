#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "display/waterfall_image.hpp"
#include "station/station.hpp"

namespace orv {

// The band display: the waterfall under its frequency scale, the passband markers on top;
// the mouse tunes. At the form's 780 × 100 it is the station's picture as it stands. Made
// larger, the waterfall is stretched across the width and shows as many rows as its
// height holds, and once there is room a spectrum trace (dBFS, the display's average, with
// an optional peak hold) sits above the scale. Dragging the scale moves the split.
class BandDisplayWidget final : public QWidget {
public:
    static constexpr int kMinTraceHeight = 60;
    // Rows of history a window can show.
    static constexpr int kHistoryRows = 1200;

    BandDisplayWidget(Station& station, const WaterfallImage& image, QWidget* parent);

    // New rows and a new spectrum: taken in and painted.
    void refresh();
    // The trace's height as the user set it (drawn smaller when the room is short).
    int traceHeight() const { return traceHeight_; }
    void setTraceHeight(int pixels);
    // The trace's height as drawn now; 0: no trace.
    int shownTraceHeight() const;
    // The column of the station's 780-column display under pixel x.
    int displayColumn(int x) const;
    // The last trace drawn, one dBFS value a pixel column.
    const std::vector<float>& trace() const { return trace_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool standardForm() const;
    int scaleTop() const { return shownTraceHeight(); }
    int waterfallTop() const { return scaleTop() + WaterfallImage::kHeaderHeight; }
    void rebuildWaterfall();
    void addRow(std::int64_t index);
    void paintTrace(QPainter& painter) const;
    void paintScale(QPainter& painter) const;
    void paintWaterfall(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;
    void tune(const QMouseEvent* event, bool press);

    Station& station_;
    const WaterfallImage& image_;
    int traceHeight_ = 0;  // 0: a third of the room
    bool draggingSplit_ = false;
    // The waterfall as shown: the rows stretched to the width in a ring, newest at `top_`.
    QImage rows_;
    int top_ = 0;
    std::int64_t rowsTaken_ = 0;  // of the picture's
    int slowdown_ = 1;
    std::vector<int> sourceColumn_;
    std::vector<float> trace_;
    std::vector<float> peaks_;
};

}  // namespace orv
