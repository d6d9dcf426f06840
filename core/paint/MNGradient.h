#pragma once

// A linear or radial colour gradient: an unordered list of steps, each a colour handle at a
// position. Whether it is drawn linearly or radially, and where, is its owner's business
// (a filter, pattern or object that supplies the undo manager, change manager and timeline
// grouping). Every change tells the delegates and drops the drawing caches.
//
// Gradient geometry is kept by owners relative to a gradient rectangle: points 0 ... 1 across
// it, a radial centre -1 ... 1 about its middle, a radius as a fraction of half its larger side.
//
// Rendering threads may ask for sample records while the main thread edits: records are
// immutable and shared, and the record cache is guarded by its own lock.

#include "core/render/MNColorModifier.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/render/MNDrawableGradient.h"
#include "core/render/MNGradientColorsStruct.h"

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class GraphicsContext;
}
struct _xmlNode;
class MNColorHandle;
class MNColorsContainer;
class MNGradientDelegate;
class MNGradientStep;

class MNGradient : public MNTimelineAnimateableObject, public MNDrawableGradient {
public:
    using StepList = std::vector<std::shared_ptr<MNGradientStep>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // From (1, 1, 0, 1) at 0 to (1, 0, 0.5, 1) at 1.
    static std::shared_ptr<MNGradient> create();
    static std::shared_ptr<MNGradient> createEmpty();
    static std::shared_ptr<MNGradient> createWithStartAndEnd(float startR, float startG, float startB, float startA,
                                                             float endR, float endG, float endB, float endA);
    void initEmpty();
    void initWithStartRAndStartGAndStartBAndStartAAndEndRAndEndGAndEndBAndEndA(float startR, float startG, float startB,
                                                                               float startA, float endR, float endG,
                                                                               float endB, float endA);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Copies of the steps (free colours of their own); no palette, owner or delegates.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // --- Steps
    // The first step at 0, the second at 1, later ones at a random hundredth in 0 ... 0.99.
    std::shared_ptr<MNGradientStep> addGradientStep();
    bool removeGradientStep(const std::shared_ptr<MNGradientStep>& step);
    const StepList& gradientSteps() const { return m_gradientSteps; }
    void setGradientSteps(const StepList& steps) { setGradientStepsFromCopyOrDecoder(steps, false); }
    // The undoable replacement of the whole list (without undo and notification for copies
    // and decoding); every structural change goes through here.
    void setGradientStepsFromCopyOrDecoder(const StepList& steps, bool fromCopyOrDecoder);
    // Ascending by position (stable).
    StepList orderedGradientSteps() const;
    // The first step of each distinct position, ascending.
    StepList orderedGradientStepsNotOcuppyingSamePositions() const;
    // Interpolated straight components; none without steps.
    std::optional<platform::Color> colorAtPosition(float position) const;
    std::optional<platform::Color> predominantColor() const;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const;
    // Every step colour is opaque (cached until the next change).
    bool isOpaque() const;

    // --- Relations
    std::shared_ptr<MNColorsContainer> colorsContainer() const { return m_colorsContainer.lock(); }
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForChangeManager() const
    {
        return m_superObjectForChangeManager.lock();
    }
    void setSuperObjectForChangeManager(const std::shared_ptr<MNTimelineAnimateableObject>& owner)
    {
        m_superObjectForChangeManager = owner;
    }
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    // Held weakly; appended without a duplicate test.
    void addDelegate(const std::shared_ptr<MNGradientDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNGradientDelegate>& delegate);
    // Drops the caches and tells the delegates.
    void gradientDidChange();

    // --- Timeline
    std::string displayNameInTimeline() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;

    // --- Rendering (MNGradient_Rendering.cpp). Both extend past their ends. Translucent
    // gradients going to vector output (PDF, or isVector) and everything going to EPS are
    // drawn through a bitmap of the rect.
    void drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        const platform::Rect& rect, platform::Point start, platform::Point end, platform::GraphicsContext& context,
        bool isVector, platform::BlendMode blendMode, const MNColorModifierList& modifiers) override;
    // A start circle not inside the end circle (with a margin of 0.01) is moved inward.
    void drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius,
        platform::GraphicsContext& context, bool isVector, platform::BlendMode blendMode, const platform::Rect& rect,
        const MNColorModifierList& modifiers) override;
    // The angle in degrees; 180 runs from top to bottom, 270 from left to right.
    void drawInRectWithAngleInContextIsVectorWithBlendMode(const platform::Rect& rect, float angle,
                                                           platform::GraphicsContext& context, bool isVector,
                                                           platform::BlendMode blendMode);
    static platform::Point startPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle);
    static platform::Point stopPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle);
    static platform::Point intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        platform::Point direction1, platform::Point location1, platform::Point direction2, platform::Point location2);

    // The record for the modifiers, shared until the gradient changes; holding it keeps it
    // valid on any thread. Always premultiplied.
    std::shared_ptr<const MNGradientColorsStruct>
    gradientColorsStructPremultipliedWithColorModifiers(bool premultiplied, const MNColorModifierList& modifiers) const override;
    // The SVG definition elements; the caller frees them with xmlFreeNode.
    _xmlNode* linearSVGGradientXMLDefsWithIDAndX1StringAndY1StringAndX2StringAndY2StringWithColorModifiers(
        const std::string& identifier, const std::string& x1, const std::string& y1, const std::string& x2,
        const std::string& y2, const MNColorModifierList& modifiers) const;
    _xmlNode* radialSVGGradientXMLDefsWithIDAndCXStringAndCYStringAndRStringAndFXStringAndFYStringAndStartDeltaOffsetForStepsWithColorModifiers(
        const std::string& identifier, const std::string& cx, const std::string& cy, const std::string& r,
        const std::string& fx, const std::string& fy, float startDeltaOffset, const MNColorModifierList& modifiers) const;
    // Recolours the image through the gradient by luminance; null with fewer than two steps.
    platform::Image applyToImage(const platform::Image& image) const;

    // The most records kept per gradient before all are dropped.
    static constexpr std::size_t kMaximumCachedRecords = 64;
    std::size_t numberOfCachedRecords() const;

private:
    using RecordKey = std::vector<std::pair<std::uintptr_t, std::int64_t>>;

    // `paintsEveryPixelOpaquely`: the drawing covers the whole clip with opaque colours.
    void drawThroughRoute(const platform::Rect& rect, platform::GraphicsContext& context, bool isVector,
                          platform::BlendMode blendMode,
                          const std::function<void(platform::GraphicsContext&)>& drawGradient,
                          bool paintsEveryPixelOpaquely = false);
    void addStopsOfSVGElement(_xmlNode* element, float startDeltaOffset, const MNColorModifierList& modifiers) const;
    void clearCachedRecords();

    StepList m_gradientSteps;
    std::weak_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNTimelineAnimateableObject> m_superObjectForChangeManager;
    std::vector<std::weak_ptr<MNGradientDelegate>> m_delegates;

    mutable std::mutex m_recordsMutex;
    mutable std::map<RecordKey, std::shared_ptr<const MNGradientColorsStruct>> m_keyToCachedColorArraysMap;
    mutable std::optional<bool> m_cachedIsOpaque;
};
