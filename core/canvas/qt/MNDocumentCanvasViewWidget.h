#pragma once

// The canvas view's Qt face: it turns Qt's mouse, wheel, tablet, gesture, key and input-method
// events into the canvas view's own calls, with the platform's modifier bits (Ctrl is Command,
// Alt is Option, Meta is Control) and key codes, points rounded and flipped to y up, and click
// counts of 1, 2 and 3 worked out here (Qt counts no further than a double click).

#include "core/canvas/MNDocumentCanvasViewInputEvent.h"
#include "core/canvas/qt/MNAcceleratedContextViewWidget.h"

#include "platform/graphics/Geometry.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class MNDocumentCanvasView;
class MNDocumentCanvasViewEventInformation;
class QMenu;

class MNDocumentCanvasViewWidget : public MNAcceleratedContextViewWidget
{
public:
    explicit MNDocumentCanvasViewWidget(std::shared_ptr<MNDocumentCanvasView> view, QWidget* parent = nullptr);
    ~MNDocumentCanvasViewWidget() override;

    MNDocumentCanvasView* canvasView() const;
    static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);
    // The platform key code of a Qt key, or -1.
    static int keyCodeForQtKey(int key);
    // Halves rounded away from zero, then flipped to y up.
    platform::Point viewPointForWidgetPoint(const QPointF& point) const;
    // The record the canvas view's delegates are asked about (the Other kind for events that
    // are no press, move, release, wheel turn or key).
    MNDocumentCanvasViewInputEvent inputEventFor(const QEvent& event) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Shows the menu of a secondary click at the global position and returns when it has
    // closed; the default runs it modally. Tests install one that looks at the menu instead.
    using MenuPresenter = std::function<void(QMenu& menu, const QPoint& globalPosition)>;
    static void setMenuPresenterForTesting(MenuPresenter presenter);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A secondary click: the canvas view asks its delegates for the menu of the objects under
    // the pointer; the menu lives until it has closed.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Drops: the drag's own data goes to the canvas view (MNDocumentCanvasViewWidget_Drops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A window-modal message on the canvas's window, opened and left to the person to close.
    void showDropError(const QString& message);

private:
    void press(QMouseEvent* event);
    std::shared_ptr<MNDocumentCanvasViewEventInformation> takeEventInformation();
    void updateInputMethodEnabled();
    // A leave while the pointer is still over the canvas (a pop-up menu or a window over the
    // canvas took it) is no exit: the platform may never report its return. The pointer is
    // watched instead, and the exit reported once it is really outside.
    bool pointerIsOverCanvas() const;
    void reportPointerExit();
    void watchPointerUntilItLeaves();

    QTimer m_pointerWatch;

    std::shared_ptr<MNDocumentCanvasViewEventInformation> m_pendingTabletInformation;
    QElapsedTimer m_lastPressTime;
    QPointF m_lastPressPosition;
    QPointF m_lastDragPosition;
    int m_clickCount = 0;
    QString m_pendingKeyText;
    double m_gestureMagnification = 0;
    double m_gestureRotation = 0;
};
