#pragma once

// A canvas view double for the point-editing tools: it keeps a tools-mode object, a current
// tool, a handle selection (and the one before the last press), a zoom, and records what the
// tools ask it to show. Presses, drags and releases go through the tools-mode protocol with
// canvas points and modifier flags, the way the view hands them on.

#include "PathTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace pathtest {

using Tool = std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>;
using Handle = std::shared_ptr<MNDocumentCanvasViewHandle>;
using HandleList = std::vector<Handle>;
constexpr std::uint64_t kShift = MNDocumentCanvasView::kShiftKeyMask;
constexpr std::uint64_t kControl = MNDocumentCanvasView::kControlKeyMask;
constexpr std::uint64_t kCommand = MNDocumentCanvasView::kCommandKeyMask;

class ToolCanvas : public MNDocumentCanvasView
{
public:
    double zoom = 1;
    std::shared_ptr<MNObjectsContainer> container;
    MNBaseObjectList selection;
    int updateHandlesCount = 0;
    int exitCount = 0;
    std::optional<MNSnappingDisplayGeometryList> shownSnapping;

    double zoomFactor() const override { return zoom; }
    bool isInFocusMode() const override { return false; }
    MNBaseObjectList selectedObjects() const override { return selection; }
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override { return container; }
    MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const override { return {}; }
    void
    displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>& geometry,
                                              const std::shared_ptr<MNObjectsContainer>&) override
    {
        shownSnapping = geometry;
    }
    void exitSingleObjectToolMode() override
    {
        if (isInSingleObjectToolMode())
            ++exitCount;
        MNDocumentCanvasView::exitSingleObjectToolMode();
    }
    // The handles of the tools-mode object, made anew (no layers in a view without a window).
    void updateHandles() override
    {
        ++updateHandlesCount;
        if (auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(
                objectForSingleObjectToolMode()))
            provider->handlesForCanvas(*this);
    }
    void updateObjectHighlightLayers() override {}
    void updateCanvasOverlayLayer() override {}

    // --- Input through the protocol
    std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> mode() const
    {
        return objectForSingleObjectToolMode();
    }
    static std::shared_ptr<MNAcceleratedContextViewBaseLayer> layerOf(const Handle& handle)
    {
        if (!handle)
            return nullptr;
        auto layer = std::make_shared<MNDocumentCanvasViewHandleLayer>();
        layer->setHandle(handle.get());
        return layer;
    }
    bool move(Point p, std::uint64_t modifiers = 0, const Handle& over = nullptr)
    {
        return mode()
            ->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
                currentTool(), p, modifiers, layerOf(over), *this, nullptr)
            .value_or(false);
    }
    bool down(Point p, std::uint64_t modifiers = 0, int clicks = 1, const Handle& over = nullptr)
    {
        pressPoint = p;
        return mode()
            ->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
                currentTool(), p, modifiers, clicks, layerOf(over), *this, nullptr)
            .value_or(false);
    }
    bool drag(Point p, std::uint64_t modifiers = 0)
    {
        return mode()
            ->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
                currentTool(), pressPoint, p, modifiers, nullptr, *this, nullptr)
            .value_or(false);
    }
    bool up(Point p, std::uint64_t modifiers = 0)
    {
        return mode()
            ->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
                currentTool(), p, modifiers, nullptr, *this, nullptr)
            .value_or(false);
    }
    // Hover, press and release at one point.
    void click(Point p, std::uint64_t modifiers = 0)
    {
        move(p, modifiers);
        down(p, modifiers);
        up(p, modifiers);
    }
    void useTool(const std::string& identifier)
    {
        for (const auto& candidate : mode()->availableTools().value_or(std::vector<Tool>{}))
            if (candidate->identifier() == identifier)
                setCurrentTool(candidate);
    }

private:
    Point pressPoint;
};

// A path on a 500 x 500 canvas, placed without transform, in point editing on a ToolCanvas.
class PathToolsFixture : public objectstest::Canvas
{
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        path = make<MNPathObject>();
        path->setMaskTransform(platform::AffineTransform());
        view = std::make_shared<ToolCanvas>();
        view->container = canvas;
        view->selection = {path};
    }
    void TearDown() override
    {
        view->exitSingleObjectToolMode();
        Canvas::TearDown();
    }
    void enter() { view->enterSingleObjectToolModeForObject(path); }
    const Element& at(std::size_t i) const { return *path->pathElements().at(i); }
    std::shared_ptr<Element> element(std::size_t i) const { return path->pathElements().at(i); }
    Handle pointHandle(std::size_t i) const { return element(i)->handleForSelectionInCanvas(*view); }
    std::vector<Point> anchors() const
    {
        std::vector<Point> out;
        for (const auto& e : path->pathElements())
            out.push_back(e->relativePosition());
        return out;
    }
    // Undoes once and says whether nothing is left to undo.
    bool undoIsOneStep()
    {
        if (!undo->canUndo())
            return false;
        undo->undo();
        return !undo->canUndo();
    }

    std::shared_ptr<MNPathObject> path;
    std::shared_ptr<ToolCanvas> view;
};

} // namespace pathtest
