#include "app/shell/WindowCascade.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// Window managers shift frames by a few pixels for their decorations: a window that close to
// another's corner counts as standing at the same place.
constexpr int kSamePlaceTolerance = 6;

bool standsAt(const std::vector<QRect>& open, const QPoint& corner)
{
    return std::any_of(open.begin(), open.end(), [&](const QRect& r) {
        return std::abs(r.left() - corner.x()) <= kSamePlaceTolerance && std::abs(r.top() - corner.y()) <= kSamePlaceTolerance;
    });
}

} // namespace

QPoint WindowCascade::cascadedTopLeft(const QRect& frame, const std::vector<QRect>& open, const QRect& available)
{
    QPoint corner = frame.topLeft();
    if (!available.isEmpty()) {
        // Inside the free area first, as far as the window's size allows.
        corner.setX(std::clamp(corner.x(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())));
        corner.setY(std::clamp(corner.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height())));
    }
    // Bounded: a screen full of windows ends the walk rather than looping.
    int wraps = 0;
    for (int tries = 0; tries < 200 && standsAt(open, corner); ++tries) {
        corner += QPoint(kStep, kStep);
        // A window larger than most of the screen still steps, as long as three quarters of
        // the screen's width and height of it stay on the screen.
        const int spanX = std::min(frame.width(), available.width() * 3 / 4);
        const int spanY = std::min(frame.height(), available.height() * 3 / 4);
        const bool leavesRight = !available.isEmpty() && corner.x() + spanX > available.right() + 1;
        const bool leavesBottom = !available.isEmpty() && corner.y() + spanY > available.bottom() + 1;
        if (leavesRight || leavesBottom) {
            // A new cascade from the top, one step right of where the last one started.
            wraps = (wraps + 1) % 8;
            corner = available.topLeft() + QPoint(wraps * kStep, 0);
        }
    }
    return corner;
}

void WindowCascade::placeAmongOpenWindows(QWidget& window, const std::vector<const QWidget*>& open)
{
    std::vector<QRect> frames;
    for (const QWidget* other : open)
        if (other && other != &window && other->isVisible())
            frames.push_back(QRect(other->pos(), other->frameGeometry().size())); // pos(): where the frame is
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect frame(window.pos(), window.frameGeometry().size());
    const QPoint corner = cascadedTopLeft(frame, frames, available);
    if (corner != frame.topLeft())
        window.move(corner);
}
