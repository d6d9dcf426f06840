#pragma once

// The contract of an object edited with its own tools on the canvas (path points, gradient
// steps, letters, doodles...). While the canvas is in the single-object tools mode the object
// gets pointer, key, scroll and text input first and decides when the mode ends.
//
// Only singleObjectToolsMode and objectsContainer are required. Every other operation is
// optional: the defaults answer "not implemented" (nullopt, none, or nothing done), which the
// canvas treats exactly like an object that does not have the operation. Points are in the
// object space of the object's canvas; BOOL answers of true mean the object used the input.

#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNAcceleratedContextViewBaseLayer;
class MNBaseSnappingGeometry;
class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewEventInformation;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewHandleProvider;
class MNDocumentCanvasViewSingleObjectTool;
class MNObjectsContainer;
namespace platform {
class UndoManager;
}

class MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    using Tool = std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>;
    using Layer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;
    using EventInformation = std::shared_ptr<MNDocumentCanvasViewEventInformation>;

    // Mode numbers the application maps to its tools panels.
    static constexpr std::int32_t kModePathPoints = 0;
    static constexpr std::int32_t kModeMakeSymmetrical = 1;
    static constexpr std::int32_t kModeGradientSteps = 2;
    static constexpr std::int32_t kModeFreeformGradient = 3;
    static constexpr std::int32_t kModePattern = 4;
    static constexpr std::int32_t kModeTextLetters = 5;
    static constexpr std::int32_t kModeFont = 6;
    static constexpr std::int32_t kModeAlignLettersToObject = 7;
    static constexpr std::int32_t kModeClipart = 8;
    static constexpr std::int32_t kModeFreeformDistorter = 9;
    static constexpr std::int32_t kModeDoodle = 10;

    virtual ~MNDocumentCanvasViewSingleObjectToolsModeProtocol() = default;

    // --- Required
    virtual std::int32_t singleObjectToolsMode() const = 0;
    virtual std::shared_ptr<MNObjectsContainer> objectsContainer() const = 0;

    // --- Entering, leaving, closing
    virtual void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&) {}
    virtual void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&) {}
    virtual void willCloseDocumentAndApplyAnyOutstandingEditsAndExitSingleObjectsToolsModeIfNecessary(
        MNDocumentCanvasViewServices&)
    {
    }
    virtual std::optional<bool>
    shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::shared_ptr<MNBaseObject> objectToSelectWhenEnteringSingleObjectToolsMode() const
    {
        return nullptr;
    }
    // Objects that are model objects too keep their own flag; the canvas sets it on entering
    // and leaving when respondsToSetIsInSingleObjectToolMode answers true.
    virtual bool respondsToSetIsInSingleObjectToolMode() const { return false; }
    virtual void setIsInSingleObjectToolMode(bool) {}

    // --- Menus and panels
    virtual std::optional<bool> normalEditFunctionsShouldBeEnabled() const { return std::nullopt; }
    virtual std::shared_ptr<platform::UndoManager> undoManagerForSingleObjectToolMode() const
    {
        return nullptr;
    }
    virtual std::optional<std::vector<Tool>> availableTools() { return std::nullopt; }
    virtual std::optional<std::string> toolIdentifierToSelectFirst() const { return std::nullopt; }
    virtual std::optional<bool> shouldAutomaticallyEnterSingleObjectToolMode() const { return std::nullopt; }
    virtual void currentToolHasBeenChanged() {}
    virtual std::optional<platform::ValueArray> availableToolActions() const { return std::nullopt; }
    virtual std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<platform::ValueArray>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<platform::ValueArray>
    alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
        const platform::ValueArray&, const platform::Value&, MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }

    // --- Pointer, wheel and keys (the canvas converts points to the object's canvas space)
    virtual std::optional<bool>
    mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, std::uint64_t, int, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool>
    mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const Tool&, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices&,
        const EventInformation&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> mouseExitedCanvasWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool>
    scrollWheelChangedWithToolInCanvasWithDeltaWithModifiers(const Tool&, MNDocumentCanvasViewServices&,
                                                             platform::Point, std::uint64_t)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> pencilSideTappedInCanvas(MNDocumentCanvasViewServices&) { return std::nullopt; }
    virtual std::optional<bool>
    arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(const Tool&, platform::Point,
                                                                        std::uint64_t, MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> keyPressedWithToolWithModifiersInCanvas(const std::string&, const Tool&,
                                                                        std::uint64_t, MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> escKeyPressedInCanvas(MNDocumentCanvasViewServices&) { return std::nullopt; }
    virtual std::optional<bool> wantsMacTextInputClientMethodsCalled() const { return std::nullopt; }

    // --- Handles, snapping and display
    virtual std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>>
    snappingGeometryInSingleObjectEditModeForCanvasForDraggingHandle(
        MNDocumentCanvasViewServices&, const std::shared_ptr<MNDocumentCanvasViewHandle>&)
    {
        return std::nullopt;
    }
    virtual std::optional<std::vector<std::shared_ptr<MNDocumentCanvasViewHandleProvider>>>
    additionalObjectsToConsiderForHandlesForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
    {
        return std::nullopt;
    }
    virtual std::optional<MNBaseObjectSet> objectsToDisplayTransparentDuringSingleObjectsToolsMode() const
    {
        return std::nullopt;
    }
};
