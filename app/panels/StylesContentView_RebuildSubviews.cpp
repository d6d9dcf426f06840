// The rows of the styles panel: one per filter of the shown style, the last filter on top,
// reused by filter identity so that their editors keep their state; rows of filters that left
// the style fade out and are torn down once they have gone.

#include "app/panels/StylesContentView.h"

#include "app/inspector/PropertyEditorView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewSubViewsContainerView.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <algorithm>
#include <unordered_set>

StylesContentViewBaseSubView* StylesContentView::findSubViewForObjectToCompare(const platform::Object* object) const
{
    for (auto* row : m_subviews)
        if (row->objectForCompare().get() == object)
            return row;
    return nullptr;
}

// Moves a reused row to the end of m_subviews, so calling this for each filter in display order
// also sorts the list. Rows C, B, A with wanted filters D, C, A become B, D, C, A; the unwanted B
// is left in front for rebuildSubViews to remove.
StylesContentViewBaseSubView* StylesContentView::findOrCreateSubViewForObjectToCompare(
    const std::shared_ptr<platform::Object>& object)
{
    if (auto* row = findSubViewForObjectToCompare(object.get())) {
        std::erase(m_subviews, row);
        m_subviews.push_back(row);
        if (row->propertyEditorView() && row->propertyEditorView()->measurementUnitManager() != m_measurementUnitManager)
            row->propertyEditorView()->setMeasurementUnitManager(m_measurementUnitManager);
        row->update();
        return row;
    }
    // An object that is no filter gets no row; the caller has to skip the null.
    auto filter = std::dynamic_pointer_cast<MNBaseFilter>(object);
    if (!filter || !m_subViewsContainerView)
        return nullptr;
    auto* row = new StylesContentViewFilterSubView(m_subViewsContainerView, this, filter);
    // Stays hidden until the alignment pass adds it and shows it at its place. The height of 100
    // is provisional, as that pass asks the row for its real one.
    row->hide();
    row->initWithFrameWithStylesContentViewAndFilter(QRect(0, 0, widthForSubViews(), 100));
    m_subviews.push_back(row);
    return row;
}

// Takes the row out of m_subviews at once, so the next alignment closes the gap while the row may
// still be fading. A row that is not on screen, or any row when animations are off, skips the
// fade.
void StylesContentView::removeSubView(StylesContentViewBaseSubView* subView)
{
    if (!subView)
        return;
    subView->willBeRemoved();
    std::erase(m_subviews, subView);
    if (!animationPreferenceIsOn() || !subView->isAddedToRowContainer() || subView->isHidden()) {
        finishLeavingSubView(subView);
        return;
    }
    subView->stopAnimations();
    m_leavingSubviews.emplace_back(subView);
    auto* fade = new QPropertyAnimation(subView->opacityEffect(), "opacity", subView);
    fade->setDuration(kDefaultAnimationMilliseconds);
    // Starts from the present opacity, so a row removed while fading in does not first jump to
    // full strength.
    fade->setStartValue(subView->opacityEffect()->opacity());
    fade->setEndValue(0.0);
    subView->fadeAnimation() = fade;
    QPointer<StylesContentView> self(this);
    QPointer<StylesContentViewBaseSubView> row(subView);
    // Either object may be gone by now. Without the row there is nothing to do; without the panel
    // the row is torn down directly, because the leaving list went with the panel.
    QObject::connect(fade, &QAbstractAnimation::finished, subView, [self, row] {
        if (!row)
            return;
        if (self)
            self->finishLeavingSubView(row);
        else
            row->teardown();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void StylesContentView::finishLeavingSubView(StylesContentViewBaseSubView* subView)
{
    // Also sweeps out entries whose row has been destroyed elsewhere.
    std::erase_if(m_leavingSubviews, [subView](const auto& row) { return !row || row == subView; });
    subView->hide();
    subView->teardown();
    // This can run inside the finished signal of an animation that is a child of the row. Deleting
    // the row right here would destroy the sender in the middle of its signal.
    subView->deleteLater();
}

// Brings the rows in line with the style but does not place them; that is left to the alignment
// pass. Unless exactly one style is in use, the wanted list stays empty and every row is removed.
void StylesContentView::rebuildSubViews()
{
    const EntryList inUse = objectsToUseForFilters();
    std::vector<StylesContentViewBaseSubView*> listed;
    if (inUse.size() == 1)
        if (const auto style = filterCollectionOfEntry(inUse.front())) {
            // The last filter is drawn over the others and shown at the top.
            const auto& filters = style->filters();
            listed.reserve(filters.size());
            for (auto it = filters.rbegin(); it != filters.rend(); ++it)
                if (auto* row = findOrCreateSubViewForObjectToCompare(*it))
                    listed.push_back(row);
        }
    const std::unordered_set<StylesContentViewBaseSubView*> keep(listed.begin(), listed.end());
    // A copy, because removeSubView erases from m_subviews while the loop runs.
    const auto previous = m_subviews;
    for (auto* row : previous)
        if (!keep.count(row))
            removeSubView(row);
    // The reused rows may now stand for another object: its validity decides their icon and
    // warning line.
    for (auto* row : m_subviews)
        if (auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row))
            filterRow->invalidWarningStringDidChange();
    didChangeValueForKey("placeholderString");
}

bool StylesContentView::isFirstSubView(const StylesContentViewBaseSubView* subView) const
{
    return !m_subviews.empty() && m_subviews.front() == subView;
}

bool StylesContentView::isLastSubView(const StylesContentViewBaseSubView* subView) const
{
    return !m_subviews.empty() && m_subviews.back() == subView;
}
