/*
 * Couples one colour handle with a position and a weight on top of the shared base geometry.
 * Implementing MNColorHandleDelegate gives the point a callback for colour changes, while the base
 * class overrides cover archiving, palette changes, removal and drawing.
 */
#pragma once

// A single coloured point of a freeform gradient, with the weight of its reach.

#include "core/paint/MNColorHandleDelegate.h"
#include "core/paint/MNFreeformGradientBaseGeometry.h"

class MNFreeformGradientPointGeometry : public MNFreeformGradientBaseGeometry, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFreeformGradientPointGeometry> create(const std::shared_ptr<MNFreeformGradient>& gradient);
    // The gradient's palette, a handle on a new colour of it, weight 1.
    void initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // Returns a reference to the member itself, so copy the pointer if it has to survive a later
    // setColorHandle.
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    // Undoable; not reported to the change manager.
    void setColorHandle(std::shared_ptr<MNColorHandle> handle);
    platform::Point position() const { return m_position; }
    void setPosition(platform::Point position);
    double weight() const { return m_weight; }
    void setWeight(double weight);
    platform::Color platformColor() const;

    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container) override;
    void willBeRemoved() override;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    std::string title() const override;
    std::vector<platform::Color> colorsForIcon() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    bool isCompletelyOpaque() const override;
    // The optional result lets a point report that it has nothing to draw.
    std::optional<MNFreeformGradientDrawingElement> drawingElement() const override;

    std::shared_ptr<platform::Object> copy() const override;

protected:
    std::shared_ptr<MNFreeformGradientBaseGeometry> newEmptyGeometry() const override;

private:
    // Shared ownership: other holders can keep the handle alive after this point has dropped it.
    std::shared_ptr<MNColorHandle> m_colorHandle;
    platform::Point m_position;
    // Starts at 1, the same value initWithGradient gives, so the weight is defined before either
    // initialiser runs.
    double m_weight = 1.0;
};
