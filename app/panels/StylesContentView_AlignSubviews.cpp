// Placing the rows of the styles panel one below the other, animating them when asked, and
// reordering the style while a row is dragged.

#include "app/panels/StylesContentView.h"

#include "app/inspector/PropertyEditorView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewSubViewsContainerView.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

bool StylesContentView::animationPreferenceIsOn()
{
    return PropertyEditorView::animationPreferenceIsOn();
}

// Animates the row to target, with a fade on top when slideIn is set. The row is first moved to
// the right of its place, and the move then starts from row->geometry(), so setGeometry has to
// come before the start value is read.
void StylesContentView::startRowFrameAnimation(StylesContentViewBaseSubView* row, const QRect& target, bool slideIn)
{
    // Ends earlier animations first, so that two of them do not drive the same geometry or
    // opacity.
    row->stopAnimations();
    if (slideIn) {
        row->setGeometry(target.translated(kSlideInDistance, 0));
        row->opacityEffect()->setOpacity(0.0);
        auto* fade = new QPropertyAnimation(row->opacityEffect(), "opacity", row);
        fade->setDuration(kAlignmentAnimationMilliseconds);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QPointer<StylesContentViewBaseSubView> guarded(row);
        // The opacity effect is needed only during the fade. A row torn down in the meantime is
        // left alone.
        QObject::connect(fade, &QAbstractAnimation::finished, row, [guarded] {
            if (guarded && !guarded->isTornDown())
                guarded->removeOpacityEffect();
        });
        row->fadeAnimation() = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    auto* move = new QPropertyAnimation(row, "geometry", row);
    move->setDuration(kAlignmentAnimationMilliseconds);
    move->setStartValue(row->geometry());
    move->setEndValue(target);
    move->setEasingCurve(QEasingCurve::InOutQuad);
    row->frameAnimation() = move;
    // The model frame becomes the final place at once, while the widget is still on its way. The
    // next alignment pass compares against it and so does not restart a move that already leads to
    // the right place.
    row->setModelFrame(target);
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

// Stacks the rows in list order and then works out the content height. With a margin of 10 and
// rows 30 and 40 high, the rows start at 10 and 40, y ends at 80 and the content is 90 high.
void StylesContentView::alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(bool animated,
                                                                                bool specialAnimateInsertsAndRemoves)
{
    if (m_tornDown || !m_subViewsContainerView)
        return;
    // Animations run only while the preference allows them; then the changes of this pass form
    // one group of half a second.
    const bool animate = animated && animationPreferenceIsOn();
    if (animate)
        ++m_animationGroupsOpened;
    const int width = widthForSubViews();
    std::int64_t y = m_topBottomMarginForSubviews;
    for (auto* row : m_subviews) {
        const std::int64_t height = row->requiredHeightForWidth(width);
        const QRect target(0, int(y), width, int(height));
        // A row held by the user is not placed, but its height is still added to y below, so the
        // others leave a gap for it.
        if (row->modelFrame() != target && !row->isCurrentlyMovingByUser()) {
            bool justAdded = false;
            if (!row->isAddedToRowContainer()) {
                row->setIsAddedToRowContainer(true);
                row->show();
                justAdded = true;
            }
            const QRect current = row->modelFrame();
            // A row at the origin without any size has no place to move from; it is put at its
            // target directly instead of growing out of the corner.
            const bool emptyFrame = current.x() == 0 && current.y() == 0 && current.width() <= 0 && current.height() <= 0;
            if (!animate || (justAdded && !specialAnimateInsertsAndRemoves) || emptyFrame)
                row->setFrameDirectly(target);
            else
                startRowFrameAnimation(row, target, justAdded && specialAnimateInsertsAndRemoves);
            row->frameDidChange();
        }
        y += height;
    }
    std::int64_t contentHeight = y + m_topBottomMarginForSubviews;
    // Two margins and nothing between them means no row takes space, so the content shrinks to 0.
    // The add-filter bar, if visible, is added afterwards and still counts.
    if (contentHeight == 2 * m_topBottomMarginForSubviews)
        contentHeight = 0;
    if (m_subViewsScrollView)
        m_subViewsContainerView->setGeometry(0, 0, width, int(contentHeight));
    if (addFilterViewIsVisible())
        contentHeight += kAddFilterBarHeight;
    // Announced only when the height really changes. The key follows the caller's request, not the
    // preference, so the animated key can be sent while animations are off.
    if (contentHeight != m_latestContentHeight) {
        m_latestContentHeight = contentHeight;
        didChangeValueForKey(animated ? "requiredSizeForCompleteContentForWidthAnimated"
                                      : "requiredSizeForCompleteContentForWidth");
    }
}

void StylesContentView::orderStylesContentViewSubViewToFront(StylesContentViewBaseSubView* subView)
{
    if (subView)
        subView->raise();
}

// Returns true only if the style was reordered; the list of rows is not touched here. With filters
// A, B, C the rows from the top are C, B, A. Dragging A over B, whose row starts at 30 and is 20
// high, moves A to index 1 at y 38 but not at y 45, since the middle is 40.
bool StylesContentView::adjustFilterAndDistorterOrderForCurrentlyMovingSubViewWithYPosition(
    StylesContentViewBaseSubView* subView, std::int64_t y)
{
    auto* moving = dynamic_cast<StylesContentViewFilterSubView*>(subView);
    if (!moving || !moving->filter() || m_subviews.empty())
        return false;
    // An order can be changed only in one definite style, so no entry or several entries end the
    // attempt.
    const EntryList inUse = objectsToUseForFilters();
    if (inUse.size() != 1)
        return false;
    const auto style = filterCollectionOfEntry(inUse.front());
    if (!style)
        return false;
    const auto& filters = style->filters();
    auto indexOf = [&filters](const std::shared_ptr<MNBaseFilter>& filter) -> std::int64_t {
        const auto found = std::find(filters.begin(), filters.end(), filter);
        return found == filters.end() ? -1 : std::int64_t(found - filters.begin());
    };
    const std::int64_t movingIndex = indexOf(moving->filter());
    if (movingIndex < 0)
        return false;
    for (auto* row : m_subviews) {
        auto* other = dynamic_cast<StylesContentViewFilterSubView*>(row);
        if (!other || other == moving || other->isCurrentlyMovingByUser())
            continue;
        const std::int64_t otherIndex = indexOf(other->filter());
        const QRect frame = other->modelFrame();
        // Both bounds are exclusive: a y exactly on the border between two rows hits neither.
        if (otherIndex < 0 || !(frame.top() < y && y < frame.top() + frame.height()))
            continue;
        // Passing the middle is required, not just touching the row. After A has moved above B at
        // y 38, the opposite test asks for y over 40, so a resting pointer does not swap them
        // back.
        const double middle = frame.top() + frame.height() / 2.0;
        // Rows above show filters of higher index.
        const bool target = (movingIndex < otherIndex && double(y) < middle) || (movingIndex > otherIndex && double(y) > middle);
        if (!target)
            continue;
        // A refusal ends the whole attempt; no other row is tried.
        if (!style->canMoveFilterToIndexInObject(moving->filter(), otherIndex,
                                                 representativeObjectToUseForPropertyEditDictionaries()))
            return false;
        style->moveFilterToIndex(moving->filter(), otherIndex);
        return true;
    }
    return false;
}
