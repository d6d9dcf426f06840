/*
 * Holds the value, the users and the palette membership of one colour, and passes each kind of
 * change on to whoever depends on it. An undoable change registers its reverse first, then stores
 * the new state, drops the cached hash, and tells the palette and finally the delegates of the
 * handles. An edit that comes through one handle first decides whether that handle moves to
 * another colour or this one changes for all its users. The handle list and its address index
 * describe the same slots, so they have to be updated together.
 */
#include "core/paint/MNColor.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVNumberText.h"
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
    // The function-local static makes registration happen once, on the first call. Properties
    // listed with a getter alone, such as colorHash, can be read by key but not set.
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

// NaN fails both range comparisons, so without its own test it would be returned unchanged.
// Examples: 1.3 gives 1, -0.2 gives 0, NaN gives 1.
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
        // Subtracting the floor works for both signs: 1.25 - 1 = 0.25, and -0.25 - (-1) = 0.75. A
        // hue of exactly 1 never gets here and stays 1, while 2 becomes 0.
        hue = hue - std::floor(hue);
        // An exact whole turn above 1 lands on 0, as the stepwise wrap does for 2, 3, ...
    }
    return hue;
}

// For the float inputs of the HSV setter. NaN reads as 0 here, unlike in clampedComponent where it
// reads as 1, and is tested first because clamping cannot bring it into range.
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

// Both creation paths and the plain initialiser end here. The palette is only remembered weakly
// and lends its undo manager; the colour is not added to its list.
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
        // The draw modulo 1000 gives hues 0 to 0.999, so a draw of 250 is hue 0.25 (90 degrees):
        // red 0.5, green 1, blue 0. The results go straight into the fields, without undo step or
        // announcement.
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
    // With the list already empty this only clears the address index and sets the empty-slot count
    // back to 0, so no place outlives the slot it named.
    placeHandlesAnew();
    m_colorsContainer.reset();
    m_userColorDescription.clear();
    MNChangeManagerAwareObject::teardown();
}

// --- Archiving ---------------------------------------------------------------------------------

void MNColor::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    // colorHandles() answers live handles only, so empty slots and expired entries never reach the
    // archive and the list is read back closed up.
    coder.encodeObjects(colorHandles(), "colorHandles");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
    coder.encodeDouble(m_r, "r");
    coder.encodeDouble(m_g, "g");
    coder.encodeDouble(m_b, "b");
    coder.encodeDouble(m_a, "a");
    coder.encodeBool(m_isUserCreated, "isUserCreated");
    // The key is left out when there is no description; initWithCoder reads a missing key as the
    // empty string, so both forms load alike.
    if (!m_userColorDescription.empty())
        coder.encodeString(m_userColorDescription, "userColorDescription");
    coder.encodeString(m_permanentIdentifier.empty() ? platform::Identifiers::makeUUIDString() : m_permanentIdentifier,
                       "permanentIdentifier");
}

void MNColor::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    auto handles = coder.decodeObjectsOfClass<MNColorHandle>("colorHandles");
    if (!handles.empty()) {
        m_colorHandles.assign(handles.begin(), handles.end());
        // The index is not archived. Without this rebuild placeOfHandle would find none of the
        // decoded handles: adding one would list it twice and removing one would do nothing.
        placeHandlesAnew();
    }
    // A back reference while the palette is still being read: stored, not called.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    // The components are taken as stored, without clamping, so values outside 0 ... 1 survive
    // loading until the next setRAndGAndBAndA.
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
    // Skipping avoids a random colour and a new identifier that the assignments below would
    // overwrite at once. Without a palette the copy takes no undo manager from one either.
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

namespace {
std::atomic<std::uint64_t> listedColorsComponentsGeneration{0};
}

// Takes the components as they were before the change; the new ones are already in the fields when
// this runs. A colour that no palette lists returns at once.
void MNColor::componentsChanged(double r, double g, double b, double a)
{
    std::int32_t listings = m_paletteListings.load(std::memory_order_relaxed);
    if (listings == 0)
        return;
    // Its own palette files it again; any other palette listing it looks again when next asked.
    if (auto own = colorsContainer(); own && own->lists(*this)) {
        // The own palette gets the old values directly and so is taken off the count. With two
        // listings one remains and the generation below goes up; with the own palette as the only
        // one, nothing remains and the generation stays.
        own->colorComponentsChanged(*this, r, g, b, a);
        --listings;
    }
    if (listings > 0)
        listedColorsComponentsGeneration.fetch_add(1, std::memory_order_relaxed);
}

// The number means nothing by itself: a reader keeps the last one it saw and looks again when it
// differs. It is shared by all colours, so it does not tell which one changed.
std::uint64_t MNColor::componentsGenerationOfListedColors()
{
    return listedColorsComponentsGeneration.load(std::memory_order_relaxed);
}

void MNColor::setR(double r)
{
    if (r != m_r) {
        const double old = m_r;
        m_r = r;
        dropCachedHash();
        // The old red travels with the three untouched components, which together make the
        // complete former colour. For (0.2, 0.5, 0.5, 1) with red set to 0.8, the palette is told
        // 0.2, 0.5, 0.5, 1. The other three setters follow the same pattern.
        componentsChanged(old, m_g, m_b, m_a);
    }
}

void MNColor::setG(double g)
{
    if (g != m_g) {
        const double old = m_g;
        m_g = g;
        dropCachedHash();
        componentsChanged(m_r, old, m_b, m_a);
    }
}

void MNColor::setB(double b)
{
    if (b != m_b) {
        const double old = m_b;
        m_b = b;
        dropCachedHash();
        componentsChanged(m_r, m_g, old, m_a);
    }
}

void MNColor::setA(double a)
{
    if (a != m_a) {
        const double old = m_a;
        m_a = a;
        dropCachedHash();
        componentsChanged(m_r, m_g, m_b, old);
    }
}

// Key-value messages come in will/did pairs, so a change has to call this once before and once
// after storing. Off the main thread both halves are dropped, which keeps the pairs balanced.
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
    // Registered while the fields still hold the old values. Undoing runs this same method, which
    // registers the opposite step in turn, so redo needs no code of its own.
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [r = m_r, g = m_g, b = m_b, a = m_a](MNColor& c) { c.setRAndGAndBAndA(r, g, b, a); });
    // Needs the colour to be owned by a shared_ptr. The extra reference also keeps it alive while
    // the palette and the delegates run code that may let go of it.
    auto self = std::static_pointer_cast<MNColor>(shared_from_this());
    announce("colorHash", true);
    const double oldR = m_r, oldG = m_g, oldB = m_b, oldA = m_a;
    m_r = clampedComponent(r);
    m_g = clampedComponent(g);
    m_b = clampedComponent(b);
    m_a = clampedComponent(a);
    // Before the palette hears of it: its clean-up compares colours by their hashes.
    dropCachedHash();
    componentsChanged(oldR, oldG, oldB, oldA);
    if (auto container = colorsContainer())
        container->colorDidChange(self);
    notifyHandlesOfColorChange();
    announce("colorHash", false);
}

// Tells each live handle's delegate that the colour behind it has changed, though the handle still
// points to the same colour object. The delegate call sits between will and did, so observers of
// the handle's key hear last.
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
    // A free colour has no palette to search or to add to, so it changes in place for all its
    // handles.
    auto container = colorsContainer();
    if (!container) {
        setRAndGAndBAndA(r, g, b, a);
        return;
    }
    // Passed to the search so that it does not answer this colour itself. It also keeps the colour
    // alive to the end of the call, even if the handle leaves it and the palette then drops it.
    auto self = std::static_pointer_cast<MNColor>(shared_from_this());
    if (!handle) {
        setRAndGAndBAndA(r, g, b, a);
    } else if (auto existing = container->findColorWithRAndGAndBAndANotContainedInColors(r, g, b, a, {self})) {
        // Tried before the user count, so even an unshared colour is left for an equal one the
        // palette already has, instead of becoming a second entry of the same value.
        handle->setColor(existing);
    } else if (numberOfColorHandlesUpTo(2) < 2) {
        // No other live handle uses the colour, so changing it in place affects nobody else.
        // Counting stops at two, since a higher number would not alter the choice.
        setRAndGAndBAndA(r, g, b, a);
    } else {
        // Shared by others: if three shapes use one red and one of them turns blue, its handle
        // gets a new blue and the other two keep this red.
        handle->setColor(MNColorsContainer::newColorInContainerWithRAndGAndBAndA(container, r, g, b, a));
    }
    // Comes after the handle has moved, because only then does the number of users show whether
    // this colour is still needed.
    container->cleanUp();
}

void MNColor::setHueAndSaturationAndValueAndAlphaFromColorHandle(float hue, float saturation, float value, float alpha,
                                                                 const std::shared_ptr<MNColorHandle>& handle)
{
    double r = 0, g = 0, b = 0;
    // Hue goes round while the other inputs stop at their ends: hue 1.25 becomes 0.25, but
    // saturation 1.25 becomes 1.
    convertHSVtoRGB(wrappedHue(hue), clamped01(saturation), clamped01(value), &r, &g, &b);
    setRAndGAndBAndAFromColorHandle(r, g, b, clamped01(alpha), handle);
}

void MNColor::shiftHueAndSaturationAndValueFromColorHandle(float hue, float saturation, float value,
                                                           const std::shared_ptr<MNColorHandle>& handle)
{
    // The shift is relative to the current colour and may cross the end of the colour circle: hue
    // 0.9 shifted by 0.2 gives about 0.1. Alpha is passed on as it is.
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
    // Converted first, because the four components are only red, green, blue and alpha in an RGB
    // space. The change then applies to all handles sharing this colour, with no splitting.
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
    // The HSV value is by definition the largest of the three channels, so the full conversion is
    // not needed.
    return std::max({m_r, m_g, m_b});
}

double MNColor::saturationForSorting() const
{
    // Saturation leads and brightness separates near ties: at saturation 1, value 1 gives 1.1 and
    // value 0.5 gives 1.05. A small lead can be overtaken: saturation 0.95 with value 1 gives
    // 1.05, ahead of saturation 1 with value 0.2 at 1.02.
    return s() + 0.1 * v();
}

double MNColor::lightnessForSorting() const
{
    // Of two equally bright colours the paler sorts higher: white (value 1, saturation 0) gives
    // about 1.1, pure red (value 1, saturation 1) gives 1. The constant is the float 0.1 widened
    // to double.
    return v() + 0.10000000149011612 - 0.10000000149011612 * s();
}

std::string MNColor::colorHash() const
{
    if (!m_cachedColorHash) {
        // Two decimals make the hash coarser than isEqual: 0.501 and 0.499 both read 0.50. An
        // opaque orange gives 1.00;0.50;0.00;1.00, which is 19 characters, so the cut to 31 only
        // matters for components far outside 0 ... 1.
        std::string text = fmt::format("{:.2f};{:.2f};{:.2f};{:.2f}", m_r, m_g, m_b, m_a);
        if (text.size() > 31)
            text.resize(31);
        m_cachedColorHash = std::move(text);
    }
    return *m_cachedColorHash;
}

std::string MNColor::hexadecimalColorString() const
{
    // Decoded components are stored unchanged: the text keeps two digits per channel.
    return HVNumberText::hexadecimalColorString(m_r, m_g, m_b);
}

// --- Identity, name, membership ----------------------------------------------------------------

std::string MNColor::permanentIdentifier()
{
    // Asking is what creates the identifier of a colour made with skip; it is then stored, so
    // later calls answer the same one. No undo step is registered for this.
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
    // Cleared whichever way the flag changes, so a caller wanting both must set the flag first and
    // the description afterwards.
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
    // Without the bundle the key itself is the text, so the method still answers something
    // readable by a developer.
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
    // The number is put in by text replacement, not by a printf-style call, so a translation with
    // an unexpected conversion cannot misread an argument. Only the first match is replaced, and a
    // text without any comes back unchanged.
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
    // Goes to the undo manager in use before the move, as the new palette's is taken over only at
    // the end. The old palette is captured weakly: the step does not keep it alive, and if it is
    // gone by then, undoing leaves the colour free.
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [old = m_colorsContainer](MNColor& c) { c.setColorsContainer(old.lock()); });
    // Stored before addColor, so the palette is already this colour's own while it lists it.
    m_colorsContainer = container;
    if (container) {
        container->addColor(std::static_pointer_cast<MNColor>(shared_from_this()));
        setLatestUndoManager(container->undoManager());
    }
}

// --- Handle list -------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNColorHandle>> MNColor::colorHandles() const
{
    // The answer owns its handles, so callers can go through it while the member list changes or
    // other owners release them.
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

std::size_t MNColor::numberOfColorHandlesUpTo(std::size_t limit) const
{
    std::size_t found = 0;
    for (auto it = m_colorHandles.begin(); found < limit && it != m_colorHandles.end(); ++it)
        found += !it->expired();
    return found;
}

// Closes the list up and rebuilds the index, keeping the order and the first of any duplicates.
// For A, empty, B, A: A goes to place 0, the gap is skipped, B moves to place 1, the second A is
// refused by the index, and the list is cut to two.
void MNColor::placeHandlesAnew()
{
    m_handlePlaces.clear();
    m_emptyHandleSlots = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_colorHandles.size(); ++i) {
        auto& slot = m_colorHandles[i];
        // Empty slots and handles listed twice go; expired handles keep their place until the
        // list is next closed up, as they always did (no live handle can be looked up as one).
        if (slot.owner_before(std::weak_ptr<MNColorHandle>()) == false &&
            std::weak_ptr<MNColorHandle>().owner_before(slot) == false)
            continue;
        if (const auto live = slot.lock(); live && !m_handlePlaces.emplace(live.get(), kept).second)
            continue;
        if (kept != i)
            m_colorHandles[kept] = std::move(slot);
        ++kept;
    }
    m_colorHandles.resize(kept);
}

std::optional<std::size_t> MNColor::placeOfHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (!handle)
        return std::nullopt;
    const auto found = m_handlePlaces.find(handle.get());
    if (found == m_handlePlaces.end())
        return std::nullopt;
    const std::size_t place = found->second;
    // Neither ordering before the other means the same ownership, which tells a listed handle from
    // a later one that merely reuses its address. An expired slot still keeps its ownership
    // identity, so the comparison works there too.
    if (place < m_colorHandles.size() && !m_colorHandles[place].owner_before(handle) && !handle.owner_before(m_colorHandles[place]))
        return place;
    // Left by a handle that ended while listed, at the address this one now has.
    m_handlePlaces.erase(found);
    return std::nullopt;
}

void MNColor::addColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (!handle || placeOfHandle(handle))
        return;
    // The step holds the handle it takes back, as the property it belongs to would.
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [handle](MNColor& c) { c.removeColorHandle(handle); });
    announce("colorHandles", true);
    // The size read before the append is the place the handle is about to get; swapping these two
    // lines would index it one too far.
    m_handlePlaces[handle.get()] = m_colorHandles.size();
    m_colorHandles.emplace_back(handle);
    announce("colorHandles", false);
    if (auto container = colorsContainer())
        container->colorDidChange(std::static_pointer_cast<MNColor>(shared_from_this()));
}

void MNColor::removeColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    const auto listed = placeOfHandle(handle);
    if (!listed)
        return;
    const std::size_t place = *listed;
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [handle, place](MNColor& c) { c.restoreColorHandle(handle, place); });
    announce("colorHandles", true);
    m_handlePlaces.erase(handle.get());
    // The slot is emptied, not erased: erasing would shift all later handles and make their
    // indexed places wrong.
    m_colorHandles[place].reset();
    ++m_emptyHandleSlots;
    // Closing up walks the whole list, so it waits until more than 16 slots, and more than half of
    // them all, are empty. In a list of 40, the 20th removal leaves it alone (40 is not above 40)
    // and the 21st closes it up to 19.
    if (m_emptyHandleSlots > 16 && m_emptyHandleSlots * 2 > m_colorHandles.size())
        placeHandlesAnew();
    announce("colorHandles", false);
    if (auto container = colorsContainer())
        container->colorDidChange(std::static_pointer_cast<MNColor>(shared_from_this()));
}

void MNColor::restoreColorHandle(const std::shared_ptr<MNColorHandle>& handle, std::size_t place)
{
    if (!handle || placeOfHandle(handle))
        return;
    // Still empty (nothing closed the list up since): back in its slot, so the handles keep the
    // order they had.
    const bool slotFree = place < m_colorHandles.size() && m_emptyHandleSlots > 0 &&
                          !m_colorHandles[place].owner_before(std::weak_ptr<MNColorHandle>()) &&
                          !std::weak_ptr<MNColorHandle>().owner_before(m_colorHandles[place]);
    if (!slotFree) {
        // The list was closed up or the slot is taken, so the old place means nothing any more.
        // addColorHandle registers the undo step itself, which is why this path returns before the
        // one below.
        addColorHandle(handle);
        return;
    }
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [handle](MNColor& c) { c.removeColorHandle(handle); });
    announce("colorHandles", true);
    m_colorHandles[place] = handle;
    // The slot is in use again. The count has to match the empty slots, since both the closing up
    // and the free-slot test rely on it.
    --m_emptyHandleSlots;
    m_handlePlaces[handle.get()] = place;
    announce("colorHandles", false);
    if (auto container = colorsContainer())
        container->colorDidChange(std::static_pointer_cast<MNColor>(shared_from_this()));
}

void MNColor::setColorHandles(const std::vector<std::shared_ptr<MNColorHandle>>& handles)
{
    // Taken as owning pointers and compared before being moved into the undo step. Expired handles
    // do not count, so a list that differs only by them is no change.
    auto old = colorHandles();
    if (handles == old)
        return;
    // The step holds the handles it brings back, as the properties they belong to would.
    if (auto undo = latestUndoManager())
        undo->registerUndo(*this, [old = std::move(old)](MNColor& c) { c.setColorHandles(old); });
    announce("colorHandles", true);
    m_colorHandles.assign(handles.begin(), handles.end());
    // The assigned list may hold nulls and repeats; this removes them and gives each live handle
    // its place. Until it has run, the index still describes the former list.
    placeHandlesAnew();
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

// Handles that belong to no canvas object are left out, so the result can be shorter than the
// handle list. An object using the colour in two properties appears twice.
std::vector<std::shared_ptr<MNBaseObject>> MNColor::findReferencingBaseObjectsOfColor() const
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (const auto& handle : colorHandles())
        if (auto object = handle->findReferencingBaseObject())
            objects.push_back(std::move(object));
    return objects;
}
