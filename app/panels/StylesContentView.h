#pragma once

// The styles panel: the style of the selection -- the filter stack of the one selected object,
// or the one shared style every selected object uses -- as one row per filter, the last filter
// on top. Rows are reused by filter identity, reordered by dragging their headers, and laid out
// top-down with no gap between them. Above the rows sit, from the top, the shared-style bar (a
// label and a pop-up that attaches the selection to a shared style, detaches it or makes one)
// and the add-filter bar.
//
// The panel follows the selected objects and their styles by key-value observation and
// coalesces bursts: every change cancels a pending rebuild and schedules one for the next pass
// of the main run loop. A change of a filter's parameters is not observed here: the rows' editors
// follow their filters themselves.
//
// Two registered classes: "StylesContentView" scrolls its rows; the inspector hosts
// "EmbeddedNonScrollingStylesContentView" inside its own scrolling column and reads the height
// of its complete content. Main thread only. Top-down coordinates, like Qt's.

#include "app/panels/BaseContainerContentView.h"
#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/KeyValueObserving.h"

#include <QColor>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNDocumentCanvasView;
class MNFilterCollection;
class MNFilterCollectionsContainer;
class MNMeasurementUnitManager;
class QLabel;
class QScrollArea;
class StylesContentViewAddFiltersView;
class StylesContentViewBaseSubView;
class StylesContentViewModelObserver;
class StylesContentViewSharedFilterCollectionPopUpButton;
class StylesContentViewSubViewsContainerView;
namespace platform {
class Object;
class Timer;
}

class StylesContentView : public BaseContainerContentView {
public:
    using EntryList = std::vector<std::shared_ptr<platform::Object>>;

    static constexpr const char* kClassName = "StylesContentView";
    static constexpr int kSharedFilterCollectionBarHeight = 33;
    // The bar counts one point less in the content height and the placeholder rectangle.
    static constexpr int kSharedFilterCollectionBarCountedHeight = 32;
    static constexpr int kAddFilterBarHeight = 58;
    static constexpr int kPlaceholderHeight = 75;
    static constexpr int kSlideInDistance = 75;
    static constexpr int kAlignmentAnimationMilliseconds = 500;
    // The platform's default duration, used by the removal of a row.
    static constexpr int kDefaultAnimationMilliseconds = 250;

    // Makes both panel classes known to the containers.
    static void registerClasses();

    explicit StylesContentView(ContainerView& containerView);
    ~StylesContentView() override;
    void teardown() override;

    // --- What the panel works on (its container's canvas view and document)
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView() const;
    MNBaseObjectList selectedObjects() const;
    // The canvas's first selected object.
    std::shared_ptr<MNBaseObject> representativeSelectedObject() const;
    // The document's unit converter, made for the current document.
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }

    // --- Hooks for subclasses
    // The entries whose style is shown: with one or no selected object the selection itself;
    // with several, their one common style alone, or the objects when they use several styles.
    virtual EntryList objectsToUseForFilters() const;
    // The entries in use and the selected objects, each once.
    virtual EntryList objectsToObserveForFilters() const;
    virtual std::shared_ptr<MNBaseObject> representativeObjectToUseForPropertyEditDictionaries() const;
    virtual bool shouldRebuildWhenSelectedObjectsChanged() const { return true; }
    // Whether the panel has the shared-style bar (a property of the class).
    virtual bool hasSharedFilterCollectionSelection() const { return true; }
    virtual bool embedFiltersAndDistortersInScrollView() const { return true; }
    // None: the container's background shows through.
    virtual std::optional<QColor> principalBackgroundColor() const { return std::nullopt; }

    // --- Panel hooks
    void createSubviews() override;
    void selectedObjectsDidChange() override;
    void didAddToContainerView() override;
    void documentInContainerDidChange() override;
    void measurementUnitManagerInContainerDidChange() override;
    void frameDidChange() override;
    void principalBackgroundColorDidChange() override;
    void windowStateDidChange() override;
    std::string displayName() const override;
    std::optional<std::string> placeholderString() const override;
    QRect rectForPlaceholderString() const override;
    // Brings the rows up to date with the selection first.
    QSizeF requiredSizeForCompleteContentForWidth(std::int64_t width) const override;

    // --- Observation and rebuilding
    void flushObservedObjects();
    void observeObjects(const EntryList& entries);
    // Cancels a pending rebuild and schedules one for the next pass of the main run loop.
    void scheduleRebuild();
    void setFilterCollectionContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container);
    const std::shared_ptr<MNFilterCollectionsContainer>& filterCollectionsContainer() const
    {
        return m_filterCollectionsContainer;
    }
    void filterCollectionsContainerDidChangeSharedFilterCollections();
    // Everything, animated, with inserts sliding in.
    void rebuild();
    void rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(
        bool animated, bool specialAnimateInsertsAndRemoves, bool align, bool updateSharedFilterCollectionMenu);

    // --- Rows (StylesContentView_RebuildSubviews.cpp)
    StylesContentViewBaseSubView* findSubViewForObjectToCompare(const platform::Object* object) const;
    StylesContentViewBaseSubView* findOrCreateSubViewForObjectToCompare(const std::shared_ptr<platform::Object>& object);
    void removeSubView(StylesContentViewBaseSubView* subView);
    void rebuildSubViews();
    bool isFirstSubView(const StylesContentViewBaseSubView* subView) const;
    bool isLastSubView(const StylesContentViewBaseSubView* subView) const;
    // Display order, top row first.
    const std::vector<StylesContentViewBaseSubView*>& subviews() const { return m_subviews; }
    // Rows that are leaving and not yet torn down.
    const std::vector<QPointer<StylesContentViewBaseSubView>>& leavingSubviews() const { return m_leavingSubviews; }

    // --- Alignment and reordering (StylesContentView_AlignSubviews.cpp)
    void alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(bool animated, bool specialAnimateInsertsAndRemoves);
    void orderStylesContentViewSubViewToFront(StylesContentViewBaseSubView* subView);
    // Moves the dragged row's filter when the pointer (row container coordinates) has passed the
    // middle of a neighbouring row; true when a filter moved.
    bool adjustFilterAndDistorterOrderForCurrentlyMovingSubViewWithYPosition(StylesContentViewBaseSubView* subView,
                                                                           std::int64_t y);
    static bool animationPreferenceIsOn();

    // --- Shared-style pop-up (StylesContentView_SharedFilterCollections.cpp)
    void updateSharedFilterCollectionPopupButton();
    // The pop-up's action with the chosen item.
    void sharedFilterCollectionPopupButtonChanged(int index);
    void copyAsSharedFilterCollection();
    void updateImageForSharedFilterCollectionMenuItem(int index);
    void updateImageForSelectedSharedFilterCollectionMenuItem();
    void updateSharedFilterCollectionPopupButtonSelectedItemImageIfNecessary();
    // The pop-up is about to open: every item gets its image.
    void sharedFilterCollectionPopupButtonMenuDidOpen();
    // The style of the selected item changed: its image is redrawn a little later.
    void filterCollectionHasBeenChanged();

    // --- Its views and state, for the rows, hosts and tests
    QWidget* sharedFilterCollectionBackgroundView() const { return m_sharedFilterCollectionBackgroundView; }
    StylesContentViewSharedFilterCollectionPopUpButton* sharedFilterCollectionPopupButton() const
    {
        return m_sharedFilterCollectionPopupButton;
    }
    QLabel* sharedFilterCollectionPopupButtonLabel() const { return m_sharedFilterCollectionPopupButtonLabel; }
    QScrollArea* subViewsScrollView() const { return m_subViewsScrollView; }
    StylesContentViewSubViewsContainerView* subViewsContainerView() const { return m_subViewsContainerView; }
    const EntryList& currentlyObservedObjects() const { return m_currentlyObservedObjects; }
    const std::shared_ptr<MNFilterCollection>& observedFilterCollectionAsDelegateForSharedFilterCollectionPopupButton() const
    {
        return m_observedFilterCollectionForPopUp;
    }
    const std::shared_ptr<platform::Timer>& updateSharedFilterCollectionPopupButtonImageTimer() const
    {
        return m_popUpImageTimer;
    }
    std::int64_t latestContentHeight() const { return m_latestContentHeight; }
    std::int64_t topBottomMarginForSubviews() const { return m_topBottomMarginForSubviews; }
    // The width the rows take: the scroll view's visible width when the rows scroll.
    int widthForSubViews() const;
    // Whether the bars are shown; a hidden bar takes no strip and counts in no height.
    bool sharedFilterCollectionBarIsVisible() const;
    bool addFilterViewIsVisible() const;
    StylesContentViewAddFiltersView* addFiltersView() const { return m_addFiltersView; }

    // Counts for tests and benchmarks.
    int rebuildCount() const { return m_rebuildCount; }
    int animationGroupsOpened() const { return m_animationGroupsOpened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Entering a shown window: the chosen item of the pop-up gets its image if it has none.
    void showEvent(QShowEvent* event) override;

private:
    void updateBackgroundColors();
    void layoutSubviewsOfPanel();
    void updateMeasurementUnitManager();
    void updateFilterCollectionContainerFromActiveCanvas();
    // The style of an entry: the object's style, or the entry itself when it is one.
    static std::shared_ptr<MNFilterCollection> filterCollectionOfEntry(const std::shared_ptr<platform::Object>& entry);
    void finishLeavingSubView(StylesContentViewBaseSubView* subView);
    void startRowFrameAnimation(StylesContentViewBaseSubView* row, const QRect& target, bool slideIn);
    bool currentSelectionUsesSharedStyle(bool withFilters) const;

    QWidget* m_sharedFilterCollectionBackgroundView = nullptr;
    StylesContentViewSharedFilterCollectionPopUpButton* m_sharedFilterCollectionPopupButton = nullptr;
    QLabel* m_sharedFilterCollectionPopupButtonLabel = nullptr;
    // Display order, top row first; the row container owns the widgets.
    std::vector<StylesContentViewBaseSubView*> m_subviews;
    std::vector<QPointer<StylesContentViewBaseSubView>> m_leavingSubviews;
    std::int64_t m_topBottomMarginForSubviews = 8;
    QScrollArea* m_subViewsScrollView = nullptr;
    StylesContentViewSubViewsContainerView* m_subViewsContainerView = nullptr;
    StylesContentViewAddFiltersView* m_addFiltersView = nullptr;
    EntryList m_currentlyObservedObjects;
    std::vector<std::pair<std::shared_ptr<platform::Object>, platform::ObservationToken>> m_observationTokens;
    std::shared_ptr<MNFilterCollectionsContainer> m_filterCollectionsContainer;
    std::shared_ptr<MNFilterCollection> m_observedFilterCollectionForPopUp;
    std::shared_ptr<platform::Timer> m_popUpImageTimer;
    std::int64_t m_latestContentHeight = -1;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    // Stands in for the panel where the model keeps listeners weakly.
    std::shared_ptr<StylesContentViewModelObserver> m_modelObserver;
    bool m_tornDown = false;
    bool m_isUpdatingPopUp = false;
    int m_rebuildCount = 0;
    int m_animationGroupsOpened = 0;
};
