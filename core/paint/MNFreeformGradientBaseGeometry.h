#pragma once

// One element of a freeform gradient's list: a coloured point, a polyline or a Bezier line. It
// may be switched off (it then paints nothing but stays editable), and turns itself into the
// drawing record the accelerated context paints.

#include "core/paint/MNFreeformGradientBaseElement.h"
#include "core/render/MNDrawableFreeformGradient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNColorsContainer;

class MNFreeformGradientBaseGeometry : public MNFreeformGradientBaseElement {
public:
    using ElementList = std::vector<std::shared_ptr<MNFreeformGradientBaseElement>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Sets the back reference and enables the geometry.
    virtual void initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    std::shared_ptr<MNFreeformGradient> gradient() const { return m_gradient.lock(); }
    void setGradient(const std::shared_ptr<MNFreeformGradient>& gradient) { m_gradient = gradient; }
    std::shared_ptr<MNColorsContainer> colorsContainer() const { return m_colorsContainer.lock(); }
    virtual void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container) { m_colorsContainer = container; }

    bool enabled() const { return m_enabled; }
    // Undoable; reported as "enabled".
    void setEnabled(bool enabled);

    // The points of a line; none for the others.
    virtual ElementList allSubGeometries() const { return {}; }

    // What the context paints of the geometry; none for a geometry without points.
    virtual std::optional<MNFreeformGradientDrawingElement> drawingElement() const { return std::nullopt; }
    // The geometry's block for the kernels (empty when it has nothing to give).
    std::vector<std::uint8_t> generateDataToUseForShader(const platform::Rect& gradientRect,
                                                         const platform::Rect& rectForPoints,
                                                         const platform::AffineTransform& pointsTransform) const;

    std::shared_ptr<MNFreeformGradient> owningGradient() const override { return m_gradient.lock(); }
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    // "<geometry> n", n its place in the gradient's list from 1.
    std::string displayNameInTimeline() const override;

    // A copy of the geometry without gradient or palette.
    std::shared_ptr<platform::Object> copy() const override;

protected:
    // The new object of the receiver's class a copy starts from.
    virtual std::shared_ptr<MNFreeformGradientBaseGeometry> newEmptyGeometry() const;

private:
    std::weak_ptr<MNFreeformGradient> m_gradient;
    std::weak_ptr<MNColorsContainer> m_colorsContainer;
    bool m_enabled = true;
};

// The premultiplied components of a handle's colour, none a NaN (transparent black without
// colour).
void MNFreeformGradientPremultipliedColorOfHandle(const std::shared_ptr<MNColorHandle>& handle, float out[4]);
