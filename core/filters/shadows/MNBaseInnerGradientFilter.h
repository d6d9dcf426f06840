#pragma once

// What the inner gradient shadow and glow share: the inner rim coloured by a linear gradient
// (owned, edited numerically or on the canvas through the gradient editor, for which the filter
// is the owner) whose start and end points are relative to the object's mask rectangle. The rim
// is made in its own order: the gradient painted where the (moved) silhouette is not, then
// blurred, then its alpha multiplied by the opacity. Older documents stored a direction; it
// waits while the document is read and becomes points once the object is known, for a style
// with exactly one user.
//
// Threads: renders read the snapshot of the numbers and a private copy of the gradient and the
// points, taken at the start of the pass.

#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNBaseLinearGradientFilter.h"
#include "core/filters/shadows/MNBaseInnerRimFilter.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/filters/shadows/MNBaseShadowFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseCompositor.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Path.h"

#include <array>
#include <cmath>

template <class Filter>
using MNInnerGradientFilterBase =
    MNBaseLinearGradientFilter<Filter,
                               MNBaseInnerRimFilter<Filter, MNBaseShadowFilter<Filter, MNInnerRimFilterParameters>>>;

template <class Filter>
class MNBaseInnerGradientFilter : public MNInnerGradientFilterBase<Filter> {
    using Base = MNInnerGradientFilterBase<Filter>;

public:
    using Colors = std::array<float, 4>;

    // The numbers (see the rim base), then the points and the gradient; an older document's
    // direction waits for the object instead of the points.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Base::initWithCoder(coder);
        if (coder.containsValueForKey("direction")) {
            const float angle = coder.decodeFloat("direction");
            MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(
                std::isfinite(angle) ? angle : 0.0, this);
        } else {
            this->m_gradientRelativeStartPoint = finitePoint(coder.decodePoint("gradientRelativeStartPoint"));
            this->m_gradientRelativeEndPoint = finitePoint(coder.decodePoint("gradientRelativeEndPoint"));
        }
        // The archive holds the gradient's palette already; the style may still be being read.
        this->attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
        this->markSnapshotStale();
    }
    // A direction read from an older document becomes points across the one user's mask rect; a
    // style shared by several objects keeps the points it read.
    void postProcessAfterLoadingFromFile() override
    {
        Base::postProcessAfterLoadingFromFile();
        this->refreshSnapshot();
        const auto collection = this->filterCollection();
        std::shared_ptr<MNBaseObject> user;
        if (collection) {
            const auto users = collection->usedInObjects();
            if (users.size() != 1)
                return;
            user = users.front();
        }
        const platform::Rect maskRect =
            user ? user->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect(0, 0, 0, 0);
        platform::Point start;
        platform::Point end;
        if (MNGradientSingleObjectToolsModeAdaptor::
                convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
                    this, maskRect, start, end)) {
            this->setGradientRelativeStartPoint(start);
            this->setGradientRelativeEndPoint(end);
        }
    }

protected:
    // A gradient from `from` to `to` through the undoable setter, unless the filter has one;
    // answers whether it made one.
    bool installGradientUnlessPresent(const Colors& from, const Colors& to)
    {
        if (this->gradient())
            return false;
        this->setGradient(MNGradient::createWithStartAndEnd(from[0], from[1], from[2], from[3], to[0], to[1], to[2], to[3]));
        return true;
    }
    // The gradient editor's button, the direction and the two points.
    void appendGradientRows(platform::ValueArray& rows, bool buttonSpaced) const
    {
        namespace Keys = MNPropertyDescriptionKeys;
        using MNShadowFilterSupport::localized;
        auto self = std::const_pointer_cast<Filter>(std::static_pointer_cast<const Filter>(this->shared_from_this()));
        auto adaptor = MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self);
        platform::ValueDictionary button{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
            {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(adaptor))},
            {Keys::kTitle, localized("_EditGradientButton")},
        };
        if (buttonSpaced)
            button.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        rows.emplace_back(std::move(button));
        rows.push_back(MNShadowFilterSupport::sliderRow("direction", 0, 359.9f, "_Direction"));
        for (const auto& [key, text] : {std::pair{"gradientRelativeStartPoint", "_StartPoint"},
                                        std::pair{"gradientRelativeEndPoint", "_EndPoint"}})
            rows.emplace_back(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPointValueEditor},
                {Keys::kValueTargetKey, key},
                {Keys::kTextDescription, localized(text)},
            });
    }

    // The rim pass: `blurOnOwnBuffer` blurs on a command buffer of its own (after the compositor's
    // outstanding work is committed), else on the compositor's.
    MNInnerRimPipeline::PlaneList runGradientRimPass(
        bool glow, std::optional<float> effectiveOpacity, bool blurOnOwnBuffer,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
    {
        if (!representation)
            return {};
        const auto p = this->parameters();
        const auto values = this->snapshot();
        const float opacity = p->opacity == p->opacity ? p->opacity : 0.f;
        const bool aligned = glow && this->alignWithObjectTransform();
        return this->runRimPass(
            *p, glow, effectiveOpacity, representation, contentsScale, compositor, dirtyContent, dirtyGeometry,
            renderingMode,
            [values, opacity, aligned, blurOnOwnBuffer, representation](const MNInnerRimPipeline::ImagePointer& silhouette,
                                                                       double blurRadius, double c, MNCompositor& compositor,
                                                                       const platform::Rect& imageRect) {
                if (!values || !values->gradient)
                    return MNInnerRimPipeline::ImagePointer();
                platform::Point start;
                platform::Point end;
                gradientPointsOnCanvas(*representation, *values, aligned, start, end);
                start.x -= imageRect.origin.x;
                start.y -= imageRect.origin.y;
                end.x -= imageRect.origin.x;
                end.y -= imageRect.origin.y;
                auto rim = gradientWhereSilhouetteIsNot(silhouette, c, compositor, values->gradient, start, end);
                if (!rim)
                    return rim;
                if (blurOnOwnBuffer) {
                    // The gradient drawn above must land before a buffer of its own reads it.
                    compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
                    rim->useMetalToBlurWithRadiusWithCommandBuffer(blurRadius * c, nullptr);
                } else {
                    rim->useMetalToBlurWithRadiusWithCommandBuffer(blurRadius * c, compositor.commandBufferForRebuildRender());
                }
                rim->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
                    opacity, compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
                return rim;
            });
    }

public:
    // The gradient's start and end on the canvas for the representation's object: relative to
    // its mask rect grown by one point, or, aligned with the object's transform, to its own
    // untransformed mask rect carried by its alignment transform. Both follow the transform of
    // instances it is drawn through.
    template <class Values>
    static void gradientPointsOnCanvas(const MNCompositorBaseObjectRepresentation& representation, const Values& values,
                                       bool aligned, platform::Point& start, platform::Point& end)
    {
        start = end = platform::Point(0, 0);
        const auto object = representation.object();
        if (!object)
            return;
        const platform::AffineTransform t = representation.additionalTransformFromSuperInstances();
        const auto place = [](platform::Point relative, const platform::Rect& box) {
            return platform::Point(relative.x * box.size.width + box.origin.x, relative.y * box.size.height + box.origin.y);
        };
        if (!aligned) {
            const platform::Rect box = platform::rectInset(
                object->transformedMaskRectWithAdditionalTransformToApply(t.isIdentity() ? std::nullopt : std::optional(t)),
                -1, -1);
            start = place(values.start, box);
            end = place(values.end, box);
            return;
        }
        const platform::Rect box = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
        const platform::AffineTransform c = platform::transformConcat(object->maskTransformToAlignFiltersToObject(), t);
        start = platform::pointApplyTransform(place(values.start, box), c);
        end = platform::pointApplyTransform(place(values.end, box), c);
    }

private:
    static platform::Point finitePoint(platform::Point p)
    {
        return platform::Point(std::isfinite(p.x) ? p.x : 0, std::isfinite(p.y) ? p.y : 0);
    }
    // The gradient painted over the silhouette image with source-out: the gradient where the
    // silhouette is clear, nothing where it is opaque. In a context of the compositor's family
    // (cairo over the image itself, accelerated over a texture copy of it). Points are relative
    // to the image's origin, in points.
    static MNInnerRimPipeline::ImagePointer gradientWhereSilhouetteIsNot(const MNInnerRimPipeline::ImagePointer& silhouette,
                                                                        double c, MNCompositor& compositor,
                                                                        const std::shared_ptr<MNGradient>& gradient,
                                                                        platform::Point start, platform::Point end)
    {
        const auto& provider = compositor.drawingContextProvider();
        if (!provider || !(c > 0))
            return nullptr;
        std::shared_ptr<MNBaseDrawingContext> context;
        if (compositor.optimizationMode() != 1 ||
            compositor.renderingMode() == MNCompositorObjectRepresentationBasePlane::kRenderingModePixelAligned) {
            context = provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithExistingMNImageDescriptorAndContentsScale(
                silhouette, c);
            if (auto cairo = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(context))
                if (cairo->shouldAntiAlias() != compositor.antiAliasingEnabledForCoreGraphicsBasedContexts())
                    cairo->setShouldAntiAlias(compositor.antiAliasingEnabledForCoreGraphicsBasedContexts());
        } else {
            context = provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithExistingMNImageDescriptorToCopyFromAndContentsScale(
                silhouette, c);
            if (auto texture = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(context))
                texture->setSampleCount(compositor.sampleCountForIntermediateMetalContexts());
        }
        if (!context)
            return nullptr;
        MNBaseCompositor::beginDrawingToDrawingContext(context);
        const platform::Size pixels = silhouette->size();
        const platform::Rect local(0, 0, pixels.width / c, pixels.height / c);
        context
            ->fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
                MNPathDescriptor::create(platform::Path::fromRect(local)), gradient, local, start, end, 1,
                std::int32_t(platform::BlendMode::SourceOut), {});
        return MNBaseCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    }
};
