#pragma once

// Frames are worked out y-up (origin at the bottom left), as the drawing model does; Qt places
// child widgets y-down. Every conversion goes through flipRect so the two never mix.

#include "platform/graphics/Geometry.h"

#include <QRect>

// The widget rectangle, in a parent of the given height, of a y-up rectangle. Edges are
// rounded to whole pixels.
QRect flipRect(const platform::Rect& rect, double parentHeight);
// The y-up rectangle of a widget rectangle in a parent of the given height.
platform::Rect unflipRect(const QRect& rect, double parentHeight);
