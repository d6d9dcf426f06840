#pragma once

// A polyline of coloured points in a freeform gradient; the colours run along each segment.
// Points are added, removed and reordered only by replacing the whole list, so undo restores it
// as a whole.

#include "core/paint/MNFreeformGradientBaseGeometry.h"

class MNFreeformGradientLinesGeometryPoint;

class MNFreeformGradientLinesGeometry : public MNFreeformGradientBaseGeometry {
public:
    using PointList = std::vector<std::shared_ptr<MNFreeformGradientLinesGeometryPoint>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFreeformGradientLinesGeometry> create(const std::shared_ptr<MNFreeformGradient>& gradient);
    // The base initialisation and no points.
    void initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // A new point of the line's kind, appended.
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint> addNewPoint();
    void removePoint(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point);
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint>
    previousPointOfPoint(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point) const;
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint>
    nextPointOfPoint(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point) const;

    const PointList& linePoints() const { return m_linePoints; }
    // Undoable; reported as a replacement of "linePoints".
    void setLinePoints(const PointList& points);
    // A point was moved by `delta` (relative): the polyline has nothing to carry along.
    virtual void pointHasBeenMovedToWithDelta(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point,
                                              platform::Point position, platform::Point delta);

    ElementList allSubGeometries() const override;
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container) override;
    void willBeRemoved() override;
    std::string title() const override;
    std::vector<platform::Color> colorsForIcon() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    bool isCompletelyOpaque() const override;
    std::optional<MNFreeformGradientDrawingElement> drawingElement() const override;

    std::shared_ptr<platform::Object> copy() const override;

protected:
    virtual std::shared_ptr<MNFreeformGradientLinesGeometryPoint> newPoint();
    virtual std::int32_t drawingKind() const { return MNFreeformGradientDrawingElement::kKindLines; }
    std::shared_ptr<MNFreeformGradientBaseGeometry> newEmptyGeometry() const override;

private:
    void adoptPoints();

    PointList m_linePoints;
};
