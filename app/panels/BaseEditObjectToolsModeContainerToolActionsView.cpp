/*
 * Fills the tool-actions row from the mode object's action dictionaries. A rebuild asks the panel
 * for the mode object, matches its dictionaries against the buttons already present, drops the
 * buttons left over and lays out the rest; a resize repeats only the layout. Button frames and
 * required height both come from EditObjectToolsModeLayout, fed with the same insets and button
 * count. Presses do not pass through the row, since the button sends its action to the target
 * itself.
 */
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsView.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsViewButton.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

#include <QPainter>

#include <algorithm>

namespace {

EditObjectToolsModeLayout::Insets insetsOf(const BaseEditObjectToolsModeContainerToolActionsView& row)
{
    return {double(row.leftContentInset), double(row.rightContentInset), double(row.topContentInset),
            double(row.bottomContentInset)};
}

} // namespace

BaseEditObjectToolsModeContainerToolActionsView::BaseEditObjectToolsModeContainerToolActionsView(
    const QRect& frame, BaseEditObjectToolsModeContainerContentView& contentView, QWidget* parent)
    : QWidget(parent), m_contentView(&contentView), m_documentCanvasView(contentView.documentCanvasView())
{
    setObjectName("ToolActionsView");
    setGeometry(frame);
    // Comes after setGeometry() because the layout reads width().
    rebuild();
}

BaseEditObjectToolsModeContainerToolActionsView::~BaseEditObjectToolsModeContainerToolActionsView()
{
    teardown();
}

// Can run twice, as the destructor calls it again. A rebuild() after it finds no panel, gets an
// empty action list and removes all buttons.
void BaseEditObjectToolsModeContainerToolActionsView::teardown()
{
    m_documentCanvasView.reset();
    m_contentView = nullptr;
}

BaseEditObjectToolsModeContainerToolActionsViewButton*
BaseEditObjectToolsModeContainerToolActionsView::findButtonForToolAction(const platform::ValueDictionary& action) const
{
    for (auto* button : m_toolActionButtons)
        if (button->toolActionDictionary() == action)
            return button;
    return nullptr;
}

void BaseEditObjectToolsModeContainerToolActionsView::rebuild()
{
    platform::ValueArray actions;
    if (m_contentView)
        if (const auto object = m_contentView->objectForSingleObjectToolsMode())
            if (auto available = object->availableToolActions())
                actions = std::move(*available);
    std::vector<BaseEditObjectToolsModeContainerToolActionsViewButton*> kept;
    for (const auto& entry : actions) {
        const platform::ValueDictionary* action = entry.asDictionary();
        if (!action)
            continue;
        auto* button = findButtonForToolAction(*action);
        // findButtonForToolAction() returns the first match, so equal dictionaries need the check
        // against kept to get a button each. With actions {A, A} and buttons {b1, b2}, the first A
        // keeps b1, the second finds b1 taken and gets a new b3, and b2 is dropped below.
        if (!button || std::find(kept.begin(), kept.end(), button) != kept.end()) {
            button = new BaseEditObjectToolsModeContainerToolActionsViewButton(this);
            button->setToolActionDictionary(*action);
            button->show();
            m_toolActionButtons.push_back(button);
        }
        kept.push_back(button);
    }
    // Walks a copy because the loop erases from the member.
    for (auto* button : std::vector(m_toolActionButtons))
        if (std::find(kept.begin(), kept.end(), button) == kept.end()) {
            std::erase(m_toolActionButtons, button);
            button->hide();
            // Deletion waits for the event loop, as the rebuild may have been started by this very
            // button's click.
            button->deleteLater();
        }
    // The list's order is the dictionaries' order.
    m_toolActionButtons = kept;
    alignViews();
}

void BaseEditObjectToolsModeContainerToolActionsView::alignViews()
{
    const auto frames = EditObjectToolsModeLayout::toolActionButtonFrames(m_toolActionButtons.size(), width(), insetsOf(*this));
    for (std::size_t i = 0; i < frames.size(); ++i)
        m_toolActionButtons[i]->setGeometry(int(frames[i].origin.x), int(frames[i].origin.y),
                                            int(std::max(0.0, frames[i].size.width)), int(frames[i].size.height));
}

// The width is ignored: buttons are stacked one per line, so only their number and the insets
// count.
std::int64_t BaseEditObjectToolsModeContainerToolActionsView::requiredHeightForWidth(double) const
{
    return std::int64_t(EditObjectToolsModeLayout::toolActionsRowRequiredHeight(m_toolActionButtons.size(), insetsOf(*this)));
}

void BaseEditObjectToolsModeContainerToolActionsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

void BaseEditObjectToolsModeContainerToolActionsView::resizeEvent(QResizeEvent*)
{
    alignViews();
}
