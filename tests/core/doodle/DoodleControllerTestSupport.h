/*
 * Lets a doodle controller run without a real canvas or drawing tools, and leaves counters and
 * call names behind for a test to check. The two registry guards change which tool factories are
 * registered, so they have to be in place before a controller collects its tools; recordingTool
 * then fetches such a tool back by its identifier. Input goes from the controller to the tools,
 * while requests for redraws, handles and the current tool go to the canvas, which mostly gives
 * fixed, neutral answers. The registry is shared by the whole process, so the guards put the
 * earlier factories back when they are destroyed.
 */
#pragma once

// A doodle controller on a stand-in canvas that records what the controller asks of it, and
// test tools that record every hook the controller calls.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/doodle/MNDoodleController.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace doodletest {

// Has to be owned by a shared_ptr, because sharedServices calls shared_from_this, which throws
// std::bad_weak_ptr on an object that no shared_ptr owns.
class RecordingCanvas : public MNDocumentCanvasViewServices, public std::enable_shared_from_this<RecordingCanvas> {
public:
    // These counters only go up and nothing here resets them, so a test compares with zero on a
    // new canvas or with a value it noted earlier.
    int redisplays = 0, handleUpdates = 0, exits = 0;
    // Holds what setCurrentTool was last given. A test may also assign it directly to act as if
    // the canvas had chosen the tool.
    std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> tool;
    // The one layer that handleOfLayer treats as belonging to a handle. It exists from the start,
    // so a press on a null layer or on another layer does not match it.
    std::shared_ptr<MNAcceleratedContextViewBaseLayer> handleLayer = std::make_shared<MNAcceleratedContextViewBaseLayer>();
    std::shared_ptr<MNDocumentCanvasViewHandle> handle;
    // document() and the handle lists are returned by reference, so their empty values have to be
    // members. A temporary would be gone by the time the caller read it.
    std::shared_ptr<MNDocument> noDocument;
    HandleList noHandles;

    std::shared_ptr<MNDocumentCanvasViewServices> sharedServices() override { return shared_from_this(); }
    const std::shared_ptr<MNDocument>& document() const override { return noDocument; }
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override { return nullptr; }
    std::shared_ptr<MNObjectsContainerPresentation> presentationOfObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return nullptr;
    }
    MNBaseObjectList selectedObjects() const override { return {}; }
    MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const override { return {}; }
    bool isInFocusMode() const override { return false; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override { return {}; }
    // The zoom is 1 and the conversion below returns its point unchanged, so container and view
    // coordinates are the same numbers in these tests.
    double zoomFactor() const override { return 1; }
    platform::Point currentMousePositionOutsideOfEventStream() const override { return {}; }
    platform::Point convertObjectContainerSpacePointToViewBounds(platform::Point p, const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return p;
    }
    void needsRedisplay() override { ++redisplays; }
    void displaySnappingGeometryInObjectsContainer(const std::optional<SnappingDisplayGeometryList>&,
                                                   const std::shared_ptr<MNObjectsContainer>&) override
    {
    }
    // Asks for a handle on each call and keeps none of them, in line with the lookup below, which
    // finds nothing. The handle is given this canvas as a plain pointer, not as an owner.
    std::shared_ptr<MNDocumentCanvasViewHandle> handleForIdentifierForObject(const std::string& identifier,
                                                                            const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) override
    {
        return MNDocumentCanvasViewHandle::create(identifier, object, this);
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> findHandleForIdentifierForObject(const std::string&,
                                                                                const std::shared_ptr<MNDocumentCanvasViewHandleProvider>&) const override
    {
        return nullptr;
    }
    const HandleList& currentHandles() const override { return noHandles; }
    const HandleList& selectedHandles() const override { return noHandles; }
    const HandleList& previouslySelectedHandles() const override { return noHandles; }
    void addSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    void removeSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    void setSelectedHandles(const HandleList&) override {}
    void updateHandles() override { ++handleUpdates; }
    std::shared_ptr<MNDocumentCanvasViewHandlePresentation> makePresentationForHandle(MNDocumentCanvasViewHandle&) override
    {
        return nullptr;
    }
    // Decides where a press goes: a handle means the canvas deals with it, null means the tool may
    // have it. Until a test sets handle, even handleLayer yields null.
    std::shared_ptr<MNDocumentCanvasViewHandle> handleOfLayer(const Layer& layer) const override
    {
        return layer == handleLayer ? handle : nullptr;
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> handleUnderPointer; // what every view point finds
    std::shared_ptr<MNDocumentCanvasViewHandle> findHandleAtViewPoint(platform::Point) const override
    {
        return handleUnderPointer;
    }
    bool isObjectsContainerLayer(const Layer&) const override { return false; }
    // The mode counts as active from the beginning and stays so. Entering does nothing, and
    // leaving only raises the exits counter, so a test can detect the request without the mode
    // changing under it.
    bool isInSingleObjectToolMode() const override { return true; }
    void enterSingleObjectToolModeForObject(const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>&) override {}
    void exitSingleObjectToolMode() override { ++exits; }
    const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& currentTool() const override { return tool; }
    // Stores the tool without telling the controller. A test that changes the canvas's tool by
    // itself has to call currentToolHasBeenChanged on the controller afterwards.
    void setCurrentTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& newTool) override { tool = newTool; }
};

// Records every hook; a stroke tool when `strokes` is set (opens and closes a stroke, adds a
// square at every drag point).
class RecordingTool : public MNDoodleControllerBaseTool {
public:
    // Filled in by the factory after construction and empty until then. The identifier is what the
    // controller looks tools up by, so it has to be set before the tool is handed over.
    std::string id;
    std::vector<std::string> calls;
    // Kept apart from calls because the number of timer beats depends on timing. Mixed in, they
    // would make the order of the other hooks unpredictable.
    std::vector<double> periodicDeltas;
    std::vector<EventInformation> informations; // what came with each press, drag and release
    platform::ValueArray settings;

    std::string identifier() const override { return id; }
    // The base class goes first because it does the real work of a press, which the timer test
    // depends on. Its result is dropped, and false is returned whatever it says.
    bool toolMouseDownAtPoint(platform::Point p, std::uint64_t m, int c, const Layer& l, MNDocumentCanvasViewServices* v,
                              const EventInformation& i) override
    {
        MNDoodleControllerBaseTool::toolMouseDownAtPoint(p, m, c, l, v, i);
        calls.push_back("down");
        informations.push_back(i);
        return false;
    }
    // Unlike press and release, a drag does not reach the base class here; it is only recorded.
    bool toolMouseDraggedFromPointToPoint(platform::Point, platform::Point, std::uint64_t, const Layer&,
                                          MNDocumentCanvasViewServices*, const EventInformation& i) override
    {
        calls.push_back("dragged");
        informations.push_back(i);
        return false;
    }
    bool toolMouseUpAtPoint(platform::Point p, std::uint64_t m, const Layer& l, MNDocumentCanvasViewServices* v,
                            const EventInformation& i) override
    {
        MNDoodleControllerBaseTool::toolMouseUpAtPoint(p, m, l, v, i);
        calls.push_back("up");
        informations.push_back(i);
        return false;
    }
    bool toolMouseMovedToPoint(platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices*) override
    {
        calls.push_back("moved");
        return false;
    }
    bool toolMouseExitedInCanvas(MNDocumentCanvasViewServices*) override
    {
        calls.push_back("exited");
        return false;
    }
    bool toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(double delta) override
    {
        periodicDeltas.push_back(delta);
        return false;
    }
    // Returns true where the other input hooks return false, so a test can tell that the
    // controller passes on the tool's own answer.
    bool scrollWheelChangedWithDeltaWithModifiersInCanvas(platform::Size, std::uint64_t, MNDocumentCanvasViewServices*) override
    {
        calls.push_back("scroll");
        return true;
    }
    platform::ValueArray propertyEditDictionariesForToolSettings() const override { return settings; }
};

// Registers test tools under the given identifiers for the life of the object; the tools
// registered before (the real pen and eraser) come back afterwards.
struct RegisteredTestTools {
    std::vector<std::string> identifiers;
    // Runs parallel to identifiers: before[i] is the factory found under identifiers[i], or an
    // empty one if nothing was registered there.
    std::vector<MNDoodleControllerToolRegistry::Factory> before;
    explicit RegisteredTestTools(std::vector<std::string> ids) : identifiers(std::move(ids))
    {
        for (const auto& id : identifiers) {
            // The old factory has to be read before the new one is registered, or the guard would
            // save its own. For the same reason the identifiers must be distinct: a repeated one
            // would find the test factory in place and restore that at the end.
            before.push_back(MNDoodleControllerToolRegistry::registeredFactory(id));
            // Captures the identifier by value, since the factory is called long after the loop
            // variable is gone.
            MNDoodleControllerToolRegistry::registerTool(id, [id] {
                auto tool = std::make_shared<RecordingTool>();
                tool->id = id;
                return tool;
            });
        }
    }
    // Removes the test factory first and registers again only where there was a factory before. A
    // name that was free at the start is therefore free again, not bound to an empty factory.
    ~RegisteredTestTools()
    {
        for (std::size_t i = 0; i < identifiers.size(); ++i) {
            MNDoodleControllerToolRegistry::unregisterTool(identifiers[i]);
            if (before[i])
                MNDoodleControllerToolRegistry::registerTool(identifiers[i], before[i]);
        }
    }
};

// Takes the given identifiers out of the registry for the life of the object; whatever was
// registered under them comes back afterwards.
struct UnregisteredTools {
    std::vector<std::string> identifiers;
    // Same pairing by position as in the guard above. Empty entries mark names that were not
    // registered and so have nothing to restore.
    std::vector<MNDoodleControllerToolRegistry::Factory> before;
    explicit UnregisteredTools(std::vector<std::string> ids) : identifiers(std::move(ids))
    {
        for (const auto& id : identifiers) {
            before.push_back(MNDoodleControllerToolRegistry::registeredFactory(id));
            MNDoodleControllerToolRegistry::unregisterTool(id);
        }
    }
    ~UnregisteredTools()
    {
        for (std::size_t i = 0; i < identifiers.size(); ++i)
            if (before[i])
                MNDoodleControllerToolRegistry::registerTool(identifiers[i], before[i]);
    }
};

// Gives null when the tool found is of another class, for example when no test factory was
// registered under that identifier before the controller was set up.
inline std::shared_ptr<RecordingTool> recordingTool(const MNDoodleController& controller, std::string_view id)
{
    return std::dynamic_pointer_cast<RecordingTool>(controller.toolWithIdentifier(id));
}

} // namespace doodletest
