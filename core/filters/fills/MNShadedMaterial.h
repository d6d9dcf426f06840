#pragma once

// A shaded material: how a relief is coloured. A background colour and an ordered list of
// coloured lights, rendered into a sphere map -- a square picture of a lit dome in which every
// pixel stands for one surface orientation. The shaded-material fill and the shaded border look
// the colour of every relief pixel up in it.
//
// The material belongs to one filter (its super object for the change manager, the undo
// manager and the timeline). Every change of the material or a light drops the cached map and
// posts MNShadedMaterialChangedNotificationName with the material as object, on the main thread.
//
// Threads: the model lives on the main thread. Sphere maps are asked for from rendering threads
// (and the main thread): they render from an immutable snapshot of the background and the
// lights that every change replaces whole, never from the lights themselves. The material's one
// mutex serialises the requests with each other and with the dropping of the cache, so two
// compositors drawing the material share one map.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MNColorHandle;
class MNColorsContainer;

inline constexpr const char* MNShadedMaterialChangedNotificationName = "MNShadedMaterialChangedNotificationName";

class MNShadedMaterial : public MNTimelineAnimateableObject, public MNColorHandleDelegate {
public:
    using LightList = std::vector<std::shared_ptr<MNShadedMaterialLight>>;

    // Lights beyond this many are kept and saved but not rendered.
    static constexpr std::size_t kLargestRenderedLightCount = 64;
    // Sphere maps are whole multiples of this many pixels a side.
    static constexpr int kSphereMapStep = 128;
    // A request for a larger side gives no map.
    static constexpr int kLargestSphereMapSide = 8192;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // No lights, an opaque black background.
    static std::shared_ptr<MNShadedMaterial> create();
    void init();

    // --- Lights, in the order they light the dome
    const LightList& lights() const { return m_lights; }
    // Replaces the list (undoable, reported as a collection replacement under "lights"); lights
    // that leave lose the material and palette, lights that join get them.
    void setLights(const LightList& lights);
    // At the end of the list / out of it: undoable, reported as an addition / removal.
    void addLight(const std::shared_ptr<MNShadedMaterialLight>& light);
    void removeLight(const std::shared_ptr<MNShadedMaterialLight>& light);
    // The lights as values, as key-value coding and the change reports hand them on.
    platform::ValueArray lightValues() const;

    // --- Background
    const std::shared_ptr<MNColorHandle>& backgroundColorHandle() const { return m_background.handle(); }
    void setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    // The background handle's colour, as the inspector's colour editor reads and writes it.
    platform::Color backgroundColor() const;
    void setBackgroundColor(const platform::Color& color);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Owner and palette
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    // Hands the palette to the background and every light.
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForChangeManager() const { return m_superObject.lock(); }
    void setSuperObjectForChangeManager(const std::shared_ptr<MNTimelineAnimateableObject>& owner) { m_superObject = owner; }

    // --- Timeline and reports: those of the owner
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override { return m_superObject.lock(); }
    std::string displayNameInTimeline() const override;
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    // Reports the lights as replaced by none, then the base's.
    void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;

    // Takes a new snapshot, drops the cached map and posts the changed notification.
    void postShadedMaterialChangedNotification();
    // Takes a new snapshot of the background and the lights (after reading, when the colours
    // are complete), without a notification.
    void refreshRenderValues();
    // The most saturated and brightest of the background's and the lights' colours.
    std::optional<platform::Color> predominantColor() const;
    // The lights' handles in list order, then the background's.
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const;

    // --- Sphere maps (MNShadedMaterial_Render.cpp; any thread)
    // A map of at least the suggested size, both sides rounded up to whole multiples of 128,
    // with the lights turned by `rotation` degrees. The cached map when it was made for the
    // same rotation and is at least as large (it may be larger than asked for: use its own
    // size). The null image for a side that rounds to 0 or exceeds kLargestSphereMapSide.
    platform::Image sphereMapWithSuggestedSizeWithRotation(platform::Size suggestedSize, float rotation);
    // Forgets the cached map (when its user leaves its canvas).
    void dropCachedSphereMap();
    platform::Size cachedImageSize() const;
    float cachedImageNormalRotation() const;

    // What a render reads: the background's straight generic-RGB components (none: the dome is
    // clear), the first lights that have a direction, and the predominant colour.
    struct RenderValues {
        std::optional<std::array<float, 4>> background;
        std::vector<MNShadedMaterialLight::RenderValues> lights;
        std::optional<platform::Color> predominantColor;
    };
    std::shared_ptr<const RenderValues> renderValues() const;
    // The map of `width` x `height` pixels (whole, above 0) rendered from the values.
    static platform::Image renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(const RenderValues& values,
                                                                                          int width, int height,
                                                                                          float rotation);

    // --- Archive and copy
    // A copy of the background handle and of every light.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    // Gives the light this material and its palette, or takes them away.
    void adoptLight(const std::shared_ptr<MNShadedMaterialLight>& light);
    static void releaseLight(const std::shared_ptr<MNShadedMaterialLight>& light);

    LightList m_lights;
    MNFilterColorSlot m_background;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNTimelineAnimateableObject> m_superObject;
    // Changed notifications posted so far (main thread).
    std::uint64_t m_changeCount = 0;

    // Held while a sphere map renders: one request at a time, a second waits and shares the map.
    // Never held with m_mutex by an edit, so an edit never waits for a render.
    std::mutex m_renderMutex;
    // Guarded by m_mutex (held only briefly): the snapshot renders read and the cache.
    mutable std::mutex m_mutex;
    std::shared_ptr<const RenderValues> m_renderValues = std::make_shared<const RenderValues>();
    platform::Image m_cachedImage;
    platform::Size m_cachedImageSize;
    float m_cachedImageNormalRotation = 0;
};
