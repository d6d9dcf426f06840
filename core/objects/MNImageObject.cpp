/*
 * Holds a picture with an optional enhanced version and an optional mask, and turns them into the
 * bitmap, transforms and clip path that the compositor asks for. The picture and the mask can each
 * be present as file bytes, as a decoded image or as both: their getters decode on first use, and
 * archiving prefers the kept bytes. The property lock guards these images and bytes, while undo
 * registration and dirty marks happen outside it. An enhanced picture is drawn in place of the
 * original, which stays stored. The bitmap is handed over at its own pixel size, so scaling and
 * the scale mode live in the transforms and the clip path.
 */
#include "core/objects/MNImageObject.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;

// Two null images count as the same and a null never equals a real one; the data is compared only
// when both are present.
bool sameImage(const platform::Image& a, const platform::Image& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a.data() == b.data());
}

// No image gives 0 x 0, which callers test for instead of checking the image again.
platform::Size pixelSize(const platform::Image& image)
{
    return image ? platform::Size(image.width(), image.height()) : platform::Size(0, 0);
}

platform::ValueDictionary helpLabel(const char* textKey, const char* icon)
{
    return platform::ValueDictionary{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                                     {"LabelString", localized(textKey)},
                                     {"Icon", icon}};
}

platform::ValueDictionary placeholder(const char* type)
{
    return platform::ValueDictionary{{Keys::kPlaceholderType, type}};
}

// The image with the mask as alpha over the image's own pixel rectangle.
platform::Image imageClippedToMask(const platform::Image& image, const platform::Image& mask)
{
    if (!image)
        return {};
    const platform::Rect rect(0, 0, image.width(), image.height());
    auto context = platform::GraphicsContext::createBitmap(rect.size);
    if (!context)
        return {};
    // The clip affects only what is drawn after it, so it has to come before drawImage. Without a
    // mask the picture is drawn whole.
    if (mask)
        context->clipToMask(rect, mask);
    context->drawImage(rect, image);
    return context->makeImageCopy();
}
} // namespace

const platform::ClassInfo& MNImageObject::classInfo()
{
    using O = MNImageObject;
    // Properties given a getter but no setter, such as realImageSizeString, are derived values
    // that can be observed but not written.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNImageObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .property("edgeRelativeRadius", &O::edgeRelativeRadius, &O::setEdgeRelativeRadius)
            .property("edgeMode", &O::edgeMode, &O::setEdgeMode)
            .property("scaleMode", &O::scaleMode, &O::setScaleMode)
            .property("isInEdgeModeOtherThanNone", &O::isInEdgeModeOtherThanNone)
            .property("realImageSizeString", &O::realImageSizeString)
            // The image's file bytes, decoded when first drawn (the style presets' sample image).
            .valueProperty(
                "imageData", platform::Value::Kind::Data,
                [](const O& o) { return o.imageData() ? platform::Value(*o.imageData()) : platform::Value(); },
                [](O& o, const platform::Value& v) {
                    const platform::ValueData* bytes = v.asData();
                    // A value that is not data is refused and the object keeps what it had.
                    if (!bytes)
                        return false;
                    o.setImageData(*bytes);
                    return true;
                })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNImageObject)

void MNImageObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                           std::optional<std::string> uniqueIdentifier)
{
    MNBaseAffineTransformRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                                           std::move(uniqueIdentifier));
    // An object without a picture counts as opaque, the same rule storeImageLocked applies to a
    // null image.
    m_imageRefIsOpaque = true;
    m_edgeRelativeRadius = kDefaultEdgeRelativeRadius;
    m_edgeMode = EdgeModeNone;
    m_scaleMode = ScaleModeStretch;
}

void MNImageObject::teardown()
{
    {
        // Released under the lock the getters take, so a reader on another thread sees an image
        // either whole or gone. The inner scope ends the lock before the base teardown runs.
        std::lock_guard lock(propertyLock());
        m_imageRef = {};
        m_maskImageRef = {};
        m_enhancedImageRef = {};
        m_imageData.reset();
        m_maskImageData.reset();
    }
    MNBaseAffineTransformRectObject::teardown();
}

// --- Image ------------------------------------------------------------------------------------------

void MNImageObject::storeImageLocked(const platform::Image& image, bool dropData, bool calculateIsOpaque,
                                     bool isOpaqueInitialValue)
{
    // The caller must hold the property lock. Dropping the bytes matters when the picture is
    // replaced: encodeWithCoder prefers kept bytes, and would otherwise archive the old picture.
    if (dropData) {
        m_imageData.reset();
        m_imageDataFailedToDecode = false;
    }
    // What is stored can be a converted image rather than the one passed in.
    m_imageRef = image ? HVImageHelper::convertBytesOfImagetoRGBColorModelIfNecessary(image) : platform::Image();
    // The opacity scan runs only for a present picture, when asked for and with no decoded mask.
    // Otherwise the caller's value stands; setImageRef passes false, so a picture set beside a
    // decoded mask is recorded as not opaque.
    if (!m_imageRef)
        m_imageRefIsOpaque = true;
    else if (!calculateIsOpaque || m_maskImageRef)
        m_imageRefIsOpaque = isOpaqueInitialValue;
    else
        m_imageRefIsOpaque = HVImageHelper::isCGImageOpaque(m_imageRef);
}

platform::Image MNImageObject::imageRef() const
{
    // Held across the decoding, so two threads asking at once do not both decode, and
    // storeImageLocked finds the lock it requires.
    std::lock_guard lock(propertyLock());
    if (!m_imageRef && m_imageData && !m_imageDataFailedToDecode) {
        platform::Image decoded = HVImageHelper::createImageRefFromPNGData(*m_imageData);
        // Only fills a cache, so it is done from a const getter without undo or dirty marks. The
        // bytes are kept (dropData is false), which lets them be archived again unchanged.
        if (decoded)
            const_cast<MNImageObject*>(this)->storeImageLocked(decoded, false, true, false);
        else
            m_imageDataFailedToDecode = true; // tried again only when the bytes change
    }
    return m_imageRef;
}

void MNImageObject::setImageRef(const platform::Image& image)
{
    // The everyday form: undoable, marking the content as dirty, and discarding the old file
    // bytes.
    setImageRefAndNotifyObjectsContainerAndDropData(image, true, true);
}

void MNImageObject::setImageRefAndNotifyObjectsContainerAndDropData(const platform::Image& image, bool notify, bool dropData)
{
    // Opacity is measured from the pixels; the trailing false is the value used where the scan is
    // skipped.
    setImageRefAndNotifyObjectsContainerAndDropDataAndShouldCalculateIsOpaqueAndIsOpaqueInitialValue(image, notify, dropData,
                                                                                                    true, false);
}

void MNImageObject::setImageRefAndNotifyObjectsContainerAndDropDataAndShouldCalculateIsOpaqueAndIsOpaqueInitialValue(
    const platform::Image& image, bool notify, bool dropData, bool calculateIsOpaque, bool isOpaqueInitialValue)
{
    platform::Image previous;
    {
        std::lock_guard lock(propertyLock());
        // Setting the picture already held ends here, with no undo step, announcement or dirty
        // mark.
        if (sameImage(image, m_imageRef))
            return;
        // Keeps the old picture for the undo step, which is registered after the lock is released.
        previous = m_imageRef;
    }
    if (notify) {
        // Undoing calls setImageRef, which registers an undo step of its own, and that one serves
        // as the redo.
        if (auto undo = undoManager())
            undo->registerUndo(*this, [previous](MNImageObject& o) { o.setImageRef(previous); });
    }
    {
        // Declared before the lock and therefore destroyed after it: reading realImageSizeString
        // takes the same lock, so the announcement must not end while it is held.
        platform::ChangeAnnouncement size(this, "realImageSizeString");
        std::lock_guard lock(propertyLock());
        storeImageLocked(image, dropData, calculateIsOpaque, isOpaqueInitialValue);
    }
    // Without notify the picture changes silently: no undo step and no dirty mark, though the size
    // text is still announced.
    if (notify)
        markContentAsDirty();
}

void MNImageObject::setImageData(Bytes data)
{
    // Clears the decoded picture so that the next imageRef call decodes the new bytes, and resets
    // the failure flag so that they get their own attempt. Nothing is registered for undo or
    // marked dirty here.
    std::lock_guard lock(propertyLock());
    m_imageRef = {};
    m_imageData = std::move(data);
    m_imageDataFailedToDecode = false;
}

platform::Image MNImageObject::enhancedImageRef() const
{
    std::lock_guard lock(propertyLock());
    return m_enhancedImageRef;
}

void MNImageObject::setEnhancedImageRef(const platform::Image& image)
{
    // Fetched through the getter, which takes and releases the lock, so none is held during the
    // undo registration below.
    platform::Image previous = enhancedImageRef();
    if (sameImage(previous, image))
        return;
    // The size text describes the drawn picture, and setting or removing an enhanced one can
    // change that. The announcement lasts until the method returns.
    platform::ChangeAnnouncement size(this, "realImageSizeString");
    if (auto undo = undoManager())
        undo->registerUndo(*this, [previous](MNImageObject& o) { o.setEnhancedImageRef(previous); });
    {
        std::lock_guard lock(propertyLock());
        m_enhancedImageRef = image;
    }
    markContentAsDirty();
}

platform::Image MNImageObject::maskImageRef() const
{
    // Decoded under the lock too: rendering threads read the mask while the main thread may
    // replace it.
    std::lock_guard lock(propertyLock());
    // Decodes once on demand, like imageRef. The failure flag stops bytes that cannot be used from
    // being decoded again at every draw.
    if (!m_maskImageRef && m_maskImageData && !m_maskDataFailedToDecode) {
        platform::Image decoded = HVImageHelper::createImageRefFromPNGData(*m_maskImageData);
        // A mask without pixels is no mask.
        if (decoded && decoded.width() > 0 && decoded.height() > 0)
            m_maskImageRef = decoded;
        else
            m_maskDataFailedToDecode = true;
    }
    return m_maskImageRef;
}

void MNImageObject::setMaskImageRef(const platform::Image& image)
{
    setMaskImageRefAndNotifyObjectsContainerAndDropData(image, true, true);
}

void MNImageObject::setMaskImageRefAndNotifyObjectsContainerAndDropData(const platform::Image& image, bool notify,
                                                                        bool dropData)
{
    platform::Image previous;
    {
        std::lock_guard lock(propertyLock());
        // The same mask again changes nothing and leaves no undo step.
        if (sameImage(image, m_maskImageRef))
            return;
        previous = m_maskImageRef;
    }
    platform::ChangeAnnouncement size(this, "realImageSizeString");
    if (notify) {
        if (auto undo = undoManager())
            undo->registerUndo(*this, [previous](MNImageObject& o) { o.setMaskImageRef(previous); });
    }
    {
        std::lock_guard lock(propertyLock());
        m_maskImageRef = image;
        // Needed above all when the mask is removed: with the bytes still in place, the next
        // maskImageRef call would decode the old mask again.
        if (dropData) {
            m_maskImageData.reset();
            m_maskDataFailedToDecode = false;
        }
    }
    if (notify)
        markContentAsDirty();
}

platform::Image MNImageObject::drawnImage() const
{
    // The enhanced picture wins; only without one is the original fetched, which may decode it.
    if (platform::Image enhanced = enhancedImageRef())
        return enhanced;
    return imageRef();
}

platform::Size MNImageObject::drawnImageSize() const
{
    return pixelSize(drawnImage());
}

std::string MNImageObject::realImageSizeString() const
{
    const platform::Size size = drawnImageSize();
    char text[64];
    // A 640 by 480 picture reads "640 x 480", and no picture reads "0 x 0". Two ints of up to 11
    // characters each fit the buffer with room to spare.
    std::snprintf(text, sizeof text, "%d x %d", int(size.width), int(size.height));
    return text;
}

// --- Edge and placement --------------------------------------------------------------------------------

void MNImageObject::setEdgeRelativeRadius(float radius)
{
    // The radius is passed on as given; clipPathForObjectSize limits it when the outline is built.
    changeValue(m_edgeRelativeRadius, radius, "edgeRelativeRadius", &MNImageObject::setEdgeRelativeRadius,
                Reported{}, MarksDirty::Content);
}

void MNImageObject::setEdgeMode(std::int32_t mode)
{
    // Checked here as well, because otherwise setting the same mode would still announce
    // isInEdgeModeOtherThanNone.
    if (mode == m_edgeMode)
        return;
    {
        // That flag is derived from the mode, so its announcement has to enclose the change. The
        // dirty mark is held back (MarksDirty::Nothing) and follows once the announcement has
        // ended.
        platform::ChangeAnnouncement enabled(this, "isInEdgeModeOtherThanNone");
        changeValue(m_edgeMode, mode, "edgeMode", &MNImageObject::setEdgeMode, Unreported{},
                    MarksDirty::Nothing);
    }
    markContentAsDirty();
}

void MNImageObject::setScaleMode(std::int32_t mode)
{
    changeValue(m_scaleMode, mode, "scaleMode", &MNImageObject::setScaleMode, Unreported{},
                MarksDirty::Content);
}

void MNImageObject::setScaleToImageSize()
{
    const platform::Size size = drawnImageSize();
    // Without a picture the size is 0 x 0 and the object keeps its present scale.
    if (size.width > 0 && size.height > 0)
        setScale(size);
}

platform::Image MNImageObject::createImageRefWithAppliedMask() const
{
    // Combines the drawn picture, enhanced or not, with the mask. The result is null when there is
    // no picture.
    return imageClippedToMask(drawnImage(), maskImageRef());
}

// --- Compositor ----------------------------------------------------------------------------------------

platform::Size MNImageObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
    const OptionalTransform&, double, MNBaseCompositor*) const
{
    // The transform, contents scale and compositor are ignored on purpose of the fixed bitmap
    // size: the request is the picture's own pixels, and the two transforms below do the scaling.
    return drawnImageSize();
}

platform::AffineTransform MNImageObject::
    transformFromRequestedMaskSizeToLocalUntransformedMaskRectWithTransformedSizeToRequestMaskWithAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& local, platform::Size requested, const OptionalTransform& transform, double contentsScale,
        MNBaseCompositor* compositor) const
{
    // Stretching needs no placement of its own, so the base mapping fills the local rect. An empty
    // request goes the same way, which keeps zero out of the divisions below.
    if (m_scaleMode == ScaleModeStretch || requested.width <= 0 || requested.height <= 0)
        return MNBaseAffineTransformRectObject::
            transformFromRequestedMaskSizeToLocalUntransformedMaskRectWithTransformedSizeToRequestMaskWithAdditionalTransformAndContentsScaleForCompositor(
                local, requested, transform, contentsScale, compositor);
    // The mode is a plain integer that can also come from an archive; a value outside the known
    // ones leaves the bitmap unplaced.
    if (m_scaleMode != ScaleModeFit && m_scaleMode != ScaleModeFillFit)
        return platform::AffineTransform::identity();
    // Calls the base version by name, since this class's override returns the picture's pixel size
    // and the object's size is needed here.
    const platform::Size object =
        MNBaseAffineTransformRectObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
            transform, contentsScale, compositor);
    const platform::Size image = drawnImageSize();
    // Written as a negated comparison so that NaN fails it too; the sizes are divisors further
    // down.
    if (!(object.width > 0 && object.height > 0 && image.width > 0 && image.height > 0))
        return platform::AffineTransform::identity();
    const platform::Rect bounds(0, 0, object.width, object.height);
    platform::Rect placed;
    if (m_scaleMode == ScaleModeFit) {
        placed = HVGeometryHelper::scaledRectInBoundsSize(bounds, image);
    } else {
        // The smallest size with the picture's proportions that covers the object. A 400 x 200
        // picture over a 100 x 100 object takes the first branch and becomes 200 x 100; a 200 x
        // 400 one takes the second and becomes 100 x 200.
        const platform::Size covering = image.width / image.height >= object.width / object.height
                                            ? platform::Size(object.height * image.width / image.height, object.height)
                                            : platform::Size(object.width, object.width * image.height / image.width);
        // Centred, the 200 x 100 rect starts at x = -50 and overhangs both sides equally;
        // clipPathForObjectSize supplies the outline for the cut.
        placed = HVGeometryHelper::centerRectInRect(platform::Rect(0, 0, covering.width, covering.height), bounds);
    }
    // Pixels to the placement rectangle, as a share of the object's size, in the local rect.
    const double sx = local.size.width * placed.size.width / (requested.width * object.width);
    // With a 400 x 200 request, that placement and a 100 x 100 local rect, both factors come to
    // 0.5, so the picture keeps its proportions.
    const double sy = local.size.height * placed.size.height / (requested.height * object.height);
    // The mapping to the canvas scales by the contents scale afterwards (the bitmap does not
    // grow with it), so only the offset is divided by it here.
    const double c = contentsScale > 0 && std::isfinite(contentsScale) ? contentsScale : 1.0;
    // For the placement at -50 this gives -50 at contents scale 1 and -25 at scale 2. A contents
    // scale that is zero, negative or not finite counts as 1.
    const double tx = local.origin.x + local.size.width * placed.origin.x / (object.width * c);
    const double ty = local.origin.y + local.size.height * placed.origin.y / (object.height * c);
    // Scale first, then move: the offset is already in local units and must not be scaled again.
    return platform::transformConcat(platform::transformMakeScale(sx, sy), platform::transformMakeTranslation(tx, ty));
}

platform::AffineTransform MNImageObject::
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& local, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const
{
    // The bitmap keeps the picture's own pixel size at every zoom, so the contents scale is
    // applied here rather than by asking for a larger bitmap.
    return contentsScaledTransformFromUntransformedMaskRectToCanvas(local, objectMaskTransform, additionalTransform,
                                                                    contentsScale, compositor);
}

std::optional<platform::Path> MNImageObject::clipPathForObjectSize(platform::Size object) const
{
    // Only a border or the overhang of FillFit calls for clipping; otherwise the picture's own
    // rectangle is the outline.
    if (m_scaleMode != ScaleModeFillFit && m_edgeMode == EdgeModeNone)
        return std::nullopt;
    const platform::Size image = drawnImageSize();
    platform::Rect visible;
    // The rect is in object units when stretching and in picture pixels in the other modes, which
    // is why only stretching needs toPixels below. For FillFit the roles are reversed from the Fit
    // placement: here the picture is the bounds and the object the size.
    if (m_scaleMode == ScaleModeStretch)
        visible = platform::Rect(0, 0, object.width, object.height);
    else if (m_scaleMode == ScaleModeFillFit)
        visible = HVGeometryHelper::scaledRectInBoundsSize(platform::Rect(0, 0, image.width, image.height), object);
    else
        visible = platform::Rect(0, 0, image.width, image.height);
    // The negated test turns away empty and NaN sizes and the other two infinite ones, so the
    // helpers receive a real rectangle.
    if (!(visible.size.width > 0 && visible.size.height > 0) || !std::isfinite(visible.size.width) ||
        !std::isfinite(visible.size.height))
        return std::nullopt;
    // Taken from the shorter side, so a relative radius of 1 reaches the limit exactly.
    const float shorter = static_cast<float>(std::min(visible.size.width, visible.size.height));
    // In a 200 x 100 rect a relative radius of 0.2 gives 20.
    float radius = m_edgeRelativeRadius * shorter;
    // Half of either side is the most a corner may take, which is 50 in that same rect, so
    // relative radii from 0.5 upward all end there.
    radius = std::min({radius, static_cast<float>(visible.size.width / 2), static_cast<float>(visible.size.height / 2)});
    // A negative relative radius gives square corners.
    radius = std::max(radius, 0.0f);
    platform::AffineTransform toPixels = platform::AffineTransform::identity();
    // A 400 x 200 picture in a 100 x 100 object scales the outline by 4 and 2. The corners are
    // uneven in pixels but come out even once the picture is stretched into the object.
    if (m_scaleMode == ScaleModeStretch && object.width > 0 && object.height > 0)
        toPixels = platform::transformMakeScale(image.width / object.width, image.height / object.height);
    const platform::AffineTransform* t = &toPixels;
    switch (m_edgeMode) {
    // Reached only for FillFit, because the first test has returned for the other modes without a
    // border. The plain rectangle cuts off the overhang.
    case EdgeModeNone:
        return platform::Path::fromRect(visible, t);
    case EdgeModeRound:
        return HVPathsHelper::
            roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                visible, radius, radius, radius, radius, t);
    case EdgeModeInvertedRound:
        return HVPathsHelper::
            invertedRoundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                visible, radius, radius, radius, radius, t);
    case EdgeModeStraight:
        return HVPathsHelper::
            straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                visible, radius, radius, radius, radius, t);
    case EdgeModeInvertedStraight:
        return HVPathsHelper::
            straightInnerEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                visible, radius, radius, radius, radius, t);
    // An unknown mode, for instance from an archive, draws without a clip.
    default:
        return std::nullopt;
    }
}

std::shared_ptr<MNImageDescriptor> MNImageObject::
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform& transform, const std::string&, MNBaseCompositor*,
        std::shared_ptr<MNPathDescriptor>* clipPath) const
{
    // NaN fails this test as well. A null result means there is nothing to draw.
    if (!(maskSize.width > 0 && maskSize.height > 0))
        return nullptr;
    platform::Image image = drawnImage();
    if (!image)
        return nullptr;
    // Without a mask the picture is used as it is, which saves drawing it into a new bitmap.
    if (platform::Image mask = maskImageRef())
        image = imageClippedToMask(image, mask);
    auto descriptor = MNImageDescriptor::initWithCGImageRef(image);
    // The object's size at contents scale 1, again from the base version rather than the pixel
    // size this class reports.
    const platform::Size object =
        MNBaseAffineTransformRectObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
            transform, 1.0, nullptr);
    // The caller's pointer may be null, and it is left untouched when no clipping is needed, so
    // callers have to set it beforehand.
    if (auto path = clipPathForObjectSize(object); path && clipPath)
        *clipPath = MNPathDescriptor::create(*path);
    return descriptor;
}

// --- Behaviour -----------------------------------------------------------------------------------------

float MNImageObject::proposedAspectRatio() const
{
    // Measured on the original picture, so an enhanced version does not alter the proportions.
    // Without a picture the ratio is 1.
    const platform::Size size = pixelSize(imageRef());
    return size.height > 0 ? static_cast<float>(size.width / size.height) : 1.0f;
}

platform::Size MNImageObject::proposedMaximumScale() const
{
    const platform::Size size = pixelSize(imageRef());
    // The picture's pixel size is the limit; without one the base value applies.
    return size.width > 0 ? size : MNBaseAffineTransformRectObject::proposedMaximumScale();
}

std::string MNImageObject::displayName() const
{
    return localized("_ImageDisplayName");
}

bool MNImageObject::isCompatibleToFilterPresetCategory(std::string_view category) const
{
    bool hasMask;
    {
        std::lock_guard lock(propertyLock());
        // Bytes that are not decoded yet count as a mask too, so the question is answered without
        // decoding.
        hasMask = m_maskImageRef || m_maskImageData;
    }
    const bool imageCategory = category.substr(0, 5) == "Image";
    // The condition is opaque and unmasked together. Such a picture accepts only categories
    // starting with "Image"; a masked or see-through one accepts only the others.
    return m_imageRefIsOpaque && !hasMask ? imageCategory : !imageCategory;
}

bool MNImageObject::classIsCompatibleToFilterPresetCategory(std::string_view category)
{
    return category != "Backgrounds";
}

bool MNImageObject::canExportContentsAsFile() const
{
    std::lock_guard lock(propertyLock());
    // Undecoded bytes are enough for a yes, so asking does not trigger decoding.
    return m_imageRef || m_imageData;
}

bool MNImageObject::exportContentsToURL(const std::string& path)
{
    // Exports the drawn picture with its mask. Border and scale mode are not part of it, as they
    // exist only in the clip path and the transforms.
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(createImageRefWithAppliedMask());
    // Tested before the file is opened, because opening with trunc would empty an existing file.
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the stream is in a failed state and this returns false.
    return bool(out);
}

// --- Copy and archive ----------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNImageObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNImageObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    // The setters below run inside the bracket closed by endCopyWithZone, so a new early return
    // must not skip that call.
    made->beginCopyWithZone();
    // Fetched before the copy's lock is taken, so the two objects' locks are not held together. It
    // may also decode the picture, which settles m_imageRefIsOpaque before it is read below.
    const platform::Image image = imageRef();
    {
        std::lock_guard lock(made->propertyLock());
        // The known opacity is handed over instead of scanning the pixels again. The copy gets the
        // image but not the file bytes, so archiving it encodes the picture anew.
        made->storeImageLocked(image, true, false, m_imageRefIsOpaque);
    }
    made->setMaskImageRef(maskImageRef());
    made->setEnhancedImageRef(enhancedImageRef());
    made->setEdgeMode(m_edgeMode);
    made->setEdgeRelativeRadius(m_edgeRelativeRadius);
    made->setScaleMode(m_scaleMode);
    made->endCopyWithZone();
    return made;
}

void MNImageObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
    // A snapshot is taken under the lock and the PNG encoding happens after it is released, so a
    // slow save does not hold up threads that are drawing. The fields are read directly, so saving
    // decodes nothing.
    std::optional<Bytes> imageData, maskData;
    platform::Image image, mask, enhanced;
    {
        std::lock_guard lock(propertyLock());
        imageData = m_imageData;
        maskData = m_maskImageData;
        image = m_imageRef;
        mask = m_maskImageRef;
        enhanced = m_enhancedImageRef;
    }
    // Kept bytes go back unchanged, even when they never decoded: nothing the user had is lost.
    if (imageData)
        coder.encodeBytes(*imageData, "imageData");
    else if (image)
        coder.encodeBytes(HVImageHelper::pngDataFromCGImageRef(image), "imageData");
    // No file bytes are kept for the enhanced picture, so it is encoded afresh each time. The
    // key's spelling has to match initWithCoder; altering it would leave enhanced pictures in
    // stored documents unread.
    if (enhanced)
        coder.encodeBytes(HVImageHelper::pngDataFromCGImageRef(enhanced), "enhancedImageDate");
    if (maskData)
        coder.encodeBytes(*maskData, "maskImageData");
    else if (mask)
        coder.encodeBytes(HVImageHelper::pngDataFromCGImageRef(mask), "maskImageData");
    coder.encodeFloat(m_edgeRelativeRadius, "edgeRelativeRadius");
    coder.encodeInt32(m_edgeMode, "edgeMode");
    coder.encodeInt32(m_scaleMode, "scaleMode");
    // Stored so that the opacity is known after reading, before the picture has been decoded.
    coder.encodeBool(m_imageRefIsOpaque, "isOpaque");
}

void MNImageObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    {
        std::lock_guard lock(propertyLock());
        // Only the bytes are read here; decoding waits for the first imageRef or maskImageRef
        // call.
        if (coder.containsValueForKey("imageData"))
            m_imageData = coder.decodeBytes("imageData");
        if (coder.containsValueForKey("maskImageData"))
            m_maskImageData = coder.decodeBytes("maskImageData");
        // Decoded at once, because this picture has no field for undecoded bytes.
        if (coder.containsValueForKey("enhancedImageDate"))
            m_enhancedImageRef = HVImageHelper::createImageRefFromPNGData(coder.decodeBytes("enhancedImageDate"));
    }
    if (coder.containsValueForKey("edgeRelativeRadius")) {
        const float radius = coder.decodeFloat("edgeRelativeRadius");
        // A radius that is not finite is ignored and the earlier value stays, as it does when the
        // key is absent.
        if (std::isfinite(radius))
            m_edgeRelativeRadius = radius;
    }
    if (coder.containsValueForKey("edgeMode"))
        m_edgeMode = coder.decodeInt32("edgeMode");
    if (coder.containsValueForKey("isOpaque"))
        m_imageRefIsOpaque = coder.decodeBool("isOpaque");
    m_scaleMode = coder.decodeInt32("scaleMode");
}

// --- Inspector -----------------------------------------------------------------------------------------

platform::ValueArray MNImageObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseAffineTransformRectObject::customPropertyEditDictionaries();

    platform::ValueDictionary size = editor("LabelValueEditor", "realImageSizeString", "_ImageSize");
    size[Keys::kHasAdditionalSpacingToPrevious] = true;
    // The button acts on this very object. The const is cast away because this method is const
    // while the action changes the scale, and shared_from_this requires the object to be owned by
    // a shared_ptr.
    platform::ValueDictionary button{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                                     {"Target", platform::Value(std::const_pointer_cast<platform::Object>(
                                                    std::static_pointer_cast<const platform::Object>(shared_from_this())))},
                                     {"Action", "setScaleToImageSize:"},
                                     {Keys::kTitle, localized("_SetScaleToImageSizeButton")}};
    appendRowsToGroup(list, "GeneralGroup", platform::ValueArray{platform::Value(std::move(size)), platform::Value(std::move(button))});

    platform::ValueArray border;
    platform::ValueDictionary edge = editor(Editors::kPopUpValueEditor, "edgeMode", "_EdgeMode");
    // The titles follow the order of the cases in clipPathForObjectSize; a new edge mode needs an
    // entry in both places.
    edge[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles(
        {"_MNImageObject_EdgeMode_None", "_MNImageObject_EdgeMode_Round", "_MNImageObject_EdgeMode_InvertedRound",
         "_MNImageObject_EdgeMode_Straight", "_MNImageObject_EdgeMode_InvertedStraight"}));
    edge[Keys::kIsAnimateable] = false;
    border.emplace_back(std::move(edge));
    platform::ValueDictionary radius = slider("edgeRelativeRadius", "_EdgeRadius", 0, 1);
    // The slider is enabled through this key, whose changes setEdgeMode announces.
    radius[Keys::kValueEnabledKey] = "isInEdgeModeOtherThanNone";
    border.emplace_back(std::move(radius));
    platform::ValueDictionary scale = editor(Editors::kPopUpValueEditor, "scaleMode", "_ScaleMode");
    scale[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles(
        {"_MNImageObject_ScaleMode_Stretch", "_MNImageObject_ScaleMode_Fit", "_MNImageObject_ScaleMode_FillFit"}));
    scale[Keys::kIsAnimateable] = false;
    border.emplace_back(std::move(scale));

    // One inspector group holding a placeholder for a button and a help label; a further group
    // needs only another row in the table.
    struct Section
    {
        const char* identifier;
        const char* title;
        const char* placeholderType;
        const char* help;
        const char* icon;
    };
    const Section sections[] = {
        {"Vectorize", "_VectorizeHeadline", "VectorizeImageButtonPlaceholder", "_MNImageObject_VectorizeHelp",
         "VectorizeHelpIcon"},
        {"Mask", "_ImageMaskHeadline", "EditImageMaskButtonPlaceholder", "_MNImageObject_CropMaskHelp", "CropHelpIcon"},
        {"EnhanceImage", "_EnhanceImageHeadline", "EnhanceImageButtonPlaceholder", "_MNImageObject_EnchanceImageHelp",
         "EnhanceHelpIcon"},
        {"SaveImage", "_SaveImageHeadline", "SaveImageButtonPlaceholder", "_MNImageObject_SaveImageHelp", "SaveHelpIcon"},
    };
    // Numbers the groups in the order they are added: Border gets 1, then Vectorize 2, Mask 3,
    // EnhanceImage 4 and SaveImage 5. Moving a table row therefore changes its number.
    std::int64_t order = 1;
    list.emplace_back(group("_BorderHeadline", "Border", order++, std::move(border)));
    for (const Section& section : sections)
        list.emplace_back(group(section.title, section.identifier, order++,
                                platform::ValueArray{platform::Value(placeholder(section.placeholderType)),
                                                     platform::Value(helpLabel(section.help, section.icon))}));
    return list;
}
