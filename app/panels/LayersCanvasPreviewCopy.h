#pragma once

// The copy of a canvas that its row's preview renders on a worker. At the row's scale most
// objects of a large canvas are far smaller than a pixel: a 4-point square on a canvas 5,000
// points tall is a fiftieth of a pixel, and each object is composited on its own, so its
// coverage rounds to nothing. Copying and rendering those took seconds for an image they leave
// untouched, so the copy leaves them out. Qt-free; main thread (it reads the live model).

#include "platform/graphics/Geometry.h"

#include <memory>

class MNBaseObject;
class MNObjectsContainer;

namespace layerspreview {

// An object whose bounds, filters included, are under this many pixels both ways at the
// preview's scale. Rasterized on its own, such a shape leaves every byte of the preview as it was
// (squares, turned squares and ellipses swept across a pixel all do). Squares of 0.04 pixel
// already show in rows of them, so the bound stays below that.
inline constexpr double kUnreachableExtentInPixels = 1.0 / 40;

// The scale the canvas preview is drawn at: the canvas fitted into `maximum`, times the
// contents scale (as the compositor's canvas preview computes it). Zero for an empty size.
double imageScaleForCanvas(platform::Size canvasSize, platform::Size maximum, double contentsScale);

// Whether the object can change a pixel of a preview drawn at `imageScale`. Conservative: only
// a visible or hidden object drawn normally (no other blend mode) with tiny bounds, or a group
// without filters, drawn normally, whose members all cannot, is answered false.
bool objectCanReachAPixel(const MNBaseObject& object, double imageScale);

// A copy of the canvas for its preview: its settings and a copy of each root object that can
// reach a pixel. A canvas with instances is copied whole (an instance draws what it refers to).
std::shared_ptr<MNObjectsContainer> canvasCopyForPreview(const MNObjectsContainer& canvas, double imageScale);

} // namespace layerspreview
