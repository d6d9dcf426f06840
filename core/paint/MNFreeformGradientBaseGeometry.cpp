/*
 * Holds what the kinds of geometry share: the enabled flag, weak links to gradient and palette,
 * archiving, copying and the timeline name. A change of the flag goes through changeValue(), which
 * finds its managers through the gradient link, so geometries being copied or just decoded change
 * without undo or reports. Shader data is made from whatever drawingElement() of the concrete
 * class answers.
 */
#include "core/paint/MNFreeformGradientBaseGeometry.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradient.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNFreeformGradientBaseGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientBaseGeometry>("MNFreeformGradientBaseGeometry",
                                                               MNFreeformGradientBaseElement::classInfo())
            .supportsSecureCoding()
            .property("enabled", &MNFreeformGradientBaseGeometry::enabled, &MNFreeformGradientBaseGeometry::setEnabled)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientBaseGeometry)

void MNFreeformGradientPremultipliedColorOfHandle(const std::shared_ptr<MNColorHandle>& handle, float out[4])
{
    const auto& color = handle ? handle->color() : nullptr;
    // The finite test comes first because clamping would let a NaN through; infinities become 0
    // too, not 1. With red 1.5 and alpha 0.5 the result is 1 * 0.5 = 0.5, so no component exceeds
    // alpha.
    const auto finite = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double a = color ? finite(color->a()) : 0.0;
    out[0] = color ? static_cast<float>(finite(color->r()) * a) : 0.f;
    out[1] = color ? static_cast<float>(finite(color->g()) * a) : 0.f;
    out[2] = color ? static_cast<float>(finite(color->b()) * a) : 0.f;
    out[3] = static_cast<float>(a);
}

void MNFreeformGradientBaseGeometry::initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient)
{
    m_gradient = gradient;
    m_enabled = true;
}

void MNFreeformGradientBaseGeometry::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
    coder.encodeBool(m_enabled, "enabled");
}

// The gradient link is not archived, so a decoded geometry has none until setGradient() is called.
// The palette is held weakly and stays reachable just as long as something else owns it.
void MNFreeformGradientBaseGeometry::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    m_enabled = coder.decodeBool("enabled");
}

void MNFreeformGradientBaseGeometry::teardown()
{
    // With the link gone, later changes no longer reach the gradient or its undo manager.
    m_gradient.reset();
    m_colorsContainer.reset();
    MNFreeformGradientBaseElement::teardown();
}

void MNFreeformGradientBaseGeometry::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Passing this setter makes undo take the same path, with its own reports and notice.
    changeValue(m_enabled, enabled, "enabled", &MNFreeformGradientBaseGeometry::setEnabled);
}

std::vector<std::uint8_t> MNFreeformGradientBaseGeometry::generateDataToUseForShader(
    const platform::Rect& gradientRect, const platform::Rect& rectForPoints, const platform::AffineTransform& pointsTransform) const
{
    // The enabled flag is not looked at here; a disabled geometry still gives its block if
    // drawingElement() answers one.
    const auto element = drawingElement();
    return element ? element->shaderBlock(gradientRect, rectForPoints, pointsTransform) : std::vector<std::uint8_t>();
}

std::shared_ptr<MNTimelineAnimateableObject> MNFreeformGradientBaseGeometry::superObjectForAnimation() const
{
    return m_gradient.lock();
}

std::string MNFreeformGradientBaseGeometry::displayNameInTimeline() const
{
    // Starting at -1 makes the number 0 when there is no gradient or the geometry is not in its
    // list; the third geometry has index 2 and shows 3.
    long index = -1;
    if (auto gradient = m_gradient.lock()) {
        const auto& list = gradient->gradientGeometries();
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& g) { return g.get() == this; });
        if (it != list.end())
            index = static_cast<long>(it - list.begin());
    }
    return localized("_GradientGeometry") + " " + std::to_string(index + 1);
}

std::shared_ptr<MNFreeformGradientBaseGeometry> MNFreeformGradientBaseGeometry::newEmptyGeometry() const
{
    auto geometry = std::make_shared<MNFreeformGradientBaseGeometry>();
    geometry->initWithGradient(nullptr);
    return geometry;
}

std::shared_ptr<platform::Object> MNFreeformGradientBaseGeometry::copy() const
{
    // The virtual call gives an object of the receiver's own class. It has no gradient, so setting
    // the flag below records no undo step. Nothing but the flag is carried over here.
    auto geometry = newEmptyGeometry();
    geometry->setEnabled(m_enabled);
    return geometry;
}
