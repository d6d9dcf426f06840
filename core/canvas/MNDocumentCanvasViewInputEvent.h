#pragma once

// An input event as the canvas view's delegates see it before the view acts on it: its kind,
// whether the main button is concerned, the modifier keys and where it happened. The canvas
// widget makes one of every platform event it passes on, so a delegate can refuse an event
// without knowing the window system.

#include "platform/graphics/Geometry.h"

#include <cstdint>

struct MNDocumentCanvasViewInputEvent {
    enum class Kind : std::uint8_t { MouseDown, MouseMoved, MouseUp, ScrollWheel, KeyDown, KeyUp, Other };

    Kind kind = Kind::Other;
    // Down and up: whether the main button went down or up. Moved: whether it is held (a drag).
    bool mainButton = false;
    // The canvas view's modifier bits (MNDocumentCanvasView::kShiftKeyMask and the others).
    std::uint64_t modifierFlags = 0;
    // In view points; the origin for keys.
    platform::Point viewPoint;
};
