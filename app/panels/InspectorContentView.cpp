/*
 * Shows the editors for the selected objects, or a placeholder and the canvas colours when there
 * is nothing common to edit. Each change of selection, document or property descriptions leads to
 * updatePropertiesView, which fetches the first object's descriptions, rewrites them in three
 * steps, rebuilds the editor view and observes the selection anew. Whether that view ends up
 * hidden then decides if the colours view may appear, so the colours are updated last. Tool modes
 * put their own panel over the inspector through the container. Teardown sets a flag that stops
 * later updates.
 */
#include "app/panels/InspectorContentView.h"

#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/inspector/AssignedLabelValueEditor.h"
#include "app/inspector/ObjectRelationValueEditor.h"
#include "app/inspector/SelectObjectsContainerPopUpValueEditor.h"
#include "app/inspector/SelectObjectValueEditor.h"
#include "app/inspector/SelectObjectsContainerValueEditor.h"
#include "app/inspector/GroupView.h"
#include "app/panels/InspectorContentViewActions.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorEmbeddedView.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace {

// The panels of the single-object tools modes, by mode number.
constexpr std::array<const char*, 11> kToolsModePanels{{
    "EditPathObjectToolsModeContentView",
    "PathObjectMakeSymmetricalObjectToolsModeContentView",
    "EditGradientObjectToolsModeContentView",
    "EditFreeformGradientObjectToolsModeContentView",
    "EditPatternObjectToolsModeContentView",
    "EditTextContainerObjectToolsModeContentView",
    "EditTextContainerFontObjectToolsModeContentView",
    "AlignLettersToObjectObjectToolsModeContentView",
    "SelectClipartObjectToolsModeContentView",
    "FreeformDistorterObjectToolsModeContentView",
    "DoodleObjectToolsModeContentView",
}};

// What a placeholder becomes: the action, its title, the sheet it needs (none: always offered)
// and how it is set up.
struct PlaceholderReplacement {
    const char* placeholderType;
    // The name sent to m_actions, which every replaced button has as its target.
    const char* action;
    const char* titleKey;
    const char* sheetClassName;
    // Sets kIsFullSizeButton on the button; the key is left out otherwise.
    bool fullSize;
    // Binds the button's enabled state to the object's "isNotInSingleObjectToolMode".
    bool disabledInToolsMode;
};

// A button takes the place of its placeholder in the description list, so the order of this table
// does not affect the panel.
constexpr std::array<PlaceholderReplacement, 8> kPlaceholderReplacements{{
    {"SelectNewFileEmbeddedDocumentButtonPlaceholder", "selectNewFileForEmbeddedDocument",
     "_InspectorContentView_SelectNewFileForEmbeddedDocument", nullptr, false, false},
    {"EditEmbeddedDocumentButtonPlaceholder", "editEmbeddedDocument", "_InspectorContentView_EditEmbeddedDocument", nullptr,
     false, false},
    {"EditBrushButtonPlaceholder", "editBrush", "_InspectorContentView_EditBrush", SheetFactoryRegistry::kSelectBrushSheet,
     false, false},
    {"EditLineDashButtonPlaceholder", "editLineDash", "_InspectorContentView_EditLineDash",
     SheetFactoryRegistry::kEditLineDashSheet, false, false},
    {"EditImageMaskButtonPlaceholder", "editImageMask", "_InspectorContentView_EditImageMask",
     SheetFactoryRegistry::kImageMaskingSheet, true, false},
    {"VectorizeImageButtonPlaceholder", "vectorize", "_InspectorContentView_VectorizeImage",
     SheetFactoryRegistry::kVectoriziationSheet, true, false},
    {"SaveImageButtonPlaceholder", "saveImage", "_InspectorContentView_SaveImage", nullptr, true, true},
    {"EnhanceImageButtonPlaceholder", "enhanceImage", "_InspectorContentView_EnhanceImage",
     SheetFactoryRegistry::kImageEnhanceSheet, true, true},
}};

// Without the bundle the key itself is returned, so a title is never blank for that reason.
std::string coreString(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

std::string appString(const std::string& key)
{
    auto bundle = platform::Bundle::named("app");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

bool isGroupEntry(const ValueDictionary& entry)
{
    return PropertyDescription::stringOrEmpty(entry, Keys::kPropertyEditorClassName) == Editors::kGroupValueEditor;
}

// The same list with every group's inner list passed through `step` too.
template <class Step>
ValueArray rewriteList(const ValueArray& descriptions, Step step)
{
    // The step sees plain entries only and answers with the entry to keep, or with nothing to drop
    // it. Groups are never passed to it: they are copied, their inner lists rewritten by
    // recursion, and they stay even if every inner entry is dropped. Values that are not
    // dictionaries pass through unchanged.
    ValueArray out;
    out.reserve(descriptions.size());
    for (const Value& value : descriptions) {
        const ValueDictionary* entry = value.asDictionary();
        if (!entry) {
            out.push_back(value);
            continue;
        }
        if (isGroupEntry(*entry)) {
            // A copy, because the list belongs to the caller and must keep its inner entries.
            ValueDictionary group = *entry;
            const auto inner = group.find(Keys::kGroupValueDescriptionProperties);
            if (inner != group.end())
                inner->second = Value(rewriteList(PropertyDescription::descriptionList(inner->second), step));
            out.emplace_back(std::move(group));
            continue;
        }
        if (std::optional<Value> replaced = step(*entry))
            out.push_back(std::move(*replaced));
    }
    return out;
}

} // namespace

// --- Class ------------------------------------------------------------------------------------

void InspectorContentView::registerClass()
{
    InspectorContentViewActions::classInfo();
    // The editors of references to labels, objects and canvases come with the inspector.
    BaseValueEditor::registerValueEditorClass("AssignedLabelValueEditor", [] { return new AssignedLabelValueEditor(); });
    BaseValueEditor::registerValueEditorClass("ObjectRelationValueEditor", [] { return new ObjectRelationValueEditor(); });
    BaseValueEditor::registerValueEditorClass("SelectObjectValueEditor", [] { return new SelectObjectValueEditor(); });
    BaseValueEditor::registerValueEditorClass("SelectObjectsContainerValueEditor",
                                              [] { return new SelectObjectsContainerValueEditor(); });
    BaseValueEditor::registerValueEditorClass("SelectObjectsContainerPopUpValueEditor",
                                              [] { return new SelectObjectsContainerPopUpValueEditor(); });
    // The editors above are registered on every call; the panel class only on the first.
    if (BaseContainerContentView::isContentViewClassRegistered(kClassName))
        return;
    BaseContainerContentView::registerContentViewClass(
        kClassName, [](ContainerView& container) -> BaseContainerContentView* { return new InspectorContentView(container); });
}

std::optional<std::string> InspectorContentView::panelClassNameForSingleObjectToolsMode(std::int64_t mode)
{
    // Valid modes are 0 to 10, the positions in the table: 9 gives
    // "FreeformDistorterObjectToolsModeContentView", while -1 and 11 give nothing. The lower bound
    // is tested before the cast to an unsigned index.
    if (mode < 0 || mode >= std::int64_t(kToolsModePanels.size()))
        return std::nullopt;
    return std::string(kToolsModePanels[std::size_t(mode)]);
}

InspectorContentView::InspectorContentView(ContainerView& containerView)
    : BaseContainerContentView(containerView), m_actions(InspectorContentViewActions::create(this))
{
    setClassName(kClassName);
}

InspectorContentView::~InspectorContentView()
{
    // Does nothing if the panel was torn down before. Inside a destructor the call reaches this
    // class's version, even for a derived object.
    teardown();
}

ContainerView* InspectorContentView::embeddedContainerViewForStylesContentView() const
{
    // Null until an update finds the styles placed inside the inspector, and again once they are
    // placed elsewhere.
    return m_embeddedContainerViewForStylesContentView.data();
}

// --- Hooks ------------------------------------------------------------------------------------

void InspectorContentView::createSubviews()
{
    m_propertyEditorScrollView = new QScrollArea(viewForSubviews());
    m_propertyEditorScrollView->setObjectName("PropertyEditorScrollView");
    m_propertyEditorScrollView->setFrameShape(QFrame::NoFrame);
    m_propertyEditorScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_propertyEditorScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // adjustPropertyEditorViewSize alone sizes the editor view; a resizable scroll area would set
    // its size as well and work against it.
    m_propertyEditorScrollView->setWidgetResizable(false);
    // Transparent without a style sheet: a sheet here would restyle every editor each time one
    // is made or moved, which is most of the cost of a selection change.
    m_propertyEditorScrollView->setAutoFillBackground(false);
    m_propertyEditorScrollView->viewport()->setAutoFillBackground(false);
    m_propertyEditorScrollView->setGeometry(viewForSubviews()->rect());

    // Starts with no target and no descriptions; updatePropertiesView supplies both later.
    m_propertyEditorView = PropertyEditorView::create(nullptr, nullptr, {}, std::nullopt, measurementUnitManager());
    m_propertyEditorView->setObjectName("InspectorPropertyEditorView");
    m_propertyEditorView->setDelegate(this);
    m_propertyEditorView->setAnimationsEnabled(true);
    m_propertyEditorView->setLeftAndRightSpacing(GroupView::groupViewOptimalLeftRightMargin());
    m_propertyEditorView->setInterEditorSpacing(GroupView::groupViewOptimalTopBottomMargin());
    m_propertyEditorView->setTopSpacing(GroupView::groupViewOptimalTopBottomMargin());
    m_propertyEditorView->setBottomSpacing(GroupView::groupViewOptimalTopBottomMargin());
    m_propertyEditorView->setGeometry(rect());
    m_propertyEditorView->setAutoFillBackground(false);
    // setWidget makes the scroll area the owner of the editor view, and the scroll area itself is
    // a child of viewForSubviews. Teardown can therefore clear both pointers without deleting
    // anything.
    m_propertyEditorScrollView->setWidget(m_propertyEditorView);
    m_propertyEditorScrollView->show();
    adjustPropertyEditorViewSize();
}

void InspectorContentView::selectedObjectsDidChange()
{
    updatePropertiesView();
}

void InspectorContentView::documentInContainerDidChange()
{
    updatePropertiesView();
}

void InspectorContentView::didAddToContainerView()
{
    BaseContainerContentView::didAddToContainerView();
    // The container may already have a document and a selection when the panel joins it, so the
    // list is built at once.
    updatePropertiesView();
}

void InspectorContentView::objectsDidChangeInObjectsContainer(const MNBaseObjectList&, const std::shared_ptr<MNObjectsContainer>&)
{
    // The editors are not rebuilt for a change on the canvas; new descriptions of a selected
    // object arrive through observeSelection instead.
    updateColorAdjustView();
}

void InspectorContentView::canvasDidEnterFocusMode()
{
    updateColorAdjustView();
}

void InspectorContentView::canvasDidExitFocusMode()
{
    updateColorAdjustView();
}

void InspectorContentView::canvasDidChangeRootLevelObjectsForFocusMode()
{
    updateColorAdjustView();
}

void InspectorContentView::frameDidChange()
{
    BaseContainerContentView::frameDidChange();
    // The scroll area comes first, since the next call reads its viewport width. The pointer is
    // null before createSubviews and after teardown.
    if (m_propertyEditorScrollView)
        m_propertyEditorScrollView->setGeometry(viewForSubviews()->rect());
    adjustPropertyEditorViewSize();
    updateColorAdjustView();
}

void InspectorContentView::measurementUnitManagerInContainerDidChange()
{
    // The new units are handed to the existing editor view, without rebuilding its list from here.
    if (m_propertyEditorView)
        m_propertyEditorView->setMeasurementUnitManager(measurementUnitManager());
}

void InspectorContentView::canvasDidEnterSingleObjectToolsMode()
{
    const auto view = documentCanvasView();
    ContainerView* container = containerView();
    if (!view || !container || !view->isInSingleObjectToolMode())
        return;
    const auto name = panelClassNameForSingleObjectToolsMode(view->requestedSingleObjectToolsMode());
    // A mode whose panel is not built (or not in the table) shows nothing.
    if (!name || !BaseContainerContentView::isContentViewClassRegistered(*name))
        return;
    // If no panel is made, the container keeps the rollover it has.
    if (auto* panel = BaseContainerContentView::makeContentViewOfClass(*name, *container))
        container->setCurrentRolloverContentView(panel);
}

void InspectorContentView::canvasDidExitSingleObjectToolsMode()
{
    // Clears the rollover without checking which panel it is, also when entering the mode had
    // shown none.
    if (ContainerView* container = containerView())
        container->setCurrentRolloverContentView(nullptr);
}

std::string InspectorContentView::displayName() const
{
    return appString("_InspectorContentView_Title");
}

std::optional<std::string> InspectorContentView::placeholderString() const
{
    const auto selection = selectedObjects();
    // The flag comes from the last updatePropertiesView, which is why that method announces
    // "placeholderString" itself. A single object can never be mixed, hence the count.
    if (selection.size() > 1 && !m_everySelectedObjectSameClass)
        return coreString("_InspectorContentView_MultipleDifferentObjectsSelectedPlaceholder");
    const auto doc = document();
    // Asking to select something makes sense only if the document has objects; an empty document
    // gets the base class's text.
    if (selection.empty() && doc && doc->anyObjectInAnyObjectsContainerPresent())
        return coreString("_InspectorContentView_SelectObjectsPlaceholder");
    return BaseContainerContentView::placeholderString();
}

QRect InspectorContentView::rectForPlaceholderString() const
{
    QRect bounds = rect();
    // The colours view covers the lower part of the panel, so the text gets what is above it: a
    // panel 500 high with colours 180 high leaves 320. Never below zero, for a panel shorter than
    // the colours view.
    if (m_objectsContainerColorsAdjustView)
        bounds.setHeight(std::max(0, bounds.height() - m_objectsContainerColorsAdjustView->height()));
    return bounds;
}

void InspectorContentView::teardown()
{
    if (m_tornDown)
        return;
    // Set before anything is released, because the steps below can call back into the update
    // methods, which return once they see it.
    m_tornDown = true;
    if (m_actions)
        m_actions->teardown();
    observeSelection({});
    detachColorAdjustView();
    if (m_embeddedContainerViewForStylesContentView) {
        // The handler goes first, so that size changes during the container's teardown no longer
        // reach the embedded view. After the delete, that view's height function finds its
        // QPointer null and answers 0.
        m_embeddedContainerViewForStylesContentView->setContentSizeChangeHandler(nullptr);
        m_embeddedContainerViewForStylesContentView->teardown();
        delete m_embeddedContainerViewForStylesContentView.data();
    }
    m_embeddedStylesView.reset();
    if (m_propertyEditorView) {
        // Without the delegate, the empty rebuild cannot ask for a new frame in the middle of
        // teardown. The rebuild leaves the editor view with no descriptions and no target.
        m_propertyEditorView->setDelegate(nullptr);
        m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, nullptr, false);
        m_propertyEditorView->teardown();
    }
    // Hooks that still arrive stop at their null checks.
    m_propertyEditorView = nullptr;
    m_propertyEditorScrollView = nullptr;
    BaseContainerContentView::teardown();
}

// --- Property editor view delegate -----------------------------------------------------------

void InspectorContentView::valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string&) {}

void InspectorContentView::frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool)
{
    // The new size is applied at once, whether or not an animated change was asked for.
    adjustPropertyEditorViewSize();
}

void InspectorContentView::objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView&)
{
    updateColorAdjustView();
}

// --- Update ------------------------------------------------------------------------------------

void InspectorContentView::observeSelection(const MNBaseObjectList& objects)
{
    // The old observers are removed before new ones are added, so an object in both the old and
    // the new selection does not report twice. An empty list only removes them, which is how
    // teardown uses this method.
    for (const auto& object : m_observedObjectsForPropertyEditDictionary)
        if (object && m_selectionObservation)
            object->removeObserver(std::weak_ptr<void>(m_selectionObservation));
    m_observedObjectsForPropertyEditDictionary.clear();
    m_selectionObservation.reset();
    if (objects.empty())
        return;
    // The number is never read: the shared pointer's identity is what names the observer, and the
    // same one serves all selected objects.
    m_selectionObservation = std::make_shared<int>(0);
    // An object can outlive the panel; a notification that comes after the panel is gone then
    // finds null and does nothing.
    QPointer<InspectorContentView> self(this);
    for (const auto& object : objects) {
        if (!object)
            continue;
        // New descriptions (a mode switch, a new sub-object) build a fresh list, as a new
        // selection would.
        object->addObserver(m_selectionObservation, "propertyEditDictionaries", platform::ObservingOptions::None,
                            [self](const platform::ObservedChange&) {
                                // This ends in updatePropertiesView and so in observeSelection
                                // again, which replaces the very observation that is reporting.
                                if (self)
                                    self->selectedObjectsDidChange();
                            });
        // Kept so that the observer can be removed from exactly these objects, whatever the
        // selection is by then.
        m_observedObjectsForPropertyEditDictionary.push_back(object);
    }
}

void InspectorContentView::updatePropertiesView()
{
    // m_isUpdating stops calls that the update itself sets off, for example when the editor view
    // or an object notifies the panel during the rebuild. Such a call is dropped, not repeated
    // later.
    if (m_tornDown || !m_propertyEditorView || m_isUpdating)
        return;
    m_isUpdating = true;
    // Counts the updates that got past the guard.
    ++m_updates;
    const MNBaseObjectList selection = selectedObjects();
    const std::shared_ptr<MNBaseObject> first = selection.empty() ? nullptr : selection.front();
    // True for an empty selection as well, which then takes the first branch below with an empty
    // list and ends up hidden there.
    m_everySelectedObjectSameClass = true;
    if (first)
        for (const auto& object : selection)
            if (!object || !object->objectClass().isSubclassOf(first->objectClass().name())) {
                m_everySelectedObjectSameClass = false;
                break;
            }

    if (m_everySelectedObjectSameClass) {
        // Each step returns a new list and leaves the object's own descriptions as they are. The
        // styles group is put in front first, and the next two steps pass it through.
        ValueArray descriptions = first ? first->propertyEditDictionaries() : ValueArray();
        descriptions = modifyValueEditorsForEmbeddedStylesContentView(descriptions);
        descriptions = replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForObject(descriptions, first);
        descriptions = prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(descriptions,
                                                                                                                first);
        PropertyEditorView::ObjectList others;
        PropertyEditorView::DescriptionLists otherLists;
        // Starts at 1 because the first object is the main target. The other objects' lists are
        // passed on as they come, without the three rewriting steps.
        for (std::size_t i = 1; i < selection.size(); ++i) {
            others.push_back(selection[i]);
            otherLists.push_back(selection[i]->propertyEditDictionaries());
        }
        // Set before the rebuild, so that the new editors start with all their targets rather than
        // the first alone.
        m_propertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties(std::move(others), std::move(otherLists));
        m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
            first ? descriptions : ValueArray(), first, true);
        adjustPropertyEditorViewSize();
        // More than looks: updateColorAdjustView reads this hidden state, so it must be settled
        // before the call at the end.
        m_propertyEditorView->setHidden(!first);
    } else {
        // The targets of an earlier selection must go too, or the editor view would keep them
        // beside the empty list.
        m_propertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties({}, {});
        m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, nullptr, false);
        m_propertyEditorView->setHidden(true);
    }
    // A mixed selection is observed as well, although it shows no editors.
    observeSelection(selection);
    // Cleared before the notifications below, so that an update they set off is not dropped.
    m_isUpdating = false;
    // The text depends on the selection and on the class flag, and this call is what tells
    // observers that it may have changed.
    didChangeValueForKey("placeholderString");
    updateColorAdjustView();
}

platform::ValueArray InspectorContentView::modifyValueEditorsForEmbeddedStylesContentView(const ValueArray& descriptions)
{
    // Asked on every update, since the placement can change while the panel exists; the container
    // is then made or given up here.
    if (SubViewPlacementSettings::subViewPlacementForSubViewClassName("StylesContentView") != kPlacementInsideInspector) {
        if (m_embeddedContainerViewForStylesContentView) {
            m_embeddedContainerViewForStylesContentView->teardown();
            // The group editor may still show it: it goes once the editors let go.
            m_embeddedContainerViewForStylesContentView->hide();
            m_embeddedContainerViewForStylesContentView->deleteLater();
            m_embeddedContainerViewForStylesContentView = nullptr;
        }
        m_embeddedStylesView.reset();
        return descriptions;
    }
    // Made once and reused by later updates, so a change of selection does not rebuild the styles
    // panel.
    if (!m_embeddedContainerViewForStylesContentView) {
        auto* container = new ContainerView(viewForSubviews());
        container->setObjectName("EmbeddedStylesContainerView");
        container->setGeometry(0, 0, 300, 500);
        container->setVibrancyEnabled(false);
        container->hide();
        m_embeddedContainerViewForStylesContentView = container;
        // The embedded view gets the content's height from this function, for the width the editor
        // has. The QPointer makes it answer 0 once the container is gone.
        m_embeddedStylesView = PropertyEditorEmbeddedView::create(
            container, [container = QPointer<ContainerView>(container)](double width) {
                return container ? container->combinedRequiredHeightForCompleteContentOfContentViewsForWidth(std::int64_t(width)).height()
                                 : 0.0;
            });
        // Held weakly, so that the handler does not keep the embedded view alive after
        // m_embeddedStylesView is reset.
        std::weak_ptr<PropertyEditorEmbeddedView> embedded = m_embeddedStylesView;
        container->setContentSizeChangeHandler([embedded](bool animated) {
            if (auto view = embedded.lock())
                view->contentSizeDidChangeAnimated(animated);
        });
        // Comes after the handler is set, so that content made from here on can report changes of
        // its size.
        container->setContentViewClassNames({kEmbeddedStylesContentViewClassName});
    }
    // Passed on at every update, not just at creation: the kept container would otherwise go on
    // showing a former document or canvas.
    m_embeddedContainerViewForStylesContentView->setContainerWindowToObserveForWindowState(
        containerView() ? containerView()->containerWindowToObserveForWindowState() : nullptr);
    m_embeddedContainerViewForStylesContentView->setDocument(document());
    m_embeddedContainerViewForStylesContentView->setDocumentCanvasView(documentCanvasView());

    // The styles panel travels through the list as an ordinary entry, an embedded view inside a
    // titled group, so the editor view lays it out like the others.
    ValueDictionary embedded{
        {Keys::kPropertyEditorClassName, Value(Editors::kEmbeddedSubViewValueEditor)},
        {Keys::kEmbeddedView, Value(std::static_pointer_cast<platform::Object>(m_embeddedStylesView))},
        {Keys::kIdentifier, Value(kEmbeddedStylesViewIdentifier)},
    };
    ValueDictionary group{
        {Keys::kPropertyEditorClassName, Value(Editors::kGroupValueEditor)},
        {Keys::kTitle, Value(appString("_StylesContentView_Title"))},
        {Keys::kGroupValueDescriptionProperties, Value(ValueArray{Value(std::move(embedded))})},
        {Keys::kInnerLeftAndRightSpacing, Value(std::int64_t(0))},
        {Keys::kInnerTopAndBottomSpacing, Value(std::int64_t(0))},
        {Keys::kOrder, Value(kEmbeddedStylesGroupOrder)},
        {Keys::kIdentifier, Value(kEmbeddedStylesGroupIdentifier)},
    };
    ValueArray out;
    // One more than the object's own entries, for the group in front of them.
    out.reserve(descriptions.size() + 1);
    out.emplace_back(std::move(group));
    out.insert(out.end(), descriptions.begin(), descriptions.end());
    return out;
}

platform::ValueArray InspectorContentView::replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
    const ValueArray& descriptions, const std::shared_ptr<MNBaseObject>& object)
{
    // Take a "SaveImageButtonPlaceholder" entry: it needs no sheet, so it becomes a button with
    // the action "saveImage", full size, and enabled by "isNotInSingleObjectToolMode". Entries
    // without a placeholder type, or with one the table does not know, stay as they are.
    return rewriteList(descriptions, [this, &object](const ValueDictionary& entry) -> std::optional<Value> {
        const std::optional<std::string> type = PropertyDescription::string(entry, Keys::kPlaceholderType);
        if (!type)
            return Value(entry);
        for (const PlaceholderReplacement& replacement : kPlaceholderReplacements) {
            if (*type != replacement.placeholderType)
                continue;
            // A button whose sheet does not exist yet would do nothing: it is left out.
            if (replacement.sheetClassName && !SheetFactoryRegistry::isSheetClassRegistered(replacement.sheetClassName))
                return std::nullopt;
            // Built from nothing, not from the placeholder: apart from the title taken over just
            // below, no other key of the placeholder reaches the button.
            ValueDictionary button{
                {Keys::kPropertyEditorClassName, Value(Editors::kButtonValueEditor)},
                {Keys::kTarget, Value(std::static_pointer_cast<platform::Object>(m_actions))},
                {Keys::kAction, Value(replacement.action)},
                {Keys::kTitle, Value(coreString(replacement.titleKey))},
            };
            // This placeholder may bring a title of its own, which then replaces the localized
            // one.
            if (*type == std::string("EditEmbeddedDocumentButtonPlaceholder"))
                if (auto own = PropertyDescription::string(entry, Keys::kTitle))
                    button[Keys::kTitle] = Value(*own);
            // Objects differ in which key tells whether a line dash applies, so the first one the
            // object answers to is bound. With neither, or without an object, the button gets no
            // enabled key.
            if (*type == std::string("EditLineDashButtonPlaceholder") && object) {
                if (object->respondsToKey("isInStrokePathMode"))
                    button[Keys::kValueEnabledKey] = Value("isInStrokePathMode");
                else if (object->respondsToKey("isNotInBrushMode"))
                    button[Keys::kValueEnabledKey] = Value("isNotInBrushMode");
            }
            if (replacement.disabledInToolsMode)
                button[Keys::kValueEnabledKey] = Value("isNotInSingleObjectToolMode");
            if (replacement.fullSize)
                button[Keys::kIsFullSizeButton] = Value(true);
            return Value(std::move(button));
        }
        return Value(entry);
    });
}

platform::ValueArray
InspectorContentView::prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
    const ValueArray& descriptions, const std::shared_ptr<MNBaseObject>&)
{
    // Unlike a placeholder, this entry keeps its editor class and all its other keys; it only
    // gains the target and the action, which an object cannot know.
    return rewriteList(descriptions, [this](const ValueDictionary& entry) -> std::optional<Value> {
        if (PropertyDescription::stringOrEmpty(entry, Keys::kPropertyEditorClassName) !=
            Editors::kEnterSingleObjectsToolsModeValueEditor)
            return Value(entry);
        ValueDictionary button = entry;
        button[Keys::kTarget] = Value(std::static_pointer_cast<platform::Object>(m_actions));
        button[Keys::kAction] = Value("enterSingleObjectMode:");
        return Value(std::move(button));
    });
}

// --- Sizes and the colours view -----------------------------------------------------------------

void InspectorContentView::adjustPropertyEditorViewSize()
{
    if (!m_propertyEditorView || !m_propertyEditorScrollView)
        return;
    const QRect content = viewForSubviews()->rect();
    // The viewport's width already leaves out a scroller that is showing, so the correction below
    // is needed only for one that is about to appear. With content 300 by 500, editors 800 high
    // and a scroller 15 wide, the view becomes 285 by 800; with editors 400 high it fills 300 by
    // 500.
    int width = m_propertyEditorScrollView->viewport()->width();
    const std::int64_t required = m_propertyEditorView->requiredHeightForWidth(content.width());
    // A scroller appears when the editors are taller than the panel: the editors then take the
    // width beside it.
    if (required > content.height() && m_propertyEditorScrollView->verticalScrollBar() &&
        !m_propertyEditorScrollView->verticalScrollBar()->isVisible())
        width = std::max(0, content.width() - m_propertyEditorScrollView->verticalScrollBar()->sizeHint().width());
    // Never lower than the panel, so that a short list still covers it.
    const int height = int(std::max<std::int64_t>(required, content.height()));
    m_propertyEditorView->setGeometry(0, 0, std::max(0, width), std::max(0, height));
}

void InspectorContentView::detachColorAdjustView()
{
    if (!m_objectsContainerColorsAdjustView)
        return;
    ObjectsContainerColorsAdjustView* view = m_objectsContainerColorsAdjustView;
    // Cleared before the view is told, so that a call coming back during its removal finds no
    // colours view.
    m_objectsContainerColorsAdjustView = nullptr;
    view->setDelegate(nullptr);
    view->willBeRemoved();
    view->hide();
    // Deleted later, because this can run inside the view's own callback,
    // objectsContainerColorsAdjustViewDidRebuild, and the view must survive until that returns.
    view->deleteLater();
}

void InspectorContentView::updateColorAdjustView()
{
    if (m_tornDown)
        return;
    const auto view = documentCanvasView();
    const auto canvas = view ? view->activeObjectsContainer() : nullptr;
    // isHidden tells whether the editors were hidden on purpose. Unlike isVisible, it does not
    // change when the whole panel is out of sight, so the answer is right before the window shows
    // too.
    const bool wanted = m_propertyEditorView && m_propertyEditorView->isHidden() && canvas &&
                        ObjectsContainerColorsAdjustView::canShowObjectsContainerColorsAdjustViewInObjectsContainer(canvas);
    // Empty when there is no view yet, so the frame of a new one differs and the placeholder is
    // laid out again.
    const QRect oldFrame = m_objectsContainerColorsAdjustView ? m_objectsContainerColorsAdjustView->geometry() : QRect();
    if (!wanted) {
        if (m_objectsContainerColorsAdjustView) {
            detachColorAdjustView();
            // The placeholder gets back the space the colours view took.
            updateFrameOfPlaceholder();
        }
        return;
    }
    // A view stays with the canvas it was made for; another active canvas gets a new one.
    if (m_objectsContainerColorsAdjustView && m_objectsContainerColorsAdjustView->objectsContainer() != canvas)
        detachColorAdjustView();
    if (!m_objectsContainerColorsAdjustView) {
        auto* colors = new ObjectsContainerColorsAdjustView(viewForSubviews());
        colors->setObjectName("ObjectsContainerColorsAdjustView");
        // The height of 100 is provisional; the real frame is set below, once the required height
        // is known.
        colors->initWithFrameAndObjectsContainerAndDocumentCanvasView(QRect(0, 0, width(), 100), canvas, view);
        colors->setDrawsTopSeparator(true);
        colors->setTitle(appString("_ObjectsContainerColorsAdjustView_ColorsInThisCanvasTitle"));
        colors->willBecomeVisible();
        colors->show();
        m_objectsContainerColorsAdjustView = colors;
        // The delegate last: the colour view's first rebuild must not call back before it is kept.
        colors->setDelegate(this);
    }
    // No value means every colour of the canvas. In focus mode the colours are limited to the
    // focused objects and those inside them; if nothing is in focus, the limit stays off instead
    // of hiding every colour.
    std::optional<MNBaseObjectList> limit;
    if (view->isInFocusMode()) {
        const auto focused = MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(view->rootLevelObjectsForFocusMode());
        if (!focused.empty())
            limit = focused;
    }
    m_objectsContainerColorsAdjustView->setOnlyShowColorsReferencingObjects(limit);
    const QRect content = viewForSubviews()->rect();
    // At most half the panel, rounded down: with a content height of 501 the limit is 250.
    const std::int64_t height = m_objectsContainerColorsAdjustView->requiredHeightForWidthWithMaximumHeight(
        content.width(), std::int64_t(std::trunc(content.height() / 2.0)));
    // QRect's bottom is the last row inside, hence the 1: content from 0 to 499 and a height of
    // 180 put the view at 320, flush with the lower edge.
    const QRect frame(content.x(), content.bottom() + 1 - int(height), content.width(), int(height));
    m_objectsContainerColorsAdjustView->setGeometry(frame);
    // The scroll area is a sibling that fills the same space, so the colours must lie above it.
    m_objectsContainerColorsAdjustView->raise();
    // rectForPlaceholderString depends on this view's height, so the text is moved only when the
    // frame has changed.
    if (frame != oldFrame)
        updateFrameOfPlaceholder();
}
