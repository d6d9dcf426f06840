/*
 * Holds a line point's position, weight and two colours, and passes changes on to the line and its
 * gradient. Both colours live in handles that have the point as their delegate, so an edited
 * colour comes back through colorInColorHandleDidChange. The primary handle also supplies the
 * point's palette; the secondary one shares that palette only while it is enabled. The line is
 * held weakly, and methods that need it must cope with null. Initialisation and decoding call
 * shared_from_this, so they must run after the object is owned by a shared_ptr.
 */
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNFreeformGradientLinesGeometryPoint::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientLinesGeometryPoint>("MNFreeformGradientLinesGeometryPoint",
                                                                     MNFreeformGradientBaseElement::classInfo())
            .supportsSecureCoding()
            .property("position", &MNFreeformGradientLinesGeometryPoint::position,
                      &MNFreeformGradientLinesGeometryPoint::setPosition)
            .property("weight", &MNFreeformGradientLinesGeometryPoint::weight, &MNFreeformGradientLinesGeometryPoint::setWeight)
            .property("secondaryColorEnabled", &MNFreeformGradientLinesGeometryPoint::secondaryColorEnabled,
                      &MNFreeformGradientLinesGeometryPoint::setSecondaryColorEnabled)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientLinesGeometryPoint)

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometryPoint::create(
    const std::shared_ptr<MNFreeformGradientLinesGeometry>& line)
{
    auto point = std::make_shared<MNFreeformGradientLinesGeometryPoint>();
    point->initWithLinesGeometry(line);
    return point;
}

void MNFreeformGradientLinesGeometryPoint::initWithLinesGeometry(const std::shared_ptr<MNFreeformGradientLinesGeometry>& line)
{
    m_geometry = line;
    // Without a line, as when newEmptyPoint calls create, the colour is made with no palette.
    const auto container = line ? line->colorsContainer() : nullptr;
    // The delegate interface is a second base class beside the one that provides shared_from_this,
    // so reaching it takes a dynamic cast.
    auto self = std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this());
    m_colorHandle = MNColorHandle::create(container, self);
    m_colorHandle->setColor(MNColorsContainer::newColorInContainerIfContainerIsAvailable(container));
    // The secondary handle starts with no palette because the secondary colour starts disabled.
    // setSecondaryColorEnabled attaches it later.
    m_secondaryColorHandle = MNColorHandle::create(nullptr, self);
    m_secondaryColorHandle->setColor(MNColorsContainer::newColorInContainerIfContainerIsAvailable(nullptr));
    m_weight = 1.0;
}

void MNFreeformGradientLinesGeometryPoint::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The line is locked for writing, so a point without a living line stores null here.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_geometry.lock())), "geometry");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorHandle)), "color");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_secondaryColorHandle)), "secondaryColor");
    coder.encodeBool(m_secondaryColorEnabled, "secondaryColorEnabled");
    coder.encodePoint(m_position, "position");
    coder.encodeDouble(m_weight, "weight");
}

void MNFreeformGradientLinesGeometryPoint::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Only a weak reference is kept, so the decoded line survives only if something else holds it.
    // A line that decodes its points sets this reference again in adoptPoints.
    m_geometry = coder.decodeObjectOfClass<MNFreeformGradientLinesGeometry>("geometry");
    auto self = std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this());
    // The handles are decoded without a palette, which arrives later through setColorsContainer.
    // The stored values go straight into the members, so loading records no undo.
    m_colorHandle =
        MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(coder, "color", nullptr, self);
    m_secondaryColorHandle = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
        coder, "secondaryColor", nullptr, self);
    // A handle may be missing after decoding, so each is tested before the point is made its
    // delegate.
    for (const auto& handle : {m_colorHandle, m_secondaryColorHandle})
        if (handle)
            handle->setDelegate(self);
    m_secondaryColorEnabled = coder.decodeBool("secondaryColorEnabled");
    m_position = coder.decodePoint("position");
    m_weight = coder.decodeDouble("weight");
}

void MNFreeformGradientLinesGeometryPoint::teardown()
{
    m_geometry.reset();
    // Each handle is moved out of its member before its own teardown, so a call back into the
    // point meanwhile finds no handle there.
    for (auto* slot : {&m_colorHandle, &m_secondaryColorHandle})
        if (auto handle = std::move(*slot)) {
            slot->reset();
            handle->teardown();
        }
    MNFreeformGradientBaseElement::teardown();
}

void MNFreeformGradientLinesGeometryPoint::setColorHandle(std::shared_ptr<MNColorHandle> handle)
{
    replaceColorHandle(m_colorHandle, handle);
}

void MNFreeformGradientLinesGeometryPoint::setSecondaryColorHandle(std::shared_ptr<MNColorHandle> handle)
{
    replaceColorHandle(m_secondaryColorHandle, handle);
}

void MNFreeformGradientLinesGeometryPoint::setSecondaryColorEnabled(bool enabled)
{
    if (enabled == m_secondaryColorEnabled)
        return;
    // The current value is captured before it changes. Switching from false to true stores false
    // for undo, announces false as the old value and then reports true as the new one.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_secondaryColorEnabled](MNFreeformGradientLinesGeometryPoint& p) {
            p.setSecondaryColorEnabled(old);
        });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, "secondaryColorEnabled", platform::Value(m_secondaryColorEnabled));
    m_secondaryColorEnabled = enabled;
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, "secondaryColorEnabled", platform::Value(m_secondaryColorEnabled));
    // colorsContainer returns the palette of the primary handle, so enabling puts both colours in
    // the same palette, and disabling takes the secondary one out.
    if (m_secondaryColorHandle)
        m_secondaryColorHandle->setColorsContainer(enabled ? colorsContainer() : nullptr);
    invalidateCachedIcon();
    // The line builds its icon colours from those of its points, so its cached icon is out of date
    // as well.
    if (auto line = m_geometry.lock())
        line->invalidateCachedIcon();
    elementDidChange();
}

void MNFreeformGradientLinesGeometryPoint::setPosition(platform::Point position)
{
    if (samePoint(position, m_position))
        return;
    changeValue(m_position, position, "position", &MNFreeformGradientLinesGeometryPoint::setPosition);
}

void MNFreeformGradientLinesGeometryPoint::setWeight(double weight)
{
    if (sameNumber(weight, m_weight))
        return;
    changeValue(m_weight, weight, "weight", &MNFreeformGradientLinesGeometryPoint::setWeight);
}

std::shared_ptr<MNColorsContainer> MNFreeformGradientLinesGeometryPoint::colorsContainer() const
{
    // The point keeps no palette of its own. Without a primary handle there is none, even if the
    // secondary colour is enabled.
    return m_colorHandle ? m_colorHandle->colorsContainer() : nullptr;
}

void MNFreeformGradientLinesGeometryPoint::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    if (m_colorHandle)
        m_colorHandle->setColorsContainer(container);
    // A disabled secondary colour is detached explicitly, so a new palette given to the line never
    // picks it up.
    if (m_secondaryColorHandle)
        m_secondaryColorHandle->setColorsContainer(m_secondaryColorEnabled ? container : nullptr);
}

platform::Color MNFreeformGradientLinesGeometryPoint::platformColor() const
{
    return m_colorHandle ? m_colorHandle->platformColor() : platform::Color::clear();
}

void MNFreeformGradientLinesGeometryPoint::willBeRemoved()
{
    // Both colours leave the palette, whether or not the secondary one is enabled. The handles
    // themselves stay, so setLinePoints can attach them again when undo brings the point back.
    for (const auto& handle : {m_colorHandle, m_secondaryColorHandle})
        if (handle)
            handle->setColorsContainer(nullptr);
}

// Both handles report here and the argument is ignored, so a change to a disabled secondary colour
// also refreshes the icons.
void MNFreeformGradientLinesGeometryPoint::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    if (auto line = m_geometry.lock())
        line->invalidateCachedIcon();
    invalidateCachedIcon();
    elementDidChange();
}

std::string MNFreeformGradientLinesGeometryPoint::title() const
{
    return localized("_MNFreeformGradientLinesGeometryPoint_Title");
}

std::vector<platform::Color> MNFreeformGradientLinesGeometryPoint::colorsForIcon() const
{
    // The primary entry is always present and is the clear colour when there is no handle, so the
    // result is never empty.
    std::vector<platform::Color> colors{platformColor()};
    if (m_secondaryColorEnabled && m_secondaryColorHandle)
        colors.push_back(m_secondaryColorHandle->platformColor());
    return colors;
}

std::vector<std::shared_ptr<MNColorHandle>> MNFreeformGradientLinesGeometryPoint::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    if (m_colorHandle)
        handles.push_back(m_colorHandle);
    if (m_secondaryColorEnabled && m_secondaryColorHandle)
        handles.push_back(m_secondaryColorHandle);
    return handles;
}

bool MNFreeformGradientLinesGeometryPoint::isCompletelyOpaque() const
{
    // Only colours in use count: a disabled secondary colour with alpha 0.5 does not matter, an
    // enabled one makes the result false. The negated comparison also rejects an alpha that is not
    // a number.
    for (const auto& handle : collectAllUsedColorHandles())
        if (!handle->color() || !(handle->color()->a() >= 1.0))
            return false;
    // Without a primary handle the loop may have nothing to test, so the result must still be
    // false here.
    return m_colorHandle != nullptr;
}

std::shared_ptr<MNFreeformGradient> MNFreeformGradientLinesGeometryPoint::owningGradient() const
{
    auto line = m_geometry.lock();
    return line ? line->gradient() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNFreeformGradientLinesGeometryPoint::superObjectForAnimation() const
{
    // Animation lookup climbs from the point to its line, or ends with null when the line is gone.
    return m_geometry.lock();
}

MNFreeformGradientDrawingPoint MNFreeformGradientLinesGeometryPoint::drawingPoint() const
{
    MNFreeformGradientDrawingPoint point;
    MNFreeformGradientPremultipliedColorOfHandle(m_colorHandle, point.color);
    // The secondary colour is handed over even while it is disabled, so whoever draws the point
    // has to look at the flag set next.
    MNFreeformGradientPremultipliedColorOfHandle(m_secondaryColorHandle, point.secondaryColor);
    point.secondaryColorEnabled = m_secondaryColorEnabled;
    point.position = m_position;
    point.weight = m_weight;
    return point;
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometryPoint::newEmptyPoint() const
{
    return create(nullptr);
}

std::shared_ptr<platform::Object> MNFreeformGradientLinesGeometryPoint::copy() const
{
    // The virtual call gives a derived point a copy of its own kind. The copy belongs to no line
    // until setGeometry is called.
    auto point = newEmptyPoint();
    point->setPosition(m_position);
    if (m_colorHandle)
        point->setColorHandle(platform::copyAs<MNColorHandle>(m_colorHandle));
    if (m_secondaryColorHandle)
        point->setSecondaryColorHandle(platform::copyAs<MNColorHandle>(m_secondaryColorHandle));
    // This comes after both handles are set, because enabling attaches the secondary handle to the
    // palette of the copied primary one. An earlier call would act on the handles that are about
    // to be replaced.
    point->setSecondaryColorEnabled(m_secondaryColorEnabled);
    point->setWeight(m_weight);
    return point;
}
