/*
 * Builds panels from class names, keeps one of them in front and lays out the front panel, the tab
 * row and a rollover panel inside the content insets. A change of the name list deletes the old
 * panels and makes new ones, and a change of front panel runs will and did hooks around hiding and
 * showing. The document and the canvas view report through a shared forwarder, which reads its
 * targets from the combined list of panels and rollover panel. Panels are held as raw pointers
 * that this class deletes, so a pointer to one has to be cleared before the panel goes. Teardown
 * undoes all this in a fixed order and also runs from the destructor.
 */
#include "app/panels/ContainerView.h"

#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerViewContentViewSelectionView.h"
#include "app/panels/ContainerViewEventForwarder.h"
#include "app/panels/ContainerViewRolloverTargetProvider.h"
#include "app/panels/ContainerViewRolloverTargetView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLogging.h"
#include "core/model/MNMeasurementUnitManager.h"

#include <algorithm>
#include <limits>

ContainerView::ContainerView(QWidget* parent)
    : BackgroundView(parent), m_eventForwarder(std::make_shared<ContainerViewEventForwarder>(*this))
{
}

ContainerView::~ContainerView()
{
    // Runs in the destructor body, while the members and child widgets still exist; the QWidget
    // destructor would delete remaining children later, without the hooks and delegate removal
    // done here. After an explicit teardown this second run finds null pointers and empty lists
    // and does little.
    teardown();
}

void ContainerView::setDocument(const std::shared_ptr<MNDocument>& document)
{
    if (document == m_document)
        return;
    // Remembered before the swap, because the panels hear about the manager only when its presence
    // flips. Going from no document to one with a manager flips it; going from one document to
    // another that also gets a manager does not, and the panels then get just the document hook.
    const bool hadManager = m_measurementUnitManager != nullptr;
    if (m_measurementUnitManager) {
        m_measurementUnitManager->teardown();
        m_measurementUnitManager.reset();
    }
    // Leaving the old document comes before the pointer is replaced; otherwise its events would
    // keep reaching the panels of a container that shows another document.
    if (m_document && m_eventForwarder)
        m_document->removeDelegate(m_eventForwarder);
    m_document = document;
    if (m_document) {
        if (m_eventForwarder)
            m_document->addDelegate(m_eventForwarder);
        m_measurementUnitManager = MNMeasurementUnitManager::create(m_document);
    }
    // Called once the document and the manager are both in place, so a hook that reads them from
    // the container sees the new pair.
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        panel->documentInContainerDidChange();
    if (hadManager != (m_measurementUnitManager != nullptr))
        for (auto* panel : allContentViewsIncludingRolloverContentView())
            panel->measurementUnitManagerInContainerDidChange();
}

void ContainerView::setDocumentCanvasView(const std::shared_ptr<MNDocumentCanvasView>& view)
{
    if (view == m_documentCanvasView)
        return;
    // Same pattern as for the document: leave the old canvas view, then join the new one, so that
    // only one canvas reports here at a time. Null is accepted and leaves the container joined to
    // none.
    if (m_documentCanvasView && m_eventForwarder)
        m_documentCanvasView->removeDelegate(m_eventForwarder);
    m_documentCanvasView = view;
    if (m_documentCanvasView && m_eventForwarder)
        m_documentCanvasView->addDelegate(m_eventForwarder);
}

void ContainerView::setUserDataForContentViews(platform::Value userData)
{
    // There is no comparison with the old value, so the panels are told on each call, even when
    // the same value is set again.
    m_userDataForContentViews = std::move(userData);
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        panel->userDataChangedInContainerView();
}

void ContainerView::setContentViewClassNames(const std::vector<std::string>& names)
{
    // The rollover panel is not part of the name list and the rebuild does not touch it, so it is
    // sent away first.
    removeRolloverContentView();
    m_contentViewClassNames = names;
    rebuildAllContentViews();
}

void ContainerView::rebuildAllContentViews()
{
    // Holds back size announcements from panels while the list is half built; a host would
    // otherwise resize the container from incomplete sizes.
    m_isRebuildingContentViews = true;
    // The front panel has to step down before the loop deletes it: its hooks run on a live object,
    // and no pointer to a deleted panel stays behind.
    setCurrentFrontContentView(nullptr);
    for (auto* panel : m_allContentViews) {
        panel->teardown();
        delete panel;
    }
    m_allContentViews.clear();
    for (const auto& name : m_contentViewClassNames) {
        // An unknown name is logged and skipped, and the remaining names are still built. A known
        // class that declines this container is skipped without a message, so the list can be
        // shorter than the names.
        if (!BaseContainerContentView::isContentViewClassRegistered(name)) {
            MNLogging::logFromObjectTypeMessage("ContainerView", 1,
                                                "Could not find container view content view for class name " + name);
            continue;
        }
        if (!BaseContainerContentView::shouldBeAddedToContainerView(name, *this))
            continue;
        if (auto* panel = BaseContainerContentView::makeContentViewOfClass(name, *this)) {
            // Each panel starts hidden; setCurrentFrontContentView is what shows one.
            panel->hide();
            m_allContentViews.push_back(panel);
        }
    }
    // A second loop, so that a panel's hook already finds its later siblings in the list.
    for (auto* panel : m_allContentViews)
        panel->didAddToContainerView();
    if (!m_allContentViews.empty()) {
        setCurrentFrontContentView(m_allContentViews.front());
        // The tab row exists only for two or more panels. One left from the previous rebuild is
        // kept and gets its new frame from frameDidChange below.
        if (m_allContentViews.size() > 1 && !m_selectionView) {
            m_selectionView = new ContainerViewContentViewSelectionView(rectOfSelectionView(), *this, viewForSubViews());
            m_selectionView->show();
            m_selectionView->raise();
        } else if (m_allContentViews.size() < 2 && m_selectionView) {
            m_selectionView->teardown();
            delete m_selectionView;
            m_selectionView = nullptr;
        }
    } else {
        setCurrentFrontContentView(nullptr);
        if (m_selectionView) {
            m_selectionView->teardown();
            delete m_selectionView;
            m_selectionView = nullptr;
        }
    }
    // Cleared before the layout, so sizes that panels announce in answer to their new frame do
    // reach the host.
    m_isRebuildingContentViews = false;
    frameDidChange();
    if (m_selectionView)
        m_selectionView->update();
}

void ContainerView::setCurrentFrontContentView(BaseContainerContentView* view)
{
    if (view == m_currentFrontContentView)
        return;
    if (auto* old = m_currentFrontContentView) {
        old->willRemoveAsFrontView();
        old->hide();
        // Cleared between the two hooks: in willRemoveAsFrontView the container still names the
        // old panel as front, in didRemoveAsFrontView it names none.
        m_currentFrontContentView = nullptr;
        old->didRemoveAsFrontView();
    }
    if (!view)
        return;
    m_currentFrontContentView = view;
    // A container without a size yet gives an empty rect. The panel then keeps its geometry until
    // the next frameDidChange.
    const QRect frame = rectOfFrontContentView();
    if (!frame.isEmpty())
        view->setGeometry(frame);
    view->willAddAsFrontView();
    view->show();
    if (m_selectionView)
        m_selectionView->raise();
    view->didAddAsFrontView();
    if (m_selectionView)
        m_selectionView->update();
}

std::vector<BaseContainerContentView*> ContainerView::allContentViewsIncludingRolloverContentView() const
{
    // A copy, so callers can loop over it while hooks change the container's own list.
    auto views = m_allContentViews;
    if (m_currentRolloverContentView)
        views.push_back(m_currentRolloverContentView);
    return views;
}

void ContainerView::setCurrentRolloverContentView(BaseContainerContentView* view)
{
    if (view == m_currentRolloverContentView)
        return;
    // Any earlier rollover starts to slide out first, which leaves the target pointer null for
    // addRolloverContentView. Passing null therefore just removes the current one.
    removeRolloverContentView();
    if (view)
        addRolloverContentView(view);
}

void ContainerView::addRolloverContentView(BaseContainerContentView* view)
{
    m_currentRolloverContentView = view;
    const QSizeF minimum = view->minimumSize();
    // Both directions must fit: a panel at least 320 by 200 does not fit a container of 300 by
    // 400.
    const bool fits = minimum.width() <= width() && minimum.height() <= height();
    // A panel too large for the container goes over the window, when the window offers a place.
    auto* provider = dynamic_cast<ContainerViewRolloverTargetProvider*>(m_containerWindow);
    if (!fits && provider)
        m_currentRolloverTargetView = provider->rolloverTargetViewForContainerViewAndContentView(*this, view);
    // Reached with null when the panel fits, when the window is no provider, and when the provider
    // offers no place. The panel then goes into the container itself, cut to its size if too
    // large.
    if (!m_currentRolloverTargetView) {
        if (!fits)
            MNLogging::logFromObjectTypeMessage("ContainerView", 1, "Rollover panel larger than its container: " + view->className());
        m_currentRolloverTargetView = new ContainerViewRolloverTargetView(rectOfRolloverTargetView(), *this, view, viewForSubViews());
    }
    m_currentRolloverTargetView->show();
    m_currentRolloverTargetView->raise();
    m_currentRolloverTargetView->orderInContentView();
}

void ContainerView::removeRolloverContentView()
{
    ContainerViewRolloverTargetView* target = m_currentRolloverTargetView;
    if (!target)
        return;
    // Both pointers are cleared before the slide starts, so the leaving panel gets no more
    // forwarded events and a new rollover can come in meanwhile.
    m_currentRolloverContentView = nullptr;
    m_currentRolloverTargetView = nullptr;
    // Listed before the call below, so the handler finds the entry to erase even if it runs at
    // once.
    m_currentlyOrderingOutRolloverTargetViews.push_back(target);
    target->orderOutContentViewAndRemoveSelfFromSuperViewWithCompletionHandler([this, target] {
        std::erase(m_currentlyOrderingOutRolloverTargetViews, target);
    });
}

// Ends rollovers without a slide, including those still on their way out.
void ContainerView::teardownRolloverContentView()
{
    for (auto* target : m_currentlyOrderingOutRolloverTargetViews) {
        target->teardown();
        target->deleteLater();
    }
    m_currentlyOrderingOutRolloverTargetViews.clear();
    if (m_currentRolloverContentView) {
        m_currentRolloverContentView->willRemoveAsFrontView();
        m_currentRolloverContentView->didRemoveAsFrontView();
        m_currentRolloverContentView = nullptr;
    }
    if (m_currentRolloverTargetView) {
        m_currentRolloverTargetView->teardown();
        // deleteLater waits for the event loop, so the view is hidden now to keep it from showing
        // until then.
        m_currentRolloverTargetView->hide();
        m_currentRolloverTargetView->deleteLater();
        m_currentRolloverTargetView = nullptr;
    }
}

QRect ContainerView::rectOfRolloverTargetView() const
{
    const QMarginsF& in = m_contentEdgeInsets;
    return QRectF(in.left(), in.top(), width() - (in.right() + in.left()), height() - (in.bottom() + in.top())).toRect();
}

void ContainerView::setContentEdgeInsets(const QMarginsF& insets)
{
    if (insets == m_contentEdgeInsets)
        return;
    m_contentEdgeInsets = insets;
    frameDidChange();
}

void ContainerView::setNeedsTahoeHackTopSpacingForContentViewsUnderToolbar(bool needs)
{
    if (needs == m_needsTopSpacing)
        return;
    m_needsTopSpacing = needs;
    frameDidChange();
}

QSizeF ContainerView::combinedMinimumSizeOfContentViews() const
{
    // Takes the largest value in each direction: minimums of 100 by 50 and 80 by 120 give 100 by
    // 120, the smallest size that suits every panel, hidden ones included.
    QSizeF size(0, 0);
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        size = size.expandedTo(panel->minimumSize());
    return size;
}

QSizeF ContainerView::combinedMaximumSizeOfContentViews() const
{
    // Takes the smallest maximum in each direction, with 0 standing for "nothing found yet".
    // Maximums of 300 by 500 and 400 by 200 give 300 by 200; without panels the result stays 0 by
    // 0.
    QSizeF size(0, 0);
    for (auto* panel : allContentViewsIncludingRolloverContentView()) {
        const QSizeF max = panel->maximumSize();
        if (size.width() == 0 || max.width() < size.width())
            size.setWidth(max.width());
        if (size.height() == 0 || max.height() < size.height())
            size.setHeight(max.height());
    }
    return size;
}

QSizeF ContainerView::combinedRequiredHeightForCompleteContentOfContentViewsForWidth(std::int64_t width) const
{
    QSizeF size(0, 0);
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        size = size.expandedTo(panel->requiredSizeForCompleteContentForWidth(width));
    return size;
}

void ContainerView::updateForChangedMinimumMaximumCompleteContentSizes(bool animated)
{
    if (m_isRebuildingContentViews)
        return;
    // Counted even when no handler is set.
    ++m_sizeAnnouncements;
    if (m_contentSizeChangeHandler)
        m_contentSizeChangeHandler(animated);
}

QRect ContainerView::rectOfFrontContentView() const
{
    const QMarginsF& in = m_contentEdgeInsets;
    if (width() <= 0 || height() <= 0)
        return QRect();
    // With two or more panels the tab row takes 32 points off the top. In a container of 300 by
    // 400 with insets of 10 left and right and 5 top and bottom, the front panel gets x 10, y 37,
    // 280 by 358.
    if (m_allContentViews.size() > 1)
        return QRectF(in.left(), in.top() + 32, width() - (in.right() + in.left()), height() - 32 - (in.bottom() + in.top()))
            .toRect();
    return QRectF(in.left(), in.top(), width() - (in.right() + in.left()), height() - (in.bottom() + in.top())).toRect();
}

QRect ContainerView::rectOfSelectionView() const
{
    const QMarginsF& in = m_contentEdgeInsets;
    if (width() <= 0 || height() <= 0 || m_allContentViews.size() <= 1)
        return QRect();
    return QRectF(in.left(), in.top(), width() - (in.right() + in.left()), 32).toRect();
}

void ContainerView::frameDidChange()
{
    ++m_layouts;
    if (m_currentFrontContentView)
        m_currentFrontContentView->setGeometry(rectOfFrontContentView());
    if (m_selectionView)
        m_selectionView->setGeometry(rectOfSelectionView());
    // A target view placed over the window keeps its frame.
    if (m_currentRolloverTargetView && m_currentRolloverTargetView->parentWidget() == viewForSubViews())
        m_currentRolloverTargetView->setGeometry(rectOfRolloverTargetView());
}

void ContainerView::resizeEvent(QResizeEvent* event)
{
    BackgroundView::resizeEvent(event);
    frameDidChange();
}

void ContainerView::windowStateDidChange()
{
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        panel->windowStateDidChange();
}

void ContainerView::principalBackgroundColorDidChange()
{
    BackgroundView::principalBackgroundColorDidChange();
    for (auto* panel : allContentViewsIncludingRolloverContentView())
        panel->principalBackgroundColorDidChange();
}

void ContainerView::teardown()
{
    // Rollovers go first, while the document and the panels are still there for their hooks.
    teardownRolloverContentView();
    if (m_selectionView) {
        m_selectionView->teardown();
        delete m_selectionView;
        m_selectionView = nullptr;
    }
    if (m_eventForwarder) {
        // Silenced before anything else is released, so a late report cannot reach panels that are
        // being torn down.
        m_eventForwarder->teardown();
        if (m_document)
            m_document->removeDelegate(m_eventForwarder);
        if (m_documentCanvasView)
            m_documentCanvasView->removeDelegate(m_eventForwarder);
    }
    m_document.reset();
    m_documentCanvasView.reset();
    // Dropped before the panels go, so a size announced during their teardown no longer reaches
    // the host.
    m_contentSizeChangeHandler = nullptr;
    if (m_currentFrontContentView) {
        m_currentFrontContentView->willRemoveAsFrontView();
        m_currentFrontContentView->didRemoveAsFrontView();
        m_currentFrontContentView = nullptr;
    }
    for (auto* panel : m_allContentViews) {
        panel->teardown();
        delete panel;
    }
    m_allContentViews.clear();
    // Comes after the panels, which can still ask the container for the manager in their own
    // teardown.
    if (m_measurementUnitManager) {
        m_measurementUnitManager->teardown();
        m_measurementUnitManager.reset();
    }
}
