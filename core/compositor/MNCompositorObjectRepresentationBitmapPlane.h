#pragma once

// A bitmap plane carries pixels: the mask of an image object, the result of a raster filter, a
// collapse or a combine plane turned into an image. It holds its own copy of one image
// descriptor and places it on the plane with an affine image transform and a contents scale
// (image pixels per point), so that an image rendered at another resolution than the canvas
// still lands in canvas points: the image covers (0, 0, width / scale, height / scale) of its
// point space, which the image transform maps into plane-local coordinates.

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/graphics/Geometry.h"

#include <memory>

class MNCompositorObjectRepresentationBitmapPlane : public MNCompositorObjectRepresentationBasePlane
{
public:
    MNCompositorObjectRepresentationBitmapPlane() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Null when only opaque planes are asked for and the opacity is not 1; the outline
    // descriptor moved to the plane's position, or the plane rect without one.
    std::shared_ptr<MNPathDescriptor>
    approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline) override;
    // The contents-scale argument is not used: the plane's own contentsScale places the image.
    void drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale,
        double alpha) override;
    void initWithObjectRepresentationAndIdentifierAndResponsibleCreatorAndGloballyUniqueIdentifier(
        std::shared_ptr<MNCompositorBaseObjectRepresentation> representation, const std::string& identifier,
        const std::shared_ptr<platform::Object>& responsibleCreator, const std::string& globalUniqueIdentifier) override;
    void teardown() override;
    // In wireframe rendering the plane drawn; otherwise a copy of the image.
    std::shared_ptr<MNImageDescriptor> createImageDescriptor() override;
    // For the canvas (mode 1), moves the image to the device ahead of drawing.
    void optimizeForOptimizationMode(std::int32_t mode) override;
    PlanePointer copyToBeUsedForDelegates() override;
    // Its image as a PNG "image" placed with the image transform and the contents scale.
    _xmlNode* svgXMLNodePlaneAndReturnSVGDefsNodes(std::vector<_xmlNode*>& defs) override;

    const std::shared_ptr<MNImageDescriptor>& imageDescriptor() const { return m_imageDescriptor; }
    // Stores a copy (the old one is torn down). A change of content (content magic number,
    // none counting as 0) is recorded as a contents change.
    void setImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);
    const std::shared_ptr<MNPathDescriptor>& outlinePathDescriptorForApproximateOutlineOfPlane() const
    {
        return m_outlinePathDescriptor;
    }
    // Plane-local; null means the plane rect.
    void setOutlinePathDescriptorForApproximateOutlineOfPlane(const std::shared_ptr<MNPathDescriptor>& outline);
    const platform::AffineTransform& imageTransform() const { return m_imageTransform; }
    void setImageTransform(const platform::AffineTransform& transform);
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);

protected:
    PlanePointer newPlaneOfSameClass() const override;

private:
    std::shared_ptr<MNImageDescriptor> m_imageDescriptor;
    std::shared_ptr<MNPathDescriptor> m_outlinePathDescriptor;
    platform::AffineTransform m_imageTransform;
    double m_contentsScale = 1.0;
};
