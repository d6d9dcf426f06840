#pragma once

// A straight line between two canvas points, stroked with a width, a cap and an optional dash
// pattern, or, in brush mode, the open path the brush is laid along. Its whole geometry is its
// two end points: they move, transform and snap themselves, and two handles drag them.

#include "core/objects/MNEndPointObject.h"

#include <cstdint>
#include <memory>

class MNLineDashDescriptor;

class MNLineObject : public MNEndPointObject
{
public:
    static constexpr float kDefaultWidth = 10.0f;
    // Decoded widths are kept within 0 ... this.
    static constexpr float kMaximumDecodedWidth = 100000.0f;
    // Half the length of the short stop lines drawn across each end for snapping.
    static constexpr double kStopLineHalfLength = 5.0;

    MNLineObject();
    ~MNLineObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Every key is read, so an absent key gives the file format's value (a width of 0, no
    // dash), not the creation default.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    float width() const { return m_width; }
    void setWidth(float width);
    // Line cap: 0 butt, 1 round, 2 square. Not animatable.
    std::int32_t lineCap() const { return m_lineCap; }
    void setLineCap(std::int32_t cap);
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }
    // Stores a copy; passing the very descriptor already stored changes nothing.
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::string displayName() const override;

    bool supportsPathDescriptor() const override { return true; }
    platform::Rect
    untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;

    // No handles while the canvas is in single-object tool mode.
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;

    // The main line, the two stop lines across the ends (not for coincident ends, whose
    // direction is undefined) and the end and middle points.
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override;
    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    float m_width = kDefaultWidth;
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;
    std::int32_t m_lineCap = 0;
};
