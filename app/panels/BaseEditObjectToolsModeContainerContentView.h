#pragma once

// The base of the panels that take the inspector's place while the canvas edits one object with
// its own tools. From the canvas's mode object it builds up to three stacked parts: the tools
// row at the top, the property editor (the editors for the mode object's selection) in a
// scroll view in the middle, and the tool-actions row at the bottom. Subclasses add views of
// their own in the space the layout hooks leave them (rectForContentViews).
//
// The panel edits nothing itself: tools act on the canvas, actions and editors on the mode
// object, which records its own undo. Done and Esc end the mode through the canvas. The mode
// object announces changes of "availableTools", "availableToolActions" and
// "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas"; the panel follows them
// once per pass of the run loop, however many arrive.

#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseEditObjectToolsModeContainerToolActionsView;
class BaseEditObjectToolsModeContainerToolsView;
class MNDocumentCanvasViewSingleObjectToolsModeProtocol;
class PropertyEditorView;
class QScrollArea;
class QTimer;

namespace platform {
class Object;
}

class BaseEditObjectToolsModeContainerContentView : public BaseContainerContentView,
                                                    public PropertyEditorViewDelegateProtocol {
public:
    explicit BaseEditObjectToolsModeContainerContentView(ContainerView& containerView);
    ~BaseEditObjectToolsModeContainerContentView() override;

    // Always asked anew: the canvas's current mode object (none once the mode has ended).
    std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> objectForSingleObjectToolsMode() const;

    BaseEditObjectToolsModeContainerToolsView* toolsView() const { return m_toolsView; }
    BaseEditObjectToolsModeContainerToolActionsView* toolActionsView() const { return m_toolActionsView; }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    QScrollArea* propertyEditorScrollView() const { return m_propertyEditorScrollView; }

    // --- Framework hooks
    void teardown() override;
    void createSubviews() override;
    void frameDidChange() override;
    void principalBackgroundColorDidChange() override;
    void measurementUnitManagerInContainerDidChange() override;
    void rolloverDoneButtonClicked() override;

    // --- Layout hooks of subclasses
    virtual bool needsOwnCustomSpaceForContentViews() const { return false; }
    virtual bool propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews() const { return true; }
    virtual std::int64_t minimumHeightOfPropertyViewForTotalHeightWhenUsingOwnCustomSpace(std::int64_t) const { return 0; }
    virtual bool shouldShowPropertyEditorView() const { return true; }
    virtual bool shouldShowToolsView() const { return true; }
    virtual bool shouldShowToolsActionsView() const { return true; }
    // The panel's own space, in the coordinates of viewForSubviews().
    QRect rectForContentViews() const;

    // --- Parts
    void updateObservers();
    void teardownObservers();
    void updatePropertyEditorView();
    void adjustPropertyEditorViewSize();
    void teardownPropertyEditorView();
    void updateToolsView();
    void teardownToolsView();
    void updateToolActionsView();
    void teardownToolActionsView();
    // Runs the updates the mode object's announcements asked for, now rather than at the end of
    // the pass (tests and benchmarks).
    void flushPendingUpdates();

    // Descriptions of group editors carry their own lists: they go through the same pass.
    static platform::ValueArray replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionaries(
        const platform::ValueArray& descriptions);

    // --- Property editor delegate
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string&) override {}
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool) override { frameDidChange(); }

    const std::shared_ptr<platform::Object>& observedRootObject() const { return m_observedRootObject; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Subclasses that keep observation owners of their own use the panel's.
    const std::shared_ptr<int>& observationOwner() const { return m_observationOwner; }
    bool isTornDown() const { return m_tornDown; }

private:
    void scheduleUpdate(int part);
    EditObjectToolsModeLayout::PanelFrames layoutParts(const QRect& bounds) const;

    BaseEditObjectToolsModeContainerToolsView* m_toolsView = nullptr;
    BaseEditObjectToolsModeContainerToolActionsView* m_toolActionsView = nullptr;
    PropertyEditorView* m_propertyEditorView = nullptr;
    QScrollArea* m_propertyEditorScrollView = nullptr;
    std::shared_ptr<platform::Object> m_observedRootObject;
    std::vector<platform::ObservationToken> m_observations;
    std::shared_ptr<int> m_observationOwner;
    QTimer* m_updateTimer = nullptr;
    int m_pendingParts = 0;
    bool m_tornDown = false;
};
