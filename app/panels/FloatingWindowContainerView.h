#pragma once

// A container for one floating panel, in a utility window of its own. The document window makes
// one per panel whose placement is floating (5): it gives it the document, the canvas view, the
// window to observe (itself), the class name and the position name (the document's display
// name), in this order. The window is shown only while the document window is active (or one
// of its own floating windows or sheets is), titled after the front panel, sized within its
// panels' limits, and remembers its frame per position name and panel classes under
// "FloatingWindowAutosave_<name>_<classes>" as "{{x, y}, {w, h}}" in screen coordinates (top
// down): where its frame (with the window manager's decoration) lies and how large its content
// is, the two numbers Qt places and sizes a window by. Without a stored frame, or with one that is unusable (unreadable, not finite, not a
// sensible size, off every screen), it starts where the panel's default placement suggests:
// left or right, top or bottom of the screen's available area, 12 points in (112 from the left
// for the side columns), kept inside that area.

#include "app/panels/ContainerView.h"
#include "app/panels/FloatingWindowContainerViewWindow.h"

#include <QPointer>
#include <QRect>

#include <optional>
#include <string>
#include <vector>


class FloatingWindowContainerView : public ContainerView
{
public:
    static constexpr const char* kAutosavePrefix = "FloatingWindowAutosave_";

    // A 300 x 500 container with its window.
    FloatingWindowContainerView();
    ~FloatingWindowContainerView() override;

    FloatingWindowContainerViewWindow* floatingWindow() const { return m_window; }
    const std::optional<std::string>& windowPositionAutosaveName() const { return m_windowPositionAutosaveName; }
    void setInitialWindowPositionForName(const std::string& name);
    void savePositionIfPossible();
    void updateMinMaxSizeOfWindow();

    void setContainerWindowToObserveForWindowState(QWidget* window) override;
    void setCurrentFrontContentView(BaseContainerContentView* view) override;
    void setCurrentRolloverContentView(BaseContainerContentView* view) override;
    void rebuildAllContentViews() override;
    void windowStateDidChange() override;
    QWidget* windowToDisplaySheets() const override;
    void teardown();

    // The origin a window of that size takes for a default placement in an available area (top
    // down); none for placements that keep the window where it is.
    static std::optional<QPoint> defaultOriginForPlacement(std::int64_t placement, const QRect& available, QSize size);
    // The frame a stored "{{x, y}, {w, h}}" describes; none for anything else, not-finite
    // numbers, or sizes outside 1 ... 16384.
    static std::optional<QRect> frameFromStoredString(const std::string& text);
    // Whether a window at that frame can be reached on one of the areas.
    static bool frameLiesOnScreens(const QRect& frame, const std::vector<QRect>& areas);
    // Whether the document window counts as active: it is the active window, or the active
    // window is one of its sheets or floating panel windows.
    static bool documentWindowIsInActiveState(const QWidget* documentWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The available area of the observed window's screen (empty without one), and of every screen.
    virtual QRect availableAreaForDefaultPosition() const;
    virtual std::vector<QRect> availableAreasOfScreens() const;

private:
    void createWindow();
    void scheduleVisibilityUpdate();
    void updateVisibility();

    QPointer<FloatingWindowContainerViewWindow> m_window;
    std::optional<std::string> m_windowPositionAutosaveName;
    QPointer<QWidget> m_observedWindow;
    bool m_visibilityUpdateScheduled = false;
    bool m_isTornDown = false;
};
