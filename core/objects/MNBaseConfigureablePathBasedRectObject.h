#pragma once

// The base of the parametric shapes: an outline computed from a few parameters inside the
// object's rectangle, filled or stroked. This class keeps what every shape shares (path mode,
// stroke width, line join, dash pattern), hands them to the path descriptor a shape builds as
// its mask, and describes the "Path" section of the inspector.
//
// A shape builds its outline in the rectangle (0, 0, W, H) of the mask size it is asked for,
// the object's size on the canvas in points, so widths and radii are in points whatever the
// object's scale. No outline is cached: every request builds a new descriptor.

#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <cstdint>
#include <memory>

class MNLineDashDescriptor;
class MNPathDescriptor;

class MNBaseConfigureablePathBasedRectObject : public MNBaseAffineTransformRectObject {
public:
    static constexpr std::int32_t kPathModeFill = 0;
    static constexpr std::int32_t kPathModeStroke = 1;
    static constexpr float kDefaultStrokeLineWidth = 5.0f;
    // Decoded widths are kept within this (a wider stroke covers any canvas).
    static constexpr float kMaximumDecodedStrokeLineWidth = 100000.0f;

    MNBaseConfigureablePathBasedRectObject();
    ~MNBaseConfigureablePathBasedRectObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Present keys are stored directly. A path mode or join the system does not know reads as
    // the creation default, a width that is not finite as the creation default, and widths
    // are kept within 0 ... kMaximumDecodedStrokeLineWidth.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // --- Class switches (asked of an instance) ---
    virtual bool supportsStrokedPathMode() const { return true; }
    virtual bool supportsFillPathMode() const { return true; }
    // 0 when filling is supported, else 1 when stroking is, else 0.
    virtual std::int32_t defaultPathMode() const;
    // Whether a newly added shape takes over the path mode of a recently inserted one.
    virtual bool shouldCopyPathModeWhenCopyingSuiteableProperties() const { return true; }

    // --- Settings (undoable) ---
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke && !isInBrushMode(); }
    // The object's own copy; none for a solid stroke.
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }
    // Stores a copy; passing the very descriptor already stored changes nothing.
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);
    std::int32_t lineJoin() const { return m_lineJoin; }
    void setLineJoin(std::int32_t join);

    // Sets mode, width, join and dash on a descriptor a shape has just built; in brush mode
    // the descriptor stays a plain fill outline for the brush to follow.
    void configurePathDescriptorForStrokeFillSettings(MNPathDescriptor& descriptor) const;

    // --- Inspector ---
    platform::ValueArray propertyDescriptionsForPathSection() const;
    // The "Path" group with the shape's own rows followed by the path rows.
    platform::ValueDictionary pathSectionGroupWithRows(platform::ValueArray shapeRows, std::int64_t order) const;

    bool supportsPathDescriptor() const override { return true; }
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override;

protected:
    // Wraps an outline (none allowed) in a new descriptor with the stroke settings applied.
    std::shared_ptr<MNPathDescriptor> configuredDescriptorWithPath(std::optional<platform::Path> path) const;

    // Older files of the rectangle, ellipse and triangle kept the stroke width under "lineWidth";
    // when present it wins over the width the base read. Never written.
    void readRetiredLineWidth(platform::KeyedUnarchiver& coder);

    void storePathMode(std::int32_t mode) { m_pathMode = mode; }
    void storeStrokeLineWidth(float width) { m_strokeLineWidth = width; }

private:
    std::int32_t m_pathMode = kPathModeFill;
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;
    float m_strokeLineWidth = kDefaultStrokeLineWidth;
    std::int32_t m_lineJoin = 0;
};
