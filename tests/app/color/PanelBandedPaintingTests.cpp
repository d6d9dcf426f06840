// Drawing cut into bands gives the picture of the same drawing made whole, byte for byte: lines
// along and across the bands, antialiased or not, translucent fills and gradients, under a
// translation and at device pixel ratios of 1 and 2; and no band is wider than the band size in
// device pixels, the bands covering the whole area.

#include "app/color/PanelBandedPainting.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

// A canvas like a window's backing store: premultiplied, opaque grey, at `ratio`.
QImage backing(QSize points, double ratio)
{
    // The image is sized in device pixels: 300 x 30 points at a ratio of 2 become 600 x 60.
    // Setting the ratio afterwards lets the painter go on working in points.
    QImage image(points * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so the fill is needed for two canvases to start out
    // equal; it also gives translucent colours a ground to blend with.
    image.fill(QColor(236, 236, 236));
    return image;
}

// A widget's painter: moved to the widget's place in its window and clipped to the widget.
void prepare(QPainter& painter, const QPoint& offset, const QRect& widget)
{
    // The order matters: the clip is given in the widget's coordinates, so the translation has to
    // be in place first, or the clip would lie at the window's origin.
    painter.translate(offset);
    painter.setClipRect(widget);
}

// Size and format are compared first, so the rows can be read in step. The 4 is the bytes per
// pixel of the 32-bit format that `backing` makes; another pixel size would need another factor.
bool sameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// `points` is the canvas size, while `area` is in the widget's coordinates, before `offset` is
// added: 330 x 30 at (40, 25) ends at (370, 55), inside a canvas of 400 x 80. `lines` is the
// direction the area is cut along: Horizontal puts the bands side by side in x, Vertical in y.
struct BandCase {
    std::string name;
    QSize points;
    double ratio;
    QPoint offset;
    Qt::Orientation lines;
    QRect area;
    Draw draw;
};

Draw line(QPointF from, QPointF to, QColor color, double width, bool antialiased)
{
    // Captured by value, because the returned function runs long after the arguments are gone. A
    // width of 0 gives Qt's cosmetic pen, one device pixel wide at any scale.
    return [=](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(QPen(color, width));
        painter.drawLine(from, to);
    };
}

} // namespace

TEST(PanelBandedPainting, DrawingInBandsGivesTheBytesOfTheWholeDrawing)
{
    const QColor separator(0, 0, 0, 40), listLine(0, 0, 0, 25);
    const QColor light(255, 255, 255, 160);
    const std::vector<BandCase> cases = {
        {"antialiased line along the bottom row", {300, 30}, 1, {}, Qt::Horizontal, {0, 0, 300, 30},
         line({0, 29.5}, {300, 29.5}, separator, 1, true)},
        {"aliased line along the top row", {301, 30}, 1, {}, Qt::Horizontal, {0, 0, 301, 30},
         line({0, 0.5}, {301, 0.5}, separator, 1, false)},
        {"aliased line with square ends short of both edges", {300, 30}, 1, {}, Qt::Horizontal, {0, 0, 300, 30},
         line({17, 12}, {283, 12}, separator, 0, false)},
        {"antialiased line across a band between pixels", {260, 20}, 1, {}, Qt::Horizontal, {0, 0, 260, 20},
         line({3.3, 9.25}, {251.7, 9.25}, separator, 1, true)},
        {"vertical hairline down rows", {20, 400}, 1, {}, Qt::Vertical, {0, 0, 20, 400},
         line({10.5, 6}, {10.5, 394}, listLine, 1, true)},
        {"line at a device pixel ratio of 2", {300, 30}, 2, {}, Qt::Horizontal, {0, 0, 300, 30},
         line({0, 29.75}, {300, 29.75}, separator, 0.5, true)},
        {"line of a widget placed inside its window", {400, 80}, 1, {40, 25}, Qt::Horizontal, {0, 0, 330, 30},
         line({0, 29.5}, {330, 29.5}, separator, 1, true)},
        {"bevel: gradient with a light and a dark line", {500, 40}, 1, {}, Qt::Horizontal, {0, 0, 500, 40},
         [=](QPainter& painter) {
             // The gradient is fixed in the widget's coordinates, not to a band, so repeated
             // drawing under different clips takes the same colours at the same points.
             QLinearGradient gradient(0, 0, 0, 40);
             gradient.setColorAt(0, QColor(250, 250, 250));
             gradient.setColorAt(1, QColor(225, 225, 225, 200));
             painter.fillRect(QRect(0, 0, 500, 40), gradient);
             painter.setPen(light);
             painter.drawLine(0, 0, 499, 0);
             painter.setPen(separator);
             painter.drawLine(0, 39, 499, 39);
         }},
        {"translucent fill of a tall area", {30, 500}, 1, {}, Qt::Vertical, {0, 0, 30, 500},
         [=](QPainter& painter) { painter.fillRect(QRect(2, 0, 20, 500), separator); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage whole = backing(c.points, c.ratio);
        {
            QPainter painter(&whole);
            prepare(painter, c.offset, c.area);
            c.draw(painter);
        }
        // Without this check a case that paints outside its clip would pass, two untouched grey
        // canvases being equal.
        ASSERT_FALSE(sameBytes(whole, backing(c.points, c.ratio))) << "the drawing shows nothing";

        QImage banded = backing(c.points, c.ratio);
        std::vector<QRect> clips;
        {
            QPainter painter(&banded);
            prepare(painter, c.offset, c.area);
            // The callback draws the complete picture once per band and only the clip differs, so
            // a drawing used this way has to give the same result each time it runs. The clips are
            // noted here for the checks on the bands.
            PanelBandedPainting::drawClippedToBands(painter, c.area, c.lines, [&] {
                clips.push_back(painter.clipBoundingRect().toAlignedRect());
                c.draw(painter);
            });
            EXPECT_EQ(painter.clipBoundingRect().toAlignedRect(), c.area) << "the painter's clip is restored";
        }
        EXPECT_TRUE(sameBytes(whole, banded));

        // The bands: at most the band size in device pixels across, side by side over the area.
        const int extent = c.lines == Qt::Horizontal ? c.area.width() : c.area.height();
        // The band size is in device pixels, so at a ratio of 2 a band covers half as many points.
        const int band = int(PanelBandedPainting::kPanelPaintBand / c.ratio);
        // The division rounds up, a last partial band counting as one. With a band of 100 points,
        // for example, an extent of 300 gives 399 / 100 = 3 and 301 gives 400 / 100 = 4.
        ASSERT_EQ(int(clips.size()), (extent + band - 1) / band);
        int next = c.lines == Qt::Horizontal ? c.area.left() : c.area.top();
        for (const QRect& clip : clips) {
            const int start = c.lines == Qt::Horizontal ? clip.left() : clip.top();
            const int size = c.lines == Qt::Horizontal ? clip.width() : clip.height();
            // Equality rules out both faults at once: a later start would be a gap, an earlier one
            // an overlap.
            EXPECT_EQ(start, next);
            EXPECT_LE(size * c.ratio, PanelBandedPainting::kPanelPaintBand);
            EXPECT_EQ(c.lines == Qt::Horizontal ? clip.height() : clip.width(),
                      c.lines == Qt::Horizontal ? c.area.height() : c.area.width());
            next = start + size;
        }
        // QRect's right() and bottom() name the last pixel inside, left + width - 1, so the 1 is
        // added to get the end that `next` reaches.
        EXPECT_EQ(next, c.lines == Qt::Horizontal ? c.area.right() + 1 : c.area.bottom() + 1);
    }
}

// Unlike the drawings above, the fill gets a painter with no clip and no translation, and the
// direction of the bands is not passed in.
TEST(PanelBandedPainting, AFillInBandsGivesTheBytesOfTheWholeFill)
{
    struct FillCase {
        std::string name;
        QSize points;
        double ratio;
        QRect rect;
        QColor color;
    };
    // The translucent cases reveal overlapping bands, which would blend twice; the opaque one
    // would only show a gap or a wrong edge. The rectangle starting at y 5 and 131 high checks a
    // fill that does not begin at the canvas's edge.
    const std::vector<FillCase> cases = {
        {"translucent hairline down a splitter", {9, 700}, 1, {4, 0, 1, 700}, QColor(0, 0, 0, 40)},
        {"translucent band a few rows past a band", {50, 200}, 1, {3, 5, 40, 131}, QColor(20, 90, 200, 128)},
        {"translucent hairline at a ratio of 2", {9, 300}, 2, {4, 0, 1, 300}, QColor(0, 0, 0, 40)},
        {"opaque fill", {40, 300}, 1, {0, 0, 40, 300}, QColor(200, 30, 30)},
        {"short translucent fill", {40, 40}, 1, {0, 10, 40, 20}, QColor(0, 0, 0, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage whole = backing(c.points, c.ratio);
        {
            QPainter painter(&whole);
            painter.fillRect(c.rect, c.color);
        }
        ASSERT_FALSE(sameBytes(whole, backing(c.points, c.ratio)));
        QImage banded = backing(c.points, c.ratio);
        {
            // The inner scope ends the painter before the image's bytes are compared.
            QPainter painter(&banded);
            PanelBandedPainting::fillRect(painter, c.rect, c.color);
        }
        EXPECT_TRUE(sameBytes(whole, banded));
    }
}
