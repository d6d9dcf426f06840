#pragma once

// A point of a freeform gradient's polyline: a primary colour, and a secondary colour that, while
// enabled, colours the right-hand side of the line (seen walking from the previous point to this
// one). The secondary colour stays out of the palette while it is disabled.

#include "core/paint/MNColorHandleDelegate.h"
#include "core/paint/MNFreeformGradientBaseElement.h"
#include "core/render/MNDrawableFreeformGradient.h"

class MNColorsContainer;
class MNFreeformGradientLinesGeometry;

class MNFreeformGradientLinesGeometryPoint : public MNFreeformGradientBaseElement, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFreeformGradientLinesGeometryPoint> create(const std::shared_ptr<MNFreeformGradientLinesGeometry>& line);
    // The primary colour a new colour of the line's palette, the secondary one a free colour.
    void initWithLinesGeometry(const std::shared_ptr<MNFreeformGradientLinesGeometry>& line);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    std::shared_ptr<MNFreeformGradientLinesGeometry> geometry() const { return m_geometry.lock(); }
    // A line's own points are given the line; a stored line is not the owner's is mended by it.
    void setGeometry(const std::shared_ptr<MNFreeformGradientLinesGeometry>& line) { m_geometry = line; }

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    void setColorHandle(std::shared_ptr<MNColorHandle> handle);
    const std::shared_ptr<MNColorHandle>& secondaryColorHandle() const { return m_secondaryColorHandle; }
    void setSecondaryColorHandle(std::shared_ptr<MNColorHandle> handle);
    bool secondaryColorEnabled() const { return m_secondaryColorEnabled; }
    // Undoable; the secondary colour joins the primary colour's palette while enabled.
    void setSecondaryColorEnabled(bool enabled);
    platform::Point position() const { return m_position; }
    void setPosition(platform::Point position);
    double weight() const { return m_weight; }
    void setWeight(double weight);

    std::shared_ptr<MNColorsContainer> colorsContainer() const;
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    platform::Color platformColor() const;

    void willBeRemoved() override;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;
    std::string title() const override;
    std::vector<platform::Color> colorsForIcon() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    bool isCompletelyOpaque() const override;
    std::shared_ptr<MNFreeformGradient> owningGradient() const override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;

    virtual MNFreeformGradientDrawingPoint drawingPoint() const;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    virtual std::shared_ptr<MNFreeformGradientLinesGeometryPoint> newEmptyPoint() const;

private:
    std::weak_ptr<MNFreeformGradientLinesGeometry> m_geometry;
    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorHandle> m_secondaryColorHandle;
    bool m_secondaryColorEnabled = false;
    platform::Point m_position;
    double m_weight = 1.0;
};
