// Layers, selection, rebuilds and live updates, delegates, undo groups and the tools.

#include "core/doodle/MNDoodleController.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <random>

namespace Keys = MNPropertyDescriptionKeys;

namespace {

constexpr const char* kInspectorContentKey = "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas";

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Draws a random token that is never zero: the loop repeats in the rare case that the generator
// yields it. Two draws of the device fill the upper and lower half of the 64-bit seed. The token
// can be negative.
std::int64_t randomDragToken()
{
    std::random_device device;
    std::mt19937_64 generator((std::uint64_t(device()) << 32) ^ device());
    std::int64_t token = 0;
    while (token == 0)
        token = std::int64_t(generator());
    return token;
}

} // namespace

const platform::ClassInfo& MNDoodleController::classInfo()
{
    // The static reference makes registration run once, on the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleController>("MNDoodleController", platform::Object::classInfo())
            .action("applyInProgressBrush", &MNDoodleController::applyInProgressBrush)
            .action("cancelInProgressBrush", &MNDoodleController::cancelInProgressBrush)
            .registerClass();
    return info;
}

MNDoodleController::~MNDoodleController() = default;

// Works only while a shared_ptr owns the controller, so it must not be used from the constructor
// or destructor. The factory below therefore creates the object first and sets up tools and layers
// afterwards.
std::shared_ptr<MNDoodleController> MNDoodleController::self()
{
    return std::static_pointer_cast<MNDoodleController>(shared_from_this());
}

namespace {
// One adaptor serves all controllers. As a function static it is created on first use, so it can
// be set during program start whatever the order of initialisation.
MNDoodleController::ObjectsAdaptor& objectsAdaptor()
{
    static MNDoodleController::ObjectsAdaptor adaptor;
    return adaptor;
}
} // namespace

void MNDoodleController::setObjectsAdaptor(ObjectsAdaptor adaptor)
{
    objectsAdaptor() = std::move(adaptor);
}

bool MNDoodleController::canStartDoodleFromObjects(const MNBaseObjectList& objects)
{
    // Without an adaptor, or with one that lacks this callback, no doodle can start from objects.
    return !objects.empty() && objectsAdaptor().canStartFromObjects && objectsAdaptor().canStartFromObjects(objects);
}

// Replaces the layers with those the adaptor makes from the objects; without an adaptor the list
// becomes empty and no layer is selected. setLayers may select a disabled first layer, so the
// selection is validated afterwards. Clearing the undo stack comes last because setLayers has just
// registered a step.
void MNDoodleController::fillInitialRunsFromObjects(const MNBaseObjectList& objects)
{
    m_usedObjectsToCreateInitialLayersAndPaths = objects;
    MNDoodleControllerLayerList layers;
    if (objectsAdaptor().layersFromObjects)
        layers = objectsAdaptor().layersFromObjects(self(), objects);
    setLayers(layers);
    validateSelectedLayerForChangedLayers();
    rebuildAllLayersSynchronouslyIfNecessary();
    // Starting is not a step the user can undo inside the doodle.
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

// The order matters: tools and layers receive a shared pointer to the controller, so it must
// already be owned by one, and the undo manager is created only after the first layer has been set
// and built.
std::shared_ptr<MNDoodleController>
MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(const std::shared_ptr<MNObjectsContainer>& container,
                                                                  const std::shared_ptr<MNDocumentCanvasViewServices>& canvasView)
{
    auto controller = std::make_shared<MNDoodleController>();
    controller->m_delegates.reserve(2);
    controller->m_objectsContainer = container;
    controller->m_canvasView = canvasView;
    controller->m_dragToken = randomDragToken();
    controller->initTools();
    // No undo manager yet: the first layer registers nothing and becomes the selected layer.
    controller->setLayers({MNDoodleControllerLayer::initWithDoodleController(controller)});
    controller->rebuildAllLayersSynchronouslyIfNecessary();
    controller->m_undoManager = platform::UndoManager::create();
    return controller;
}

// Releases everything in an order that keeps outsiders quiet: the brush observation goes first,
// then delegates and canvas view, so that tearing down layers and tools reaches neither. Undo
// actions are removed because they hold lists of old layers and would keep those alive.
void MNDoodleController::teardown()
{
    if (m_inProgressBrushToShowInPostAlteringMode) {
        m_inProgressBrushToShowInPostAlteringMode->removeObserver(m_inProgressBrushObservation);
        m_inProgressBrushToShowInPostAlteringMode->teardown();
        m_inProgressBrushToShowInPostAlteringMode.reset();
    }
    m_actionToCallOnToolToApplyInProgressBrushInPostAlteringMode = nullptr;
    m_delegates.clear();
    m_canvasView.reset();
    if (m_undoManager)
        m_undoManager->removeAllActions();
    m_undoManager.reset();
    for (const auto& layer : m_layers)
        layer->teardown();
    m_layers.clear();
    if (m_selectedLayer)
        m_selectedLayer->teardown();
    m_selectedLayer.reset();
    m_usedObjectsToCreateInitialLayersAndPaths.clear();
    teardownTools();
    m_objectsContainer.reset();
    platform::Object::teardown();
}

// The grouping gathers what is registered here into one undo step. The old selected layer is not
// in the new list, so setLayers selects the fresh layer.
void MNDoodleController::reset()
{
    beginUndoGrouping();
    setLayers({MNDoodleControllerLayer::initWithDoodleController(self())});
    m_usedObjectsToCreateInitialLayersAndPaths.clear();
    rebuildAllLayersSynchronouslyIfNecessary();
    endUndoGrouping();
}

namespace {
MNDoodleController::ObjectMaker& objectMaker()
{
    static MNDoodleController::ObjectMaker maker;
    return maker;
}
} // namespace

void MNDoodleController::setObjectMaker(ObjectMaker maker)
{
    objectMaker() = std::move(maker);
}

MNBaseObjectList MNDoodleController::createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(
    bool transferStyles, bool deleteObjectsUsed)
{
    // Selecting the new objects ends the canvas's mode, which may drop its hold on this controller.
    const auto keepAlive = self();
    // The last stroke is part of the result, never lost.
    autoApplyInProgressBrushIfOutstandingBrushIsAvailable();
    // Layers still marked dirty, for instance by the brush just applied, are brought up to date
    // before the maker reads them.
    rebuildAllLayersSynchronouslyIfNecessary();
    // Without a maker the result is empty, but the outstanding brush has been applied all the
    // same.
    if (!objectMaker())
        return {};
    return objectMaker()(*this, transferStyles, deleteObjectsUsed);
}

// --- Layers ----------------------------------------------------------------------------------

void MNDoodleController::registerUndoOfLayers()
{
    // Must run before m_layers is altered, since it captures the list as it stands. When the step
    // is undone, setLayers comes through here again and registers the list that was current until
    // then. Without an undo manager the change simply goes unrecorded.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_layers](MNDoodleController& c) { c.setLayers(old); });
}

// Replaces the whole list, leaving out null entries and repeats: A, null, A, B becomes A and B
// with indices 0 and 1. Pass a list separate from m_layers, because m_layers is cleared before the
// argument is read; reorderLayerToIndex hands over a copy for instance.
void MNDoodleController::setLayers(const MNDoodleControllerLayerList& layers)
{
    willChangeValueForKey("layers");
    registerUndoOfLayers();
    // Layers that drop out lose their link to this controller, but only if they still point here;
    // one that another controller has taken over keeps its new owner. This needs the old list, so
    // it runs before the clear.
    for (const auto& old : m_layers)
        if (std::find(layers.begin(), layers.end(), old) == layers.end() && old->doodleController().get() == this)
            old->setDoodleController(nullptr);
    m_layers.clear();
    for (const auto& layer : layers)
        if (layer && std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
            m_layers.push_back(layer);
    const auto me = self();
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        m_layers[i]->setDoodleController(me);
        m_layers[i]->setIndexInLayerArray(std::int64_t(i));
    }
    // A selected layer that is still in the list stays selected. Otherwise the first layer takes
    // over, enabled or not, or none if the list is empty.
    if (!m_selectedLayer || std::find(m_layers.begin(), m_layers.end(), m_selectedLayer) == m_layers.end())
        setSelectedLayer(m_layers.empty() ? nullptr : m_layers.front());
    didChangeValueForKey("layers");
    layersHaveBeenChanged();
}

// Appends at the end and leaves the selection alone. Null or a layer already in the list changes
// nothing and registers no undo.
void MNDoodleController::addLayer(const MNDoodleControllerLayerPointer& layer)
{
    if (!layer || std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end())
        return;
    willChangeValueForKey("layers");
    registerUndoOfLayers();
    m_layers.push_back(layer);
    layer->setDoodleController(self());
    // The layer is already in the list, so its index is the size less one: a third layer gets 2.
    layer->setIndexInLayerArray(std::int64_t(m_layers.size()) - 1);
    didChangeValueForKey("layers");
    layersHaveBeenChanged();
}

void MNDoodleController::removeLayer(const MNDoodleControllerLayerPointer& layer)
{
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (!layer || found == m_layers.end())
        return;
    willChangeValueForKey("layers");
    registerUndoOfLayers();
    // Registering the undo only copied the list, so the iterator found above is still valid.
    m_layers.erase(found);
    layer->setDoodleController(nullptr);
    // Layers behind the removed one move up, and their stored indices must match their places
    // again.
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->setIndexInLayerArray(std::int64_t(i));
    if (m_selectedLayer == layer)
        setSelectedLayer(m_layers.empty() ? nullptr : m_layers.front());
    didChangeValueForKey("layers");
    layersHaveBeenChanged();
}

// Moves a layer to the gap before the one now at index. Taking it out shifts later layers down by
// one, so a move towards the end lowers the index first: in A, B, C, D, moving A to 3 inserts at 2
// and gives B, C, A, D. Moving D to 1 needs no correction and gives A, D, B, C.
void MNDoodleController::reorderLayerToIndex(const MNDoodleControllerLayerPointer& layer, std::int64_t index)
{
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (!layer || found == m_layers.end())
        return;
    const std::int64_t current = found - m_layers.begin();
    if (current < index)
        --index;
    // Indices out of range land at the nearest end: with four layers, 9 becomes 3 and -1 becomes
    // 0.
    index = std::clamp<std::int64_t>(index, 0, std::int64_t(m_layers.size()) - 1);
    MNDoodleControllerLayerList reordered = m_layers;
    reordered.erase(reordered.begin() + current);
    reordered.insert(reordered.begin() + index, layer);
    // Going through setLayers gives the undo step, the new indices and the change notifications.
    setLayers(reordered);
}

// Tools and inspector content are worked out from the selected layer, so their keys are announced
// along with it. The will calls must all come before the assignment and the did calls after it, in
// reverse order. Selection changes register no undo.
void MNDoodleController::setSelectedLayer(const MNDoodleControllerLayerPointer& layer)
{
    if (layer == m_selectedLayer)
        return;
    willChangeValueForKey(kInspectorContentKey);
    willChangeValueForKey("selectedLayer");
    willChangeValueForKey("availableTools");
    willChangeValueForKey("availableToolActions");
    m_selectedLayer = layer;
    didChangeValueForKey("availableToolActions");
    didChangeValueForKey("availableTools");
    didChangeValueForKey("selectedLayer");
    didChangeValueForKey(kInspectorContentKey);
    selectedLayerHasBeenChanged();
}

// Keeps an enabled selected layer as it is. Otherwise the altering mode of an unfinished brush is
// discarded before the selection moves, and the first enabled layer is chosen. If all are
// disabled, nothing is selected, and the placeholder text below applies.
void MNDoodleController::validateSelectedLayerForChangedLayers()
{
    if (m_selectedLayer && m_selectedLayer->enabled())
        return;
    discardCurrentAlteringModeForInProgressBrush();
    MNDoodleControllerLayerPointer firstEnabled;
    for (const auto& layer : m_layers)
        if (layer->enabled()) {
            firstEnabled = layer;
            break;
        }
    setSelectedLayer(firstEnabled);
}

bool MNDoodleController::anyLayerHasAnyContent() const
{
    for (const auto& layer : m_layers) {
        if (!layer->enabled() || !layer->strokesPath())
            continue;
        // A run needs at least two points to count; a single point is not taken as content.
        for (const auto& run : layer->strokesPath()->runs())
            if (run->points().size() > 1)
                return true;
    }
    return false;
}

std::optional<std::string> MNDoodleController::localizedPlaceholderStringForNoSelectedLayer() const
{
    if (m_selectedLayer)
        return std::nullopt;
    return localized("_MNDoodleController_AllLayersDisabledPlaceholder");
}

// --- Changes and rebuilds --------------------------------------------------------------------

void MNDoodleController::layerHasBeenChanged(const MNDoodleControllerLayerPointer& layer)
{
    if (!layer)
        return;
    // Marked first, because the rebuild at the end takes only dirty layers.
    layer->setIsDirtyAndNeedsRebuild(true);
    validateSelectedLayerForChangedLayers();
    if (auto view = canvasView())
        view->needsRedisplay();
    // Read once, so every delegate is told the same state even if one of them starts or ends live
    // updates. Delegates are called before the rebuild below.
    const bool live = m_isDoingLiveUpdates;
    makeDelegatesPerform([&](MNDoodleControllerDelegate& d) { d.layerHasBeenChangedIsCurrentlyDoingLiveUpdates(layer, live); });
    rebuildForAllLayersSynchronouslyIfNotInLiveUpdates();
}

void MNDoodleController::layersHaveBeenChanged()
{
    if (auto view = canvasView())
        view->needsRedisplay();
}

void MNDoodleController::selectedLayerHasBeenChanged()
{
    if (auto view = canvasView())
        view->needsRedisplay();
}

// Rebuilds the dirty layers, or all of them with force. The counter goes up once per rebuilt
// layer, not per call, and the canvas is refreshed only when something was rebuilt.
void MNDoodleController::rebuildAllLayersSynchronouslyIfNecessary(bool force)
{
    bool rebuilt = false;
    // A copy: a rebuild may report changes that reach the array.
    const MNDoodleControllerLayerList layers = m_layers;
    for (const auto& layer : layers) {
        if (!force && !layer->isDirtyAndNeedsRebuild())
            continue;
        layer->rebuild();
        ++m_rebuildCount;
        rebuilt = true;
    }
    if (!rebuilt)
        return;
    if (auto view = canvasView()) {
        view->needsRedisplay();
        view->updateHandles();
    }
}

// During live updates the rebuild is only noted, and many changes in a row lead to a single
// rebuild when the updates end.
void MNDoodleController::rebuildForAllLayersSynchronouslyIfNotInLiveUpdates()
{
    if (!m_isDoingLiveUpdates)
        rebuildAllLayersSynchronouslyIfNecessary();
    else
        m_rebuildAfterLiveUpdatesEnded = true;
}

void MNDoodleController::endLiveUpdates()
{
    // The live flag has to fall first; otherwise the call below would merely note the rebuild
    // again instead of running it.
    m_isDoingLiveUpdates = false;
    if (m_rebuildAfterLiveUpdatesEnded) {
        rebuildForAllLayersSynchronouslyIfNotInLiveUpdates();
        m_rebuildAfterLiveUpdatesEnded = false;
    }
}

// --- Delegates -------------------------------------------------------------------------------

void MNDoodleController::addDelegate(const std::shared_ptr<MNDoodleControllerDelegate>& delegate)
{
    if (!delegate)
        return;
    // Delegates are held weakly, so being listed does not keep one alive. A second registration of
    // the same delegate is ignored, which spares it double calls.
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

// Entries whose delegate is gone are swept out on the way, so passing null does just that sweep.
void MNDoodleController::removeDelegate(const std::shared_ptr<MNDoodleControllerDelegate>& delegate)
{
    std::erase_if(m_delegates, [&](const std::weak_ptr<MNDoodleControllerDelegate>& weak) {
        const auto strong = weak.lock();
        return !strong || strong == delegate;
    });
}

// Works on a copy, so a delegate may add or remove delegates during its call. One removed in this
// round is still called if it is alive, and one added waits for the next round. The locked pointer
// keeps a delegate alive while it is called.
void MNDoodleController::makeDelegatesPerform(const std::function<void(MNDoodleControllerDelegate&)>& call)
{
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            call(*delegate);
}

// --- Undo ------------------------------------------------------------------------------------

void MNDoodleController::beginUndoGrouping()
{
    // Begin and end use the same label and must be called in pairs. Both do nothing while there is
    // no undo manager, as during setup and after teardown.
    if (m_undoManager)
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(m_undoManager, kUndoGroupLabel);
}

void MNDoodleController::endUndoGrouping()
{
    if (m_undoManager)
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(m_undoManager, kUndoGroupLabel);
}

// --- Tools -----------------------------------------------------------------------------------

void MNDoodleController::initTools()
{
    m_tools = MNDoodleControllerToolRegistry::createRegisteredTools();
    const auto me = self();
    // The list is complete before the first tool is initialised, so a tool can already look up the
    // others by identifier.
    for (const auto& tool : m_tools)
        tool->initWithDoodleController(me);
    setNoPosition();
}

void MNDoodleController::teardownTools()
{
    for (const auto& tool : m_tools)
        tool->teardown();
    m_tools.clear();
    // The current tool is let go directly rather than through setCurrentTool, which would announce
    // the change and store it as the previous tool.
    if (m_currentTool)
        for (const auto& token : m_currentToolObservations)
            m_currentTool->removeObserver(token);
    m_currentToolObservations.clear();
    m_currentTool.reset();
    m_previousTool.reset();
    m_mouseDraggedPoints.reset();
    m_lastMouseMovedOrDraggedEventInformation.reset();
}

MNDoodleController::ToolPointer MNDoodleController::toolWithIdentifier(std::string_view identifier) const
{
    for (const auto& tool : m_tools)
        if (tool->identifier() == identifier)
            return tool;
    return nullptr;
}

// Nothing changes between the two calls: the content is computed on request, and the pair only
// tells observers to read it again.
void MNDoodleController::announceInspectorContentChange()
{
    willChangeValueForKey(kInspectorContentKey);
    didChangeValueForKey(kInspectorContentKey);
}

// Switches the tool and tells inspector and canvas. The observation tokens belong to the old tool,
// so they are removed before m_currentTool is replaced. Null is allowed and leaves no current
// tool.
void MNDoodleController::setCurrentTool(ToolPointer tool)
{
    if (tool == m_currentTool)
        return;
    m_previousTool = m_currentTool;
    if (m_currentTool)
        for (const auto& token : m_currentToolObservations)
            m_currentTool->removeObserver(token);
    m_currentToolObservations.clear();
    m_currentTool = tool;
    if (m_currentTool) {
        // The controller holds its tools, so a strong pointer in the observer would form a cycle
        // and keep both alive.
        std::weak_ptr<MNDoodleController> weak = self();
        for (const char* key : {"propertyEditDictionariesForToolSettings", "additionalPropertyEditDictionaries"})
            m_currentToolObservations.push_back(m_currentTool->addObserver(
                weak, key, platform::ObservingOptions::None, [weak](const platform::ObservedChange&) {
                    if (auto controller = weak.lock())
                        controller->announceInspectorContentChange();
                }));
    }
    announceInspectorContentChange();
    if (auto view = canvasView()) {
        view->needsRedisplay();
        view->updateHandles();
        // m_currentTool is already set at this point, so a call that comes back with the same tool
        // ends at the check at the top.
        view->setCurrentTool(m_currentTool ? m_currentTool->documentCanvasViewSingleObjectTool() : nullptr);
    }
}

// Takes over the canvas's choice, the opposite direction to setCurrentTool. The tools are matched
// by identifier; without a view, without a canvas tool or with an identifier unknown here, the
// current tool becomes null.
void MNDoodleController::currentToolHasBeenChanged()
{
    const auto view = canvasView();
    const auto& canvasTool = view ? view->currentTool() : nullptr;
    setCurrentTool(canvasTool ? toolWithIdentifier(canvasTool->identifier()) : nullptr);
}

// Returns an empty list, not nullopt, while a finished brush can still be altered or no layer is
// selected.
std::optional<std::vector<MNDoodleController::Tool>> MNDoodleController::availableTools()
{
    std::vector<Tool> tools;
    if (isInInProgressBrushToShowInPostAlteringMode() || !m_selectedLayer)
        return tools;
    for (const auto& tool : m_tools)
        tools.push_back(tool->documentCanvasViewSingleObjectTool());
    return tools;
}

// Opens live updates and an undo group, which endApplyingToolToStrokePathAndCleanup closes again,
// so each call needs that partner. The point is not used.
void MNDoodleController::beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(platform::Point,
                                                                                                   bool registerUndo)
{
    beginLiveUpdates();
    beginUndoGrouping();
    if (m_undoManager && registerUndo && m_selectedLayer) {
        // The path is copied before the stroke begins, so later changes to the layer's own path do
        // not reach the undo state. A layer without a path gets an empty one on undo rather than
        // null. Strokes and fill markers are restored within the same group.
        auto path = m_selectedLayer->strokesPath()
                        ? std::static_pointer_cast<MNDoodleControllerPath>(m_selectedLayer->strokesPath()->copy())
                        : MNDoodleControllerPath::create();
        m_undoManager->registerUndo(m_selectedLayer, [path](MNDoodleControllerLayer& l) { l.setStrokesPath(path); });
        m_undoManager->registerUndo(m_selectedLayer, [markers = m_selectedLayer->fillMarkers()](MNDoodleControllerLayer& l) {
            l.setFillMarkers(markers);
        });
    }
}

void MNDoodleController::endApplyingToolToStrokePathAndCleanup()
{
    // The stroke's end reports the selected layer once, outside live updates, and that report
    // runs the deferred rebuild: one rebuild per stroke, and the delegates hear the change as
    // one made without live updates (the layers panel renders its thumbnail).
    m_isDoingLiveUpdates = false;
    // The note is kept for the case without a selected layer, where no change report would trigger
    // the rebuild. It is cleared before the report so that the rebuild is not left pending.
    const bool deferred = m_rebuildAfterLiveUpdatesEnded;
    m_rebuildAfterLiveUpdatesEnded = false;
    if (m_selectedLayer)
        layerHasBeenChanged(m_selectedLayer);
    else if (deferred)
        rebuildAllLayersSynchronouslyIfNecessary();
    // Closed last, so undo steps registered while the change is handled still belong to the
    // stroke.
    endUndoGrouping();
}

void MNDoodleController::drawCurrentToolInContext(MNBaseDrawingContext& context)
{
    // The point is passed on as it is, so the tool may receive the no-position value and has
    // isNoPosition to recognise it.
    if (m_selectedLayer && m_currentTool)
        m_currentTool->drawInContextWithMousePointAndEventInformationAndMouseIsDown(
            context, m_lastMouseMovedOrDraggedToPoint, m_lastMouseMovedOrDraggedEventInformation, m_mouseIsDown);
}

std::optional<platform::Point> MNDoodleController::lastDragPoint() const
{
    if (!m_mouseDraggedPoints || m_mouseDraggedPoints->empty())
        return std::nullopt;
    return m_mouseDraggedPoints->back();
}

// Averages the steps between the last ten points at most. Each step is the earlier point minus the
// later one, so the vector points back along the drag: x values 0, 2, 6 give -2 and -4, on average
// -3. Fewer than two points give zero, which also keeps the divisor k - 1 at one or more.
platform::Point MNDoodleController::approximateDragDirection() const
{
    if (!m_mouseDraggedPoints || m_mouseDraggedPoints->size() < 2)
        return {0, 0};
    const auto& points = *m_mouseDraggedPoints;
    const std::size_t k = std::min<std::size_t>(points.size(), 10);
    platform::Point sum{0, 0};
    for (std::size_t i = points.size() - k; i + 1 < points.size(); ++i) {
        sum.x += points[i].x - points[i + 1].x;
        sum.y += points[i].y - points[i + 1].y;
    }
    return {sum.x / double(k - 1), sum.y / double(k - 1)};
}

bool MNDoodleController::isNoPosition(platform::Point point)
{
    // Exact comparison works because setNoPosition assigns this very value and nothing is computed
    // with it. Both coordinates must match.
    return point.x == std::numeric_limits<double>::max() && point.y == std::numeric_limits<double>::max();
}

void MNDoodleController::setNoPosition()
{
    m_lastMouseMovedOrDraggedToPoint = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
}

// --- Inspector -------------------------------------------------------------------------------

std::optional<platform::ValueArray>
MNDoodleController::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
{
    // While a finished brush can be altered, its own descriptions replace those of layer and tool
    // entirely.
    if (isInInProgressBrushToShowInPostAlteringMode())
        return propertyEditDictionariesToUseForInProgressBrushInAlteringMode();
    platform::ValueArray descriptions;
    if (!m_selectedLayer)
        return descriptions;
    // The layer's entries come first, then the tool's additional ones, then its settings gathered
    // in one group. Without a selected layer the array is empty, even if a tool is set.
    for (const auto& description : m_selectedLayer->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas())
        descriptions.push_back(description);
    if (m_currentTool) {
        for (const auto& description : m_currentTool->additionalPropertyEditDictionaries())
            descriptions.push_back(description);
        const auto settings = m_currentTool->propertyEditDictionariesForToolSettings();
        // A tool without settings adds no group, so the inspector shows no empty section.
        if (!settings.empty())
            descriptions.push_back(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, "GroupValueEditor"},
                {Keys::kTitle, localized("_MNDoodleController_ToolProperties")},
                {Keys::kGroupValueDescriptionProperties, settings},
                {Keys::kIdentifier, "ToolGroup"},
                {Keys::kOrder, std::int64_t(1000)},
            });
    }
    return descriptions;
}
