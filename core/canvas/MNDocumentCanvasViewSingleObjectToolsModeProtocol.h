/*
 * Declares the interface through which a canvas view passes mode changes, tool choices, pointer
 * events and keys to the object being edited. Two pure virtual methods make it abstract, and the
 * remaining bodies do nothing or return false, null or an empty value, so an implementer overrides
 * just what it handles. Handlers receive the canvas by reference and the tool, layer and event
 * information as shared pointers.
 */
#pragma once

// What an object edited with its own tools on the canvas answers while the view is in the
// single-object tools mode. Points are in the space of the object's canvas; a true answer of
// an event operation means the object used the event. Every operation but the first two is
// optional: the defaults answer as an object that does not implement it.

#include "core/model/MNObjectCollections.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough, since these types appear here just as references or inside
// shared pointers; an implementer that uses them includes their headers.
class MNAcceleratedContextViewBaseLayer;
class MNDocumentCanvasView;
class MNDocumentCanvasViewEventInformation;
class MNDocumentCanvasViewSingleObjectTool;
class MNObjectsContainer;
namespace platform {
class Object;
}

// It has no base class, so an object with its own class hierarchy can take it on as a further
// base.
class MNDocumentCanvasViewSingleObjectToolsModeProtocol {
public:
    using Tool = std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>;
    using ToolList = std::vector<Tool>;
    using Layer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;
    using EventInformation = std::shared_ptr<MNDocumentCanvasViewEventInformation>;

    // Virtual so that deleting an implementer through a pointer to this interface runs its own
    // destructor.
    virtual ~MNDocumentCanvasViewSingleObjectToolsModeProtocol() = default;

    // --- Required
    virtual std::int32_t singleObjectToolsMode() const = 0;
    virtual std::shared_ptr<MNObjectsContainer> objectsContainer() const = 0;

    // --- Entering and leaving
    virtual void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasView&) {}
    virtual void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasView&) {}
    virtual bool shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasView&) { return false; }
    // Not const, unlike the query for the object to select, so an override may change the object
    // while answering.
    virtual bool shouldAutomaticallyEnterSingleObjectToolMode() { return false; }
    // Null is the default answer, so a caller must be ready for no object.
    virtual std::shared_ptr<MNBaseObject> objectToSelectWhenEnteringSingleObjectToolsMode() const { return nullptr; }
    virtual std::optional<MNBaseObjectList> objectsToDisplayTransparentDuringSingleObjectsToolsMode() const
    {
        // No value is distinct from an empty list: the first gives no answer, the second names no
        // objects.
        return std::nullopt;
    }

    // --- Tools
    virtual ToolList availableTools() { return {}; }
    // An identifier is text, as in the tool itself, and the optional keeps "no preference" apart
    // from an empty identifier.
    virtual std::optional<std::string> toolIdentifierToSelectFirst() const { return std::nullopt; }
    virtual void currentToolHasBeenChanged() {}
    // Dictionaries with "title", "target" and "actionString".
    virtual platform::ValueArray availableToolActions() { return {}; }

    // --- Pointer
    virtual bool mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, std::uint64_t, std::int64_t, const Layer&, MNDocumentCanvasView&, const EventInformation&)
    {
        return false;
    }
    // The two points stand side by side with the same type, from first and to second, so swapping
    // them still compiles.
    virtual bool mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasView&,
        const EventInformation&)
    {
        return false;
    }
    // Takes no click count, unlike the mouse-down operation.
    virtual bool mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(const Tool&, platform::Point,
                                                                                      std::uint64_t, const Layer&,
                                                                                      MNDocumentCanvasView&,
                                                                                      const EventInformation&)
    {
        return false;
    }
    // Has the same parameter list as the mouse-up operation; marking overrides with the override
    // keyword lets the compiler catch a misspelt name.
    virtual bool mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(const Tool&, platform::Point,
                                                                                         std::uint64_t, const Layer&,
                                                                                         MNDocumentCanvasView&,
                                                                                         const EventInformation&)
    {
        return false;
    }
    // Carries no point, modifiers, layer or event information, so an override that needs the last
    // position must have kept it from an earlier event.
    virtual bool mouseExitedCanvasWithToolInCanvas(const Tool&, MNDocumentCanvasView&) { return false; }

    // --- Keys
    virtual bool arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(const Tool&, platform::Point,
                                                                                    std::uint64_t, MNDocumentCanvasView&)
    {
        // The point passed here is a direction, not a place on the canvas.
        return false;
    }
    // The key text comes before the tool, while the other tool operations take the tool first.
    virtual bool keyPressedWithToolWithModifiersInCanvas(const std::string&, const Tool&, std::uint64_t,
                                                         MNDocumentCanvasView&)
    {
        return false;
    }
    virtual bool deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasView&) { return false; }
    // The tool is not passed, so an override that depends on it has to track the current one
    // itself.
    virtual bool escKeyPressedInCanvas(MNDocumentCanvasView&) { return false; }

    // --- Inspector for what is selected inside the object
    virtual platform::ValueArray customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasView&)
    {
        return {};
    }
    // The returned vector shares ownership, so the objects live at least as long as the caller
    // keeps it.
    virtual std::vector<std::shared_ptr<platform::Object>>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasView&)
    {
        return {};
    }
};
