#pragma once

// Draws the paint model's colour indicator (the swatch every colour control shows: the colour
// over a checkerboard when translucent, a darker border, optionally the user's name for it and a
// selection mark) into a Qt painter, at the scale of the painter's device.

#include <QImage>
#include <QRectF>

#include <memory>

class MNColor;
class QPainter;

namespace ColorIndicatorPainter {

// `rect` in the painter's coordinates; none draws the empty swatch.
void draw(QPainter& painter, const QRectF& rect, const std::shared_ptr<MNColor>& color, bool darkerBorder,
          bool drawUserColorDescription, bool drawSelectionMark = false);
// The indicator of a colour as an image of `points` x `points` at the scale (for menu icons).
QImage image(const std::shared_ptr<MNColor>& color, int points, double scale);

} // namespace ColorIndicatorPainter
