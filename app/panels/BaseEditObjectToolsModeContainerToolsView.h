#pragma once

// The tools row of an object-tools panel: one button per visible tool of the mode object,
// flowed into centred rows; the canvas's current tool is highlighted and follows the canvas on
// its own (it observes "currentTool"); a click makes the button's tool current. The buttons are
// built once, when the row is made: the panel makes a new row when the tool list changes from
// empty to not empty.

#include "platform/foundation/KeyValueObserving.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class BaseEditObjectToolsModeContainerContentView;
class BaseEditObjectToolsModeContainerToolsViewButton;
class MNDocumentCanvasView;
class MNDocumentCanvasViewSingleObjectTool;

class BaseEditObjectToolsModeContainerToolsView : public QWidget {
public:
    using Tool = std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>;

    BaseEditObjectToolsModeContainerToolsView(const QRect& frame, BaseEditObjectToolsModeContainerContentView& contentView,
                                              QWidget* parent);
    ~BaseEditObjectToolsModeContainerToolsView() override;
    void teardown();

    const std::vector<BaseEditObjectToolsModeContainerToolsViewButton*>& toolButtons() const { return m_toolButtons; }
    // The tool of the first selected button, or none.
    Tool selectedTool() const;
    // Selects every button whose tool has the same identifier as the given tool; none (or an
    // empty identifier) deselects them all.
    void setSelectedTool(const Tool& tool);
    BaseEditObjectToolsModeContainerToolsViewButton* findButtonForTool(const Tool& tool) const;
    void toolButtonClicked(BaseEditObjectToolsModeContainerToolsViewButton& sender);

    void rebuild();
    void alignViews();
    std::int64_t requiredHeightForWidth(double width) const;

    std::int64_t leftContentInset = 12;
    std::int64_t rightContentInset = 12;
    std::int64_t topContentInset = 12;
    std::int64_t bottomContentInset = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<BaseEditObjectToolsModeContainerContentView> m_contentView;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::vector<BaseEditObjectToolsModeContainerToolsViewButton*> m_toolButtons;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_currentToolObservation;
};
