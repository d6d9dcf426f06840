#pragma once

// One tool of a tools-mode object as a square-ish button: its icon (a template image, tinted
// to the label colour) over its label. The current tool's button shows the selection gradient
// and, while interface animations are on, its icon bounces once when it becomes selected. A
// press stays with the button; only a release inside it sends the action.

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class MNDocumentCanvasViewSingleObjectTool;
class QVariantAnimation;

class BaseEditObjectToolsModeContainerToolsViewButton : public QWidget {
public:
    using Action = std::function<void(BaseEditObjectToolsModeContainerToolsViewButton&)>;

    explicit BaseEditObjectToolsModeContainerToolsViewButton(QWidget* parent = nullptr);
    ~BaseEditObjectToolsModeContainerToolsViewButton() override;

    void initWithTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool);
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool() const { return m_tool; }
    const QString& label() const { return m_label; }

    bool isSelected() const { return m_isSelected; }
    // Refreshes the look only when the value changes.
    void setIsSelected(bool selected);
    bool mouseIsInside() const { return m_mouseIsInside; }
    // The icon's scale while the selection bounce runs (1 otherwise).
    double iconScale() const { return m_iconScale; }
    bool isBouncing() const;

    void setAction(Action action) { m_action = std::move(action); }
    // Width max(label, 32) + 12, height 50; the origin stays.
    void sizeToFit();

    // The rectangles the button draws into (top-down): the label's strip and the icon above it.
    QRect labelRect() const;
    QRect iconRect() const;
    // The icon tinted with the button's current tint.
    QImage tintedIcon() const;
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateForChangedStates();

    std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> m_tool;
    QString m_label;
    QImage m_icon;
    bool m_isSelected = false;
    bool m_wasSelectedAtLastUpdateForChangedState = false;
    bool m_mouseIsInside = false;
    double m_iconScale = 1.0;
    QVariantAnimation* m_bounce = nullptr;
    Action m_action;
};
