#pragma once

#include <Qt>

#include <functional>

class QColor;
class QPainter;
class QRect;

// Qt's raster engine hands a blend of about a hundred spans or more to its thread pool, cut into
// pieces of 64 spans. A translucent fill counts one span a row and a line drawn with a thin pen
// one span a pixel, so a hairline down a splitter or a line along the toolbar wakes a dozen
// threads to blend a few hundred pixels: the wake-ups cost far more processor time than the
// pixels. These helpers cut such drawing into bands of at most kPanelPaintBand rows or columns,
// each blended on the painting thread. The bands partition the area, so every pixel is blended
// exactly once by the same function, and the picture is the one the whole drawing gives. The
// bands are counted in device pixels: at a device pixel ratio of 2 a band is 32 points.
namespace PanelBandedPainting {

inline constexpr int kPanelPaintBand = 64;

// Fills `rect` with `color` a band of rows at a time (an opaque colour fills in one call: Qt
// writes it directly, with no spans).
void fillRect(QPainter& painter, const QRect& rect, const QColor& color);

// Runs `draw` once for each band of `area`, clipped to that band: bands of columns for lines that
// run along `lines` == Qt::Horizontal, bands of rows for Qt::Vertical ones. What `draw` puts
// outside `area` is left out, as a widget's bounds leave it out when `area` is the widget's
// rectangle. The painter's clip is restored afterwards.
void drawClippedToBands(QPainter& painter, const QRect& area, Qt::Orientation lines, const std::function<void()>& draw);

} // namespace PanelBandedPainting
