#pragma once

// Presses, drags, releases and wheel turns on a widget that shows a showroom, handed to the
// showroom's MNShowroomView (flipped to its bottom-left origin) so that they orbit and zoom its
// camera. The Qt Quick 3D view uses it; so can any widget that stands for the view.

#include <QObject>
#include <QPointer>

#include <memory>

class MNShowroomView;
class QWidget;

class MNShowroomViewEvents : public QObject {
public:
    // Filters `widget`'s own events (the widget is not owned).
    explicit MNShowroomViewEvents(QWidget* widget);
    ~MNShowroomViewEvents() override;

    QWidget* eventWidget() const { return m_widget; }
    std::shared_ptr<MNShowroomView> showroomView() const { return m_view.lock(); }
    void setShowroomView(const std::shared_ptr<MNShowroomView>& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
    std::weak_ptr<MNShowroomView> m_view;
};
