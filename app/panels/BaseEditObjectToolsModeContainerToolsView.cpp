/*
 * Keeps the tool buttons in step with the mode object's tools and the canvas's current tool.
 * Selection runs in a circle: a click only sets the canvas's current tool, the canvas announces
 * the change, and the observer then updates the highlights. A rebuild reuses the buttons of tools
 * that remain, refreshes the selection and lays the row out again. Teardown ends the observation
 * and has to happen before the row goes away, which the destructor ensures.
 */
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

#include <QPainter>

#include <algorithm>

namespace {

EditObjectToolsModeLayout::Insets insetsOf(const BaseEditObjectToolsModeContainerToolsView& row)
{
    return {double(row.leftContentInset), double(row.rightContentInset), double(row.topContentInset),
            double(row.bottomContentInset)};
}

} // namespace

BaseEditObjectToolsModeContainerToolsView::BaseEditObjectToolsModeContainerToolsView(
    const QRect& frame, BaseEditObjectToolsModeContainerContentView& contentView, QWidget* parent)
    : QWidget(parent), m_contentView(&contentView), m_documentCanvasView(contentView.documentCanvasView()),
      m_observationOwner(std::make_shared<int>(0))
{
    setObjectName("ToolsView");
    setGeometry(frame);
    if (m_documentCanvasView) {
        // The callback captures this, so it must not outlive the row. It reads the tool from the
        // canvas and not from the change record, since no options ask for values.
        m_currentToolObservation = m_documentCanvasView->addObserver(
            m_observationOwner, "currentTool", platform::ObservingOptions::None,
            [this](const platform::ObservedChange&) {
                if (m_documentCanvasView)
                    setSelectedTool(m_documentCanvasView->currentTool());
            });
    }
    rebuild();
}

BaseEditObjectToolsModeContainerToolsView::~BaseEditObjectToolsModeContainerToolsView()
{
    teardown();
}

void BaseEditObjectToolsModeContainerToolsView::teardown()
{
    // Must precede the reset of the canvas pointer, through which the observer is removed. On a
    // second call the pointer is already null and this is skipped.
    if (m_documentCanvasView)
        m_documentCanvasView->removeObserver(m_currentToolObservation);
    m_observationOwner.reset();
    m_documentCanvasView.reset();
    m_contentView = nullptr;
}

// Answers from the buttons, not the canvas: if the current tool is hidden and no button shares its
// identifier, the result is null although the canvas has a tool.
BaseEditObjectToolsModeContainerToolsView::Tool BaseEditObjectToolsModeContainerToolsView::selectedTool() const
{
    for (auto* button : m_toolButtons)
        if (button->isSelected())
            return button->tool();
    return nullptr;
}

void BaseEditObjectToolsModeContainerToolsView::setSelectedTool(const Tool& tool)
{
    const std::string identifier = tool ? tool->identifier() : std::string();
    for (auto* button : m_toolButtons)
        button->setIsSelected(!identifier.empty() && button->tool() && button->tool()->identifier() == identifier);
}

// Compares the tool objects themselves, unlike setSelectedTool(), which compares identifiers. A
// new tool object with a known identifier therefore gets a new button in rebuild().
BaseEditObjectToolsModeContainerToolsViewButton* BaseEditObjectToolsModeContainerToolsView::findButtonForTool(const Tool& tool) const
{
    for (auto* button : m_toolButtons)
        if (button->tool() == tool)
            return button;
    return nullptr;
}

void BaseEditObjectToolsModeContainerToolsView::toolButtonClicked(BaseEditObjectToolsModeContainerToolsViewButton& sender)
{
    // A button dropped by rebuild() lives on until its deferred deletion; the lookup keeps a late
    // click on it from changing the tool.
    if (m_documentCanvasView && std::find(m_toolButtons.begin(), m_toolButtons.end(), &sender) != m_toolButtons.end())
        m_documentCanvasView->setCurrentTool(sender.tool());
}

void BaseEditObjectToolsModeContainerToolsView::rebuild()
{
    // Stays empty when the panel, the mode object or its tool list is missing, and the row then
    // loses all its buttons.
    std::vector<Tool> tools;
    if (m_contentView)
        if (const auto object = m_contentView->objectForSingleObjectToolsMode())
            if (auto available = object->availableTools())
                tools = std::move(*available);
    std::vector<BaseEditObjectToolsModeContainerToolsViewButton*> kept;
    for (const auto& tool : tools) {
        // A tool that became hidden since the last rebuild is skipped here, so its button is
        // removed below.
        if (!tool || tool->hidden())
            continue;
        auto* button = findButtonForTool(tool);
        if (!button) {
            button = new BaseEditObjectToolsModeContainerToolsViewButton(this);
            button->initWithTool(tool);
            button->setAction([this](BaseEditObjectToolsModeContainerToolsViewButton& sender) { toolButtonClicked(sender); });
            // Has to happen before alignViews(), which takes each button's present size as the
            // size to lay out.
            button->sizeToFit();
            button->show();
            m_toolButtons.push_back(button);
        }
        kept.push_back(button);
    }
    // Iterates over a copy, as the member shrinks inside the loop.
    for (auto* button : std::vector(m_toolButtons))
        if (std::find(kept.begin(), kept.end(), button) == kept.end()) {
            std::erase(m_toolButtons, button);
            button->hide();
            button->deleteLater();
        }
    // The observer reports only changes, so buttons made just now would otherwise miss the tool
    // that is already current.
    setSelectedTool(m_documentCanvasView ? m_documentCanvasView->currentTool() : nullptr);
    alignViews();
}

void BaseEditObjectToolsModeContainerToolsView::alignViews()
{
    std::vector<platform::Size> sizes;
    sizes.reserve(m_toolButtons.size());
    for (auto* button : m_toolButtons)
        sizes.emplace_back(button->width(), button->height());
    const auto frames = EditObjectToolsModeLayout::toolButtonFrames(sizes, width(), insetsOf(*this));
    for (std::size_t i = 0; i < frames.size(); ++i)
        m_toolButtons[i]->setGeometry(int(frames[i].origin.x), int(frames[i].origin.y), int(frames[i].size.width),
                                      int(frames[i].size.height));
}

// Uses the width passed in, not the row's own, so the panel can ask about a width before applying
// it. The width matters here because buttons wrap into further rows.
std::int64_t BaseEditObjectToolsModeContainerToolsView::requiredHeightForWidth(double width) const
{
    std::vector<platform::Size> sizes;
    sizes.reserve(m_toolButtons.size());
    for (auto* button : m_toolButtons)
        sizes.emplace_back(button->width(), button->height());
    return std::int64_t(EditObjectToolsModeLayout::toolsRowRequiredHeight(sizes, width, insetsOf(*this)));
}

void BaseEditObjectToolsModeContainerToolsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    // The pen is 1 wide and centred on the half pixel: in a row 40 high the line lies at 39.5 and
    // fills exactly the last pixel row, 39.
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    // Along the edge that faces the property editor.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// A new width can change where the buttons wrap, so their frames are computed afresh.
void BaseEditObjectToolsModeContainerToolsView::resizeEvent(QResizeEvent*)
{
    alignViews();
}
