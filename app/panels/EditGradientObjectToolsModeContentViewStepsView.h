#pragma once

// The steps strip of the gradient panel: the gradient drawn as a bar over a checkerboard, one
// round marker per step above it (the later step on top, and hit first), and the Add, Remove
// and Duplicate buttons. A press selects the step under it (or clears the selection); a drag
// moves the selected step along the bar, clamped to its ends and pulled to the usual fractions
// unless Ctrl is held. A whole drag is one undo step, closed on release, or when the strip goes
// while the button is still down.

#include "platform/foundation/KeyValueObserving.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class EditGradientObjectToolsModeContentView;
class MNGradient;
class MNGradientSingleObjectToolsModeAdaptor;
class MNGradientStep;
class QPushButton;

namespace platform {
class UndoManager;
}

class EditGradientObjectToolsModeContentViewStepsView : public QWidget {
public:
    static constexpr const char* kUndoLabel = "Edit Gradient Tools Mode";

    EditGradientObjectToolsModeContentViewStepsView(const QRect& frame, EditGradientObjectToolsModeContentView& contentView,
                                                    const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor>& adaptor,
                                                    QWidget* parent);
    ~EditGradientObjectToolsModeContentViewStepsView() override;
    void teardown();

    void addStep();
    void removeStep();
    void duplicateStep();
    void mouseDownStepChanged();

    QRect rectForGradient() const;
    QRect rectForStep(const MNGradientStep& step) const;
    // The step whose marker holds the point, the last in the gradient's order first.
    std::shared_ptr<MNGradientStep> stepAtPoint(QPoint point) const;

    QPushButton* addStepButton() const { return m_addStepButton; }
    QPushButton* removeStepButton() const { return m_removeStepButton; }
    QPushButton* duplicateStepButton() const { return m_duplicateStepButton; }
    bool didOpenUndoGroup() const { return m_didOpenUndoGroup; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class GradientRelay;
    std::shared_ptr<MNGradient> gradient() const;
    void layoutButtons();
    void closeUndoGroup();

    QPointer<EditGradientObjectToolsModeContentView> m_contentView;
    std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor> m_adaptor;
    std::shared_ptr<MNGradient> m_gradient;
    std::shared_ptr<GradientRelay> m_gradientRelay;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_selectionObservation;
    QPushButton* m_addStepButton = nullptr;
    QPushButton* m_removeStepButton = nullptr;
    QPushButton* m_duplicateStepButton = nullptr;
    std::shared_ptr<platform::UndoManager> m_undoManagerOfOpenGroup;
    bool m_didOpenUndoGroup = false;
    bool m_mouseIsDown = false;
};
