/*
 * Holds what the generated patterns share: creating them by class, linking colour handles to
 * palette and host, reporting changes, describing editor rows, and archiving and copying. Most of
 * it is driven by storedValues(), a list that subclasses extend and that encoding, decoding,
 * copying and slider limits all walk through, reading and writing by property key. Changes flow
 * from a setter or colour handle to refreshRenderValues() and then to the host. The host supplies
 * the undo manager, while the owning object supplies the change manager. Many methods call
 * shared_from_this(), so a pattern must be owned by a shared_ptr before they run.
 */
#include "core/paint/MNBaseGeneratedPattern.h"

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGeneratedPatternDelegate.h"
#include "core/paint/MNGeneratedPatternThreads.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <cmath>

const platform::ClassInfo& MNBaseGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseGeneratedPattern>("MNBaseGeneratedPattern", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseGeneratedPattern)

// --- The kinds -------------------------------------------------------------------------------------

const std::vector<std::string_view>& MNBaseGeneratedPattern::generatedPatternClassNames()
{
    // The classes are named by string, so this base needs no header of its subclasses. The order
    // here is the order generatedPatternClasses() returns.
    static const std::vector<std::string_view> names = {
        "MNStarsGeneratedPattern",      "MNRectsGeneratedPattern",       "MNEllipseGeneratedPattern",
        "MNLettersGeneratedPattern",    "MNClipartGeneratedPattern",     "MNGridGeneratedPattern",
        "MNCheckerboardGeneratedPattern", "MNStripesGeneratedPattern",   "MNPerlinNoiseGeneratedPattern",
        "MNGradientPerlinNoiseGeneratedPattern",
    };
    return names;
}

std::vector<const platform::ClassInfo*> MNBaseGeneratedPattern::generatedPatternClasses()
{
    std::vector<const platform::ClassInfo*> classes;
    // A name that is not registered, is abstract or is no pattern is passed over silently, so the
    // result can be shorter than the list.
    for (const auto name : generatedPatternClassNames())
        if (const platform::ClassInfo* kind = platform::ClassRegistry::shared().classNamed(name))
            if (!kind->isAbstract() && kind->isSubclassOf(classInfo()))
                classes.push_back(kind);
    return classes;
}

namespace {

// Shared by newPatternOfClass() and copy(): makes a pattern with its defaults but without starting
// content, which a copy would only overwrite. The defaults are set after create() because they
// need the owning shared_ptr.
std::shared_ptr<MNBaseGeneratedPattern> defaultPatternOfClass(const platform::ClassInfo& kind)
{
    // The base class is compared by address as well, so asking for the base itself gives null
    // rather than a pattern with nothing to draw.
    if (kind.isAbstract() || !kind.isSubclassOf(MNBaseGeneratedPattern::classInfo()) ||
        &kind == &MNBaseGeneratedPattern::classInfo())
        return nullptr;
    auto pattern = std::dynamic_pointer_cast<MNBaseGeneratedPattern>(kind.create());
    if (pattern)
        pattern->initDefaults();
    return pattern;
}

} // namespace

// Makes a fresh pattern as a user would start with it; null when the class cannot be used.
std::shared_ptr<MNBaseGeneratedPattern> MNBaseGeneratedPattern::newPatternOfClass(const platform::ClassInfo& kind)
{
    auto pattern = defaultPatternOfClass(kind);
    if (pattern)
        pattern->chooseStartingContent();
    return pattern;
}

// --- Host and palette ------------------------------------------------------------------------------

void MNBaseGeneratedPattern::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // Kept before the handles are visited, so handles made or decoded later get the same palette.
    // Handles already on it are left alone.
    m_colorsContainer = container;
    for (const auto& handle : colorHandles())
        if (handle && handle->colorsContainer() != container)
            handle->setColorsContainer(container);
}

// One missing handle or one colour with alpha below 1 makes the pattern not opaque; with no
// handles at all the answer is true.
bool MNBaseGeneratedPattern::isOpaque() const
{
    for (const auto& handle : colorHandles())
        if (!handle || handle->platformColor().alpha() < 1.0)
            return false;
    return true;
}

void MNBaseGeneratedPattern::postGeneratedPatternChangedNotification()
{
    // The render values must be fresh before the host hears of the change, since it may redraw
    // from them at once. Without a host they are still refreshed.
    refreshRenderValues();
    if (auto host = delegate())
        host->generatedPatternDidChange(*this);
}

// Which handle changed does not matter: the render values are refreshed as a whole.
void MNBaseGeneratedPattern::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    postGeneratedPatternChangedNotification();
}

void MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext&, const platform::Image&, float, const platform::Rect&, const platform::Rect&,
    MNGeneratedPatternRenderContext& render) const
{
    // The base draws nothing. Restarting the sequence lets the same pattern take the same random
    // numbers on each render.
    render.restartRandomSequence();
}

// Narrows the context's clip and does not restore it, so the caller must save and restore the
// state around it. A null mask leaves the clip as it was.
void MNBaseGeneratedPattern::clipToMaskOverRect(platform::GraphicsContext& context, const platform::Image& mask,
                                                const platform::Rect& rect)
{
    if (!mask.isNull())
        context.clipToMask(rect, mask);
}

void MNBaseGeneratedPattern::drawImageInRectClippedToMaskOverRect(platform::GraphicsContext& context,
                                                                  const platform::Image& image, const platform::Rect& rect,
                                                                  const platform::Image& mask, const platform::Rect& paddedRect)
{
    // Returns before the spreading begins, so begin and end stay paired.
    if (image.isNull())
        return;
    // A picture-sized mask and image: both are taken in rows on every core.
    context.beginSpreadingWork(generatedPatternLoopOnEveryCore());
    // The saved state keeps the mask's clip from reaching later drawing. The mask is laid over
    // paddedRect while the image fills rect, so the two may differ in size.
    context.saveGState();
    clipToMaskOverRect(context, mask, paddedRect);
    context.drawImage(rect, image);
    context.restoreGState();
    context.endSpreadingWork();
}

void MNBaseGeneratedPattern::fillRectsWithColor(platform::GraphicsContext& context, const std::vector<platform::Rect>& rects,
                                                const std::optional<platform::Color>& color)
{
    if (rects.empty() || !color)
        return;
    // All rectangles go into one path and one fill, so a translucent colour is not laid down twice
    // where they overlap. The context keeps the new fill colour afterwards.
    platform::MutablePath shape;
    shape.addRects(rects.data(), rects.size());
    context.setFillColor(*color);
    context.fillPath(shape.path());
}

// --- Timeline and reports --------------------------------------------------------------------------

std::string MNBaseGeneratedPattern::localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

std::string MNBaseGeneratedPattern::displayNameInTimeline() const
{
    return localized(displayNameKey());
}

// Finds the label by building the editor rows and taking the first whose target key matches. An
// empty string means the row has no text; kValueKeyNotFound means no row edits that key.
std::string MNBaseGeneratedPattern::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    namespace Keys = MNPropertyDescriptionKeys;
    for (const auto& row : propertyEditDictionaries()) {
        const auto* dictionary = row.asDictionary();
        if (!dictionary)
            continue;
        const auto target = dictionary->find(Keys::kValueTargetKey);
        if (target == dictionary->end() || !target->second.asString() || *target->second.asString() != key)
            continue;
        const auto text = dictionary->find(Keys::kTextDescription);
        return text != dictionary->end() && text->second.asString() ? *text->second.asString() : std::string();
    }
    return kValueKeyNotFound;
}

std::shared_ptr<MNTimelineAnimateableObject> MNBaseGeneratedPattern::objectToGroupByInTimeline()
{
    // Passed up to the owner, so the pattern's tracks are grouped with the object it belongs to.
    auto owner = superObject();
    return owner ? owner->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNObjectsChangeManager> MNBaseGeneratedPattern::changeManager() const
{
    auto owner = superObject();
    return owner ? owner->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNBaseGeneratedPattern::undoManager() const
{
    // Undo comes from the host, not from the owner as the change manager does, so a pattern may
    // have one without the other.
    auto host = delegate();
    return host ? host->undoManagerForGeneratedPattern(*this) : nullptr;
}

void MNBaseGeneratedPattern::reportNumberChange(std::string_view key, float oldValue, float newValue,
                                                const std::function<void()>& store)
{
    // Fetched once, before the value changes, so that the "will" and "did" reports go to the same
    // manager whatever store() does.
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, key, platform::Value(oldValue));
    // The value is stored even when there is no manager to tell. It must stay between the two
    // reports, as the first announces the old value and the second the new one.
    store();
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, key, platform::Value(newValue));
}

// --- Colour handles --------------------------------------------------------------------------------

void MNBaseGeneratedPattern::swapColorHandle(std::shared_ptr<MNColorHandle>& field, const std::shared_ptr<MNColorHandle>& handle)
{
    // The old handle is unlinked before the new one is linked. If both are the same handle it ends
    // up registered again; in the reverse order it would be left without colour link and delegate.
    auto previous = std::move(field);
    field = handle;
    if (previous) {
        if (auto color = previous->color())
            color->removeColorHandle(previous);
        // From here on, changes of the old handle's colour no longer reach this pattern.
        previous->setDelegate(nullptr);
    }
    if (handle) {
        if (auto color = handle->color())
            color->addColorHandle(handle);
        handle->setDelegate(std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this()));
    }
}

std::shared_ptr<MNColorHandle> MNBaseGeneratedPattern::newColorHandle(const platform::Color& color)
{
    // The palette may still be null here, as when defaults are made before a container is set;
    // setColorsContainer() later hands it to the handles.
    return MNColorHandle::createWithColor(m_colorsContainer, std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this()),
                                          color);
}

std::shared_ptr<MNColorHandle> MNBaseGeneratedPattern::decodeColorHandle(platform::KeyedUnarchiver& coder, std::string_view key)
{
    return MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
        coder, key, m_colorsContainer, std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this()));
}

float MNBaseGeneratedPattern::decodeNumber(platform::KeyedUnarchiver& coder, std::string_view key)
{
    const float value = coder.decodeFloat(key);
    // NaN would slip through a clamp by comparison, so it is replaced first. The caller's clamp
    // still follows: with a minimum of 0.1, a NaN in the archive ends as 0.1.
    return std::isfinite(value) ? value : 0.0f;
}

std::optional<platform::Color> MNBaseGeneratedPattern::colorOf(const std::shared_ptr<MNColorHandle>& handle)
{
    return handle ? std::optional<platform::Color>(handle->platformColor()) : std::nullopt;
}

platform::Value MNBaseGeneratedPattern::sliderDescription(std::string_view key, std::string_view textKey, float minimum,
                                                          float maximum) const
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kValueTargetKey, std::string(key)},
        {Keys::kMinValue, platform::Value(minimum)},
        {Keys::kMaxValue, platform::Value(maximum)},
        {Keys::kTextDescription, localized(textKey)},
    };
}

platform::Value MNBaseGeneratedPattern::sliderDescription(std::string_view key, std::string_view textKey) const
{
    // Takes the limits from storedValues(), the same ones initWithCoder() clamps to, so a value
    // set with the slider survives saving and loading. A key not listed there gets 0 to 1.
    for (const auto& stored : storedValues())
        if (stored.key == key)
            return sliderDescription(key, textKey, stored.minimum, stored.maximum);
    return sliderDescription(key, textKey, 0.0f, 1.0f);
}

platform::Value MNBaseGeneratedPattern::colorDescription(std::string_view key, std::string_view textKey) const
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kValueTargetKey, std::string(key)},
        {Keys::kTextDescription, localized(textKey)},
    };
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNBaseGeneratedPattern::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    // The unsigned seed goes out as a signed number with the same bits: 4294967295 is written as
    // -1, and the cast in initWithCoder() turns it back.
    coder.encodeInt32(std::int32_t(m_randomNumberSeed), "randomNumberSeed");
    if (m_colorsContainer)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_colorsContainer)), "colorsContainer");
    using Type = StoredValue::Type;
    for (const auto& stored : storedValues()) {
        // Read by property key, so each key in storedValues() must be registered in the class's
        // classInfo(). The type must fit the property too, as it picks the archive call.
        const platform::Value value = valueForKey(stored.key);
        switch (stored.type) {
        case Type::Float:
            coder.encodeFloat(value.floatValue(), stored.archiveKey);
            break;
        case Type::Int32:
            coder.encodeInt32(std::int32_t(value.int64Value()), stored.archiveKey);
            break;
        case Type::Int64:
            coder.encodeInt64(value.int64Value(), stored.archiveKey);
            break;
        case Type::ColorHandle:
            // A missing handle writes nothing, and on reading the default colour then stays.
            if (auto handle = value.objectAs<MNColorHandle>())
                coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(handle)), stored.archiveKey);
            break;
        }
    }
}

void MNBaseGeneratedPattern::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // Defaults come first so that the archive's values replace them; run later, they would wipe
    // what was read.
    initDefaults();
    m_randomNumberSeed = std::uint32_t(coder.decodeInt32("randomNumberSeed"));
    // The palette is the document's; its colours may still be being read, so it is only kept.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    // Through the setters: nobody is told yet (no host), and a colour handle made by the
    // defaults leaves its colour. A colour that does not decode keeps the default.
    using Type = StoredValue::Type;
    for (const auto& stored : storedValues()) {
        switch (stored.type) {
        case Type::Float:
            // Numbers have no fallback to the default: whatever the coder returns is clamped and
            // set.
            setValueForKey(platform::Value(clamped(decodeNumber(coder, stored.archiveKey), stored.minimum, stored.maximum)),
                           stored.key);
            break;
        case Type::Int32:
        case Type::Int64: {
            // Both widths are read as 64 bits and compared as doubles. The bound 9.2e18 lies just
            // under the largest 64-bit integer, so the cast back cannot overflow.
            const double number = double(coder.decodeInt64(stored.archiveKey));
            const double low = std::fmax(double(stored.minimum), stored.type == Type::Int32 ? -2147483648.0 : -9.2e18);
            const double high = std::fmin(double(stored.maximum), stored.type == Type::Int32 ? 2147483647.0 : 9.2e18);
            // With limits 1 and 50, an archived 80 becomes 50 and a 0 becomes 1.
            setValueForKey(platform::Value(std::int64_t(number > low ? (number < high ? number : high) : low)), stored.key);
            break;
        }
        case Type::ColorHandle:
            if (auto handle = decodeColorHandle(coder, stored.archiveKey))
                setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(handle)), stored.key);
            break;
        }
    }
    // Run last, so the render values reflect the seed and all the values just read.
    refreshRenderValues();
}

std::shared_ptr<platform::Object> MNBaseGeneratedPattern::copy() const
{
    // objectClass() gives the actual subclass, so this one method copies every kind. Palette, host
    // and owner are not passed on here; whoever takes the copy has to supply them.
    auto made = defaultPatternOfClass(objectClass());
    if (!made)
        return nullptr;
    made->setRandomNumberSeed(m_randomNumberSeed);
    for (const auto& stored : storedValues()) {
        platform::Value value = valueForKey(stored.key);
        // The handle is copied too. swapColorHandle() points a handle's delegate at its new
        // pattern, so a shared one would stop reporting to the original.
        if (stored.type == StoredValue::Type::ColorHandle)
            if (auto handle = value.objectAs<MNColorHandle>())
                value = platform::Value(std::static_pointer_cast<platform::Object>(platform::copyAs<MNColorHandle>(handle)));
        made->setValueForKey(value, stored.key);
    }
    return made;
}

void MNBaseGeneratedPattern::teardown()
{
    // The handles are torn down while the palette is still held; then the links to palette, host
    // and owner are dropped, and the base class goes last.
    for (const auto& handle : colorHandles())
        if (handle)
            handle->teardown();
    m_colorsContainer.reset();
    m_delegate.reset();
    m_superObject.reset();
    MNTimelineAnimateableObject::teardown();
}
