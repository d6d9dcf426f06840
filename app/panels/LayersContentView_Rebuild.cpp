#include "app/panels/LayersContentView.h"

#include "app/panels/LayersContentViewBaseRowView.h"
#include "app/panels/LayersContentViewGroupRowView.h"
#include "app/panels/LayersContentViewObjectRowView.h"
#include "app/panels/LayersContentViewObjectsContainerRowView.h"
#include "app/panels/LayersContentViewRowsContainerView.h"
#include "app/panels/LayersRowMetrics.h"
#include "app/panels/LayersRowTree.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <unordered_set>

std::vector<std::shared_ptr<platform::Object>> LayersContentView::rootObjects() const
{
    std::vector<std::shared_ptr<platform::Object>> roots;
    const auto view = documentCanvasView();
    if (view && view->isInFocusMode()) {
        const auto focusRoots = view->rootLevelObjectsForFocusMode();
        roots.assign(focusRoots.begin(), focusRoots.end());
        return roots;
    }
    if (const auto model = document())
        roots.assign(model->objectsContainers().begin(), model->objectsContainers().end());
    return roots;
}

void LayersContentView::handleChange(const std::optional<MNBaseObjectList>& objects, const std::shared_ptr<MNObjectsContainer>& container)
{
    if (m_tornDown)
        return;
    cancelRowDragging();
    rebuildRowsAnimated(true);
    std::vector<std::shared_ptr<platform::Object>> affected;
    if (objects) {
        affected = collectObjectsToInvalidate(*objects);
        if (container)
            affected.push_back(container);
    } else {
        // Every row: each is already known, so no object is looked up again.
        for (auto* row : m_currentRows) {
            if (!row->representedObject())
                continue;
            m_previews.invalidate(*row->representedObject());
            addObjectWithRowToCalculatePreview(row->representedObject(), row);
        }
    }
    for (const auto& object : affected) {
        if (!object)
            continue;
        m_previews.invalidate(*object);
        addObjectToCalculatePreview(object);
    }
    if (const auto model = document(); model && model->primaryObjectsContainer())
        m_isFirstRebuildAndAlign = false;
}

std::vector<std::shared_ptr<platform::Object>> LayersContentView::collectObjectsToInvalidate(const MNBaseObjectList& objects)
{
    std::vector<std::shared_ptr<platform::Object>> out;
    std::unordered_set<const platform::Object*> seen;
    std::vector<std::shared_ptr<MNBaseObject>> pending(objects.begin(), objects.end());
    while (!pending.empty()) {
        auto object = pending.back();
        pending.pop_back();
        if (!object || !seen.insert(object.get()).second)
            continue;
        out.push_back(object);
        if (auto group = object->enclosingGroupObject())
            pending.push_back(group);
        if (const auto instances = object->recursivelyCollectAllReferencingInstanceObjects())
            for (const auto& instance : *instances)
                pending.push_back(instance);
    }
    return out;
}

LayersContentViewBaseRowView* LayersContentView::createRowForObject(const std::shared_ptr<platform::Object>& object)
{
    LayersRowKind kind;
    if (!object || !LayersRowTree::kindOfObject(*object, kind))
        return nullptr;
    LayersContentViewBaseRowView* row = nullptr;
    switch (kind) {
    case LayersRowKind::Group: row = new LayersContentViewGroupRowView(object, this); break;
    case LayersRowKind::Object: row = new LayersContentViewObjectRowView(object, this); break;
    case LayersRowKind::Canvas: row = new LayersContentViewObjectsContainerRowView(object, this); break;
    }
    // Its frame comes from the align, given to the widget when the row joins the rows container.
    row->setUnhideAfterAlign(true);
    m_currentRows.push_back(row);
    m_representedObjectToCurrentRowMap[object.get()] = row;
    ++m_rowsCreated;
    return row;
}

LayersContentViewBaseRowView* LayersContentView::rowForObject(const std::shared_ptr<platform::Object>& object, bool& created)
{
    created = false;
    if (auto* row = findRowForObject(object.get()))
        return row;
    created = true;
    return createRowForObject(object);
}

LayersContentViewBaseRowView* LayersContentView::findRowForObject(const platform::Object* object) const
{
    const auto it = m_representedObjectToCurrentRowMap.find(object);
    return it == m_representedObjectToCurrentRowMap.end() ? nullptr : it->second;
}

LayersContentViewBaseRowView* LayersContentView::previousRowForRow(const LayersContentViewBaseRowView* row) const
{
    const auto it = std::find(m_currentRows.begin(), m_currentRows.end(), row);
    if (it == m_currentRows.end() || it == m_currentRows.begin())
        return nullptr;
    return *(it - 1);
}

LayersContentViewBaseRowView* LayersContentView::nextRowForRow(const LayersContentViewBaseRowView* row) const
{
    const auto it = std::find(m_currentRows.begin(), m_currentRows.end(), row);
    if (it == m_currentRows.end() || it + 1 == m_currentRows.end())
        return nullptr;
    return *(it + 1);
}

std::vector<LayersContentViewBaseRowView*> LayersContentView::findAllDirectSubRowsOfRow(const LayersContentViewBaseRowView* row) const
{
    std::vector<LayersContentViewBaseRowView*> out;
    for (auto* candidate : m_currentRows)
        if (candidate->superRow() == row)
            out.push_back(candidate);
    return out;
}

std::vector<LayersContentViewBaseRowView*> LayersContentView::findAllSubRowsOfRow(const LayersContentViewBaseRowView* row) const
{
    // Sub-rows follow their row in display order until the level falls back.
    std::vector<LayersContentViewBaseRowView*> out;
    const auto it = std::find(m_currentRows.begin(), m_currentRows.end(), row);
    if (it == m_currentRows.end())
        return out;
    for (auto next = it + 1; next != m_currentRows.end() && (*next)->rowLevel() > row->rowLevel(); ++next)
        out.push_back(*next);
    return out;
}

void LayersContentView::removeRow(LayersContentViewBaseRowView* row)
{
    const auto it = std::find(m_currentRows.begin(), m_currentRows.end(), row);
    if (m_lastClickedRowForShiftSelection == row)
        m_lastClickedRowForShiftSelection = nullptr;
    if (it == m_currentRows.end())
        return;
    m_currentRows.erase(it);
    forgetRemovedRow(row);
}

void LayersContentView::forgetRemovedRow(LayersContentViewBaseRowView* row)
{
    if (m_lastClickedRowForShiftSelection == row)
        m_lastClickedRowForShiftSelection = nullptr;
    m_representedObjectToCurrentRowMap.erase(row->representedObject().get());
    m_hoveredRows.erase(row);
    row->removeFromRowsContainerViewAnimated(true);
}

void LayersContentView::forceRemoveLayerNameTextFieldFromAllRows()
{
    for (auto* row : m_currentRows)
        row->forceRemoveLayerNameTextField();
}

void LayersContentView::rebuildRowsAnimated(bool animated)
{
    if (m_tornDown)
        return;
    m_isCurrentlyRebuilding = true;
    ++m_rebuildCount;
    LayersRowTree::Options options;
    options.onlyDisplayObjects = onlyDisplayObjects();
    options.groupsAreForceExpanded = groupsAreForceExpanded();
    const auto entries = LayersRowTree::build(rootObjects(), options);

    const auto view = documentCanvasView();
    std::unordered_set<const platform::Object*> selected;
    if (view)
        for (const auto& object : view->selectedObjects())
            selected.insert(object.get());
    const auto directCanvas = view ? view->directlySelectedObjectsContainer() : nullptr;
    const auto activeCanvas = view ? view->activeObjectsContainer() : nullptr;

    std::vector<LayersContentViewBaseRowView*> rowsOfEntries(entries.size(), nullptr);
    std::vector<bool> justExpanded(entries.size(), false);
    if (m_representedObjectToCurrentRowMap.size() < entries.size())
        m_representedObjectToCurrentRowMap.reserve(entries.size());
    m_currentRows.reserve(entries.size());
    std::int64_t counter = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        bool created = false;
        auto* row = rowForObject(entry.object, created);
        if (!row)
            continue;
        rowsOfEntries[i] = row;
        auto* superRow = entry.superIndex >= 0 ? rowsOfEntries[entry.superIndex] : nullptr;
        const bool inheritedExpanded = entry.superIndex >= 0 && justExpanded[entry.superIndex];
        row->setRowLevel(entry.level);
        if (entry.kind == LayersRowKind::Canvas) {
            row->setIsSelected(directCanvas && directCanvas.get() == entry.object.get());
            row->setIsSubSelected(activeCanvas && activeCanvas.get() == entry.object.get());
        } else {
            row->setIsSelected(selected.count(entry.object.get()) != 0);
            row->setIsSubSelected(false);
        }
        row->setSuperRow(superRow);
        row->setRowIndex(counter++);
        if (created) {
            if (inheritedExpanded)
                row->setHasJustBeenMadeVisibleByGroupButNeverAligned(true);
            else
                row->setHasJustBeenAddedButNeverAligned(true);
        }
        justExpanded[i] = inheritedExpanded || (entry.kind != LayersRowKind::Object && row->hasJustBeenExpanded());
        if (row->previewImage().isNull())
            addObjectWithRowToCalculatePreview(entry.object, row);
        row->setLastRebuildInTree(m_rebuildCount);
    }
    std::stable_sort(m_currentRows.begin(), m_currentRows.end(),
                     [](const auto* a, const auto* b) { return a->rowIndex() < b->rowIndex(); });
    // Rows whose objects left the tree go, in one pass (a canvas emptied of 100,000 objects).
    std::vector<LayersContentViewBaseRowView*> kept;
    std::vector<LayersContentViewBaseRowView*> gone;
    kept.reserve(m_currentRows.size());
    for (auto* row : m_currentRows)
        (row->lastRebuildInTree() == m_rebuildCount ? kept : gone).push_back(row);
    if (!gone.empty()) {
        m_currentRows = std::move(kept);
        for (auto* row : gone)
            forgetRemovedRow(row);
    }
    alignRowsAnimated(animated);
    didChangeValueForKey("placeholderString");
    m_isCurrentlyRebuilding = false;
}

void LayersContentView::updateSelectionStates()
{
    const auto view = documentCanvasView();
    std::unordered_set<const platform::Object*> selected;
    if (view)
        for (const auto& object : view->selectedObjects())
            selected.insert(object.get());
    const auto directCanvas = view ? view->directlySelectedObjectsContainer() : nullptr;
    const auto activeCanvas = view ? view->activeObjectsContainer() : nullptr;
    for (auto* row : m_currentRows) {
        const bool wasSelected = row->isSelected();
        const bool wasSubSelected = row->isSubSelected();
        if (row->kind() == LayersRowKind::Canvas) {
            row->setIsSelected(directCanvas && directCanvas.get() == row->representedObject().get());
            row->setIsSubSelected(activeCanvas && activeCanvas.get() == row->representedObject().get());
        } else {
            row->setIsSelected(selected.count(row->representedObject().get()) != 0);
            row->setIsSubSelected(false);
        }
        if (wasSelected != row->isSelected() || wasSubSelected != row->isSubSelected()) {
            if (auto* previous = previousRowForRow(row))
                previous->rowBelowOrAboveHasChangedSelectionState();
            if (auto* next = nextRowForRow(row))
                next->rowBelowOrAboveHasChangedSelectionState();
        }
    }
}

// --- Layout ---------------------------------------------------------------------------------

QRect LayersContentView::visibleRectToTestForRowsWithOutset(bool withOutset) const
{
    if (withOutset && m_visibleWithOutset)
        return *m_visibleWithOutset;
    if (!withOutset && m_visibleWithoutOutset)
        return *m_visibleWithoutOutset;
    if (!m_rowsScrollView)
        return QRect();
    const QRect visible(m_rowsScrollView->horizontalScrollBar()->value(), m_rowsScrollView->verticalScrollBar()->value(),
                        m_rowsScrollView->viewport()->width(), m_rowsScrollView->viewport()->height());
    if (!withOutset)
        return visible;
    return visible.adjusted(-kVisibilityOutsetX, -kVisibilityOutsetY, kVisibilityOutsetX, kVisibilityOutsetY);
}

void LayersContentView::alignRowsAnimated(bool animated)
{
    if (!m_rowsScrollView || m_tornDown)
        return;
    std::int64_t minimumWidth = 0;
    const std::int64_t height = alignRows(0, animated, minimumWidth);
    const QRect visible = visibleRectToTestForRowsWithOutset(false);
    m_rowsScrollView->setHorizontalScrollBarPolicy(minimumWidth > visible.width() ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAlwaysOff);
    m_rowsContainerView->resize(int(minimumWidth), int(std::max<std::int64_t>(height, m_rowsScrollView->viewport()->height())));
    updateRowSuperviewsForVisibleRectChange();
}

std::int64_t LayersContentView::alignRows(std::int64_t startY, bool animated, std::int64_t& minimumWidth)
{
    const bool animate = animated && animationsAreOn();
    const QRect visible = visibleRectToTestForRowsWithOutset(false);
    std::int64_t width = visible.width();
    for (auto* row : m_currentRows)
        width = std::max(width, row->rowLevelInsetForLevel(row->rowLevel()) + 150);
    m_visibleWithOutset = visibleRectToTestForRowsWithOutset(true);
    m_visibleWithoutOutset = visible;
    std::int64_t y = startY;
    for (auto* row : m_currentRows) {
        const std::int64_t h = row->requiredHeightForWidth(visible.width());
        const QRect target(0, int(y), int(width), int(h));
        const bool isVisible = target.intersects(*m_visibleWithOutset);
        if (row->unhideAfterAlign()) {
            // Shown when it joins the rows container; a row without a parent is never shown.
            row->setUnhideAfterAlign(false);
        }
        if (!row->isCurrentlyDragging()) {
            row->setLastAppearAnimation(LayersContentViewBaseRowView::AppearAnimation::None);
            if (row->hasJustBeenAddedButNeverAligned() && !m_isFirstRebuildAndAlign && animated && isVisible) {
                row->setLastAppearAnimation(LayersContentViewBaseRowView::AppearAnimation::SlideInFromLeft);
                row->setGeometry(QRect(int(-0.25 * width), int(y), int(width), int(h)));
                row->addToRowContainerView(m_rowsContainerView, true);
                row->animateToFrame(target, animate);
            } else if (row->hasJustBeenMadeVisibleByGroupButNeverAligned() && !m_isFirstRebuildAndAlign && animated && isVisible) {
                row->setLastAppearAnimation(LayersContentViewBaseRowView::AppearAnimation::DropInFromAbove);
                row->setGeometry(QRect(0, int(y - 2 * h), int(width), int(h)));
                row->addToRowContainerView(m_rowsContainerView, false);
                row->animateToFrame(target, animate);
            } else if (animated && isVisible && !m_isFirstRebuildAndAlign) {
                if (target != row->frameFromLastAlign() || row->needsFrameAssignmentEvenIfFrameFromLastAlignIsEqualToFrame()) {
                    if (!row->parentWidget()) {
                        if (!row->frameFromLastAlign().isNull())
                            row->setGeometry(row->frameFromLastAlign());
                        row->addToRowContainerView(m_rowsContainerView, true);
                        row->setLastAppearAnimation(LayersContentViewBaseRowView::AppearAnimation::MoveFromLastFrame);
                    } else if (target.x() != row->x() || target.width() != row->width()) {
                        row->setGeometry(QRect(target.x(), row->y(), target.width(), row->height()));
                    }
                    row->animateToFrame(target, animate);
                }
            } else if (row->parentWidget() || isVisible) {
                row->animateToFrame(target, false);
                if (!row->parentWidget())
                    row->addToRowContainerView(m_rowsContainerView, false);
            } else {
                row->deferFrameUntilJoiningTheContainer();
            }
            row->setNeedsFrameAssignmentEvenIfFrameFromLastAlignIsEqualToFrame(false);
            row->setFrameFromLastAlign(target);
        }
        if (row->needsRedrawForChangedPropertiesDuringAlign()) {
            row->setNeedsRedrawForChangedPropertiesDuringAlign(false);
            // A row outside the rows container lays itself out and sets its buttons when it
            // joins it.
            if (row->parentWidget())
                row->redrawForChangedPropertiesAnimated(animate);
        }
        row->setHasJustBeenAddedButNeverAligned(false);
        row->setHasJustBeenMadeVisibleByGroupButNeverAligned(false);
        row->setHasJustBeenExpanded(false);
        y += h;
    }
    m_visibleWithOutset.reset();
    m_visibleWithoutOutset.reset();
    if (animate)
        scheduleFinalFrames();
    minimumWidth = width;
    return y;
}

void LayersContentView::scheduleFinalFrames()
{
    if (m_setFinalFramesAfterAnimationTimer)
        m_setFinalFramesAfterAnimationTimer->invalidate();
    QPointer<LayersContentView> self(this);
    m_setFinalFramesAfterAnimationTimer = platform::RunLoop::main().scheduleTimer(0.31, false, [self](platform::Timer&) {
        if (!self)
            return;
        self->m_setFinalFramesAfterAnimationTimer.reset();
        for (auto* row : self->m_currentRows) {
            if (row->isCurrentlyDragging())
                continue;
            if (row->parentWidget())
                row->animateToFrame(row->frameFromLastAlign(), false);
            else
                row->deferFrameUntilJoiningTheContainer();
        }
    });
}

void LayersContentView::updateRowSuperviewsForVisibleRectChange()
{
    if (!m_rowsContainerView)
        return;
    const QRect outset = visibleRectToTestForRowsWithOutset(true);
    for (auto* row : m_currentRows) {
        if (row->frameFromLastAlign().intersects(outset)) {
            if (!row->parentWidget())
                row->addToRowContainerView(m_rowsContainerView, false);
        } else if (row->parentWidget() && !row->isCurrentlyDragging()) {
            row->removeFromRowsContainerViewAnimated(false);
        }
    }
}

std::int64_t LayersContentView::requiredMinimumWidth() const
{
    std::int64_t deepest = 0;
    for (auto* row : m_currentRows)
        deepest = std::max(deepest, row->rowLevel());
    return LayersRowMetrics::rowLevelInset(deepest, isInFocusMode(), LayersRowMetrics::kGroupBaseRowLevelInset) + 200;
}
