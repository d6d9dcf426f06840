#pragma once

// What the lit-relief filters (bevels, the shaded-material fill, the shaded border) share: the
// pixel grid their planes snap to, the picture of the object's planes their heightmaps are
// computed from, and the owning of a shaded material that re-renders the filter's users when
// it changes.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform {
class KeyedUnarchiver;
}
class MNBaseFilter;
class MNCompositor;
class MNObjectsContainer;
class MNShadedMaterial;

class MNReliefSupport {
public:
    using PlaneList = MNCompositorBaseObjectRepresentation::PlaneList;

    // The rect grown to whole pixels of the pass: whole points when rendering pixel-aligned,
    // else whole device pixels at the pass's contents scale (unchanged for a scale not above 0).
    static platform::Rect alignedRectForCompositor(const platform::Rect& rect, const MNCompositor& compositor);
    // The context family of the composites: the device's unless the compositor is not on the
    // device or renders pixel-aligned.
    static std::int32_t compositeContextTypeForCompositor(const MNCompositor& compositor);
    // The scale lowered until a bitmap of the rect fits the largest context of the type (and so
    // a heightmap's side); the scale itself when it fits or is not above 0.
    static double scaleFittingLargestContext(const platform::Rect& rect, double scale, std::int32_t contextType);

    // The planes drawn into one picture over `rect` at `scale` (the device's outstanding work is
    // committed first); the null image when the scale is not above 0 or nothing was drawn.
    static platform::Image compositeOfPlanesInRectAtScale(MNCompositor& compositor, const PlaneList& planes,
                                                          const platform::Rect& rect, double scale,
                                                          std::int32_t contextType);

    // A number within an editor's range; one that is not a number stays so (setters ignore it).
    static float numberInRange(float value, float minimum, float maximum);
    // A stored number within the range: absent or not a number reads 0 first.
    static float decodedNumberInRange(platform::KeyedUnarchiver& coder, std::string_view key, float minimum, float maximum);

    // Zeroed pixels of the system layout, width x height (both above 0), for a painter; and the
    // picture that takes them over, in the colour space of the picture they were painted from
    // (generic RGB for grey pictures).
    static std::shared_ptr<std::uint8_t> newClearPixels(int width, int height);
    static platform::Image imageTakingPixels(std::shared_ptr<std::uint8_t> pixels, int width, int height,
                                             platform::ColorSpace colorSpace);
};

// A filter's shaded material: the model on the main thread, the same material for renders on
// other threads, and the observing of its changes.
class MNShadedMaterialSlot {
public:
    MNShadedMaterialSlot() = default;
    MNShadedMaterialSlot(const MNShadedMaterialSlot&) = delete;
    MNShadedMaterialSlot& operator=(const MNShadedMaterialSlot&) = delete;

    const std::shared_ptr<MNShadedMaterial>& material() const { return m_material; }
    // The material as renders see it (any thread).
    std::shared_ptr<MNShadedMaterial> renderMaterial() const;

    // Puts the material in place: `owner` becomes its super object, the owner's canvas palette
    // is handed to it (unless `joinPalette` is false, while a document is read), and `changed`
    // is called on every changed notification of the material.
    void attach(const std::shared_ptr<MNShadedMaterial>& material, MNBaseFilter& owner, bool joinPalette,
                std::function<void()> changed);
    // Stops observing and takes the material out (it keeps its lights and colours, so that undo
    // can bring it back whole); returns it.
    std::shared_ptr<MNShadedMaterial> detach();

    // While set, changes of the material do not re-render the users.
    bool disableUpdates() const { return m_disableUpdates.load(std::memory_order_acquire); }
    void setDisableUpdates(bool disable) { m_disableUpdates.store(disable, std::memory_order_release); }

    // The owner moved to a canvas: the palette is handed on; leaving every canvas drops the
    // cached sphere map.
    void ownerDidMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void teardown();

private:
    std::shared_ptr<MNShadedMaterial> m_material;
    mutable std::mutex m_renderLock;
    std::shared_ptr<MNShadedMaterial> m_renderMaterial;
    platform::ObserverToken m_observer;
    std::atomic<bool> m_disableUpdates{false};
};
