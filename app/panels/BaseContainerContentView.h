#pragma once

// The base of every side panel. A ContainerView makes panels from their class names (see
// registerContentViewClass) and forwards document, selection, canvas and window events to them
// through the hooks below. A panel shows a top button bar while it has items for one and a
// placeholder while it has a message; its own content goes into viewForSubviews().
// Top-down coordinates, like Qt's.

#include "app/panels/ButtonBarItem.h"
#include "core/modelbase/MNObjectCollections.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ButtonBar;
class ContainerView;
class MNDocument;
class MNDocumentCanvasView;
class MNMeasurementUnitManager;
class MNObjectsContainer;
class PlaceholderView;

class BaseContainerContentView : public QWidget {
public:
    using Factory = std::function<BaseContainerContentView*(ContainerView&)>;

    explicit BaseContainerContentView(ContainerView& containerView);
    ~BaseContainerContentView() override;

    // The panel classes the containers can make, by name. Registering a name again replaces it.
    static void registerContentViewClass(const std::string& className, Factory factory, bool shouldBeAdded = true);
    static void unregisterContentViewClass(const std::string& className);
    static bool isContentViewClassRegistered(const std::string& className);
    // Null for an unknown class.
    static BaseContainerContentView* makeContentViewOfClass(const std::string& className, ContainerView& containerView);
    static bool shouldBeAddedToContainerView(const std::string& className, ContainerView& containerView);
    static bool shouldBeOutsourcedAsFloatingWindowInContainerView(const std::string& className, ContainerView& containerView);

    ContainerView* containerView() const { return m_containerView; }
    QWidget* viewForSubviews() const { return m_viewForSubviews; }
    const std::string& className() const { return m_className; }
    void setClassName(std::string name) { m_className = std::move(name); }
    std::shared_ptr<MNDocument> document() const;
    // The container's canvas view and unit manager; none while it has none.
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView() const;
    std::shared_ptr<MNMeasurementUnitManager> measurementUnitManager() const;
    // The canvas view's selection (empty without a canvas view); the setter hands it over.
    MNBaseObjectList selectedObjects() const;
    void setSelectedObjects(const MNBaseObjectList& objects);
    // The first selected object, or none.
    std::shared_ptr<MNBaseObject> representativeSelectedObject() const;
    bool isOrWillBeVisible() const;
    bool didCallCreateSubviews() const { return m_didCallCreateSubviews; }
    ButtonBar* topButtonBar() const { return m_topButtonBar; }
    bool isPresentedAsRolloverContentView() const { return m_isPresentedAsRolloverContentView; }
    void setIsPresentedAsRolloverContentView(bool presented);
    PlaceholderView* placeholderView() const { return m_placeholderView; }

    // --- Hooks ---
    virtual void createSubviews() {}
    virtual void selectedObjectsDidChange() {}
    virtual void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects,
                                                    const std::shared_ptr<MNObjectsContainer>& container)
    {
    }
    virtual void documentInContainerDidChange() {}
    // Around a change the user makes over many events (a drag, live editing).
    virtual void userDidBeginChangingObjects() {}
    virtual void userDidEndChangingObjects() {}
    virtual void measurementUnitManagerInContainerDidChange() {}
    virtual void canvasDidEnterSingleObjectToolsMode() {}
    virtual void canvasDidExitSingleObjectToolsMode() {}
    virtual void canvasDidEnterFocusMode() {}
    virtual void canvasDidExitFocusMode() {}
    virtual void canvasDidChangeRootLevelObjectsForFocusMode() {}
    virtual void userDataChangedInContainerView() {}
    virtual void didAddToContainerView();
    virtual void willAddAsFrontView();
    virtual void didAddAsFrontView() {}
    virtual void willRemoveAsFrontView() {}
    virtual void didRemoveAsFrontView() {}
    virtual void frameDidChange();
    virtual void windowStateDidChange() {}
    virtual std::string displayName() const { return m_className; }
    // None for a docked panel; a rollover panel gets its title and a Done button.
    virtual ButtonBarItemList topButtonBarItems() const;
    virtual bool shouldShowDoneButtonWhenPresentedAsRolloverContentView() const { return true; }
    virtual void rolloverDoneButtonClicked() {}
    virtual std::optional<std::string> placeholderString() const { return std::nullopt; }
    virtual QRect rectForPlaceholderString() const { return rect(); }
    virtual QSizeF minimumSize() const { return QSizeF(250, 300); }
    virtual QSizeF maximumSize() const { return QSizeF(400, double(std::numeric_limits<float>::max())); }
    virtual QSizeF requiredSizeForCompleteContentForWidth(std::int64_t) const { return QSizeF(0, 0); }
    virtual void principalBackgroundColorDidChange() { update(); }

    // A subclass announces that a hook result changed: "placeholderString", "topButtonBarItems",
    // "requiredSizeForCompleteContentForWidth" (and its "Animated" form), "minimumSize",
    // "maximumSize".
    void didChangeValueForKey(const std::string& key);

    void layoutViewForSubViewsAndBorderViewsAnimated(bool animated);
    void updateButtonBars();
    void updatePlaceholder();
    void updateFrameOfPlaceholder();
    // A rollover panel floats over the front panel: shadow and an opaque background.
    void updateShadow();
    void updateBackgroundColor();
    virtual void teardown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ContainerView* m_containerView;
    QWidget* m_viewForSubviews;
    std::string m_className;
    bool m_didCallCreateSubviews = false;
    bool m_isPresentedAsRolloverContentView = false;
    PlaceholderView* m_placeholderView = nullptr;
    ButtonBar* m_topButtonBar = nullptr;
};
