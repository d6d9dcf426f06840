#pragma once

// Where a new document window goes so that it does not hide the ones already open: each new
// window steps down and to the right of a window standing at its place, and starts again at the
// top left of the screen's free area once it would leave it.

#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

class WindowCascade {
public:
    static constexpr int kStep = 26;

    // The top-left corner for a window of `frame` among the `open` frames, inside `available`
    // (the screen's area without panels and docks). The frame's own place when no open window
    // stands there.
    static QPoint cascadedTopLeft(const QRect& frame, const std::vector<QRect>& open, const QRect& available);

    // Moves the window (not yet shown or just shown) off the other visible top-level windows of
    // its kind, onto the screen it opens on.
    static void placeAmongOpenWindows(QWidget& window, const std::vector<const QWidget*>& open);
};
