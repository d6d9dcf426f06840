#pragma once

// Shows a rollover panel over a container's front panel: the panel slides in from the side of
// the window it is nearer to and slides out the same way. Mouse and wheel events over it go no
// further, so nothing under the rollover panel reacts.

#include <QWidget>

#include <functional>

class BaseContainerContentView;
class ContainerView;

class ContainerViewRolloverTargetView : public QWidget {
public:
    ContainerViewRolloverTargetView(const QRect& frame, ContainerView& containerView, BaseContainerContentView* contentView,
                                    QWidget* parent);
    ~ContainerViewRolloverTargetView() override;

    BaseContainerContentView* contentView() const { return m_contentView; }
    void setTargetViewWillCloseBlock(std::function<void()> block) { m_targetViewWillCloseBlock = std::move(block); }
    // True when the panel enters from (and leaves to) the right.
    bool shouldOrderInOutFromLeft() const;
    void orderInContentView();
    // One pass later: slides the panel out, tears it down, then removes and deletes this view
    // and calls the handler.
    void orderOutContentViewAndRemoveSelfFromSuperViewWithCompletionHandler(std::function<void()> completion);
    void teardown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect offScreenFrame() const;
    void animatePanel(const QRect& to, std::function<void()> finished);

    ContainerView* m_containerView;
    BaseContainerContentView* m_contentView;
    std::function<void()> m_targetViewWillCloseBlock;
    bool m_sliding = false;
};
