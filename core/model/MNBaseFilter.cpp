/*
 * Implements what filters share: two undoable flags, the link to the owning collection, names and
 * icons, timeline grouping, copying and archiving. The flags are atomics. Their setters go through
 * changeParameter with an undo step and a store step, while creation and decoding store directly
 * and so cause no undo step or redraw. The collection leads to the objects container, and that to
 * the change manager and undo manager, so a filter without a collection still works but reports to
 * neither.
 */
#include "core/model/MNBaseFilter.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/model/MNBaseCompositor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

std::string localized(std::string_view key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// The position is the category number, from 0 for Fill to 6 for Distorter. The names also form the
// localization keys and the icon file names, so order and spelling both matter.
constexpr std::array<const char*, 7> kPrincipalCategoryNames{"Fill",   "Border",    "Shadow",   "Glow",
                                                            "Effect", "Generator", "Distorter"};

} // namespace

const platform::ClassInfo& MNBaseFilter::classInfo()
{
    // The registered property names are the same strings the setters report, the inspector rows
    // target and the archive uses as keys.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseFilter>("MNBaseFilter", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("enabled", &MNBaseFilter::enabled, &MNBaseFilter::setEnabled)
            .property("alignWithObjectTransform", &MNBaseFilter::alignWithObjectTransform,
                      &MNBaseFilter::setAlignWithObjectTransform)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseFilter)

void MNBaseFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // A copy or a decoded filter gets its flags from copy() or initWithCoder() instead.
    if (forCopyOrDecoder)
        return;
    // A new filter stays out of rendering until the style has given it defaults for its object.
    m_enabled.store(false, std::memory_order_release);
    m_alignWithObjectTransform.store(supportsAlignToObjectTransform(), std::memory_order_release);
}

// --- Undoable flags ------------------------------------------------------------------------------

void MNBaseFilter::reportParameterChange(std::string_view key, const platform::Value& oldValue,
                                         const platform::Value& newValue, const std::function<void()>& store)
{
    auto manager = changeManager();
    // weak_from_this() yields null for a filter not held by a shared pointer, where
    // shared_from_this() would throw. The value is then still stored, without a report to the
    // manager.
    std::shared_ptr<MNChangeManagerAwareObject> self =
        std::static_pointer_cast<MNChangeManagerAwareObject>(weak_from_this().lock());
    if (manager && self)
        manager->objectWillChangeValueForKeyFromValue(self, key, oldValue);
    {
        // The block ends the announcement right after the store, before the change manager hears
        // of the new value and the objects are marked dirty.
        platform::ChangeAnnouncement announce(this, key);
        store();
    }
    if (manager && self)
        manager->objectDidChangeValueForKeyToValue(self, key, newValue);
    // Done even without a change manager, since the collection's objects have to be redrawn in
    // either case.
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNBaseFilter::setEnabled(bool enabled)
{
    const bool old = this->enabled();
    // Setting the present value again leaves no undo step and marks nothing dirty.
    if (old == enabled)
        return;
    // The undo step calls the setter with the old value, so undoing is itself reported like an
    // ordinary change.
    changeParameter<MNBaseFilter>("enabled", platform::Value(old), platform::Value(enabled),
                                  [old](MNBaseFilter& f) { f.setEnabled(old); },
                                  [&] { m_enabled.store(enabled, std::memory_order_release); });
}

void MNBaseFilter::setAlignWithObjectTransform(bool align)
{
    const bool old = alignWithObjectTransform();
    if (old == align)
        return;
    // Gradient filters derive their direction from the flag, so observers of it hear too.
    platform::ChangeAnnouncement announceDirection(this, "direction");
    // The direction announcement above lives until the method returns and so encloses this whole
    // change.
    changeParameter<MNBaseFilter>("alignWithObjectTransform", platform::Value(old), platform::Value(align),
                                  [old](MNBaseFilter& f) { f.setAlignWithObjectTransform(old); },
                                  [&] { m_alignWithObjectTransform.store(align, std::memory_order_release); });
}

// --- Owner ---------------------------------------------------------------------------------------

void MNBaseFilter::setFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    // Stored before the container is passed on, so that an override of didMoveToObjectsContainer()
    // already finds the new owner through filterObjectsContainer(). A null collection passes on a
    // null container, which clears the undo manager.
    m_filterCollection = collection;
    didMoveToObjectsContainer(collection ? collection->objectsContainer() : nullptr);
}

std::shared_ptr<MNObjectsContainer> MNBaseFilter::filterObjectsContainer() const
{
    auto collection = filterCollection();
    return collection ? collection->objectsContainer() : nullptr;
}

void MNBaseFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    setLatestUndoManager(container ? container->undoManager() : nullptr);
}

void MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>&)
{
    // Ends the disabled state set by initForCopyOrDecoder(false). The direct store keeps this part
    // of creation from becoming an undo step of its own.
    m_enabled.store(true, std::memory_order_release);
}

// --- Names ---------------------------------------------------------------------------------------

std::string MNBaseFilter::displayNameKey() const
{
    // The class name serves as the localization key, so renaming a registered class changes the
    // key its text is looked up by.
    return std::string(objectClass().name());
}

std::string MNBaseFilter::displayName() const
{
    return localized(displayNameKey());
}

std::string MNBaseFilter::categoryName() const
{
    return localized(categoryNameKey());
}

std::optional<std::string> MNBaseFilter::principalCategoryNameKeyForPrincipalCategory(std::int32_t category)
{
    // Numbers outside 0 ... 6 give no key; 2 gives "_FilterPrincipalCategory_Shadow".
    if (category < 0 || category >= static_cast<std::int32_t>(kPrincipalCategoryNames.size()))
        return std::nullopt;
    return std::string("_FilterPrincipalCategory_") + kPrincipalCategoryNames[category];
}

std::optional<std::string> MNBaseFilter::principalCategoryNameForPrincipalCategory(std::int32_t category)
{
    auto key = principalCategoryNameKeyForPrincipalCategory(category);
    if (!key)
        return std::nullopt;
    return localized(*key);
}

PlatformImage MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(std::int32_t category, bool tinted)
{
    if (category < 0 || category >= static_cast<std::int32_t>(kPrincipalCategoryNames.size()))
        return {};
    const std::string name = std::string("FilterPrincipalCategory_") + kPrincipalCategoryNames[category];
    auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    // -1 stands for an untinted icon and is also taken when there is no appearance helper, so the
    // helper can be used below whenever the tint is not -1.
    const std::int32_t tint = tinted && appearance ? appearance->generalTint() : -1;
    // Keyed by tint first and name second: after a change of the general tint the icon is made
    // anew, and the earlier one stays for when that tint returns.
    static std::map<std::int32_t, std::map<std::string, PlatformImage>> cache;
    auto& byName = cache[tint];
    if (auto found = byName.find(name); found != byName.end())
        return found->second;
    PlatformImage image = HVImageHelper::platformImageFromPNGNamed(name);
    // A picture that was not found is not cached, so the next call looks for it again.
    if (image.isNull())
        return {};
    if (tint != -1)
        image = appearance->tintPlatformImageAccordingToGeneralTint(image);
    byName[name] = image;
    return image;
}

// --- Inspector and timeline ----------------------------------------------------------------------

platform::ValueArray MNBaseFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueArray rows;
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kBoolValueEditor},
        {Keys::kValueTargetKey, "enabled"},
        {Keys::kTextDescription, localized("_Enabled")},
        {"GroupKeys", platform::Value(platform::ValueArray{platform::Value("AnimationGroup")})},
    });
    // The same test guards the flag in copy() and in both archive methods; a filter class has to
    // answer it alike in all of them.
    if (supportsAlignToObjectTransform())
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kBoolValueEditor},
            {Keys::kValueTargetKey, "alignWithObjectTransform"},
            {Keys::kTextDescription, localized("_AlignWithObjectTransform")},
            {Keys::kOrder, -10000},
            {Keys::kHasAdditionalSpacingToPrevious, true},
        });
    return rows;
}

std::string MNBaseFilter::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    // A row without a description, or with one that is not a string, ends at the placeholder text
    // just as a missing row does.
    if (auto row = propertyEditDictionaryForPropertyKey(key)) {
        auto text = row->find(MNPropertyDescriptionKeys::kTextDescription);
        if (text != row->end())
            if (const auto* string = text->second.asString())
                return *string;
    }
    return "Value key not found!";
}

std::shared_ptr<MNTimelineAnimateableObject> MNBaseFilter::objectToGroupByInTimeline()
{
    // Grouping is left to the object that uses the filter; an unused filter has no group.
    auto user = superObjectForAnimation();
    return user ? user->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNBaseFilter::superObjectForAnimation() const
{
    auto collection = filterCollection();
    if (!collection)
        return nullptr;
    // A collection may list several objects; the first one stands for them all in the timeline.
    auto users = collection->usedInObjects();
    return users.empty() ? nullptr : users.front();
}

std::shared_ptr<MNObjectsChangeManager> MNBaseFilter::changeManager() const
{
    // Null for a filter outside a container; reportParameterChange() then skips the manager and
    // still stores the value.
    auto container = filterObjectsContainer();
    return container ? container->changeManager() : nullptr;
}

// --- Services ------------------------------------------------------------------------------------

double MNBaseFilter::
    initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObjectScaleInverted(
        double base, double minimum, double maximum, std::int32_t dimensionMode, double reference,
        const MNBaseObject* object, bool inverted)
{
    // Without an object, or with one of no area, the base value is returned as it is, not limited
    // to minimum and maximum.
    if (!object)
        return base;
    const platform::Rect rect = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const double width = rect.size.width;
    const double height = rect.size.height;
    // Written as a negated comparison so that a width or height that is not a number is caught
    // too.
    if (!(width > 0) || !(height > 0))
        return base;
    double dimension = 0;
    // Mode 0 takes the shorter side, 1 and 3 the width, 4 the height and 2 the area, for which the
    // reference has to be an area as well.
    switch (dimensionMode) {
    case 0: dimension = std::min(width, height); break;
    case 1:
    case 3: dimension = width; break;
    case 2: dimension = width * height; break;
    case 4: dimension = height; break;
    default: dimension = 0; break;
    }
    double value = 0;
    // For a 400 x 200 object in mode 0 with base 10 and reference 100, the dimension is 200: the
    // value is 200 * 10 / 100 = 20, or inverted 100 * 10 / 200 = 5. A reference of 0 or less
    // leaves the base unscaled, still subject to the limits below.
    if (!inverted)
        value = reference > 0 ? dimension * base / reference : base;
    else
        // A zero dimension (unknown mode) would divide by zero; it scales to nothing instead.
        value = dimension > 0 ? reference * base / dimension : 0;
    if (value < minimum)
        return minimum;
    return std::min(value, maximum);
}

std::shared_ptr<MNPathObject> MNBaseFilter::convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(
    MNBaseCompositor& compositor, const MNDocumentCanvasViewServices* view, const std::shared_ptr<MNBaseObject>& object)
{
    // The filter must be held by a shared pointer here, since shared_from_this() throws otherwise.
    return compositor.addPathObjectConvertedFromFilterOfObjectInDocumentCanvasView(
        std::static_pointer_cast<MNBaseFilter>(shared_from_this()), object, view);
}

// --- Copy and archive ----------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseFilter::copy() const
{
    // Created through the object's own class, so a copied subclass keeps its type. Just the flags
    // known here are carried over; a subclass has to add its own parameters.
    auto made = std::dynamic_pointer_cast<MNBaseFilter>(objectClass().create());
    if (!made)
        return nullptr;
    made->initForCopyOrDecoder(true);
    // The new filter has been given no collection, so these setters find no change manager and
    // mark nothing dirty.
    made->setEnabled(enabled());
    if (supportsAlignToObjectTransform())
        made->setAlignWithObjectTransform(alignWithObjectTransform());
    return made;
}

void MNBaseFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    // The archive keeps the link to the owner, so a decoded filter finds its collection again.
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(filterCollection())), "filterCollection");
    coder.encodeBool(enabled(), "enabled");
    if (supportsAlignToObjectTransform())
        coder.encodeBool(alignWithObjectTransform(), "alignWithObjectTransform");
}

void MNBaseFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    initForCopyOrDecoder(true);
    // Assigned directly, not through setFilterCollection(), so didMoveToObjectsContainer() does
    // not run and no undo manager is set here.
    if (coder.containsValueForKey("filterCollection"))
        m_filterCollection = coder.decodeObjectOfClass<MNFilterCollection>("filterCollection");
    // An archive without this key yields an enabled filter.
    m_enabled.store(coder.containsValueForKey("enabled") ? coder.decodeBool("enabled") : true, std::memory_order_release);
    // Stored directly: the owning style is still being read, so there is nothing to mark dirty.
    if (supportsAlignToObjectTransform())
        m_alignWithObjectTransform.store(coder.decodeBool("alignWithObjectTransform"), std::memory_order_release);
}

void MNBaseFilter::teardown()
{
    // With the owner gone, a setter called later finds no container, reports to no change manager
    // and marks no objects dirty.
    m_filterCollection.reset();
    MNTimelineAnimateableObject::teardown();
}
