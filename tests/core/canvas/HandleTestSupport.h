/*
 * Drives handle drags through a real canvas view and keeps a log of what reaches the shape.
 * HandleScene builds the canvas, turns canvas points into view points and sends the mouse events;
 * the view then asks RecordingShape for its handles and reports each move back to it. The shape
 * notes such a call first and then either passes it to its base class or applies it to its own
 * list of handles. That list is read whenever the view asks for handles, so tests fill it before
 * they select the shape. RecordingContext is handed straight to a layer's draw method and needs no
 * scene.
 */
#pragma once

// A shape that records what the canvas view tells it about its handles and can show handles of
// its own in place of its frame handles, and a drawing context that records the fills and
// strokes a layer asks for.

#include "DocumentCanvasTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNBaseDrawingContext.h"

#include <functional>
#include <string>
#include <vector>

namespace handletest {

// The tests fill this with brace lists by position, so the order of the fields matters. A new
// field belongs at the end with a default value.
struct ExtraHandle
{
    std::string identifier;
    platform::Point position;
    std::int32_t type = MNDocumentCanvasViewHandle::TypePoint;
    bool canBeSelected = true;
    bool supportsSnapping = true;
    float scaling = 1;
};

class RecordingShape : public MNRectObject
{
public:
    // When set, these are the only handles the shape shows.
    std::optional<std::vector<ExtraHandle>> ownHandles;
    bool evenIfCursorIsNotInCanvasView = false;
    // Own handles carry the whole shape along, as an undoable move.
    bool movesWithOwnHandles = false;
    // Each entry is the call's short name, a blank and the handle's identifier, such as "moved
    // P1", in the order the calls came in.
    std::vector<std::string> calls;
    // Runs in step with movedSnappingDisabled: entry i of both lists belongs to the same "moved"
    // call.
    std::vector<platform::Point> movedDeltas;
    std::vector<bool> movedSnappingDisabled;
    int selectionNotices = 0;

    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override
    {
        // An unset list falls back to the rectangle's frame handles, while a list that is set but
        // empty means no handles.
        if (!ownHandles)
            return MNRectObject::handlesForCanvas(canvas);
        HandleList handles;
        for (const auto& own : *ownHandles) {
            // The canvas hands out one handle per identifier and object, so a repeated identifier
            // reaches the same handle again and the later entry overwrites the earlier one's
            // properties.
            auto handle = canvas.handleForIdentifierForObject(own.identifier, sharedBaseObject());
            handle->setType(own.type);
            handle->setPosition(own.position);
            handle->setCanBeSelected(own.canBeSelected);
            handle->setSupportsSnapping(own.supportsSnapping);
            handle->setSupportsAxisAlignedDrag(own.supportsSnapping);
            handle->setScaling(own.scaling);
            handles.push_back(handle);
        }
        return handles;
    }
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override
    {
        calls.push_back("willBegin " + handle->identifier());
        // The base class is told only when its own frame handles are shown. With a list of own
        // handles in place the call is just recorded, here and in didFinishMovingHandle.
        if (!ownHandles)
            MNRectObject::willBeginMovingHandle(handle);
    }
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportional,
        bool secondary, bool snappingDisabled) override
    {
        calls.push_back("moved " + handle->identifier());
        movedDeltas.push_back(delta);
        movedSnappingDisabled.push_back(snappingDisabled);
        if (ownHandles) {
            // The new position is written back into the list because handlesForCanvas sets
            // positions from it. Without this the next update would put the handle back where the
            // drag began.
            for (auto& own : *ownHandles)
                if (own.identifier == handle->identifier())
                    own.position = handle->position();
            // The shape is moved by the last increment and not by delta, which is the total since
            // the press. For steps to (10, 5) and then (20, 10), adding the totals would move the
            // shape by (30, 15) instead of (20, 10).
            if (movesWithOwnHandles)
                moveByDelta(handle->lastDraggingDelta().x, handle->lastDraggingDelta().y);
        } else
            MNRectObject::
                handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                    handle, delta, proportional, secondary, snappingDisabled);
    }
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override
    {
        calls.push_back("didFinish " + handle->identifier());
        if (!ownHandles)
            MNRectObject::didFinishMovingHandle(handle);
    }
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override
    {
        calls.push_back("upInside " + handle->identifier());
    }
    void handleHasBeenDoubleClicked(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override
    {
        calls.push_back("doubleClicked " + handle->identifier());
    }
    void selectedHandlesDidChange(const HandleList&) override { ++selectionNotices; }
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                      bool* even) override
    {
        // The base class is asked first and may write to even itself, so the test's value is
        // stored afterwards to win. The pointer may be null, in which case only the return value
        // counts.
        const bool shown =
            MNRectObject::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(canvas, even);
        if (even)
            *even = evenIfCursorIsNotInCanvasView;
        return shown;
    }
    // A call counts when it starts with the prefix, so "moved" counts the moves of all handles and
    // "moved P0" those of P0. Starting rfind at position 0 keeps it from finding the text further
    // inside.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& call : calls)
            n += call.rfind(prefix, 0) == 0;
        return n;
    }
};

class RecordingContext : public MNBaseDrawingContext
{
public:
    struct Fill
    {
        std::shared_ptr<MNPathDescriptor> path;
        platform::Color color;
        platform::AffineTransform transform;
    };
    std::vector<Fill> fills;
    std::vector<std::pair<platform::Point, platform::Point>> lines;
    int images = 0;
    int clips = 0;

    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double,
        std::int32_t) override
    {
        // The transform is copied at the moment of the fill, because the layer may change it again
        // before it has finished drawing. Holding the path by shared pointer lets tests compare
        // paths after the context has gone.
        fills.push_back({path, color, transform()});
    }
    void strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point a, platform::Point b, double, const platform::Color&, double, std::int32_t) override
    {
        // The end points are kept as passed in, without the current transform, so tests check them
        // in the layer's drawing units.
        lines.emplace_back(a, b);
    }
    void drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        const std::shared_ptr<MNImageDescriptor>&, const platform::Rect&, std::int32_t, float, bool) override
    {
        ++images;
    }
    void addClipToPath(const std::shared_ptr<MNPathDescriptor>&) override { ++clips; }
    void removeLastClip() override {}
};

// A canvas of 500 x 400 with undo, shown at the given zoom in a 1000 x 800 view.
struct HandleScene
{
    documentcanvastest::CanvasFixture fixture{platform::Size(500, 400), platform::Size(1000, 800), false};
    std::shared_ptr<RecordingShape> shape;
    std::shared_ptr<MNRectObject> other;

    explicit HandleScene(platform::Rect shapeRect = platform::Rect(50, 50, 100, 100),
                         std::optional<platform::Rect> otherRect = std::nullopt)
    {
        // The undo manager is set before the shapes are added. Tests that count undo steps
        // therefore take their starting count after the setup instead of expecting zero.
        fixture.document->setUndoManager(std::make_shared<platform::UndoManager>());
        shape = fixture.addShape<RecordingShape>(shapeRect);
        if (otherRect)
            other = fixture.addShape<MNRectObject>(*otherRect, platform::Color::rgb(0.9, 0.6, 0.2));
        settle();
    }
    // Brings layout, canvas rebuilds and queued run loop work up to date, in that order. Call it
    // again after adding a shape or changing the zoom and before converting points or looking for
    // handles.
    void settle()
    {
        fixture.view->forceSynchronousRelayout();
        EXPECT_TRUE(documentcanvastest::waitForRebuilds(*fixture.view));
        platform::RunLoop::main().runUntilIdle();
    }
    MNDocumentCanvasView& view() const { return *fixture.view; }
    platform::Point toView(platform::Point canvasPoint) const
    {
        return fixture.layer()->convertObjectSpacePointToView(canvasPoint);
    }
    std::shared_ptr<MNDocumentCanvasViewHandle> handle(const std::string& identifier) const
    {
        return fixture.view->findHandleForIdentifierForObject(identifier, shape);
    }
    platform::Rect shapeRect() const
    {
        return shape->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    // Press on the handle, drag through the points (canvas space) and release at the last.
    void dragHandle(const std::string& identifier, const std::vector<platform::Point>& to,
                    std::uint64_t modifiers = 0)
    {
        auto& v = view();
        const auto h = handle(identifier);
        // A failed assertion in a helper leaves only the helper, so the calling test goes on and
        // its later checks fail as well.
        ASSERT_TRUE(h) << identifier;
        const platform::Point start = toView(h->position());
        v.mouseDownAtPoint(start, modifiers, 1, nullptr);
        for (const auto& p : to)
            v.mouseDraggedToPoint(toView(p), modifiers, 1, nullptr);
        // The release uses the last point of the list, so the list must hold at least one point.
        v.mouseUpAtPoint(toView(to.back()), modifiers, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();
    }
};

} // namespace handletest
