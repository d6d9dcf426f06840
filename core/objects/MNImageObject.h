#pragma once

// One bitmap image on the unit square: an optional enhanced replacement shown instead of it, an
// optional alpha mask, a corner style cutting a visible rectangle, and a placement (stretch,
// fit, fill). The compositor gets a bitmap at the image's own pixel size plus, when needed, a
// clip path in those pixels; zoom only changes the mapping.
//
// Documents keep the PNG bytes images and masks were read from, so an unchanged image is never
// decoded nor encoded again on open and save. Rendering threads read the image, the mask and
// the enhanced image: every field they read is a shared snapshot swapped under propertyLock(),
// and a decode that failed is remembered until the bytes change (no decode per frame).

#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <optional>
#include <string>
#include <vector>

class MNImageObject : public MNBaseAffineTransformRectObject {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum EdgeMode : std::int32_t {
        EdgeModeNone = 0,
        EdgeModeRound = 1,
        EdgeModeInvertedRound = 2,
        EdgeModeStraight = 3,
        EdgeModeInvertedStraight = 4,
    };
    enum ScaleMode : std::int32_t { ScaleModeStretch = 0, ScaleModeFit = 1, ScaleModeFillFit = 2 };
    static constexpr float kDefaultEdgeRelativeRadius = 0.25f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // --- Image. Reading decodes the kept bytes once; a failed decode answers the null image.
    platform::Image imageRef() const;
    void setImageRef(const platform::Image& image);
    void setImageRefAndNotifyObjectsContainerAndDropData(const platform::Image& image, bool notify, bool dropData);
    void setImageRefAndNotifyObjectsContainerAndDropDataAndShouldCalculateIsOpaqueAndIsOpaqueInitialValue(
        const platform::Image& image, bool notify, bool dropData, bool calculateIsOpaque, bool isOpaqueInitialValue);
    // Bytes as read from a document (PNG); held undecoded until the first reader.
    void setImageData(Bytes data);
    const std::optional<Bytes>& imageData() const { return m_imageData; }
    bool imageRefIsOpaque() const { return m_imageRefIsOpaque; }

    platform::Image enhancedImageRef() const;
    void setEnhancedImageRef(const platform::Image& image);

    platform::Image maskImageRef() const;
    void setMaskImageRef(const platform::Image& image);
    void setMaskImageRefAndNotifyObjectsContainerAndDropData(const platform::Image& image, bool notify, bool dropData);
    const std::optional<Bytes>& maskImageData() const { return m_maskImageData; }

    // The enhanced image when present, otherwise the image.
    platform::Image drawnImage() const;
    std::string realImageSizeString() const;

    // --- Edge and placement
    float edgeRelativeRadius() const { return m_edgeRelativeRadius; }
    void setEdgeRelativeRadius(float radius);
    std::int32_t edgeMode() const { return m_edgeMode; }
    void setEdgeMode(std::int32_t mode);
    bool isInEdgeModeOtherThanNone() const { return m_edgeMode != EdgeModeNone; }
    std::int32_t scaleMode() const { return m_scaleMode; }
    void setScaleMode(std::int32_t mode);
    // One pixel becomes one point; nothing without an image.
    void setScaleToImageSize();

    // The drawn image with the mask applied as alpha (null without an image).
    platform::Image createImageRefWithAppliedMask() const;
    // Visible rectangle, corner radius and clip path for an object of (sw, sh) points; no path
    // when the placement and corner style need none.
    std::optional<platform::Path> clipPathForObjectSize(platform::Size objectSize) const;

    // --- Compositor
    platform::Size transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
        const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const override;
    platform::AffineTransform
    transformFromRequestedMaskSizeToLocalUntransformedMaskRectWithTransformedSizeToRequestMaskWithAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& localRect, platform::Size requestedSize, const OptionalTransform& transform,
        double contentsScale, MNBaseCompositor* compositor) const override;
    platform::AffineTransform
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& localRect, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const override;
    std::shared_ptr<MNImageDescriptor>
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform& transform, const std::string& colorSpace,
        MNBaseCompositor* compositor, std::shared_ptr<MNPathDescriptor>* invertedImageClipPath) const override;

    // --- Behaviour
    float proposedAspectRatio() const override;
    platform::Size proposedMaximumScale() const override;
    double preferredBoundsInsetForStandardSize() const override { return 0.05; }
    std::string displayName() const override;
    bool isCompatibleToFilterPresetCategory(std::string_view category) const override;
    static bool classIsCompatibleToFilterPresetCategory(std::string_view category);
    bool objectClassIsCompatibleToFilterPresetCategory(std::string_view category) const override
    {
        return classIsCompatibleToFilterPresetCategory(category);
    }
    bool needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent() const override { return true; }
    bool canMakeEducatedGuessAboutFinalOutlineOfObject() const override { return m_imageRefIsOpaque; }
    bool canExportContentsAsFile() const override;
    std::optional<std::string> fileSuffixForExportContents() const override { return std::string("png"); }
    bool exportContentsToURL(const std::string& path) override;
    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    // Algorithm of the full setter without locking; the caller holds propertyLock() when the
    // object may already be seen by rendering threads.
    void storeImageLocked(const platform::Image& image, bool dropData, bool calculateIsOpaque, bool isOpaqueInitialValue);
    platform::Size drawnImageSize() const;

    // Guarded by propertyLock(): the images, the kept bytes and the decode-failure marks.
    mutable platform::Image m_imageRef;
    mutable platform::Image m_maskImageRef;
    platform::Image m_enhancedImageRef;
    std::optional<Bytes> m_imageData;
    std::optional<Bytes> m_maskImageData;
    mutable bool m_imageDataFailedToDecode = false;
    mutable bool m_maskDataFailedToDecode = false;

    mutable bool m_imageRefIsOpaque = true;
    float m_edgeRelativeRadius = kDefaultEdgeRelativeRadius;
    std::int32_t m_edgeMode = EdgeModeNone;
    std::int32_t m_scaleMode = ScaleModeStretch;
};
