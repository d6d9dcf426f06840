/*
 * Shows the filters of the selected objects as a column of rows, with an optional shared-style bar
 * and an add-filter bar above them. A change of selection, document or observed style leads to one
 * rebuild method, which renews the observers, updates the bars, rebuilds the rows and then aligns
 * them. Changes in the model arrive through m_modelObserver and are gathered into one delayed
 * rebuild, while selection changes rebuild at once and without animation. Teardown sets a flag
 * first, which the rebuild paths check, and then detaches from the model and deletes the row
 * views.
 */
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersView.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "app/panels/ContainerView.h"
#include "app/panels/EmbeddedNonScrollingStylesContentView.h"
#include "app/color/PanelAppearance.h"
#include "app/panels/StylesContentViewBaseSubView.h"
#include "app/panels/StylesContentViewModelObserver.h"
#include "app/panels/StylesContentViewSharedFilterCollectionPopUpButton.h"
#include "app/panels/StylesContentViewSubViewsContainerView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Scheduling and cancelling must use the same name, or an earlier request would stay pending
// beside the new one.
constexpr const char* kRebuildSelector = "rebuild";

std::string localizedCore(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

std::string localizedApp(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key, "");
}

// Compares addresses, so two entries with equal contents still count as different.
bool containsEntry(const StylesContentView::EntryList& list, const platform::Object* entry)
{
    return std::any_of(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; });
}

} // namespace

void StylesContentView::registerClasses()
{
    StylesContentViewAddFiltersView::registerAddableFilterClasses();
    registerContentViewClass(kClassName, [](ContainerView& container) -> BaseContainerContentView* {
        return new StylesContentView(container);
    });
    registerContentViewClass(EmbeddedNonScrollingStylesContentView::kClassName,
                             [](ContainerView& container) -> BaseContainerContentView* {
                                 return new EmbeddedNonScrollingStylesContentView(container);
                             });
}

StylesContentView::StylesContentView(ContainerView& containerView)
    : BaseContainerContentView(containerView), m_modelObserver(StylesContentViewModelObserver::create())
{
    // The handlers live in the observer object, which is shared and may outlast the panel; the
    // guarded pointer turns a late call into nothing.
    QPointer<StylesContentView> self(this);
    m_modelObserver->sharedFilterCollectionsChanged = [self](MNFilterCollectionsContainer&) {
        if (self)
            self->filterCollectionsContainerDidChangeSharedFilterCollections();
    };
    m_modelObserver->filterCollectionChanged = [self](MNFilterCollection&) {
        if (self)
            self->filterCollectionHasBeenChanged();
    };
}

StylesContentView::~StylesContentView()
{
    teardown();
}

// --- What the panel works on -----------------------------------------------------------------

std::shared_ptr<MNDocumentCanvasView> StylesContentView::documentCanvasView() const
{
    return containerView() ? containerView()->documentCanvasView() : nullptr;
}

MNBaseObjectList StylesContentView::selectedObjects() const
{
    auto view = documentCanvasView();
    return view ? view->selectedObjects() : MNBaseObjectList();
}

// The first selected object stands for the whole selection; null when nothing is selected or there
// is no canvas view.
std::shared_ptr<MNBaseObject> StylesContentView::representativeSelectedObject() const
{
    const auto selected = selectedObjects();
    return selected.empty() ? nullptr : selected.front();
}

std::shared_ptr<MNBaseObject> StylesContentView::representativeObjectToUseForPropertyEditDictionaries() const
{
    return representativeSelectedObject();
}

// An object yields its style, which may be null, and a style yields itself. A null entry or one of
// another type gives null.
std::shared_ptr<MNFilterCollection> StylesContentView::filterCollectionOfEntry(const std::shared_ptr<platform::Object>& entry)
{
    if (auto object = std::dynamic_pointer_cast<MNBaseObject>(entry))
        return object->filterCollection();
    return std::dynamic_pointer_cast<MNFilterCollection>(entry);
}

// Decides whose filters the rows edit. Three objects that share style S give {S}, so an edit goes
// to S once instead of three times. Two objects with the styles S and T give the two objects
// themselves.
StylesContentView::EntryList StylesContentView::objectsToUseForFilters() const
{
    const MNBaseObjectList selected = selectedObjects();
    EntryList selectedEntries(selected.begin(), selected.end());
    // A single object stays an object entry and isn't replaced by its style; an empty selection
    // gives an empty list.
    if (selected.size() < 2)
        return selectedEntries;
    std::vector<std::shared_ptr<MNFilterCollection>> styles;
    // Collects the distinct styles by pointer, so a style used by several objects is counted once.
    for (const auto& object : selected)
        if (object && object->filterCollection() &&
            std::find(styles.begin(), styles.end(), object->filterCollection()) == styles.end())
            styles.push_back(object->filterCollection());
    if (styles.size() == 1)
        return {styles.front()};
    return selectedEntries;
}

// When the rows work on one shared style, the objects are added to the list as well. Without them
// the panel wouldn't notice that one of the objects had been given another style. In the other
// cases the objects are already there and nothing is added twice.
StylesContentView::EntryList StylesContentView::objectsToObserveForFilters() const
{
    EntryList entries = objectsToUseForFilters();
    for (const auto& object : selectedObjects())
        if (object && !containsEntry(entries, object.get()))
            entries.push_back(object);
    return entries;
}

// --- Observation -----------------------------------------------------------------------------

void StylesContentView::flushObservedObjects()
{
    // Each token is kept with a strong reference to its entry, so the entry is still alive here
    // even if the document has dropped it.
    for (const auto& [entry, token] : m_observationTokens)
        entry->removeObserver(token);
    m_observationTokens.clear();
    m_currentlyObservedObjects.clear();
}

// Replaces the whole set of observers. Removing the old ones first keeps an entry that stays
// selected from being observed twice, since each rebuild comes through here.
void StylesContentView::observeObjects(const EntryList& entries)
{
    flushObservedObjects();
    QPointer<StylesContentView> self(this);
    // The registrations are tied to the life of the model observer object, not to that of the
    // panel, which is a widget without a shared owner here.
    const std::weak_ptr<void> observer = m_modelObserver;
    auto observe = [&](const std::shared_ptr<platform::Object>& entry, const char* keyPath) {
        m_observationTokens.emplace_back(
            entry, entry->addObserver(observer, keyPath, platform::ObservingOptions::None,
                                      [self](const platform::ObservedChange& change) {
                                          if (!self)
                                              return;
                                          // A burst of changes in one pass makes one rebuild.
                                          self->scheduleRebuild();
                                          // A new or renamed style shows in the pop-up at once,
                                          // without waiting for the scheduled rebuild. A change of
                                          // the filters alone doesn't touch the pop-up here.
                                          if (change.keyPath == "filterCollection" ||
                                              change.keyPath == "filterCollection.name")
                                              self->updateSharedFilterCollectionPopupButton();
                                      }));
    };
    for (const auto& entry : entries) {
        if (!entry)
            continue;
        // An object is watched for changes inside its style, for the style's name and for the
        // replacement of the style itself. A style entry needs its filters only, because the
        // objects that use it are observed too.
        if (std::dynamic_pointer_cast<MNBaseObject>(entry)) {
            observe(entry, "filterCollection.filters");
            observe(entry, "filterCollection.name");
            observe(entry, "filterCollection");
        } else if (std::dynamic_pointer_cast<MNFilterCollection>(entry)) {
            observe(entry, "filters");
        } else {
            // Entries of other types are left out of m_currentlyObservedObjects, so that list
            // names exactly the entries that have observers.
            continue;
        }
        m_currentlyObservedObjects.push_back(entry);
    }
}

// Puts the rebuild off to the run loop instead of running it inside the notification, because a
// rebuild removes the very observers that are being notified.
void StylesContentView::scheduleRebuild()
{
    if (m_tornDown)
        return;
    auto& loop = platform::RunLoop::main();
    // Cancelling before scheduling leaves one request at most: five changes in a row end in one
    // rebuild.
    loop.cancelPerformRequest(this, kRebuildSelector);
    QPointer<StylesContentView> self(this);
    loop.performAfterDelay(this, kRebuildSelector, 0, [self] {
        if (self)
            self->rebuild();
    });
}

void StylesContentView::setFilterCollectionContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container)
{
    // The same container returns early, so the observer isn't removed and added again on each
    // selection change.
    if (container == m_filterCollectionsContainer)
        return;
    // The old container must be left before the member is overwritten, or it would go on reporting
    // to this panel. Passing null just detaches, which teardown relies on.
    if (m_filterCollectionsContainer)
        m_filterCollectionsContainer->removeDelegate(m_modelObserver);
    m_filterCollectionsContainer = container;
    if (m_filterCollectionsContainer)
        m_filterCollectionsContainer->addDelegate(m_modelObserver);
}

void StylesContentView::filterCollectionsContainerDidChangeSharedFilterCollections()
{
    updateSharedFilterCollectionPopupButton();
}

// --- Rebuilding ------------------------------------------------------------------------------

void StylesContentView::rebuild()
{
    rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(true, true, true, true);
}

void StylesContentView::rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(
    bool animated, bool specialAnimateInsertsAndRemoves, bool align, bool updateSharedFilterCollectionMenu)
{
    if (m_tornDown)
        return;
    ++m_rebuildCount;
    // The observers are renewed on each rebuild, since the selection or an object's style may have
    // changed since the last one.
    observeObjects(objectsToObserveForFilters());
    if (updateSharedFilterCollectionMenu)
        updateSharedFilterCollectionPopupButton();
    if (m_addFiltersView) {
        // The add-filter bar may show or hide itself for the new selection. The rows start below
        // it, so a change of its visibility calls for a new layout; otherwise the layout is
        // spared.
        const bool wasVisible = addFilterViewIsVisible();
        m_addFiltersView->selectedObjectsDidChange();
        m_addFiltersView->setHasSeparatorAtTop(sharedFilterCollectionBarIsVisible());
        if (wasVisible != addFilterViewIsVisible())
            layoutSubviewsOfPanel();
    }
    rebuildSubViews();
    // Comes after the rows are rebuilt, so that the new set of rows is placed. A caller that only
    // measures passes false.
    if (align)
        alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(animated, specialAnimateInsertsAndRemoves);
}

// --- Panel hooks -----------------------------------------------------------------------------

void StylesContentView::selectedObjectsDidChange()
{
    BaseContainerContentView::selectedObjectsDidChange();
    // The shared styles of the canvas come first: the pop-up lists them as it is rebuilt.
    updateFilterCollectionContainerFromActiveCanvas();
    // A subclass or state that answers false here keeps its rows; the pop-up must still follow the
    // new selection.
    if (shouldRebuildWhenSelectedObjectsChanged())
        rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(false, false, true, true);
    else
        updateSharedFilterCollectionPopupButton();
}

// A missing view or active container leads to a null container, so the panel stops listening to
// the canvas it showed before.
void StylesContentView::updateFilterCollectionContainerFromActiveCanvas()
{
    auto view = documentCanvasView();
    auto active = view ? view->activeObjectsContainer() : nullptr;
    setFilterCollectionContainer(active ? active->sharedFilterCollectionsContainer() : nullptr);
}

// The container and the units are brought up to date before the rebuild, so the first rows are
// made with both in place.
void StylesContentView::didAddToContainerView()
{
    BaseContainerContentView::didAddToContainerView();
    updateFilterCollectionContainerFromActiveCanvas();
    updateMeasurementUnitManager();
    rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(false, false, true, true);
}

void StylesContentView::documentInContainerDidChange()
{
    BaseContainerContentView::documentInContainerDidChange();
    // The unit manager is exchanged first, so that a rebuild caused by the selection already finds
    // the one for the new document.
    updateMeasurementUnitManager();
    selectedObjectsDidChange();
}

void StylesContentView::updateMeasurementUnitManager()
{
    const auto document = this->document();
    // A manager that already belongs to this document is kept. Without a manager the method always
    // goes on, and even with no document it ends in a rebuild.
    if (m_measurementUnitManager && m_measurementUnitManager->document() == document)
        return;
    // The old manager is torn down before its replacement is created, so the panel never holds two
    // at a time.
    if (m_measurementUnitManager)
        m_measurementUnitManager->teardown();
    m_measurementUnitManager = document ? MNMeasurementUnitManager::create(document) : nullptr;
    measurementUnitManagerInContainerDidChange();
}

void StylesContentView::measurementUnitManagerInContainerDidChange()
{
    rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(false, false, true, true);
}

void StylesContentView::frameDidChange()
{
    BaseContainerContentView::frameDidChange();
    layoutSubviewsOfPanel();
    // A new frame can change the width the rows get, so they are placed again, without animation
    // so that they keep up with a resize.
    alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(false, false);
}

void StylesContentView::createSubviews()
{
    QWidget* host = viewForSubviews();
    // The button and its label are children of the background view: they show, hide and die with
    // it. In a panel without style selection all three pointers stay null, and later code tests
    // for that.
    if (hasSharedFilterCollectionSelection()) {
        m_sharedFilterCollectionBackgroundView = new QWidget(host);
        m_sharedFilterCollectionBackgroundView->setObjectName("sharedFilterCollectionBackgroundView");
        m_sharedFilterCollectionBackgroundView->setAutoFillBackground(true);
        m_sharedFilterCollectionPopupButton = new StylesContentViewSharedFilterCollectionPopUpButton(m_sharedFilterCollectionBackgroundView);
        m_sharedFilterCollectionPopupButton->setIconSizeOfBoxAndPopup(QSize(16, 16));
        m_sharedFilterCollectionPopupButton->setFocusPolicy(Qt::TabFocus);
        m_sharedFilterCollectionPopupButtonLabel =
            new QLabel(QString::fromStdString(localizedApp("_StylesContentView_SharedStyleLabel")),
                       m_sharedFilterCollectionBackgroundView);
        m_sharedFilterCollectionPopupButtonLabel->setFont(PropertyEditorAppearance::systemFontOfSize(12));
        QPointer<StylesContentView> self(this);
        m_sharedFilterCollectionPopupButton->setWillPopUpHandler([self] {
            if (self)
                self->sharedFilterCollectionPopupButtonMenuDidOpen();
        });
        QObject::connect(m_sharedFilterCollectionPopupButton, QOverload<int>::of(&QComboBox::activated), this,
                         [this](int index) { sharedFilterCollectionPopupButtonChanged(index); });
        m_sharedFilterCollectionBackgroundView->hide();
    }
    m_addFiltersView = new StylesContentViewAddFiltersView(host, *this);
    // Created without a parent; ownership goes to the scroll area through setWidget or to the host
    // through setParent below.
    m_subViewsContainerView = new StylesContentViewSubViewsContainerView();
    m_subViewsContainerView->setObjectName("subViewsContainerView");
    if (embedFiltersAndDistortersInScrollView()) {
        m_subViewsScrollView = new QScrollArea(host);
        m_subViewsScrollView->setObjectName("subViewsScrollView");
        m_subViewsScrollView->setFrameShape(QFrame::NoFrame);
        // The scroll area leaves the size of the row container alone, so the panel has to set it.
        m_subViewsScrollView->setWidgetResizable(false);
        m_subViewsScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_subViewsScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // No background of its own: the panel's shows through.
        m_subViewsScrollView->viewport()->setAutoFillBackground(false);
        m_subViewsScrollView->setAutoFillBackground(false);
        m_subViewsContainerView->setAutoFillBackground(false);
        m_subViewsScrollView->setWidget(m_subViewsContainerView);
        // A scroll bar that comes or goes changes the rows' width.
        m_subViewsScrollView->viewport()->installEventFilter(this);
    } else {
        m_subViewsContainerView->setParent(host);
    }
    // Qt hides a widget when it gets a new parent, so without this call the rows would stay
    // invisible.
    m_subViewsContainerView->show();
    layoutSubviewsOfPanel();
    updateBackgroundColors();
}

bool StylesContentView::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks at the resize and passes the event on, so the scroll area still handles it. The
    // teardown flag stops an alignment of rows that are being taken down.
    if (m_subViewsScrollView && watched == m_subViewsScrollView->viewport() && event->type() == QEvent::Resize &&
        !m_tornDown)
        alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(false, false);
    return BaseContainerContentView::eventFilter(watched, event);
}

void StylesContentView::showEvent(QShowEvent* event)
{
    BaseContainerContentView::showEvent(event);
    updateSharedFilterCollectionPopupButtonSelectedItemImageIfNecessary();
}

// Stacks the shared-style bar, the add-filter bar and the rows from top to bottom. The first bar's
// height is kept free whenever the panel has style selection, even while the bar is hidden; the
// second counts only while visible. Heights are held at 0 or more, so a very low panel gives the
// rows no negative size.
void StylesContentView::layoutSubviewsOfPanel()
{
    QWidget* host = viewForSubviews();
    const QRect bounds = host->rect();
    const int barHeight = hasSharedFilterCollectionSelection() ? kSharedFilterCollectionBarHeight : 0;
    // The add-filter bar stands right below the shared-style bar.
    const int addBarHeight = addFilterViewIsVisible() ? kAddFilterBarHeight : 0;
    const int top = barHeight + addBarHeight;
    if (m_subViewsScrollView)
        m_subViewsScrollView->setGeometry(bounds.x(), bounds.y() + top, bounds.width(), std::max(0, bounds.height() - top));
    else if (m_subViewsContainerView)
        m_subViewsContainerView->setGeometry(0, top, bounds.width(), std::max(0, bounds.height() - top));
    if (m_addFiltersView)
        m_addFiltersView->setGeometry(bounds.x(), bounds.y() + barHeight, bounds.width(), kAddFilterBarHeight);
    if (m_sharedFilterCollectionBackgroundView) {
        m_sharedFilterCollectionBackgroundView->setGeometry(bounds.x(), bounds.y(), bounds.width(), barHeight);
        const QRect inner = QRect(0, 0, bounds.width(), barHeight).adjusted(5, 1, -5, -1);
        const double popUpHeight = m_sharedFilterCollectionPopupButton->sizeHint().height();
        // The frame of the pop-up with its bezel room (2 points above and below); the control
        // itself fills the frame without that room.
        const int popUpY = int(std::round(inner.y() + 15 - (popUpHeight + 4) / 2));
        m_sharedFilterCollectionPopupButton->setGeometry(inner.x() + 110, popUpY + 2, std::max(0, inner.width() - 110),
                                                         int(std::ceil(popUpHeight)));
        // A label 16 high starts at 1 + 16 - 8 = 9. It takes the 110 points to the left of the
        // pop-up.
        const double labelHeight = m_sharedFilterCollectionPopupButtonLabel->sizeHint().height();
        m_sharedFilterCollectionPopupButtonLabel->setGeometry(inner.x(), int(std::round(inner.y() + 16 - labelHeight / 2)),
                                                              110, int(std::ceil(labelHeight)));
    }
}

// The viewport's width leaves out a vertical scroll bar that takes up room, so rows of this width
// aren't covered by it.
int StylesContentView::widthForSubViews() const
{
    if (m_subViewsScrollView)
        return m_subViewsScrollView->viewport()->width();
    return viewForSubviews()->width();
}

// Asks isHidden rather than isVisible: the answer depends on the bar's own state and holds even
// while the panel itself isn't on screen, as when it is measured.
bool StylesContentView::addFilterViewIsVisible() const
{
    return m_addFiltersView && !m_addFiltersView->isHidden();
}

bool StylesContentView::sharedFilterCollectionBarIsVisible() const
{
    return m_sharedFilterCollectionBackgroundView && !m_sharedFilterCollectionBackgroundView->isHidden();
}

void StylesContentView::updateBackgroundColors()
{
    // Without a principal colour the panel's palette and fill setting stay as they are.
    if (const auto color = principalBackgroundColor()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, *color);
        setPalette(palette);
        setAutoFillBackground(true);
    }
    if (m_sharedFilterCollectionBackgroundView) {
        QPalette palette = m_sharedFilterCollectionBackgroundView->palette();
        palette.setColor(QPalette::Window, PropertyEditorAppearance::invertedOpaqueBackgroundColor(0.03));
        m_sharedFilterCollectionBackgroundView->setPalette(palette);
        QPalette labelPalette = m_sharedFilterCollectionPopupButtonLabel->palette();
        labelPalette.setColor(QPalette::WindowText, PanelAppearance::vibrantLabelColor());
        m_sharedFilterCollectionPopupButtonLabel->setPalette(labelPalette);
    }
}

void StylesContentView::principalBackgroundColorDidChange()
{
    BaseContainerContentView::principalBackgroundColorDidChange();
    updateBackgroundColors();
}

void StylesContentView::windowStateDidChange()
{
    BaseContainerContentView::windowStateDidChange();
    updateBackgroundColors();
    for (auto* row : m_subviews)
        row->update();
}

std::string StylesContentView::displayName() const
{
    return localizedApp("_StylesContentView_Title");
}

// Tells an empty panel why it is empty. One entry whose style is missing or has no filters gives
// the "no styles" text, and no selection gives the "no objects" text. Two objects with different
// styles give two entries and so the "multiple objects" text. One entry with filters falls through
// to the base class.
std::optional<std::string> StylesContentView::placeholderString() const
{
    const EntryList inUse = objectsToUseForFilters();
    const MNBaseObjectList selected = selectedObjects();
    if (inUse.size() == 1) {
        const auto& first = selected.empty() ? nullptr : selected.front();
        const auto style = first ? first->filterCollection() : filterCollectionOfEntry(inUse.front());
        if (!style || style->filters().empty())
            return localizedCore("_StylesContentView_NoStylesPresentPlaceholder");
    }
    if (selected.empty())
        return localizedCore("_StylesContentView_NoObjectsSelectedPlaceholder");
    if (inUse.size() < 2)
        return BaseContainerContentView::placeholderString();
    return localizedCore("_StylesContentView_MultipleObjectsSelectedPlaceholder");
}

// The placeholder gets the area below the bars that are visible now, so unlike the layout it keeps
// no room free for a hidden shared-style bar.
QRect StylesContentView::rectForPlaceholderString() const
{
    int top = 0;
    if (sharedFilterCollectionBarIsVisible())
        top += kSharedFilterCollectionBarCountedHeight;
    if (addFilterViewIsVisible())
        top += kAddFilterBarHeight;
    const QRect bounds = rect();
    return QRect(bounds.x(), bounds.y() + top, bounds.width(), std::max(0, bounds.height() - top));
}

QSizeF StylesContentView::requiredSizeForCompleteContentForWidth(std::int64_t width) const
{
    // The rows must match the selection before they are measured.
    auto* self = const_cast<StylesContentView*>(this);
    // Neither aligns the rows nor updates the pop-up, as only the set of rows matters for
    // measuring. The method is const for its callers but does replace rows and observers.
    self->rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(false, false, false,
                                                                                                     false);
    std::int64_t height = 0;
    if (sharedFilterCollectionBarIsVisible())
        height += kSharedFilterCollectionBarCountedHeight;
    if (addFilterViewIsVisible())
        height += kAddFilterBarHeight;
    for (auto* row : m_subviews)
        height += row->requiredHeightForWidth(int(width));
    const auto placeholder = placeholderString();
    if (placeholder && !placeholder->empty())
        height += kPlaceholderHeight;
    // The margins are added once for the whole column, not per row, and an empty panel stays at 0.
    // Rows of 40 and 60 without bars or placeholder give 100 plus twice the margin.
    if (height > 0)
        height += 2 * m_topBottomMarginForSubviews;
    // The base class supplies the width only; its height is replaced by the sum above.
    const QSizeF base = BaseContainerContentView::requiredSizeForCompleteContentForWidth(width);
    return QSizeF(base.width(), double(height));
}

// --- Teardown --------------------------------------------------------------------------------

void StylesContentView::teardown()
{
    // A second call, such as the destructor's after an explicit teardown, goes straight to the
    // base class, since the members are already released.
    if (m_tornDown) {
        BaseContainerContentView::teardown();
        return;
    }
    // Set before anything is released, so that a resize or a change reported during the steps
    // below can't start a rebuild or an alignment.
    m_tornDown = true;
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
    // Silences the model first; the observer is still registered with the containers until the end
    // of this method.
    if (m_modelObserver)
        m_modelObserver->clearHandlers();
    if (m_sharedFilterCollectionPopupButton) {
        QObject::disconnect(m_sharedFilterCollectionPopupButton, nullptr, this, nullptr);
        m_sharedFilterCollectionPopupButton->setWillPopUpHandler(nullptr);
    }
    // Deleting the background view deletes the pop-up and the label with it, so their pointers are
    // only cleared.
    delete m_sharedFilterCollectionBackgroundView;
    m_sharedFilterCollectionBackgroundView = nullptr;
    m_sharedFilterCollectionPopupButton = nullptr;
    m_sharedFilterCollectionPopupButtonLabel = nullptr;
    // The rows are told to go and torn down while their parent still exists; deleting the
    // container below would destroy them without these steps.
    for (auto* row : m_subviews) {
        row->willBeRemoved();
        row->teardown();
    }
    m_subviews.clear();
    // Rows that are still animating out are no longer in m_subviews, so they need their own pass.
    // Their animations stop first, and null entries are skipped.
    for (const auto& row : m_leavingSubviews)
        if (row) {
            row->stopAnimations();
            row->teardown();
        }
    m_leavingSubviews.clear();
    if (m_subViewsScrollView)
        m_subViewsScrollView->viewport()->removeEventFilter(this);
    // The scroll view owns the row container when there is one; the rows go with it.
    if (m_subViewsScrollView)
        delete m_subViewsScrollView;
    else
        delete m_subViewsContainerView;
    m_subViewsScrollView = nullptr;
    m_subViewsContainerView = nullptr;
    // The pop-up's style has its own delegate registration, apart from the container's and the key
    // path observers, so it is undone separately.
    if (m_observedFilterCollectionForPopUp)
        m_observedFilterCollectionForPopUp->removeDelegate(m_modelObserver);
    m_observedFilterCollectionForPopUp.reset();
    if (m_popUpImageTimer)
        m_popUpImageTimer->invalidate();
    m_popUpImageTimer.reset();
    flushObservedObjects();
    // Null takes the model observer off the container's delegates through the same path as a
    // change of container.
    setFilterCollectionContainer(nullptr);
    if (m_measurementUnitManager)
        m_measurementUnitManager->teardown();
    m_measurementUnitManager.reset();
    BaseContainerContentView::teardown();
}
