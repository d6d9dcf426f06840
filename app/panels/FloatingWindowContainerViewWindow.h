#pragma once

// The utility window of a floating panel: titled and resizable, without close or minimise
// buttons, following the general tint. It shows its container over its whole content and tells
// the container when it moves, resizes or changes its active state. A size grip in the lower
// right corner resizes it also where the window manager's borders are thin or missing.

#include <QWidget>

#include "platform/foundation/ObserverToken.h"

class FloatingWindowContainerView;
class QSizeGrip;

class FloatingWindowContainerViewWindow : public QWidget
{
public:
    static constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

    explicit FloatingWindowContainerViewWindow(FloatingWindowContainerView* containerView);
    ~FloatingWindowContainerViewWindow() override;

    FloatingWindowContainerView* containerView() const { return m_containerView; }
    QSizeGrip* sizeGrip() const { return m_sizeGrip; }
    void appearanceChanged();
    void teardown();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FloatingWindowContainerView* m_containerView; // not owned: the container owns this window
    QSizeGrip* m_sizeGrip;
    platform::ObserverToken m_appearanceObserver;
};
