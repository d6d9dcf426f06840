#pragma once

// Hosts panels made from a list of class names and shows one at a time, the front panel; with
// more than one panel a tab row 32 points high sits above it. The container is the panels' link
// to the document and the window and forwards their events to every panel.
// Top-down coordinates, like Qt's.

#include "app/panels/BackgroundView.h"

#include "platform/foundation/Value.h"

#include <QMarginsF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseContainerContentView;
class ContainerViewContentViewSelectionView;
class ContainerViewEventForwarder;
class ContainerViewRolloverTargetView;
class MNDocument;
class MNDocumentCanvasView;
class MNMeasurementUnitManager;

class ContainerView : public BackgroundView {
public:
    explicit ContainerView(QWidget* parent = nullptr);
    ~ContainerView() override;

    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    // Joins the new document's delegates and makes a unit manager for it; the panels hear of
    // the change (and of the manager's coming or going).
    void setDocument(const std::shared_ptr<MNDocument>& document);
    // Made for the document; none without one.
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    QWidget* containerWindowToObserveForWindowState() const { return m_containerWindow; }
    virtual void setContainerWindowToObserveForWindowState(QWidget* window) { m_containerWindow = window; }
    // The canvas view of the window, for panels that work on it; held, may be null. The
    // container joins its delegates and passes selection, tools-mode and focus-mode changes on
    // to every panel.
    const std::shared_ptr<MNDocumentCanvasView>& documentCanvasView() const { return m_documentCanvasView; }
    void setDocumentCanvasView(const std::shared_ptr<MNDocumentCanvasView>& view);
    // Any value a host hands its panels; they hear of a change.
    const platform::Value& userDataForContentViews() const { return m_userDataForContentViews; }
    void setUserDataForContentViews(platform::Value userData);
    // Where panels open their sheets: this container's window (a floating container answers the
    // document window).
    virtual QWidget* windowToDisplaySheets() const { return window(); }

    const std::vector<std::string>& contentViewClassNames() const { return m_contentViewClassNames; }
    // Rebuilds every panel, also when the names did not change.
    void setContentViewClassNames(const std::vector<std::string>& names);
    const std::vector<BaseContainerContentView*>& allContentViews() const { return m_allContentViews; }
    BaseContainerContentView* currentFrontContentView() const { return m_currentFrontContentView; }
    virtual void setCurrentFrontContentView(BaseContainerContentView* view);
    ContainerViewContentViewSelectionView* selectionView() const { return m_selectionView; }
    // The panel list plus the rollover panel at the end, when one is shown.
    std::vector<BaseContainerContentView*> allContentViewsIncludingRolloverContentView() const;

    // A panel shown over the front panel; the container owns it from here on and tears it down
    // when it has slid out.
    BaseContainerContentView* currentRolloverContentView() const { return m_currentRolloverContentView; }
    virtual void setCurrentRolloverContentView(BaseContainerContentView* view);
    void addRolloverContentView(BaseContainerContentView* view);
    void removeRolloverContentView();
    ContainerViewRolloverTargetView* currentRolloverTargetView() const { return m_currentRolloverTargetView; }
    std::size_t currentlyOrderingOutRolloverTargetViewCount() const { return m_currentlyOrderingOutRolloverTargetViews.size(); }
    QRect rectOfRolloverTargetView() const;

    bool vibrancyEnabled() const { return m_vibrancyEnabled; }
    void setVibrancyEnabled(bool enabled) { m_vibrancyEnabled = enabled; }
    // Top, left, bottom, right as QMarginsF(left, top, right, bottom).
    const QMarginsF& contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const QMarginsF& insets);
    bool needsTahoeHackTopSpacingForContentViewsUnderToolbar() const { return m_needsTopSpacing; }
    void setNeedsTahoeHackTopSpacingForContentViewsUnderToolbar(bool needs);

    QSizeF combinedMinimumSizeOfContentViews() const;
    QSizeF combinedMaximumSizeOfContentViews() const;
    QSizeF combinedRequiredHeightForCompleteContentOfContentViewsForWidth(std::int64_t width) const;
    void updateForChangedMinimumMaximumCompleteContentSizes(bool animated);
    // Called with the animated flag whenever a panel announces new sizes (hosts that size the
    // container from its panels' complete content listen here).
    void setContentSizeChangeHandler(std::function<void(bool animated)> handler) { m_contentSizeChangeHandler = std::move(handler); }
    int sizeAnnouncementCount() const { return m_sizeAnnouncements; }

    QRect rectOfFrontContentView() const;
    QRect rectOfSelectionView() const;

    virtual void rebuildAllContentViews();
    virtual void windowStateDidChange();
    void principalBackgroundColorDidChange() override;
    int layoutCount() const { return m_layouts; }
    void teardown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameDidChange();
    void teardownRolloverContentView();

    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    std::shared_ptr<ContainerViewEventForwarder> m_eventForwarder;
    platform::Value m_userDataForContentViews;
    std::function<void(bool)> m_contentSizeChangeHandler;
    QWidget* m_containerWindow = nullptr;
    std::vector<std::string> m_contentViewClassNames;
    std::vector<BaseContainerContentView*> m_allContentViews;
    BaseContainerContentView* m_currentFrontContentView = nullptr;
    bool m_isRebuildingContentViews = false;
    bool m_vibrancyEnabled = false;
    QMarginsF m_contentEdgeInsets;
    bool m_needsTopSpacing = false;
    ContainerViewContentViewSelectionView* m_selectionView = nullptr;
    BaseContainerContentView* m_currentRolloverContentView = nullptr;
    ContainerViewRolloverTargetView* m_currentRolloverTargetView = nullptr;
    std::vector<ContainerViewRolloverTargetView*> m_currentlyOrderingOutRolloverTargetViews;
    int m_sizeAnnouncements = 0;
    int m_layouts = 0;
};
