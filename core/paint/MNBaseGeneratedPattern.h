#pragma once

// A paint drawn procedurally into an object's mask (stripes, a grid, a checkerboard and the
// kinds that follow): the base every kind shares. It keeps the host (delegate and owner in the
// timeline), the palette its colours live in and an archived random seed; it gives the kinds
// the setter conventions (undo, change reports, the host's change notice), the rendering
// contract and the list of kinds.
//
// Rendering: the host hands a bitmap context (1 unit = 1 pixel, y up), the object's mask image,
// the zoom (pixels per canvas unit) and the rects. Every kind first calls the base (which
// restarts the render's random sequence), then paints its design clipped to the mask.
//
// Threads: setters, copying and coding run on the main thread; renders run on compositors'
// threads and read an immutable snapshot of the parameters that every change replaces whole.
// Per-render state lives in the render context, never in the pattern.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "core/paint/MNGeneratedPatternRenderContext.h"

#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GraphicsContext;
}
class MNColorHandle;
class MNColorsContainer;
class MNGeneratedPatternDelegate;

class MNBaseGeneratedPattern : public MNTimelineAnimateableObject, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kChangedNotificationName = "MNGeneratedPatternChangedNotificationName";
    static constexpr const char* kValueKeyNotFound = "Value key not found!";

    // A new pattern of the class with its defaults and starting content; none for a class that
    // is no concrete kind.
    static std::shared_ptr<MNBaseGeneratedPattern> newPatternOfClass(const platform::ClassInfo& kind);
    template <class T> static std::shared_ptr<T> create()
    {
        auto pattern = std::make_shared<T>();
        pattern->initDefaults();
        pattern->chooseStartingContent();
        return pattern;
    }
    // Makes the kind's defaults (colour handles among them); run once after construction, and
    // by decoding before the keys are read.
    virtual void initDefaults() { refreshRenderValues(); }
    // What only a pattern made new gets, never a read or copied one (a kind that starts from a
    // random library item picks it here); nothing by default.
    virtual void chooseStartingContent() {}

    // --- The kinds, in menu order: the registered ones of stars, rects, ellipse, letters,
    // clipart, grid, checkerboard, stripes, Perlin noise and gradient Perlin noise.
    static const std::vector<std::string_view>& generatedPatternClassNames();
    static std::vector<const platform::ClassInfo*> generatedPatternClasses();
    // The localisation key of the kind's name.
    virtual std::string displayNameKey() const { return "NO NAME SET"; }

    // --- Host and palette
    std::shared_ptr<MNGeneratedPatternDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNGeneratedPatternDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<MNTimelineAnimateableObject> superObject() const { return m_superObject.lock(); }
    void setSuperObject(const std::shared_ptr<MNTimelineAnimateableObject>& owner) { m_superObject = owner; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    // Kinds pass the palette on to their colour handles.
    virtual void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    std::uint32_t randomNumberSeed() const { return m_randomNumberSeed; }
    void setRandomNumberSeed(std::uint32_t seed) { m_randomNumberSeed = seed; }

    // The next number of a render's sequence, 0 ... 1.
    static float randomNumber(MNGeneratedPatternRenderContext& render) { return render.randomNumber(); }
    // NO unless every colour handle of the kind is there and its colour opaque.
    virtual bool isOpaque() const;
    virtual std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const { return {}; }

    // Tells the host that the picture changed (after refreshing the render snapshot).
    void postGeneratedPatternChangedNotification();
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Rendering: paints the design for the mask rect, clipped to the mask laid over the
    // padded rect. The base restarts the render's random sequence and paints nothing.
    virtual void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const;

    // --- Timeline and change reporting
    std::string displayNameInTimeline() const override;
    // The text of the property description naming the key; "Value key not found!" for none.
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override { return superObject(); }
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    platform::ValueArray propertyEditDictionaries() const override { return {}; }

    // --- Archive and copy: the base's keys, then the kind's stored values in their order (a
    // kind overrides these only for what is no property, such as a path or a gradient).
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A default instance of the same kind with the seed and the stored values, set through the
    // setters (colour handles as copies).
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // A value a kind archives and copies: its property key, the archive key, how it is
    // archived, and for numbers the range a read value is held within (documents carry any
    // number; unbounded: read as stored).
    struct StoredValue {
        enum class Type { Float, Int32, Int64, ColorHandle };
        std::string_view key;
        std::string_view archiveKey;
        Type type = Type::Float;
        float minimum = -std::numeric_limits<float>::infinity();
        float maximum = std::numeric_limits<float>::infinity();
    };
    // The stored values in archive order: each class appends its own to its superclass's.
    virtual std::vector<StoredValue> storedValues() const { return {}; }

protected:
    // Rebuilds the snapshot renders read; kinds call it from their initialisation and after
    // decoding, the change notice calls it after every edit.
    virtual void refreshRenderValues() {}

    // The number-property convention (float or integer fields): nothing for an equal value (a
    // NaN never enters); else the setter with the old value for undo, the will and did reports
    // as float numbers around the store, and the change notice.
    template <class Self, class T> void changeNumber(T& field, T value, std::string_view key, void (Self::*setter)(T))
    {
        if (!(value < field || value > field))
            return;
        if (auto manager = undoManager())
            manager->registerUndo(static_cast<Self&>(*this), [old = field, setter](Self& s) { (s.*setter)(old); });
        reportNumberChange(key, float(field), float(value), [&] { field = value; });
        postGeneratedPatternChangedNotification();
    }
    void reportNumberChange(std::string_view key, float oldValue, float newValue, const std::function<void()>& store);

    // The colour-handle convention: nothing for the current handle; else the setter with the
    // old handle for undo, the old handle leaves (it keeps its colour, so undo brings back a
    // handle that still shows it), the new one joins with the pattern as its delegate, and the
    // change notice. Nothing goes to the change manager.
    template <class Self>
    void changeColorHandle(std::shared_ptr<MNColorHandle>& field, const std::shared_ptr<MNColorHandle>& handle,
                           void (Self::*setter)(const std::shared_ptr<MNColorHandle>&))
    {
        if (handle == field)
            return;
        if (auto manager = undoManager())
            manager->registerUndo(static_cast<Self&>(*this), [old = field, setter](Self& s) { (s.*setter)(old); });
        swapColorHandle(field, handle);
        postGeneratedPatternChangedNotification();
    }
    void swapColorHandle(std::shared_ptr<MNColorHandle>& field, const std::shared_ptr<MNColorHandle>& handle);
    // A handle on a new palette colour with the components.
    std::shared_ptr<MNColorHandle> newColorHandle(const platform::Color& color);
    // A colour read from the archive under the key; none (keep the default) when it does not
    // decode.
    std::shared_ptr<MNColorHandle> decodeColorHandle(platform::KeyedUnarchiver& coder, std::string_view key);
    // A number read from the archive: 0 when absent (as documents were written), 0 for a value
    // that is not finite.
    static float decodeNumber(platform::KeyedUnarchiver& coder, std::string_view key);
    // The colour renders paint with: none without a handle.
    static std::optional<platform::Color> colorOf(const std::shared_ptr<MNColorHandle>& handle);
    // A number held within the range; a NaN reads the lower end.
    static float clamped(float value, float minimum, float maximum)
    {
        return value > minimum ? (value < maximum ? value : maximum) : minimum;
    }
    // The localised text of a key in the core table.
    static std::string localized(std::string_view key);
    // A slider description for a number property and a colour description for a handle.
    platform::Value sliderDescription(std::string_view key, std::string_view textKey, float minimum, float maximum) const;
    // A slider over the range of the stored value of the key.
    platform::Value sliderDescription(std::string_view key, std::string_view textKey) const;
    platform::Value colorDescription(std::string_view key, std::string_view textKey) const;

    // Rendering helpers: clips the context to the mask laid over the padded rect (nothing for
    // the null mask); fills the rects with one colour as one shape.
    static void clipToMaskOverRect(platform::GraphicsContext& context, const platform::Image& mask, const platform::Rect& rect);
    // Draws the image into the rect, clipped to the mask laid over the padded rect.
    static void drawImageInRectClippedToMaskOverRect(platform::GraphicsContext& context, const platform::Image& image,
                                                     const platform::Rect& rect, const platform::Image& mask,
                                                     const platform::Rect& paddedRect);
    static void fillRectsWithColor(platform::GraphicsContext& context, const std::vector<platform::Rect>& rects,
                                   const std::optional<platform::Color>& color);
    // Whether a loop that advances by the step ends: a finite step above 0.
    static bool isUsableStep(double step) { return std::isfinite(step) && step > 0; }

    // A snapshot slot: renders take the current values, edits replace them whole.
    template <class Values> class Snapshot {
    public:
        std::shared_ptr<const Values> get() const
        {
            std::lock_guard lock(m_mutex);
            return m_values;
        }
        void set(std::shared_ptr<const Values> values)
        {
            std::lock_guard lock(m_mutex);
            m_values = std::move(values);
        }

    private:
        mutable std::mutex m_mutex;
        std::shared_ptr<const Values> m_values;
    };

private:
    std::weak_ptr<MNGeneratedPatternDelegate> m_delegate;
    std::weak_ptr<MNTimelineAnimateableObject> m_superObject;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::uint32_t m_randomNumberSeed = 0;
};
