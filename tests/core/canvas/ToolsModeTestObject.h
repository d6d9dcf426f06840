/*
 * Stands in for an object with its own editing mode, so tests can steer the canvas view's tools
 * mode from plain public fields. The view calls the protocol methods; each one records the call,
 * returns the field a test has set, or does both. Optional answers start out empty and are passed
 * on as such, so a test sets only those it cares about. The click and handle overrides tie the
 * object to the view's state: one enters the mode, the other changes the handles while this object
 * is the one being edited.
 */
#pragma once

// A rectangle that is edited with its own tools: it records what the canvas sends it and
// answers as each test sets. A second click on it while selected starts its own editing.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/objects/MNRectObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace documentcanvastest {

class ToolsModeRect : public MNRectObject, public MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    std::vector<Tool> tools;
    // False makes availableTools return no list at all, which is a different answer from an empty
    // list of tools.
    bool offersTools = true;
    std::optional<std::string> firstTool;
    // Weak: a test names the object itself here, and owning itself it would never be freed.
    std::weak_ptr<MNBaseObject> narrowTo;
    std::optional<bool> exitOnPressElsewhere;
    std::optional<bool> escAnswer;
    std::optional<bool> deleteAnswer;
    std::optional<bool> stillValid;
    std::optional<bool> automatic;
    // Unlike the optional answers above, this always yields a definite yes or no for a press.
    bool takesPresses = true;
    // Has to be set by a test that wants a click to start editing. It is weak, so the object does
    // not keep the view alive.
    std::weak_ptr<MNDocumentCanvasView> canvasView;

    int toolChanges = 0;
    int hovers = 0;
    int entered = 0;
    int exited = 0;
    int deletes = 0;
    // Holds the last value the canvas passed to setIsInSingleObjectToolMode.
    bool flag = false;
    std::vector<platform::Point> downs, drags, ups;

    static std::shared_ptr<ToolsModeRect> make(const std::shared_ptr<MNObjectsContainer>& canvas)
    {
        // Initialisation is a separate step after make_shared, because shared_from_this only works
        // once a shared pointer owns the object.
        auto object = std::make_shared<ToolsModeRect>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        return object;
    }
    // Needs an object that a shared_ptr already owns, as make provides; on any other,
    // shared_from_this throws.
    std::shared_ptr<ToolsModeRect> self()
    {
        return std::static_pointer_cast<ToolsModeRect>(shared_from_this());
    }
    // Appends to the list, so repeated calls add up and the order of the identifiers is the order
    // in which the tools are offered.
    void addTools(std::initializer_list<const char*> identifiers)
    {
        for (const char* identifier : identifiers)
            tools.push_back(MNDocumentCanvasViewSingleObjectTool::create(identifier, self()));
    }

    std::int32_t singleObjectToolsMode() const override { return kModeTextLetters; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override
    {
        // The qualified name is essential: an unqualified call would pick this same override and
        // recurse without end.
        return MNRectObject::objectsContainer();
    }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&) override { ++entered; }
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&) override { ++exited; }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    void setIsInSingleObjectToolMode(bool yes) override
    {
        flag = yes;
        // Passes the value on as well, so the rectangle's own handling of the mode still runs.
        MNRectObject::setIsInSingleObjectToolMode(yes);
    }
    std::shared_ptr<MNBaseObject> objectToSelectWhenEnteringSingleObjectToolsMode() const override
    {
        // Gives null both when no test has set an object and when the object set has since been
        // freed.
        return narrowTo.lock();
    }
    std::optional<std::vector<Tool>> availableTools() override
    {
        return offersTools ? std::optional<std::vector<Tool>>(tools) : std::nullopt;
    }
    std::optional<std::string> toolIdentifierToSelectFirst() const override { return firstTool; }
    std::optional<bool> shouldAutomaticallyEnterSingleObjectToolMode() const override { return automatic; }
    void currentToolHasBeenChanged() override { ++toolChanges; }
    std::optional<bool>
    shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return exitOnPressElsewhere;
    }
    std::optional<bool> escKeyPressedInCanvas(MNDocumentCanvasViewServices&) override { return escAnswer; }
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&) override
    {
        // Counts the key press before answering, so it shows up even when the answer is empty or
        // false.
        ++deletes;
        return deleteAnswer;
    }
    std::optional<bool> isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&) override
    {
        return stillValid;
    }
    std::optional<bool> mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point p, std::uint64_t, int, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&) override
    {
        // Recorded before the answer, so a press that is turned down with takesPresses still
        // appears in downs.
        downs.push_back(p);
        return takesPresses;
    }
    std::optional<bool> mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, platform::Point p, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&) override
    {
        // Keeps the point the drag has reached; the point it came from is not recorded.
        drags.push_back(p);
        return true;
    }
    std::optional<bool> mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point p, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&) override
    {
        ups.push_back(p);
        return true;
    }
    std::optional<bool> mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&) override
    {
        ++hovers;
        return true;
    }
    // While it is edited, a handle on each corner instead of the transform handles.
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override
    {
        // Falls back to the ordinary handles outside the mode and also while another object is
        // being edited. The mode is tested first, so the cast runs only within it; being a cast to
        // a reference, it throws if the canvas is of another class.
        if (!canvas.isInSingleObjectToolMode() ||
            dynamic_cast<MNDocumentCanvasView&>(canvas).objectForSingleObjectToolMode().get() != this)
            return MNRectObject::handlesForCanvas(canvas);
        const platform::Rect r = transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        HandleList handles;
        // Goes round the box starting at its origin. For a box at (60, 60) of size 120 by 90 the
        // corners are (60, 60), (180, 60), (180, 150) and (60, 150), named corner0 to corner3.
        const platform::Point corners[] = {
            r.origin, platform::Point(r.origin.x + r.size.width, r.origin.y),
            platform::Point(r.origin.x + r.size.width, r.origin.y + r.size.height),
            platform::Point(r.origin.x, r.origin.y + r.size.height)};
        for (int i = 0; i < 4; ++i) {
            auto handle = canvas.handleForIdentifierForObject("corner" + std::to_string(i), self());
            // The position is set anew at every call, so the handles follow the rectangle when it
            // has moved or changed size.
            handle->setPosition(corners[i]);
            handles.push_back(handle);
        }
        return handles;
    }
    // A second click on the selected rectangle starts its own editing.
    void selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas() override
    {
        // Does nothing if no view was set or the view is already gone.
        if (auto view = canvasView.lock())
            view->enterSingleObjectToolModeForObject(self());
    }
};

} // namespace documentcanvastest
