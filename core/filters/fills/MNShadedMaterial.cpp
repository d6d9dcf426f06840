/*
 * Keeps the lights and background colour of a material and turns them into an immutable snapshot
 * for rendering. Edits to the lights or the background end in
 * postShadedMaterialChangedNotification, which counts the change, rebuilds the snapshot and then
 * tells observers. Undo and change managers are reached through a weak link to the owner, so a
 * material without an owner can be set up without leaving undo steps or reports. A mutex guards
 * the snapshot pointer and the cached image, while the lights and the background are read and
 * changed without it.
 */
#include "core/filters/fills/MNShadedMaterial.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVColorHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

const platform::ClassInfo& MNShadedMaterial::classInfo()
{
    // Lights are registered with a getter only, so they cannot be set through this property. They
    // change through setLights, addLight and removeLight.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShadedMaterial>("MNShadedMaterial", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("lights", [](const MNShadedMaterial& m) { return m.lightValues(); })
            .property("backgroundColorHandle", &MNShadedMaterial::backgroundColorHandle,
                      &MNShadedMaterial::setBackgroundColorHandle)
            .property("backgroundColor", &MNShadedMaterial::backgroundColor, &MNShadedMaterial::setBackgroundColor)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShadedMaterial)

namespace {

using MNFilterParameterSupport::localized;

platform::ValueArray valuesOfLights(const MNShadedMaterial::LightList& lights)
{
    platform::ValueArray values;
    for (const auto& light : lights)
        values.emplace_back(std::static_pointer_cast<platform::Object>(light));
    return values;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

std::shared_ptr<MNShadedMaterial> MNShadedMaterial::create()
{
    // Creation takes two steps because init() hands out a shared pointer to the material as
    // delegate, and that pointer does not exist until make_shared has returned.
    auto material = std::make_shared<MNShadedMaterial>();
    material->init();
    return material;
}

void MNShadedMaterial::init()
{
    m_lights.clear();
    // The background starts as opaque black. The decoder calls init() as well, so this is also the
    // colour of an archive that holds no background.
    m_background.installNewColor(m_colorsContainer, selfAsHandleDelegate(), {0, 0, 0, 1});
    refreshRenderValues();
}

std::shared_ptr<MNColorHandleDelegate> MNShadedMaterial::selfAsHandleDelegate()
{
    // Locking the weak pointer gives null when no shared_ptr owns the material, where
    // shared_from_this would throw. The dynamic cast then finds the delegate side of the object.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNShadedMaterial>(self)) : nullptr;
}

platform::ValueArray MNShadedMaterial::lightValues() const
{
    return valuesOfLights(m_lights);
}

// --- Lights ----------------------------------------------------------------------------------------

void MNShadedMaterial::adoptLight(const std::shared_ptr<MNShadedMaterialLight>& light)
{
    if (!light)
        return;
    // The back link is set again even for a light that was already in the list, as happens when
    // setLights keeps it.
    light->setShadedMaterial(std::static_pointer_cast<MNShadedMaterial>(shared_from_this()));
    // Without a palette the light's own container is left alone instead of being replaced by null.
    // Once a palette arrives, setColorsContainer passes it on to the lights.
    if (m_colorsContainer)
        light->setColorsContainer(m_colorsContainer);
}

void MNShadedMaterial::releaseLight(const std::shared_ptr<MNShadedMaterialLight>& light)
{
    // The light's colour stays in the palette, so that undo brings the light back whole.
    if (light)
        light->setShadedMaterial(nullptr);
}

void MNShadedMaterial::setLights(const LightList& lights)
{
    // The lists are equal only when they hold the same light objects in the same order, so a mere
    // reordering is carried out and reported as a change.
    if (lights == m_lights)
        return;
    const LightList old = m_lights;
    // The step keeps the whole old list, and with it the removed lights, alive. Undoing calls
    // setLights again, which records the opposite step.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedMaterial& m) { m.setLights(old); });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    // Both arrays are made before the list changes, so the report before and the report after
    // carry the same contents.
    const platform::ValueArray oldValues = valuesOfLights(old);
    const platform::ValueArray newValues = valuesOfLights(lights);
    if (manager)
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "lights");
    {
        platform::ChangeAnnouncement announce(this, "lights");
        // Only lights missing from the new list lose their link to the material. Going from A, B
        // to B, C releases A, keeps B linked throughout and adopts C.
        for (const auto& light : old)
            if (std::find(lights.begin(), lights.end(), light) == lights.end())
                releaseLight(light);
        m_lights = lights;
        for (const auto& light : m_lights)
            adoptLight(light);
    }
    // Comes after the new lights are adopted and the announcement has closed, so the snapshot and
    // the observers see the finished list.
    postShadedMaterialChangedNotification();
    if (manager)
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "lights");
}

void MNShadedMaterial::addLight(const std::shared_ptr<MNShadedMaterialLight>& light)
{
    // A null light or one already in the list is ignored before anything is reported or
    // registered.
    if (!light || std::find(m_lights.begin(), m_lights.end(), light) != m_lights.end())
        return;
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    const platform::Value element(std::static_pointer_cast<platform::Object>(light));
    if (manager)
        manager->objectWillAddObjectToCollectionWithKey(self, element, "lights");
    // The list is captured before the light is appended. Undoing sets that list as a whole, so it
    // is reported as a replaced collection and not as a single removal.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_lights](MNShadedMaterial& m) { m.setLights(old); });
    {
        platform::ChangeAnnouncement announce(this, "lights");
        m_lights.push_back(light);
        adoptLight(light);
    }
    postShadedMaterialChangedNotification();
    if (manager)
        manager->objectDidAddObjectToCollectionWithKey(self, element, "lights");
}

void MNShadedMaterial::removeLight(const std::shared_ptr<MNShadedMaterialLight>& light)
{
    // The iterator is used again for the erase below, so m_lights must not change between the two.
    const auto found = std::find(m_lights.begin(), m_lights.end(), light);
    if (!light || found == m_lights.end())
        return;
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    const platform::Value element(std::static_pointer_cast<platform::Object>(light));
    if (manager)
        manager->objectWillRemoveObjectFromCollectionWithKey(self, element, "lights");
    // Registered before the erase, so the captured list still has the light in its old position
    // and undo puts it back there.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_lights](MNShadedMaterial& m) { m.setLights(old); });
    {
        platform::ChangeAnnouncement announce(this, "lights");
        m_lights.erase(found);
        releaseLight(light);
    }
    postShadedMaterialChangedNotification();
    if (manager)
        manager->objectDidRemoveObjectFromCollectionWithKey(self, element, "lights");
}

// --- Background ------------------------------------------------------------------------------------

void MNShadedMaterial::setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_background.handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_background.handle()](MNShadedMaterial& m) { m.setBackgroundColorHandle(old); });
    {
        // The background colour is read from the handle, so a new handle changes both properties
        // and both are announced.
        platform::ChangeAnnouncement announce(this, "backgroundColorHandle");
        platform::ChangeAnnouncement color(this, "backgroundColor");
        // The new handle gets this material as its delegate, so later colour changes arrive in
        // colorInColorHandleDidChange.
        m_background.replaceHandle(handle, selfAsHandleDelegate());
    }
    postShadedMaterialChangedNotification();
}

platform::Color MNShadedMaterial::backgroundColor() const
{
    const auto& handle = m_background.handle();
    // A material without a background handle reports a clear colour, not black.
    return handle ? handle->platformColor() : platform::Color::clear();
}

void MNShadedMaterial::setBackgroundColor(const platform::Color& color)
{
    if (!m_background.handle()) {
        m_background.installNewColor(m_colorsContainer, selfAsHandleDelegate(), {0, 0, 0, 1});
    }
    const platform::Color rgb = color.toGenericRGB();
    // Both colours are compared after conversion to generic RGB, so the same colour given in
    // another colour space is no change. The components must match exactly.
    if (backgroundColor().toGenericRGB().components == rgb.components)
        return;
    // Remembers the count to detect a notification sent from within setColor. If it is 7 here and
    // the handle reports back, it reaches 8 and nothing more is posted; if it is still 7, the
    // notification is posted below.
    const std::uint64_t before = m_changeCount;
    {
        platform::ChangeAnnouncement announce(this, "backgroundColor");
        m_background.setColor(rgb);
    }
    // The handle usually tells the material itself; the change is announced once either way.
    if (m_changeCount == before)
        postShadedMaterialChangedNotification();
}

void MNShadedMaterial::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle)
{
    // The background is refreshed before the notification, because posting rebuilds the snapshot
    // from its components. A change in any other handle skips this step but is still announced.
    if (handle && handle == m_background.handle())
        m_background.refresh();
    postShadedMaterialChangedNotification();
}

// --- Owner and palette -----------------------------------------------------------------------------

void MNShadedMaterial::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // Stored first, so that lights adopted later join the same palette.
    m_colorsContainer = container;
    m_background.moveToColorsContainer(container);
    for (const auto& light : m_lights)
        if (light)
            light->setColorsContainer(container);
    // Rebuilds the snapshot without posting a notification, so a move to another palette does not
    // by itself make observers render again.
    refreshRenderValues();
}

std::shared_ptr<MNObjectsChangeManager> MNShadedMaterial::changeManager() const
{
    // The owner is held weakly, so the material does not keep it alive. Without an owner the
    // result is null, which the editing methods check before they report anything.
    auto owner = m_superObject.lock();
    return owner ? owner->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNShadedMaterial::undoManager() const
{
    auto owner = m_superObject.lock();
    return owner ? owner->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNShadedMaterial::objectToGroupByInTimeline()
{
    auto owner = m_superObject.lock();
    return owner ? owner->objectToGroupByInTimeline() : nullptr;
}

std::string MNShadedMaterial::displayNameInTimeline() const
{
    return localized("_ShadedMaterial");
}

std::string MNShadedMaterial::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    if (key == "backgroundColor")
        return localized("_BackgroundColor");
    return MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey(key);
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNShadedMaterial::animateableSubObjects() const
{
    auto objects = MNTimelineAnimateableObject::animateableSubObjects();
    // Lights follow whatever the base class lists, and empty entries are left out.
    for (const auto& light : m_lights)
        if (light)
            objects.push_back(light);
    return objects;
}

platform::ValueArray MNShadedMaterial::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    return {platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorValueEditor},
        {Keys::kValueTargetKey, "backgroundColor"},
        {Keys::kTextDescription, localized("_BackgroundColor")},
    }};
}

void MNShadedMaterial::objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    // The manager is asked for before the base class handles the removal, while the owner can
    // still be reached. The lights are only reported as gone: m_lights keeps them, so the material
    // is whole if it is brought back.
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        const platform::ValueArray old = lightValues();
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, old, {}, "lights");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, old, {}, "lights");
    }
    MNTimelineAnimateableObject::objectHasBeenRemovedFromObject(formerOwner);
}

// --- Changes and the snapshot ----------------------------------------------------------------------

void MNShadedMaterial::postShadedMaterialChangedNotification()
{
    // The order matters. The count rises first because setBackgroundColor relies on it, and the
    // snapshot is rebuilt before the post, so an observer that reads renderValues() at once gets
    // the new state.
    ++m_changeCount;
    refreshRenderValues();
    platform::NotificationCenter::defaultCenter().post(MNShadedMaterialChangedNotificationName, shared_from_this());
}

void MNShadedMaterial::refreshRenderValues()
{
    // The new snapshot is filled without holding the lock, since no other thread can see it yet.
    auto values = std::make_shared<RenderValues>();
    if (const auto background = m_background.components()) {
        std::array<float, 4> c{};
        // Components that are not finite become 0 and the rest are limited to 0 ... 1, so 1.2 is
        // stored as 1 and -0.3 as 0.
        for (std::size_t i = 0; i < 4; ++i)
            c[i] = std::clamp(MNFilterParameterSupport::finiteOrZero(float((*background)[i])), 0.0f, 1.0f);
        values->background = c;
    }
    // The limit counts positions in the list, not usable lights. An empty entry or a light without
    // a direction among the first ones still takes up a place.
    const std::size_t rendered = std::min(m_lights.size(), kLargestRenderedLightCount);
    for (std::size_t i = 0; i < rendered; ++i)
        if (m_lights[i]) {
            auto light = m_lights[i]->renderValues();
            // A light without a direction adds nothing.
            if (light.hasNormal)
                values->lights.push_back(std::move(light));
        }
    // Worked out from the full list of lights, including those beyond the rendering limit.
    values->predominantColor = predominantColor();
    // The lock covers only the swap. A renderer that already holds the former snapshot goes on
    // with it unchanged.
    std::lock_guard lock(m_mutex);
    m_renderValues = std::move(values);
    // The cached image was drawn from the former values, so it is dropped in the same locked step.
    // Otherwise a reader could pair new values with an old picture.
    m_cachedImage = platform::Image();
    m_cachedImageSize = platform::Size();
    m_cachedImageNormalRotation = 0;
}

std::shared_ptr<const MNShadedMaterial::RenderValues> MNShadedMaterial::renderValues() const
{
    std::lock_guard lock(m_mutex);
    // Returns a counted pointer, so the snapshot outlives a later swap for as long as the caller
    // holds it.
    return m_renderValues;
}

std::optional<platform::Color> MNShadedMaterial::predominantColor() const
{
    // Gathers the background first and then the lights. Handles that have no colour are passed
    // over, so the list may be empty when it is handed on.
    std::vector<platform::Color> colors;
    if (const auto& handle = m_background.handle(); handle && handle->color())
        colors.push_back(handle->platformColor());
    for (const auto& light : m_lights)
        if (light && light->colorHandle() && light->colorHandle()->color())
            colors.push_back(light->colorHandle()->platformColor());
    return HVColorHelper::findPredominantColorInPlatformColors(colors);
}

std::vector<std::shared_ptr<MNColorHandle>> MNShadedMaterial::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto& light : m_lights)
        if (light && light->colorHandle())
            handles.push_back(light->colorHandle());
    if (m_background.handle())
        handles.push_back(m_background.handle());
    return handles;
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNShadedMaterial::copy() const
{
    // The copy has neither owner nor palette yet, so the setters used below register no undo step
    // and report to no change manager.
    auto made = create();
    if (m_background.handle())
        made->setBackgroundColorHandle(platform::copyAs<MNColorHandle>(m_background.handle()));
    LightList lights;
    // Each light is copied, so the two materials share no light objects. Empty entries are
    // dropped, which can make the new list shorter.
    for (const auto& light : m_lights)
        if (light)
            lights.push_back(platform::copyAs<MNShadedMaterialLight>(light));
    made->setLights(lights);
    return made;
}

void MNShadedMaterial::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObjects(m_lights, "lights");
    // Written under the newer key, which the decoder tries before the older plain colour.
    if (m_background.handle())
        m_background.encode(coder, "backgroundColorV2");
    if (m_colorsContainer)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_colorsContainer)), "colorsContainer");
}

void MNShadedMaterial::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // Gives the defaults before anything is read, so an archive with neither background key ends
    // up with opaque black.
    init();
    // The palette is the document's; its colours may still be being read, so it is only kept.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    // The newer key wins if both are present. If it is there but cannot be decoded, a new opaque
    // black is installed and the older key is not tried.
    if (HVColorHelper::archiverContainsColorForKey(coder, "backgroundColorV2")) {
        if (!m_background.decode(coder, "backgroundColorV2", selfAsHandleDelegate()))
            m_background.installNewColor(nullptr, selfAsHandleDelegate(), {0, 0, 0, 1});
    } else if (HVColorHelper::archiverContainsColorForKey(coder, "backgroundColor")) {
        // Older files kept a plain colour, always drawn opaque.
        if (const auto old = HVColorHelper::unarchivePlatformColorForKeyWithCoder("backgroundColor", coder)) {
            const platform::Color rgb = old->toGenericRGB();
            m_background.setColor(platform::Color::rgb(rgb.components[0], rgb.components[1], rgb.components[2], 1));
        }
    }
    // A list holding anything but lights fails the read.
    m_lights = coder.decodeObjectsOfClass<MNShadedMaterialLight>("lights");
    // Only the back link is set. The lights are not moved to the palette here, as adoptLight would
    // do, because its colours may still be incomplete.
    for (const auto& light : m_lights)
        light->setShadedMaterial(std::static_pointer_cast<MNShadedMaterial>(shared_from_this()));
    // Gives the material a usable snapshot without posting a notification. The border calls this
    // again once loading has finished.
    refreshRenderValues();
}

void MNShadedMaterial::teardown()
{
    // The lights are moved to a local list first, so m_lights is already empty if a light reaches
    // back into the material during its own teardown.
    auto lights = std::move(m_lights);
    m_lights.clear();
    for (const auto& light : lights)
        if (light)
            light->teardown();
    m_background.teardown();
    m_colorsContainer.reset();
    m_superObject.reset();
    {
        std::lock_guard lock(m_mutex);
        m_cachedImage = platform::Image();
        m_cachedImageSize = platform::Size();
        // An empty snapshot takes the place of the old one instead of null, so a late caller of
        // renderValues() still gets an object to read.
        m_renderValues = std::make_shared<const RenderValues>();
    }
    // The base class comes last, after the members of this class have let go of their objects.
    MNTimelineAnimateableObject::teardown();
}
