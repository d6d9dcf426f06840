#pragma once

// The showroom's view in a window: the Qt Quick 3D scene view with the open-hand cursor, whose
// presses, drags, releases and wheel turns go to the showroom's MNShowroomView. A sheet makes
// the widget, hands `renderer()` to the showroom's UI controller and then gives the widget the
// view that controller made.

#include "core/showroom/qt/MNShowroomViewEvents.h"
#include "platform/qt/scene3d/QtSceneView.h"

#include <memory>

class QWidget;

class MNShowroomViewWidget : public MNShowroomViewEvents {
public:
    explicit MNShowroomViewWidget(QWidget* parent = nullptr);

    QWidget* widget() const;
    const std::shared_ptr<platform::scene3d::QtSceneView>& renderer() const { return m_renderer; }

private:
    explicit MNShowroomViewWidget(std::shared_ptr<platform::scene3d::QtSceneView> renderer);

    std::shared_ptr<platform::scene3d::QtSceneView> m_renderer;
};
