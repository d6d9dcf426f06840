#pragma once

// One colour of a canvas's palette: red, green, blue and alpha as doubles 0 ... 1 with a
// permanent identifier that survives saving and loading. Coloured properties never hold a
// colour directly: they hold a colour handle (MNColorHandle) pointing here, and several
// handles may share the colour, so that one edit of it recolours every property using it.
// A colour without palette (a copy, the result of colour modifiers) is a free colour.
//
// Key-value announcements ("colorHash", "colorHandles", "color" of the handles) are made on
// the main thread only; from other threads the delegates are still told.

#include "core/render/MNColorModifier.h"
#include "core/helpers/PlatformImage.h"
#include "core/modelbase/MNChangeManagerAwareObject.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace platform {
class GraphicsContext;
}
class MNBaseObject;
class MNColorHandle;
class MNColorsContainer;
class MNImageDescriptor;

class MNColor : public MNChangeManagerAwareObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A colour with a new identifier and a random hue (full saturation and value, alpha 1),
    // not yet listed by the palette (MNColorsContainer::addColor / newColor do that).
    static std::shared_ptr<MNColor> create(const std::shared_ptr<MNColorsContainer>& container = nullptr);
    // With skip, components stay 0 and the identifier is made when first asked for.
    static std::shared_ptr<MNColor> create(const std::shared_ptr<MNColorsContainer>& container, bool skip);

    void initWithColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    void initWithColorsContainerSkipCreatingPermanentIdentifierAndRandomColor(
        const std::shared_ptr<MNColorsContainer>& container, bool skip);

    void teardown() override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A free colour with the same components, flags, description and identifier; no handles.
    std::shared_ptr<platform::Object> copy() const override;
    // The same four components exactly. Palette bookkeeping never relies on this: it compares
    // identities, so two distinct colours of equal value stay two entries.
    bool isEqual(const platform::Object& other) const override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override { return nullptr; }

    // --- Components
    double r() const { return m_r; }
    double g() const { return m_g; }
    double b() const { return m_b; }
    double a() const { return m_a; }
    // Plain stores: no undo, no notification, no clamping.
    void setR(double r);
    void setG(double g);
    void setB(double b);
    void setA(double a);
    // The undoable, notifying change; clamps every component into 0 ... 1 (NaN becomes 1).
    void setRAndGAndBAndA(double r, double g, double b, double a);
    // The change on behalf of one handle: moves the handle to an equal palette colour, splits a
    // shared colour, or changes an unshared one in place; then the palette cleans up.
    void setRAndGAndBAndAFromColorHandle(double r, double g, double b, double a,
                                         const std::shared_ptr<MNColorHandle>& handle);
    void setHueAndSaturationAndValueAndAlphaFromColorHandle(float hue, float saturation, float value, float alpha,
                                                            const std::shared_ptr<MNColorHandle>& handle);
    void shiftHueAndSaturationAndValueFromColorHandle(float hue, float saturation, float value,
                                                      const std::shared_ptr<MNColorHandle>& handle);
    // Nothing for none.
    void setFromPlatformColor(const std::optional<platform::Color>& color);

    // --- Derived values
    double h() const;
    double s() const;
    double v() const;
    double hueForSorting() const { return h(); }
    double saturationForSorting() const;
    double lightnessForSorting() const;
    bool isOpaque() const { return m_a == 1.0; }
    // "%.2f;%.2f;%.2f;%.2f", cached until a component changes.
    std::string colorHash() const;
    // "#rrggbb" of the truncated components x 255; alpha left out.
    std::string hexadecimalColorString() const;

    // --- Identity, name, membership
    // Made (a new UUID) when none is stored.
    std::string permanentIdentifier();
    void setPermanentIdentifier(const std::string& identifier);
    bool isUserCreated() const { return m_isUserCreated; }
    void setIsUserCreated(bool userCreated);
    // Empty: none.
    const std::string& userColorDescription() const { return m_userColorDescription; }
    void setUserColorDescription(const std::string& description);
    std::string generatedColorDescription() const;
    bool isValid() const { return m_isValid; }

    std::shared_ptr<MNColorsContainer> colorsContainer() const { return m_colorsContainer.lock(); }
    // Undoable; the new palette lists the colour and hands it its undo manager.
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);

    // The handles showing this colour that still exist, in the order they came. The colour does
    // not own them: their properties do. A handle whose owner went without tearing it down
    // leaves the list by itself, so the colour no longer counts as used by it.
    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const;
    std::size_t numberOfColorHandles() const;
    // The live handles, counted no further than `limit`: whether a colour is used at all (or by
    // more than one) costs the same when thousands of shapes share it, where the palette's
    // clean-up after every change of a handle asks it.
    std::size_t numberOfColorHandlesUpTo(std::size_t limit) const;
    void addColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void removeColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void setColorHandles(const std::vector<std::shared_ptr<MNColorHandle>>& handles);

    // Counts every change of the components of a colour some palette lists.
    static std::uint64_t componentsGenerationOfListedColors();

    // --- Platform colours (generic RGB)
    platform::Color platformColor() const;
    platform::Color opaquePlatformColor() const;
    platform::Color createCGColorRef() const { return platformColor(); }
    platform::Color opaqueCreateCGColorRef() const { return opaquePlatformColor(); }
    void setAsFillColorInCGContext(platform::GraphicsContext& context) const;
    void setAsStrokeColorInCGContext(platform::GraphicsContext& context) const;

    // --- Colour modifiers (MNColor_Modifiers.cpp)
    // This colour for an empty list; otherwise a new free colour, the modifiers applied in
    // order and the result clamped into 0 ... 1 after each.
    std::shared_ptr<MNColor> alternateColorByApplyingColorModifiers(const MNColorModifierList& modifiers);
    // Changes the descriptor's pixels in place, rows in parallel.
    static void alternateImageDescriptorWithColorModifiers(const std::shared_ptr<MNImageDescriptor>& descriptor,
                                                           const MNColorModifierList& modifiers);

    // The canvas objects whose properties use this colour, one entry per handle.
    std::vector<std::shared_ptr<MNBaseObject>> findReferencingBaseObjectsOfColor() const;

    // --- The colour indicator (MNColor_Indicator.cpp), in the context's y-up coordinates.
    static void drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailableAndDrawSelectionMark(
        const std::shared_ptr<MNColor>& color, platform::GraphicsContext& context, const platform::Rect& frame,
        bool darkerBorder, bool drawUserColorDescription, bool drawSelectionMark);
    static void drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailable(
        const std::shared_ptr<MNColor>& color, platform::GraphicsContext& context, const platform::Rect& frame,
        bool darkerBorder, bool drawUserColorDescription);
    PlatformImage platformColorIndicatorImageOfSize(platform::Size size);

private:
    void dropCachedHash() { m_cachedColorHash.reset(); }
    // Palettes find their colours by value: a change of a listed colour's components tells them
    // all to look again (whatever palette the colour names as its own).
    void componentsChanged(double oldR, double oldG, double oldB, double oldA);
    friend class MNColorsContainer;
    std::atomic<std::int32_t> m_paletteListings{0};
    void announce(std::string_view key, bool will);
    void notifyHandlesOfColorChange();

    std::weak_ptr<MNColorsContainer> m_colorsContainer; // the palette owns its colours
    // Weak: a handle owns its colour, so owning the handles back would keep both alive forever.
    // A handle taken away leaves an empty slot, closed up once they are many; each listed handle
    // has its place in m_handlePlaces, so that adding or removing one of thousands of handles
    // sharing the colour costs the same as one of a few (the whole list copied into every undo
    // step made a colour used by N objects cost the square of N).
    std::vector<std::weak_ptr<MNColorHandle>> m_colorHandles;
    // By address, each entry checked against its slot when found: a handle that ended while
    // listed leaves an entry that a later handle at the same address must not take for its own.
    std::unordered_map<const MNColorHandle*, std::size_t> m_handlePlaces;
    std::optional<std::size_t> placeOfHandle(const std::shared_ptr<MNColorHandle>& handle);
    std::size_t m_emptyHandleSlots = 0;
    void placeHandlesAnew();
    // Puts a handle taken away back where it was (undoing the removal), or last.
    void restoreColorHandle(const std::shared_ptr<MNColorHandle>& handle, std::size_t place);
    double m_r = 0;
    double m_g = 0;
    double m_b = 0;
    double m_a = 0;
    std::string m_permanentIdentifier;
    bool m_isUserCreated = false;
    bool m_isValid = false;
    std::string m_userColorDescription;
    mutable std::optional<std::string> m_cachedColorHash;
};
