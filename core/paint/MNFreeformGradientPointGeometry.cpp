/*
 * Implements a freeform gradient element made of one coloured point with a position and a weight.
 * The colour lives in a handle whose delegate is this object, so colour edits return through
 * colorInColorHandleDidChange, which drops the cached icon and reports the change. The palette is
 * kept both in the base class and in the handle, and setColorsContainer updates the two together.
 * Create makes the object before initialising it, because initialisation and decoding call
 * shared_from_this.
 */
#include "core/paint/MNFreeformGradientPointGeometry.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradient.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNFreeformGradientPointGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientPointGeometry>("MNFreeformGradientPointGeometry",
                                                                MNFreeformGradientBaseGeometry::classInfo())
            .supportsSecureCoding()
            .property("position", &MNFreeformGradientPointGeometry::position, &MNFreeformGradientPointGeometry::setPosition)
            .property("weight", &MNFreeformGradientPointGeometry::weight, &MNFreeformGradientPointGeometry::setWeight)
            .property("colorHandle", &MNFreeformGradientPointGeometry::colorHandle,
                      &MNFreeformGradientPointGeometry::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientPointGeometry)

std::shared_ptr<MNFreeformGradientPointGeometry> MNFreeformGradientPointGeometry::create(
    const std::shared_ptr<MNFreeformGradient>& gradient)
{
    auto geometry = std::make_shared<MNFreeformGradientPointGeometry>();
    geometry->initWithGradient(gradient);
    return geometry;
}

void MNFreeformGradientPointGeometry::initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient)
{
    MNFreeformGradientBaseGeometry::initWithGradient(gradient);
    // A geometry made without a gradient, as in newEmptyGeometry, starts with no palette.
    const auto container = gradient ? gradient->colorsContainer() : nullptr;
    // The qualified call avoids this class's override, which would also pass the palette to a
    // handle left from before. The new handle gets the palette when it is created below.
    MNFreeformGradientBaseGeometry::setColorsContainer(container);
    auto self = std::static_pointer_cast<MNFreeformGradientPointGeometry>(shared_from_this());
    m_colorHandle = MNColorHandle::create(container, self);
    m_colorHandle->setColor(MNColorsContainer::newColorInContainerIfContainerIsAvailable(container));
    m_weight = 1.0;
}

void MNFreeformGradientPointGeometry::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNFreeformGradientBaseGeometry::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorHandle)), "color");
    coder.encodePoint(m_position, "position");
    coder.encodeDouble(m_weight, "weight");
}

void MNFreeformGradientPointGeometry::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNFreeformGradientBaseGeometry::initWithCoder(coder);
    auto self = std::static_pointer_cast<MNFreeformGradientPointGeometry>(shared_from_this());
    // The handle is decoded without a palette and receives one later through setColorsContainer.
    // The keys must match those in encodeWithCoder.
    m_colorHandle = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
        coder, "color", nullptr, self);
    // Decoding may yield no handle. Otherwise this object must be the delegate, or colour edits
    // would not refresh the icon or report a change.
    if (m_colorHandle)
        m_colorHandle->setDelegate(self);
    // Position and weight are assigned directly, so loading does not run through the setters and
    // changeValue.
    m_position = coder.decodePoint("position");
    m_weight = coder.decodeDouble("weight");
}

void MNFreeformGradientPointGeometry::teardown()
{
    // The handle is moved out before its teardown, so the member is already null if that teardown
    // leads back here. The base is torn down last.
    if (auto handle = std::move(m_colorHandle)) {
        m_colorHandle.reset();
        handle->teardown();
    }
    MNFreeformGradientBaseGeometry::teardown();
}

void MNFreeformGradientPointGeometry::setColorHandle(std::shared_ptr<MNColorHandle> handle)
{
    replaceColorHandle(m_colorHandle, handle);
}

void MNFreeformGradientPointGeometry::setPosition(platform::Point position)
{
    // An equal position ends here and never reaches changeValue, so repeating a value has no
    // effect.
    if (samePoint(position, m_position))
        return;
    changeValue(m_position, position, "position", &MNFreeformGradientPointGeometry::setPosition);
}

void MNFreeformGradientPointGeometry::setWeight(double weight)
{
    if (sameNumber(weight, m_weight))
        return;
    changeValue(m_weight, weight, "weight", &MNFreeformGradientPointGeometry::setWeight);
}

platform::Color MNFreeformGradientPointGeometry::platformColor() const
{
    // A missing handle gives the clear colour, so callers such as colorsForIcon need no test of
    // their own.
    return m_colorHandle ? m_colorHandle->platformColor() : platform::Color::clear();
}

void MNFreeformGradientPointGeometry::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // The base and the handle must name the same palette, so both are updated here. Without a
    // handle only the base remembers it.
    MNFreeformGradientBaseGeometry::setColorsContainer(container);
    if (m_colorHandle)
        m_colorHandle->setColorsContainer(container);
}

void MNFreeformGradientPointGeometry::willBeRemoved()
{
    // The colour leaves the palette but the handle is kept, so a later setColorsContainer can
    // attach it again.
    if (m_colorHandle)
        m_colorHandle->setColorsContainer(nullptr);
    MNFreeformGradientBaseGeometry::willBeRemoved();
}

void MNFreeformGradientPointGeometry::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    invalidateCachedIcon();
    elementDidChange();
}

std::string MNFreeformGradientPointGeometry::title() const
{
    return localized("_MNFreeformGradientPointGeometry_Title");
}

std::vector<platform::Color> MNFreeformGradientPointGeometry::colorsForIcon() const
{
    return {platformColor()};
}

std::vector<std::shared_ptr<MNColorHandle>> MNFreeformGradientPointGeometry::collectAllUsedColorHandles() const
{
    // A missing handle gives an empty list rather than a list holding null, so callers can use the
    // entries directly.
    if (!m_colorHandle)
        return {};
    return {m_colorHandle};
}

bool MNFreeformGradientPointGeometry::isCompletelyOpaque() const
{
    // A missing handle or colour counts as not opaque. Alpha 1.0 passes, while 0.99 or a value
    // that is not a number fails.
    return m_colorHandle && m_colorHandle->color() && m_colorHandle->color()->a() >= 1.0;
}

std::optional<MNFreeformGradientDrawingElement> MNFreeformGradientPointGeometry::drawingElement() const
{
    // An element with exactly one point is always returned, even without a colour handle. The
    // secondary colour fields are not set here and keep the defaults of the drawing point.
    MNFreeformGradientDrawingElement element;
    element.kind = MNFreeformGradientDrawingElement::kKindPoint;
    MNFreeformGradientDrawingPoint point;
    MNFreeformGradientPremultipliedColorOfHandle(m_colorHandle, point.color);
    point.position = m_position;
    point.weight = m_weight;
    element.points.push_back(point);
    return element;
}

std::shared_ptr<MNFreeformGradientBaseGeometry> MNFreeformGradientPointGeometry::newEmptyGeometry() const
{
    return create(nullptr);
}

std::shared_ptr<platform::Object> MNFreeformGradientPointGeometry::copy() const
{
    // The static cast requires the base copy to return a point geometry; newEmptyGeometry supplies
    // this kind.
    auto geometry = std::static_pointer_cast<MNFreeformGradientPointGeometry>(MNFreeformGradientBaseGeometry::copy());
    geometry->setPosition(m_position);
    // The handle is copied rather than shared, so recolouring the copy does not recolour this
    // point. Without a handle, the copy keeps the one it already has.
    if (m_colorHandle)
        geometry->setColorHandle(platform::copyAs<MNColorHandle>(m_colorHandle));
    geometry->setWeight(m_weight);
    return geometry;
}
