#pragma once

// One doodle layer: the region its strokes cover, its colour, whether it is shown, the fill
// markers that colour some of its holes and the objects it was made from. Layers belong to a
// doodle controller, which numbers them, rebuilds the dirty ones and records their undo.
//
// Every change reports layerHasBeenChanged to the controller, which marks the layer dirty. A
// layer without a controller registers no undo and reports nowhere. Observable keys:
// "localizedDisplayName" (follows the index), "platformStrokePathColor" and
// "platformStrokePathColorOrDefaultFallbackColor" (the colour), "enabled".
//
// Archive keys: "strokesPath", "platformStrokePathColor" (the colour as text under
// "platformStrokePathColor_ColorString"), "indexInLayersArray", "enabled". Fill markers and
// source objects are not archived. Main thread only.

#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseDrawingContext;
class MNDoodleController;
class MNDocumentCanvasViewServices;

class MNDoodleControllerLayer : public platform::Object {
public:
    using FillMarkerPointer = std::shared_ptr<MNDoodleControllerLayerFillMarker>;
    using FillMarkerList = std::vector<FillMarkerPointer>;

    static constexpr std::int64_t kNotFound = INT64_MAX;
    static constexpr const char* kPasteboardTypeForDrag = "application/x-mondrel-doodle-layers";
    static constexpr const char* kPasteboardControllerTokenKey = "doodleControllerPointerLongNumber";
    static constexpr const char* kPasteboardLayerIndexKey = "layerIndex";
    // The minimum point distance the rebuild thins the runs to.
    static constexpr double kRebuildMinimumPointDistance = 0.05;

    MNDoodleControllerLayer() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDoodleControllerLayer> initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller);

    std::shared_ptr<MNDoodleController> doodleController() const { return m_doodleController.lock(); }
    void setDoodleController(const std::shared_ptr<MNDoodleController>& controller) { m_doodleController = controller; }

    std::int64_t indexInLayerArray() const { return m_indexInLayersArray; }
    void setIndexInLayerArray(std::int64_t index);
    // "Layer 1" for index 0.
    std::string localizedDisplayName() const;

    const MNDoodleControllerPathPointer& strokesPath() const { return m_strokesPath; }
    void setStrokesPath(const MNDoodleControllerPathPointer& path);

    const std::optional<platform::Color>& platformStrokePathColor() const { return m_platformStrokePathColor; }
    void setPlatformStrokePathColor(const std::optional<platform::Color>& color);
    platform::Color platformStrokePathColorOrDefaultFallbackColor() const;
    void setPlatformStrokePathColorOrDefaultFallbackColor(const platform::Color& color) { setPlatformStrokePathColor(color); }

    bool enabled() const { return m_enabled; }
    // Not undoable.
    void setEnabled(bool enabled);

    bool isDirtyAndNeedsRebuild() const { return m_isDirtyAndNeedsRebuild; }
    void setIsDirtyAndNeedsRebuild(bool dirty) { m_isDirtyAndNeedsRebuild = dirty; }
    // Thins the runs to kRebuildMinimumPointDistance, rebuilds runs and holes, attaches the fill
    // markers.
    void rebuild();

    const MNBaseObjectList& usedObjectsToCreateLayer() const { return m_usedObjectsToCreateLayer; }
    void setUsedObjectsToCreateLayer(MNBaseObjectList objects) { m_usedObjectsToCreateLayer = std::move(objects); }

    // --- Fill markers (undo on the controller's manager)
    const FillMarkerList& fillMarkers() const { return m_fillMarkers; }
    void setFillMarkers(const FillMarkerList& markers) { setFillMarkersAndCallLayerHasBeenChanged(markers, true); }
    void setFillMarkersAndCallLayerHasBeenChanged(const FillMarkerList& markers, bool report);
    FillMarkerPointer addNewFillMarker();
    void removeFillMarker(const FillMarkerPointer& marker) { removeFillMarkerAndCallLayerHasBeenChanged(marker, true); }
    void removeFillMarkerAndCallLayerHasBeenChanged(const FillMarkerPointer& marker, bool report);
    void makeFillMarkerFirstObjectInFillMarkersArray(const FillMarkerPointer& marker);
    void rebuildFillMarkersAndAttachToStrokePathRuns();

    // Holes of the region, in order, and the last one containing the point (even-odd).
    MNDoodleControllerPath::RunList fillableRunsForCurrentStrokedPath() const;
    MNDoodleControllerPathRunPointer bestFillableRunAtPoint(platform::Point point) const;

    // --- Drawing
    // Nothing when disabled; else the filled holes, then the region in the layer's colour.
    void drawRunsInContextInCanvasAsSelected(MNBaseDrawingContext& context, MNDocumentCanvasViewServices* canvas,
                                             bool selected);
    // The panel's thumbnail: the region fitted into the size, at the scale; the null image for a
    // size or scale that is not positive or a region no larger than 1 x 1.
    platform::Image previewImageRefWithSizeContentsScale(platform::Size size, double scale);

    // The layer's inspector content: one group with the colour editor.
    platform::ValueArray customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas();

    // --- Drag payload: the controller's token and the layer's index.
    platform::ValueDictionary pasteboardPropertyList() const;

    // A new layer of the same controller with a copy of the strokes and the own colour (both set
    // through the undoable setters), enabled, without markers or source objects.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;


    // Called by markers after their own changes.
    void reportChange();

private:
    std::weak_ptr<MNDoodleController> m_doodleController;
    std::int64_t m_indexInLayersArray = kNotFound;
    bool m_enabled = true;
    bool m_isDirtyAndNeedsRebuild = true;
    MNDoodleControllerPathPointer m_strokesPath = MNDoodleControllerPath::create();
    std::optional<platform::Color> m_platformStrokePathColor;
    FillMarkerList m_fillMarkers;
    bool m_isCurrentlyRebuildingFillMarkers = false;
    MNBaseObjectList m_usedObjectsToCreateLayer;
};

using MNDoodleControllerLayerPointer = std::shared_ptr<MNDoodleControllerLayer>;
using MNDoodleControllerLayerList = std::vector<MNDoodleControllerLayerPointer>;
