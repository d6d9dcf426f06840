#include "core/paint/MNColor.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNColor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColor>("MNColor", MNChangeManagerAwareObject::classInfo())
            .supportsSecureCoding()
            .property("r", &MNColor::r, &MNColor::setR)
            .property("g", &MNColor::g, &MNColor::setG)
            .property("b", &MNColor::b, &MNColor::setB)
            .property("a", &MNColor::a, &MNColor::setA)
            .property("colorHash", &MNColor::colorHash)
            .property("hexadecimalColorString", &MNColor::hexadecimalColorString)
            .property("isUserCreated", &MNColor::isUserCreated, &MNColor::setIsUserCreated)
            .property("userColorDescription", &MNColor::userColorDescription, &MNColor::setUserColorDescription)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColor)

namespace {

double clampedComponent(double value)
{
    if (value > 1.0 || std::isnan(value))
        return 1.0;
    if (value < 0.0)
        return 0.0;
    return value;
}

// Hue wrapped into 0 ... 1 by whole turns (a non-finite hue reads as 0).
float wrappedHue(float hue)
{
    if (!std::isfinite(hue))
        return 0.0f;
    if (hue < 0.0f || hue > 1.0f) {
        hue = hue - std::floor(hue);
        // An exact whole turn above 1 lands on 0, as the stepwise wrap does for 2, 3, ...
    }
    return hue;
}

float clamped01(float value)
{
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------

std::shared_ptr<MNColor> MNColor::create(const std::shared_ptr<MNColorsContainer>& container)
{
    return create(container, false);
}

std::shared_ptr<MNColor> MNColor::create(const std::shared_ptr<MNColorsContainer>& container, bool skip)
{
    auto color = std::make_shared<MNColor>();
    color->initWithColorsContainerSkipCreatingPermanentIdentifierAndRandomColor(container, skip);
    return color;
}

void MNColor::initWithColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    initWithColorsContainerSkipCreatingPermanentIdentifierAndRandomColor(container, false);
}

void MNColor::initWithColorsContainerSkipCreatingPermanentIdentifierAndRandomColor(
    const std::shared_ptr<MNColorsContainer>& container, bool skip)
{
    m_colorsContainer = container;
    if (container)
        setLatestUndoManager(container->undoManager());
    if (!skip) {
        m_permanentIdentifier = platform::Identifiers::makeUUIDString();
        // A random hue in steps of 0.36 degrees at full saturation and value.
        const float hue = static_cast<float>(ProcessRandom::next() % 1000) * 0.001f;
        convertHSVtoRGB(hue, 1.0, 1.0, &m_r, &m_g, &m_b);
        m_a = 1.0;
    }
    m_isValid = true;
}

void MNColor::teardown()
{
    m_cachedColorHash.reset();
    m_permanentIdentifier.clear();
    m_colorHandles.clear();
    m_colorsContainer.reset();
    m_userColorDescription.clear();
    MNChangeManagerAwareObject::teardown();
}

// --- Archiving ---------------------------------------------------------------------------------

void MNColor::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    coder.encodeObjects(colorHandles(), "colorHandles");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
    coder.encodeDouble(m_r, "r");
    coder.encodeDouble(m_g, "g");
    coder.encodeDouble(m_b, "b");
    coder.encodeDouble(m_a, "a");
    coder.encodeBool(m_isUserCreated, "isUserCreated");
    if (!m_userColorDescription.empty())
        coder.encodeString(m_userColorDescription, "userColorDescription");
    coder.encodeString(m_permanentIdentifier.empty() ? platform::Identifiers::makeUUIDString() : m_permanentIdentifier,
                       "permanentIdentifier");
}

void MNColor::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    auto handles = coder.decodeObjectsOfClass<MNColorHandle>("colorHandles");
    if (!handles.empty())
        m_colorHandles.assign(handles.begin(), handles.end());
    // A back reference while the palette is still being read: stored, not called.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    m_r = coder.decodeDouble("r");
    m_g = coder.decodeDouble("g");
    m_b = coder.decodeDouble("b");
    m_a = coder.decodeDouble("a");
    m_isUserCreated = coder.decodeBool("isUserCreated");
    m_userColorDescription = coder.decodeString("userColorDescription").value_or("");
    auto identifier = coder.decodeString("permanentIdentifier");
    m_permanentIdentifier = identifier && !identifier->empty() ? *identifier : platform::Identifiers::globallyUniqueString();
    m_isValid = true;
}

std::shared_ptr<platform::Object> MNColor::copy() const
{
    auto copy = MNColor::create(nullptr, true);
    copy->m_r = m_r;
    copy->m_g = m_g;
    copy->m_b = m_b;
    copy->m_a = m_a;
    copy->m_isUserCreated = m_isUserCreated;
    copy->m_userColorDescription = m_userColorDescription;
    copy->m_permanentIdentifier = m_permanentIdentifier;
    return copy;
}

bool MNColor::isEqual(const platform::Object& other) const
{
    const auto* color = dynamic_cast<const MNColor*>(&other);
    return color && color->m_r == m_r && color->m_g == m_g && color->m_b == m_b && color->m_a == m_a;
}

// --- Components --------------------------------------------------------------------------------

void MNColor::setR(double r)
{
    if (r != m_r) {
        m_r = r;
        dropCachedHash();
    }
}

void MNColor::setG(double g)
{
    if (g != m_g) {
        m_g = g;
        dropCachedHash();
    }
}

void MNColor::setB(double b)
{
    if (b != m_b) {
        m_b = b;
        dropCachedHash();
    }
}

void MNColor::setA(double a)
{
    if (a != m_a) {
        m_a = a;
        dropCachedHash();
    }
}

void MNColor::announce(std::string_view key, bool will)
{
    if (!platform::isMainThread())
        return;
    if (will)
        willChangeValueForKey(key);
    else
        didChangeValueForKey(key);
}

void MNColor::setRAndGAndBAndA(double r, double g, double b, double a)
{
    if (r == m_r && g == m_g && b == m_b && a == m_a)
        return;
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [r = m_r, g = m_g, b = m_b, a = m_a](MNColor& c) { c.setRAndGAndBAndA(r, g, b, a); });
    auto self = std::static_pointer_cast<MNColor>(shared_from_this());
    announce("colorHash", true);
    m_r = clampedComponent(r);
    m_g = clampedComponent(g);
    m_b = clampedComponent(b);
    m_a = clampedComponent(a);
    // Before the palette hears of it: its clean-up compares colours by their hashes.
    dropCachedHash();
    if (auto container = colorsContainer())
        container->colorDidChange(self);
    notifyHandlesOfColorChange();
    announce("colorHash", false);
}

void MNColor::notifyHandlesOfColorChange()
{
    const bool mainThread = platform::isMainThread();
    const auto handles = colorHandles(); // delegates may move handles
    for (const auto& handle : handles) {
        if (mainThread)
            handle->willChangeValueForKey("color");
        if (auto delegate = handle->delegate())
            delegate->colorInColorHandleDidChange(handle);
        if (mainThread)
            handle->didChangeValueForKey("color");
    }
}

void MNColor::setRAndGAndBAndAFromColorHandle(double r, double g, double b, double a,
                                              const std::shared_ptr<MNColorHandle>& handle)
{
    if (r == m_r && g == m_g && b == m_b && a == m_a)
        return;
    auto container = colorsContainer();
    if (!container) {
        setRAndGAndBAndA(r, g, b, a);
        return;
    }
    auto self = std::static_pointer_cast<MNColor>(shared_from_this());
    if (!handle) {
        setRAndGAndBAndA(r, g, b, a);
    } else if (auto existing = container->findColorWithRAndGAndBAndANotContainedInColors(r, g, b, a, {self})) {
        handle->setColor(existing);
    } else if (numberOfColorHandles() < 2) {
        setRAndGAndBAndA(r, g, b, a);
    } else {
        handle->setColor(MNColorsContainer::newColorInContainerWithRAndGAndBAndA(container, r, g, b, a));
    }
    container->cleanUp();
}

void MNColor::setHueAndSaturationAndValueAndAlphaFromColorHandle(float hue, float saturation, float value, float alpha,
                                                                 const std::shared_ptr<MNColorHandle>& handle)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(wrappedHue(hue), clamped01(saturation), clamped01(value), &r, &g, &b);
    setRAndGAndBAndAFromColorHandle(r, g, b, clamped01(alpha), handle);
}

void MNColor::shiftHueAndSaturationAndValueFromColorHandle(float hue, float saturation, float value,
                                                           const std::shared_ptr<MNColorHandle>& handle)
{
    const float newHue = wrappedHue(static_cast<float>(h()) + hue);
    const double newSaturation = s() + saturation;
    const double newValue = v() + value;
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(newHue, newSaturation, newValue, &r, &g, &b);
    setRAndGAndBAndAFromColorHandle(r, g, b, m_a, handle);
}

void MNColor::setFromPlatformColor(const std::optional<platform::Color>& color)
{
    if (!color)
        return;
    const platform::Color rgb = color->toGenericRGB();
    setRAndGAndBAndA(rgb.components[0], rgb.components[1], rgb.components[2], rgb.components[3]);
}

// --- Derived values ----------------------------------------------------------------------------

double MNColor::h() const
{
    double hue = 0;
    convertRGBtoHSV(m_r, m_g, m_b, &hue, nullptr, nullptr);
    return hue;
}

double MNColor::s() const
{
    double saturation = 0;
    convertRGBtoHSV(m_r, m_g, m_b, nullptr, &saturation, nullptr);
    return saturation;
}

double MNColor::v() const
{
    return std::max({m_r, m_g, m_b});
}

double MNColor::saturationForSorting() const
{
    return s() + 0.1 * v();
}

double MNColor::lightnessForSorting() const
{
    return v() + 0.10000000149011612 - 0.10000000149011612 * s();
}

std::string MNColor::colorHash() const
{
    if (!m_cachedColorHash) {
        std::string text = fmt::format("{:.2f};{:.2f};{:.2f};{:.2f}", m_r, m_g, m_b, m_a);
        if (text.size() > 31)
            text.resize(31);
        m_cachedColorHash = std::move(text);
    }
    return *m_cachedColorHash;
}

std::string MNColor::hexadecimalColorString() const
{
    // Decoded components are stored unchanged: keep the text two digits per channel.
    auto byte = [](double component) {
        const double scaled = component * 255.0;
        if (!(scaled > 0))
            return 0;
        return scaled >= 255.0 ? 255 : static_cast<int>(scaled);
    };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(m_r), byte(m_g), byte(m_b));
}

// --- Identity, name, membership ----------------------------------------------------------------

std::string MNColor::permanentIdentifier()
{
    if (m_permanentIdentifier.empty())
        m_permanentIdentifier = platform::Identifiers::makeUUIDString();
    return m_permanentIdentifier;
}

void MNColor::setPermanentIdentifier(const std::string& identifier)
{
    if (identifier == m_permanentIdentifier)
        return;
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [old = m_permanentIdentifier](MNColor& c) { c.setPermanentIdentifier(old); });
    m_permanentIdentifier = identifier;
}

void MNColor::setIsUserCreated(bool userCreated)
{
    if (userCreated == m_isUserCreated)
        return;
    auto container = colorsContainer();
    if (container)
        container->willChangeValueForKey("colors");
    m_isUserCreated = userCreated;
    if (container)
        container->didChangeValueForKey("colors");
    setUserColorDescription(std::string());
}

void MNColor::setUserColorDescription(const std::string& description)
{
    if (description == m_userColorDescription)
        return;
    // Observers of the colour itself (a swatch showing it as its tooltip) hear of it too.
    announce("userColorDescription", true);
    m_userColorDescription = description;
    announce("userColorDescription", false);
    const auto handles = colorHandles();
    for (const auto& handle : handles)
        handle->userColorDescriptionDidChange();
}

std::string MNColor::generatedColorDescription() const
{
    auto bundle = platform::Bundle::named("core");
    auto text = [&](std::string_view key) {
        return bundle ? bundle->localizedStringForKey(key, {}, "Localizable") : std::string(key);
    };
    const std::size_t users = numberOfColorHandles();
    if (users == 0)
        return text("_MNColor_ColorNotUsedInCanvas");
    if (users == 1)
        return text("_MNColor_ColorUsedInOneObject");
    // The format holds one integer conversion ("%ld" or "%d"); the number replaces it.
    std::string format = text("_MNColor_ColorUsedInNObjects");
    const std::string number = std::to_string(users);
    for (std::string_view conversion : {"%ld", "%lu", "%d", "%@"}) {
        if (auto at = format.find(conversion); at != std::string::npos)
            return format.replace(at, conversion.size(), number);
    }
    return format;
}

void MNColor::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    if (container == m_colorsContainer.lock())
        return;
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [old = m_colorsContainer](MNColor& c) { c.setColorsContainer(old.lock()); });
    m_colorsContainer = container;
    if (container) {
        container->addColor(std::static_pointer_cast<MNColor>(shared_from_this()));
        setLatestUndoManager(container->undoManager());
    }
}

// --- Handle list -------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNColorHandle>> MNColor::colorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    handles.reserve(m_colorHandles.size());
    for (const auto& weak : m_colorHandles)
        if (auto handle = weak.lock())
            handles.push_back(std::move(handle));
    return handles;
}

std::size_t MNColor::numberOfColorHandles() const
{
    return static_cast<std::size_t>(
        std::count_if(m_colorHandles.begin(), m_colorHandles.end(), [](const auto& weak) { return !weak.expired(); }));
}

void MNColor::addColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    auto handles = colorHandles();
    if (!handle || std::find(handles.begin(), handles.end(), handle) != handles.end())
        return;
    handles.push_back(handle);
    setColorHandles(handles);
}

void MNColor::removeColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    auto handles = colorHandles();
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it == handles.end())
        return;
    handles.erase(it);
    setColorHandles(handles);
}

void MNColor::setColorHandles(const std::vector<std::shared_ptr<MNColorHandle>>& handles)
{
    auto old = colorHandles();
    if (handles == old)
        return;
    // The step holds the handles it brings back, as the properties they belong to would.
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [old = std::move(old)](MNColor& c) { c.setColorHandles(old); });
    announce("colorHandles", true);
    m_colorHandles.assign(handles.begin(), handles.end());
    announce("colorHandles", false);
    if (auto container = colorsContainer())
        container->colorDidChange(std::static_pointer_cast<MNColor>(shared_from_this()));
}

// --- Platform colours --------------------------------------------------------------------------

platform::Color MNColor::platformColor() const
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(static_cast<float>(m_r), static_cast<float>(m_g),
                                                             static_cast<float>(m_b), static_cast<float>(m_a));
}

platform::Color MNColor::opaquePlatformColor() const
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(static_cast<float>(m_r), static_cast<float>(m_g),
                                                             static_cast<float>(m_b), 1.0f);
}

void MNColor::setAsFillColorInCGContext(platform::GraphicsContext& context) const
{
    context.setFillColor(createCGColorRef());
}

void MNColor::setAsStrokeColorInCGContext(platform::GraphicsContext& context) const
{
    context.setStrokeColor(createCGColorRef());
}

std::vector<std::shared_ptr<MNBaseObject>> MNColor::findReferencingBaseObjectsOfColor() const
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (const auto& handle : colorHandles())
        if (auto object = handle->findReferencingBaseObject())
            objects.push_back(std::move(object));
    return objects;
}
