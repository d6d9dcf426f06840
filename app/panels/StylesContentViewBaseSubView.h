#pragma once

// One row of the styles panel: a 24-point header (a dot on the timeline line that links the
// rows, an icon, a title and small title buttons that show fully only while the pointer is over
// the header), an optional red warning line, and a property editor view with the row's editors.
// Dragging the header moves the row with the pointer; the panel reorders the model as the
// pointer passes its neighbours. Subclasses say what the row shows (title, icon, warning,
// buttons) and what it stands for.
//
// Only the panel creates, places and removes rows; a row talks back to it through a guarded
// back reference, cleared when the panel lets the row go. Top-down coordinates.

#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "platform/foundation/ObserverToken.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNMeasurementUnitManager;
class PropertyEditorView;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class StylesContentView;
class StylesContentViewBaseSubViewTitleButton;
namespace platform {
class Object;
}

class StylesContentViewBaseSubView : public QWidget, public PropertyEditorViewDelegateProtocol {
public:
    static constexpr int kTitleHeight = 24;
    static constexpr int kLeftMargin = 36;
    static constexpr int kTitleButtonSize = 16;
    static constexpr int kTitleButtonSpacing = 20;
    static constexpr double kTitleButtonsIdleOpacity = 0.25;
    static constexpr int kTitleButtonsFadeMilliseconds = 250;

    StylesContentViewBaseSubView(QWidget* parent, StylesContentView* stylesContentView);
    ~StylesContentViewBaseSubView() override;
    // Builds the editors and the warning line; subclasses call it once they hold their model.
    void initWithFrameWithStylesContentView(const QRect& frame);
    virtual void teardown();
    // The panel lets the row go: it no longer talks back.
    void willBeRemoved();
    bool isTornDown() const { return m_tornDown; }

    // --- What the row shows (hooks)
    virtual std::shared_ptr<platform::Object> objectForCompare() const { return nullptr; }
    virtual std::string title() const { return "NO TITLE"; }
    virtual QImage icon() const { return QImage(); }
    virtual std::optional<std::string> invalidWarningString() const { return std::nullopt; }
    virtual std::vector<StylesContentViewBaseSubViewTitleButton*> titleButtons() { return {}; }

    // --- Geometry
    QRect titleRectWithoutMargins() const { return QRect(0, 0, width(), kTitleHeight); }
    QRect titleRect() const { return QRect(kLeftMargin, 0, width() - kLeftMargin, kTitleHeight); }
    // The height of the warning line with its spacing; 0 while it is hidden.
    int warningHeightForWidth(int width) const;
    std::int64_t requiredHeightForWidth(int width) const;
    void layoutSubviews();
    void frameDidChange() { layoutSubviews(); }

    // --- State the panel reads
    bool isCurrentlyMovingByUser() const { return m_isCurrentlyMovingByUser; }
    bool mouseIsInsideTitle() const { return m_mouseIsInsideTitle; }
    bool mouseIsDownInTitle() const { return m_mouseIsDownInTitle; }
    StylesContentView* stylesContentView() const;
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    QLabel* invalidWarningLabel() const { return m_invalidWarningLabel; }
    const std::vector<StylesContentViewBaseSubViewTitleButton*>& currentTitleButtons() const { return m_currentTitleButtons; }
    // The opacity the title buttons have or are fading to.
    double titleButtonsOpacity() const { return m_titleButtonsOpacity; }

    // --- Announcements (subclasses call them when a hook's answer changed)
    void titleButtonsDidChange();
    void iconOrTitleDidChange();
    void invalidWarningStringDidChange();
    // The panel tells its container that the complete height changed.
    void noteHeightDidChange();
    void updateTitleButtons();
    void updateTitleButtonsOpacitiesAnimated(bool animated);
    void layoutTitleButtons();
    void updateWarningLabel();
    void updateShadow();
    // The hover test against the header; without a position, the pointer's current one.
    void updateMouseInsideTitleWithEvent(std::optional<QPoint> position);
    bool windowHasChildWindows() const;
    void appearanceChanged() { update(); }

    // --- The frame the panel gave the row: the final frame while an animation runs
    const QRect& modelFrame() const { return m_modelFrame; }
    void setFrameDirectly(const QRect& frame);
    void setModelFrame(const QRect& frame) { m_modelFrame = frame; }
    bool isAddedToRowContainer() const { return m_isAddedToRowContainer; }
    void setIsAddedToRowContainer(bool added) { m_isAddedToRowContainer = added; }
    // Stops and forgets the frame and fade animations (the frame stays where it is).
    void stopAnimations();
    QPointer<QPropertyAnimation>& frameAnimation() { return m_frameAnimation; }
    QPointer<QPropertyAnimation>& fadeAnimation() { return m_fadeAnimation; }
    // The row's opacity effect, made on demand; removed again when the row is opaque.
    QGraphicsOpacityEffect* opacityEffect();
    void removeOpacityEffect();

    // --- PropertyEditorViewDelegateProtocol
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string&) override {}
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView& view, bool animated) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void createSubViews(const QRect& frame);

    QPointer<StylesContentView> m_stylesContentView;

private:
    void drawTimeline(class QPainter& painter) const;

    PropertyEditorView* m_propertyEditorView = nullptr;
    QLabel* m_invalidWarningLabel = nullptr;
    std::vector<StylesContentViewBaseSubViewTitleButton*> m_currentTitleButtons;
    bool m_isCurrentlyMovingByUser = false;
    bool m_mouseIsDownInTitle = false;
    bool m_mouseIsInsideTitle = false;
    QPoint m_mouseDownPoint;
    double m_titleButtonsOpacity = kTitleButtonsIdleOpacity;
    QRect m_modelFrame;
    bool m_isAddedToRowContainer = false;
    QPointer<QPropertyAnimation> m_frameAnimation;
    QPointer<QPropertyAnimation> m_fadeAnimation;
    platform::ObserverToken m_tintObserver;
    bool m_tornDown = false;
};
