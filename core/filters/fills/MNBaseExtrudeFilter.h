#pragma once

// The base of the extrusions: depth behind a flat object. The object's outline is copied,
// moved by the offset and drawn in towards the centre of its planes by the inset; every short
// edge of the outline and its counterpart on the copy make one side face, and the faces are
// painted from back to front into one picture behind the object, which stays in front as the
// front face. The concrete extrusion colours each face by the direction of its edge.
//
// The plane ("Filter <filter> Index 0 <bitmap plane class>", outer) is painted anew only on
// dirty content; a move only moves it. In X-ray rendering (mode 2) it keeps its picture.
//
// Threads: the render hook reads the numbers once, from a snapshot the main thread swaps whole
// on every change; the concrete filter's colours likewise.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MNPathDescriptor;

class MNBaseExtrudeFilter : public MNBaseFilter {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    // One side face: an edge of the outline (p1, p2) and its counterpart on the back outline
    // (cp1, cp2), canvas points; faces paint in ascending sort position.
    struct Face {
        platform::Point p1;
        platform::Point p2;
        platform::Point cp1;
        platform::Point cp2;
        float sortPosition = 0;
    };

    static constexpr float kLargestOffset = 250.0f;
    // The outline is cut into edges of at most this many points...
    static constexpr float kEdgeLength = 2.0f;
    // ... unless that gives more faces than this: then the edges grow.
    static constexpr std::size_t kMostFaces = 1000000;

    // --- Parameters (undoable and reported). Inset 0 ... 1 (1 draws the back outline into the
    // centre), offsets in canvas points; kept in range when read from a document and when drawn.
    float inset() const { return numbers()->inset; }
    void setInset(float inset);
    float xOffset() const { return numbers()->xOffset; }
    void setXOffset(float offset);
    float yOffset() const { return numbers()->yOffset; }
    void setYOffset(float offset);

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::int32_t principalCategory() const override { return 5; }
    std::string categoryNameKey() const override { return "_Extrude"; }
    std::int32_t defaultFilterPlacement() const override { return 3; }
    // Not for backgrounds, pictures and objects whose planes are not paths (with the reason).
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;
    // Only after filters whose planes still follow the outline.
    bool isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(const FilterList& previous, const FilterList& next,
                                                                         const std::shared_ptr<MNBaseObject>& object) const override;
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }
    // The union of the filter rect and that rect moved by the offset.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    // Offsets of 30 at 200 points of the shorter side (scaled within 0 ... 250), no inset.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    std::vector<PlanePointer>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // --- Geometry (MNBaseExtrudeFilter_Faces.cpp)
    // offset + inset x centre(mask) + (1 - inset) x point.
    platform::Point transformedCounterPointForPointAndMaskRect(platform::Point point, const platform::Rect& mask) const;
    // The faces of the outline (stroked parts as their filled outlines), sorted back to front.
    std::vector<Face> generatePolyDictsWithPathDescriptorAndPlanesRect(const MNPathDescriptor& outline,
                                                                       const platform::Rect& planesRect) const;
    // The angle in degrees (0 ... 360) of the edge from q1 to q2.
    static float faceAngleFromPointToPoint(platform::Point q1, platform::Point q2);

    // The colour of a face whose first corner is at `point` (picture pixels) and whose edge
    // runs at `angle` degrees; none: the picture's current fill colour.
    using FaceColoring = std::function<std::optional<platform::Color>(platform::Point point, float angle)>;
    // The concrete filter's colouring with its colours as they are now (a pass takes it once);
    // none: every face in the picture's fill colour.
    virtual FaceColoring faceColoringForPass() const { return {}; }
    std::optional<platform::Color> colorRefForPointAndAngle(platform::Point point, float angle) const
    {
        const auto coloring = faceColoringForPass();
        return coloring ? coloring(point, angle) : std::nullopt;
    }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    struct Numbers {
        float inset = 0;
        float xOffset = 0;
        float yOffset = 0;
    };
    std::shared_ptr<const Numbers> numbers() const { return m_numbers.current(); }
    Numbers numbersInRange() const;
    void markUsersDirty() const;

private:
    void setNumber(const char* key, float Numbers::*field, float value);

    MNFilterParameterSnapshot<Numbers> m_numbers;
};
