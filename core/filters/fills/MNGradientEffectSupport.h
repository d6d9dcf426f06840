#pragma once

// Pieces the gradient-painted effects share (gradient shadows and glows, colour-replace
// gradients, extrusions, the pattern border): their inspector rows, how they read and keep
// their numbers in range, where a relative gradient point lands on the canvas, and whether two
// gradients draw alike.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MNBaseFilter;
class MNGradient;
class MNGradientSingleObjectToolsModeAdaptorDelegate;
class MNBaseObject;
namespace platform {
class KeyedUnarchiver;
}

class MNGradientEffectSupport {
public:
    // --- Inspector rows (texts looked up in the core table)
    static platform::Value sliderRow(const char* key, float minimum, float maximum, std::string_view textKey,
                                     bool length = false, bool spacingBefore = false);
    // A pop-up of (title key, stored value) entries.
    static platform::Value popUpRow(const char* key, std::string_view textKey,
                                    std::initializer_list<std::pair<const char*, std::int64_t>> entries);
    static platform::Value pointRow(const char* key, std::string_view textKey);
    static platform::Value colorHandleRow(const char* key, std::string_view textKey, bool spacingBefore);
    // The button that enters the canvas editor `adaptor` stands for.
    static platform::Value toolsModeButtonRow(const std::shared_ptr<platform::Object>& adaptor, std::string_view titleKey,
                                              bool spacingBefore = false);

    // --- Numbers
    // Within [minimum, maximum]; a value that is not a number reads `absent`.
    static float clamped(float value, float minimum, float maximum, float absent = 0.f);
    static double clamped(double value, double minimum, double maximum, double absent = 0.0);
    // A stored float: absent or not a number reads `absent`, else it is kept in range.
    static float decodedFloat(platform::KeyedUnarchiver& coder, std::string_view key, float minimum, float maximum,
                              float absent = 0.f);
    // Both coordinates finite (others read 0).
    static platform::Point finitePoint(platform::Point point);
    static bool samePoint(platform::Point a, platform::Point b);

    // --- Geometry
    static platform::Point placed(platform::Point relative, const platform::Rect& rect);
    // The object's effects scaling; 1 without an object or for a scaling that is not a positive
    // number.
    static float effectsScalingOf(const MNBaseObject* object);
    static bool isFinite(const platform::Rect& rect);
    static bool hasArea(const platform::Rect& rect);

    // --- Planes
    // The representation's plane under the identifier (marked used), or a new one of the class
    // added to it; `made` tells which.
    template <class Plane>
    static std::shared_ptr<Plane> foundOrMadePlane(const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                                                   const std::string& identifier,
                                                   const std::shared_ptr<platform::Object>& creator,
                                                   std::uint32_t typeFlags, bool& made)
    {
        made = false;
        if (auto found = std::dynamic_pointer_cast<Plane>(representation->findPlaneAndMarkUsed(identifier)))
            return found;
        auto plane = MNCompositorObjectRepresentationBasePlane::create<Plane>(representation, identifier, creator);
        plane->setTypeFlags(typeFlags);
        if (representation->isCurrentlyUpdating())
            plane->objectRepresentationWillBeginUpdate();
        representation->addPlane(plane);
        made = true;
        return plane;
    }

    // The representation's visible planes of this pass matching the type mask, without the
    // ones `filter` made: a filter asked twice in one pass never works on its own result.
    static std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    sourcePlanesForFilter(const MNCompositorBaseObjectRepresentation& representation, std::uint32_t typeMask,
                          const platform::Object* filter);

    // --- Gradients
    // Reads the two relative points; an older document's direction (when it is a number) is
    // kept for the owner instead, to become points once the object is known, and the points
    // stay as they are.
    static void decodeRelativePointsOrOlderDirection(platform::KeyedUnarchiver& coder,
                                                     const MNGradientSingleObjectToolsModeAdaptorDelegate* owner,
                                                     platform::Point& start, platform::Point& end);
    // After loading: the kept direction as points in the mask rect of the one object using the
    // filter's style (a zero rect without a style); false when nothing was kept or the style has
    // several users, whose rects would disagree.
    static bool pointsFromOlderDirection(const MNBaseFilter& filter, const MNGradientSingleObjectToolsModeAdaptorDelegate* owner,
                                         platform::Point& start, platform::Point& end);
    // The same steps (positions and colours) in the same order; two missing gradients too.
    static bool drawAlike(const MNGradient* a, const MNGradient* b);
};
