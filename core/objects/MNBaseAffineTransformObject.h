#pragma once

// The base of every canvas object placed by one affine transform, the mask transform. The
// local rectangle is the unit square, so the transform's scale is the object's size in
// points. Position, scale, rotation (degrees, counter-clockwise positive) and shear are read
// from the transform and written back into it; setMaskTransform is the only writer after
// creation, so undo, change reports, dirty marking and observer notifications all happen in
// one place.
//
// Main thread; rendering threads read the transform under propertyLock().

#include "core/model/MNBaseObject.h"

#include <memory>
#include <optional>
#include <string>

class MNBaseAffineTransformObject : public MNBaseObject {
public:
    // Requested positions and scales beyond this on an axis are refused.
    static constexpr double kMaximumPositionOrScale = 100000.0;
    // Requested shears whose result lies beyond this are refused.
    static constexpr double kMaximumShear = 10000.0;

    MNBaseAffineTransformObject();
    ~MNBaseAffineTransformObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // --- Creation, copy, archive ---
    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Also reads the two retired layouts ("frame" with "rotation", "position" with "rotation").
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // --- The transform ---
    platform::AffineTransform maskTransform() const override { return m_maskTransform; }
    // Undoable and reported; a transform that does not decompose to finite values is refused
    // after the undo registration, so undo and the change manager see an unchanged value.
    virtual void setMaskTransform(const platform::AffineTransform& transform);
    // The undo target: a boxed transform.
    void setMaskTransformFromValue(const platform::Value& value);
    // The current transform followed by the canvas-space one.
    void transformUsingAffineTransform(const platform::AffineTransform& transform) override;

    // --- Derived properties ---
    platform::Point position() const;
    void setPosition(platform::Point position);
    // Measured from the top of the canvas: (tx, H - (sy + ty)).
    platform::Point flippedPosition() const;
    void setFlippedPosition(platform::Point position);
    platform::Size scale() const;
    void setScale(platform::Size scale);
    float rotation() const;
    void setRotation(float degrees);
    float shearX() const;
    void setShearX(float shear);
    platform::Size scaleForUserPresentation() const;
    void setScaleForUserPresentation(platform::Size scale);

    // --- Values for subclasses and other model code ---
    virtual float proposedAspectRatio() const { return 1.0f; }
    virtual platform::Size proposedMaximumScale() const;
    virtual bool scaleShouldBeConvertedToMeasurementUnit() const { return true; }
    virtual platform::Size scaleFactorsForUserPresentation() const { return platform::Size(1, 1); }

    // --- Overrides of the object interface ---
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    std::optional<std::vector<platform::Point>> boundingPointsToUseForGroupScaling() const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    static bool supportsEffectScaling() { return true; }
    bool classSupportsEffectScaling() const override { return supportsEffectScaling(); }

protected:
    // Stores without undo, reports or notifications (creation and decoding defaults).
    void storeMaskTransform(const platform::AffineTransform& transform) { m_maskTransform = transform; }

private:
    void storeDecodedMaskTransform(const platform::AffineTransform& transform);

    platform::AffineTransform m_maskTransform;
};
