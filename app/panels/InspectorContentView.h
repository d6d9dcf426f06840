#pragma once

// The side panel that edits the selected objects: one property editor view in a vertical scroll
// area, built from the first selected object's descriptions and repeating every edit on the
// other selected objects. Before it hands the descriptions over it rewrites copies of them:
// placeholders become buttons whose work the panel does (a placeholder whose sheet does not
// exist yet is left out), tools-mode buttons get the panel as their target, and, when the
// styles panel is placed inside the inspector, a group holding it goes on top. While the canvas
// is in a single-object tools mode the mode's panel slides over it; when nothing is selected
// the canvas's colours are shown along the bottom.
//
// Selected objects of different classes show a placeholder instead of editors; an object that
// changes its descriptions while selected gets a fresh list.

#include "app/color/ObjectsContainerColorsAdjustViewDelegate.h"
#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "app/panels/BaseContainerContentView.h"

#include "platform/foundation/Value.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class ContainerView;
class InspectorContentViewActions;
class ObjectsContainerColorsAdjustView;
class PropertyEditorEmbeddedView;
class PropertyEditorView;
class QScrollArea;

class InspectorContentView : public BaseContainerContentView,
                             public PropertyEditorViewDelegateProtocol,
                             public ObjectsContainerColorsAdjustViewDelegate {
public:
    static constexpr const char* kClassName = "InspectorContentView";
    static constexpr const char* kEmbeddedStylesContentViewClassName = "EmbeddedNonScrollingStylesContentView";
    static constexpr const char* kEmbeddedStylesGroupIdentifier = "StylesContentView";
    // The entry inside that group: with an identifier of its own the editor, and with it the
    // styles panel's place in the widget tree, stays put when the selection moves.
    static constexpr const char* kEmbeddedStylesViewIdentifier = "EmbeddedStylesView";
    static constexpr std::int64_t kEmbeddedStylesGroupOrder = 10000;
    // The styles panel's placement that puts it inside the inspector.
    static constexpr std::int64_t kPlacementInsideInspector = 6;

    // Adds the class to the panel classes the containers can make, unless that name is taken.
    static void registerClass();
    // The panel class of a single-object tools mode (0 to 10); none outside the table.
    static std::optional<std::string> panelClassNameForSingleObjectToolsMode(std::int64_t mode);

    explicit InspectorContentView(ContainerView& containerView);
    ~InspectorContentView() override;

    // --- Panel hooks
    void createSubviews() override;
    void selectedObjectsDidChange() override;
    void documentInContainerDidChange() override;
    void didAddToContainerView() override;
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects,
                                            const std::shared_ptr<MNObjectsContainer>& container) override;
    void canvasDidEnterFocusMode() override;
    void canvasDidExitFocusMode() override;
    void canvasDidChangeRootLevelObjectsForFocusMode() override;
    void frameDidChange() override;
    void measurementUnitManagerInContainerDidChange() override;
    void canvasDidEnterSingleObjectToolsMode() override;
    void canvasDidExitSingleObjectToolsMode() override;
    std::string displayName() const override;
    std::optional<std::string> placeholderString() const override;
    QRect rectForPlaceholderString() const override;
    void teardown() override;

    // --- Property editor view delegate
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView& view, const std::string& key) override;
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView& view, bool animated) override;
    // --- Colours view delegate
    void objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView& view) override;

    // --- Steps
    void updatePropertiesView();
    void adjustPropertyEditorViewSize();
    void updateColorAdjustView();
    platform::ValueArray modifyValueEditorsForEmbeddedStylesContentView(const platform::ValueArray& descriptions);
    platform::ValueArray
    replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForObject(const platform::ValueArray& descriptions,
                                                                                  const std::shared_ptr<MNBaseObject>& object);
    platform::ValueArray prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
        const platform::ValueArray& descriptions, const std::shared_ptr<MNBaseObject>& object);

    // --- Button actions (the placeholder buttons and the tools-mode buttons)
    void selectNewFileForEmbeddedDocument();
    void editEmbeddedDocument();
    void editBrush();
    void editLineDash();
    void editImageMask();
    void vectorize();
    void enhanceImage();
    void saveImage();
    void selectMovie();
    // The sender is the button editor's sender; its description names the tools-mode object.
    void enterSingleObjectMode(const platform::Value& sender);
    // The target the rewritten buttons send their actions to.
    const std::shared_ptr<InspectorContentViewActions>& actionTarget() const { return m_actions; }

    // --- State
    QScrollArea* propertyEditorScrollView() const { return m_propertyEditorScrollView; }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    ContainerView* embeddedContainerViewForStylesContentView() const;
    ObjectsContainerColorsAdjustView* objectsContainerColorsAdjustView() const { return m_objectsContainerColorsAdjustView; }
    bool everySelectedObjectSameClass() const { return m_everySelectedObjectSameClass; }
    const MNBaseObjectList& observedObjectsForPropertyEditDictionary() const { return m_observedObjectsForPropertyEditDictionary; }
    int updateCount() const { return m_updates; }

private:
    void detachColorAdjustView();
    void observeSelection(const MNBaseObjectList& objects);
    void openSheetOfClass(const char* className, const struct SheetRequest& request);
    void openSheetOfClassForLastSelectedObject(const char* className);
    QWidget* windowForSheets() const;

    QScrollArea* m_propertyEditorScrollView = nullptr;
    PropertyEditorView* m_propertyEditorView = nullptr;
    MNBaseObjectList m_observedObjectsForPropertyEditDictionary;
    bool m_everySelectedObjectSameClass = true;
    QPointer<ContainerView> m_embeddedContainerViewForStylesContentView;
    std::shared_ptr<PropertyEditorEmbeddedView> m_embeddedStylesView;
    ObjectsContainerColorsAdjustView* m_objectsContainerColorsAdjustView = nullptr;
    std::shared_ptr<InspectorContentViewActions> m_actions;
    std::shared_ptr<int> m_selectionObservation;
    bool m_isUpdating = false;
    bool m_tornDown = false;
    int m_updates = 0;
};
