#pragma once

// One ruler along an edge of the active canvas: tick marks in the document's unit, number
// labels every ten ticks and a mark per selected object showing where it lies on this axis.
//
// Layer space grows right and up. A horizontal ruler reads canvas x at layer x = x * zoom; a
// vertical ruler counts from its top edge down, so layer height y reads (H - y) / zoom. Marks
// grow from the edge that touches the canvas (the bottom and right rulers are flipped).
//
// Marks and labels exist for the part of the ruler the view shows, with one view's length to
// spare on either side: a canvas many screens long makes no more of them than a small one.
// When scrolling brings the ruler's edge of that span into view, the span moves along before
// the frame is drawn. The mark paths are built once per span, ruler size, unit and device
// scale; label layers are reused in order, so a relayout that changes nothing redraws nothing.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/model/MNMeasurementUnitManagerDelegate.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/ObserverToken.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MNAcceleratedContextViewTextLayer;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer;
class MNMeasurementUnitManager;
class MNPathDescriptor;

namespace platform {
class MutablePath;
}

class MNDocumentCanvasViewRulerLayer : public MNAcceleratedContextViewBaseLayer, public MNMeasurementUnitManagerDelegate
{
public:
    static constexpr double kLabelFontSize = 12;
    // Numbers show from a half-size ruler up, never smaller than 8 points.
    static constexpr double kSmallestLabelScaling = 0.5;
    static constexpr double kSmallestLabelFontScaling = 8.0 / 12.0;
    static constexpr double kLabelWidth = 50;
    // Beyond this many marks in the span a ruler draws none (a view far too large to read).
    static constexpr std::int64_t kMaximumMarkCount = 200000;

    ~MNDocumentCanvasViewRulerLayer() override;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                              MNDocumentCanvasViewObjectsContainerLayer* owner);
    void teardown() override;

    // The canvas length of one tick step for a unit length u (canvas points per unit) and zoom
    // z: u divided by 10 while u*z > 10, then multiplied by 5 while u*z < 5. None when u or z
    // is not a positive finite number.
    static std::optional<double> tickStepForUnitLengthAndZoom(double unitLength, double zoom);

    MNDocumentCanvasViewObjectsContainerLayer* objectsContainerLayer() const { return m_objectsContainerLayer; }
    std::int64_t fromPixel() const { return m_fromPixel; }
    void setFromPixel(std::int64_t pixel) { m_fromPixel = pixel; }
    std::int64_t toPixel() const { return m_toPixel; }
    void setToPixel(std::int64_t pixel) { m_toPixel = pixel; }
    bool isHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool horizontal);
    bool isFlipped() const { return m_isFlipped; }
    void setIsFlipped(bool flipped);
    double labelScaling() const { return m_labelScaling; }
    void setLabelScaling(double scaling) { m_labelScaling = scaling; }
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    void setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager);

    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager) override;
    void appearanceChanged();

    // One third of the ruler's thickness.
    double heightOfFullMarks() const;
    // The full marks plus the label height while labels are shown.
    double usedHeight() const;
    double labelFontScaling() const;
    void updateLabels();
    // Updates the labels when the shown part of the ruler has left the span they were made for.
    void updateLabelsIfVisibleSpanMoved();
    void highlightObjects(const std::optional<MNBaseObjectList>& objects);
    // One line aligned to device pixels: ends rounded down, moved half a device pixel across.
    static void appendHairline(platform::Point from, platform::Point to, platform::MutablePath& path,
                               const MNBaseDrawingContext* context);

    const std::vector<std::shared_ptr<MNAcceleratedContextViewTextLayer>>& labelLayers() const { return m_labelLayers; }
    std::size_t selectionMarkCount() const { return m_objectsToHighlightLayersMap.size(); }
    std::shared_ptr<MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer>
    selectionMarkForObject(const std::shared_ptr<MNBaseObject>& object) const;
    // Layer positions (along the ruler, from its origin) of the full and the minor marks the
    // ruler draws now, within the span it covers.
    struct MarkPositions {
        std::vector<double> full;
        std::vector<double> minor;
    };
    MarkPositions markPositions() const;
    // A stretch along the ruler, from its origin (the left end, or the top end of a vertical one).
    struct Span {
        double from = 0;
        double to = 0;
        bool contains(const Span& other) const { return from <= other.from && other.to <= to; }
    };
    // The part of the ruler within the view's extent along it (whether or not the ruler itself
    // is scrolled into view across); the whole ruler when it is in no view.
    Span visibleSpan() const;
    // What the marks and labels are made for now: the shown part and one shown length either side.
    Span spanToCover() const;
    const std::optional<Span>& labelledSpan() const { return m_labelledSpan; }

    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

private:
    double zoom() const;
    double length() const;
    void dropCachedPaths();
    void rebuildCachedPaths(const MNBaseDrawingContext* context, const Span& span);
    MarkPositions markPositionsInSpan(const Span& span) const;
    Span spanAround(const Span& visible) const;
    Span spanOfRectInBounds(const platform::Rect& rect) const;

    MNDocumentCanvasViewObjectsContainerLayer* m_objectsContainerLayer = nullptr;
    std::int64_t m_fromPixel = 0;
    std::int64_t m_toPixel = 0;
    bool m_isHorizontal = false;
    bool m_isFlipped = false;
    double m_labelScaling = 1;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    std::map<std::shared_ptr<MNBaseObject>, std::shared_ptr<MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer>>
        m_objectsToHighlightLayersMap;
    std::vector<std::shared_ptr<MNAcceleratedContextViewTextLayer>> m_labelLayers;
    std::shared_ptr<MNPathDescriptor> m_cachedLinesPathDescriptor;
    std::shared_ptr<MNPathDescriptor> m_cachedLowerOpacityLinesPathDescriptor;
    platform::Rect m_cachedLinesPathRefValidForBounds;
    double m_cachedLinesContentsScale = 0;
    Span m_cachedLinesSpan;
    std::optional<Span> m_labelledSpan;
    platform::ObserverToken m_appearanceObserver;
    bool m_observing = false;
};
