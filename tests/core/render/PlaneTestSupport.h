/*
 * Tests build planes through a Scene, which owns the compositor and the representation the planes
 * belong to, and then ask it how many planes the compositor has noted as changed. Drawing code can
 * be pointed at two kinds of target: a context that stores its calls instead of painting, or a
 * bitmap whose pixels are fetched once drawing has ended. The draw modifier works with either,
 * because it notes its arguments and then fills through whichever context it is given. Scene and
 * Bitmap tear their objects down in their destructors, so a test has to keep them in scope while
 * it uses what they made.
 */
#pragma once

// Shared pieces of the plane tests: a compositor with one representation, a context that
// records the calls it receives, a begun bitmap context and a colour-fill draw modifier.

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace planetest {

using Plane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;

inline std::shared_ptr<MNPathDescriptor> rectPath(const platform::Rect& rect)
{
    return MNPathDescriptor::create(platform::Path::fromRect(rect));
}

inline std::shared_ptr<MNPathDescriptor> ellipsePath(const platform::Rect& rect)
{
    return MNPathDescriptor::create(platform::Path::fromEllipseInRect(rect));
}

struct Scene
{
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation;

    // The representation is created with the compositor, so the compositor has to come first. The
    // null second argument means that no model object stands behind the representation; tests that
    // need one create their own.
    explicit Scene(std::int32_t optimizationMode = 0)
    {
        compositor = MNCompositor::create(optimizationMode);
        representation = MNCompositorBaseObjectRepresentation::create(compositor, nullptr);
    }
    ~Scene()
    {
        // The representation goes first, while the compositor it was created with has not been
        // torn down yet.
        representation->teardown();
        compositor->teardown();
    }

    // The caller owns the returned plane; the Scene keeps no list of planes and does not call
    // addPlane(). Setting the rect can already record a change, so tests that count changes call
    // forgetChanges() after creating their planes.
    template <class T = PathPlane>
    std::shared_ptr<T> plane(const std::string& identifier, const platform::Rect& rect)
    {
        auto plane = Plane::create<T>(representation, identifier, representation);
        plane->setRect(rect);
        return plane;
    }
    // A path plane whose path fills its whole rect (plane-local), or the given path.
    std::shared_ptr<PathPlane> pathPlane(const std::string& identifier, const platform::Rect& rect,
                                         std::shared_ptr<MNPathDescriptor> path = nullptr,
                                         std::optional<platform::Color> fallback = platform::Color::black())
    {
        // The this-> is needed because the new local variable is already in scope in its own
        // initialiser and hides the member template of the same name.
        auto plane = this->plane<PathPlane>(identifier, rect);
        // The default path starts at the origin whatever the plane's position: a plane at (5, 5)
        // sized 10 x 4 gets the path (0, 0, 10, 4).
        if (!path)
            path = rectPath(platform::Rect(0, 0, rect.size.width, rect.size.height));
        // This changes the descriptor the caller passed in, not a copy. If two planes are given
        // the same descriptor, the fallback colour of the later call is the one that stays.
        path->setPlatformFallbackColorIfNoFiltersArePreset(fallback);
        plane->setPathDescriptor(path);
        return plane;
    }
    // The result counts planes, not calls: a plane moved 500 times since the last forgetChanges()
    // adds one. The size is read under the recording lock because planes on other threads may be
    // adding to the record.
    std::size_t geometryChanges() const
    {
        std::lock_guard lock(compositor->changesRecordingLock());
        return compositor->recordedGeometryChangedPlanes().size();
    }
    std::size_t contentsChanges() const
    {
        std::lock_guard lock(compositor->changesRecordingLock());
        return compositor->recordedContentsChangedPlanes().size();
    }
    void forgetChanges() { compositor->forgetRecordedPlaneChanges(); }
};

// Records every drawing call with the transform at the time of the call.
class RecordingContext : public MNBaseDrawingContext
{
public:
    enum class Kind { Fill, Stroke, Image, BeginLayer, EndLayer, ClipPath, ClipImage, RemoveClip };
    // Fields that a kind does not set keep their defaults: width is set for strokes, color for
    // fills and strokes, image for drawn and clipping images, interpolate and pixels for drawn
    // images.
    struct Call
    {
        Kind kind = Kind::Fill;
        platform::Rect rect; // path bounds or the given rect, in the caller's space
        platform::AffineTransform transform;
        // For BeginLayer this holds the transparency argument as it was passed.
        double alpha = 1;
        std::int32_t blendMode = 0;
        double width = 0;
        bool interpolate = false;
        platform::Color color;
        std::shared_ptr<MNImageDescriptor> image;
        // The image's pixels at the time of the call (drawers may tear the image down after).
        platform::Image pixels;
    };
    std::vector<Call> calls;

    // Nothing is painted, but the size and scale still matter, since drawing code may query the
    // context for them.
    RecordingContext(std::int64_t width = 100, std::int64_t height = 100, double scale = 1.0)
    {
        initWithContextProviderAndWidthAndHeightAndContentsScale(MNDrawingContextProvider::create(), width, height,
                                                                 scale);
    }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> result;
        for (const auto& call : calls)
            result.push_back(call.kind);
        return result;
    }
    std::size_t count(Kind kind) const
    {
        std::size_t n = 0;
        for (const auto& call : calls)
            n += call.kind == kind;
        return n;
    }

    // The base class is not called, so no pixels change. The colour and the additional alpha are
    // stored separately and never multiplied together, so a test can check both arguments.
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const std::shared_ptr<MNPathDescriptor>& path,
                                                                           const platform::Color& color, double alpha,
                                                                           std::int32_t blendMode) override
    {
        Call& call = add(Kind::Fill, bounds(path), alpha, blendMode);
        call.color = color;
    }
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double width, const platform::Color& color, double alpha,
        std::int32_t blendMode) override
    {
        Call& call = add(Kind::Stroke, bounds(path), alpha, blendMode);
        call.width = width;
        call.color = color;
    }
    void drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(const std::shared_ptr<MNImageDescriptor>& image,
                                                                     const platform::Rect& rect, std::int32_t blendMode,
                                                                     float alpha, bool interpolate) override
    {
        // The override receives blend mode before alpha, while add() takes alpha first. The float
        // alpha is widened to double, so 0.5f compares equal to 0.5 but 0.1f does not compare
        // equal to 0.1.
        Call& call = add(Kind::Image, rect, alpha, blendMode);
        call.interpolate = interpolate;
        call.image = image;
        call.pixels = image ? image->createCGImageRef() : platform::Image();
    }
    void beginTransparencyLayerWithTransparencyWithBlendModeInRect(double transparency, std::int32_t blendMode,
                                                                   const platform::Rect& rect) override
    {
        add(Kind::BeginLayer, rect, transparency, blendMode);
    }
    void endTransparencyLayer() override { add(Kind::EndLayer); }
    void addClipToPath(const std::shared_ptr<MNPathDescriptor>& path) override { add(Kind::ClipPath, bounds(path)); }
    void addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image, const platform::Rect& rect) override
    {
        add(Kind::ClipImage, rect).image = image;
    }
    void removeLastClip() override { add(Kind::RemoveClip); }

private:
    // The transform is read here, at the moment of the call, because the context may change it
    // before the test looks. The returned reference is for filling in the remaining fields at
    // once: the next add() may reallocate the vector and invalidate it.
    Call& add(Kind kind, const platform::Rect& rect = {}, double alpha = 1, std::int32_t blendMode = 0)
    {
        Call call;
        call.kind = kind;
        call.rect = rect;
        call.transform = transform();
        call.alpha = alpha;
        call.blendMode = blendMode;
        calls.push_back(std::move(call));
        return calls.back();
    }
    // A null path is recorded as an empty rect, so the call still appears in the list.
    static platform::Rect bounds(const std::shared_ptr<MNPathDescriptor>& path)
    {
        return path ? path->boundsOfPath() : platform::Rect();
    }
};

// A begun bitmap context of the size in pixels.
struct Bitmap
{
    std::shared_ptr<MNImageDescriptorCoreGraphicsDrawingContext> context;

    Bitmap(std::int64_t width, std::int64_t height, double scale = 1.0)
    {
        // The cast is needed to reach the calls that begin and end drawing into an image
        // descriptor.
        context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
            MNDrawingContextProvider::create()
                ->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                    width, height, scale));
        context->beginDrawingToImageDescriptor();
    }
    ~Bitmap() { context->teardown(); }

    // Call this after the last drawing call, as it ends the drawing. When no descriptor comes
    // back, the result is an empty image.
    platform::Image finish()
    {
        auto descriptor = context->endDrawingToImageDescriptor();
        return descriptor ? descriptor->createCGImageRef() : platform::Image();
    }
};

// Fills the path with one colour; remembers the context and blend mode of every draw.
class FillModifier : public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol
{
public:
    FillModifier(platform::Color color, bool replaces) : m_color(color), m_replaces(replaces) {}

    // The context is a plain pointer that keeps nothing alive. It is meant for comparing which
    // context was used, and must not be followed once that context is gone.
    struct Draw
    {
        MNBaseDrawingContext* context;
        std::int32_t blendMode;
        double alpha;
        std::size_t colorModifierCount;
    };
    std::vector<Draw> draws;

    // Blend mode and alpha are passed on to the fill unchanged, so with a RecordingContext each
    // draw also appears there as one Fill call. Colour modifiers are counted but not applied to
    // the colour.
    void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane&,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>&, bool,
        std::int32_t blendMode, const MNColorModifierList& colorModifiers, MNCompositor*, double alpha) override
    {
        draws.push_back({&context, blendMode, alpha, colorModifiers.size()});
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, m_color, alpha, blendMode);
    }
    // The answer is fixed at construction, so a test can choose either one regardless of what the
    // fill really covers.
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override { return m_replaces; }

private:
    platform::Color m_color;
    bool m_replaces;
};

} // namespace planetest
