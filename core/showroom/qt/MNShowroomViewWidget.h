#pragma once

// The showroom's view in a window: the Qt Quick 3D scene view with the open-hand cursor, whose
// presses, drags, releases and wheel turns go to the showroom's MNShowroomView (flipped to its
// bottom-left origin). A sheet makes the widget, hands `renderer()` to the showroom's UI
// controller and then gives the widget the view that controller made.

#include "platform/qt/scene3d/QtSceneView.h"

#include <QObject>

#include <memory>

class MNShowroomView;
class QWidget;

class MNShowroomViewWidget : public QObject {
public:
    explicit MNShowroomViewWidget(QWidget* parent = nullptr);
    ~MNShowroomViewWidget() override;

    QWidget* widget() const;
    const std::shared_ptr<platform::scene3d::QtSceneView>& renderer() const { return m_renderer; }
    std::shared_ptr<MNShowroomView> showroomView() const { return m_view.lock(); }
    void setShowroomView(const std::shared_ptr<MNShowroomView>& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<platform::scene3d::QtSceneView> m_renderer;
    std::weak_ptr<MNShowroomView> m_view;
};
