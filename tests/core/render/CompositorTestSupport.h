/*
 * Gives compositor tests their own filters, shape builders and a ready scene. A filter hung on an
 * object with addFilter is handed that object's representation: the colour fill attaches itself to
 * the mask's path planes and returns no planes, while the shadow derives new planes from the first
 * mask path and returns them. Both filters register a class and encode their settings, so they
 * survive saving and reopening a document. Scene ties a canvas, a recording delegate and a
 * compositor together with automatic rebuilds off, so a test changes the canvas, calls rebuild()
 * and then reads what the delegate recorded.
 */
#pragma once

// Shared pieces of the compositor tests: a canvas with shapes placed by canvas rect, small
// filters of the tests' own (a colour fill drawn as a path draw modifier, a shadow that adds
// planes behind the mask, planes over the content) and a delegate that records what it hears.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorDelegate.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace compositortest {

using Plane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

// Fills the object's mask paths with one colour, as a draw modifier of the path planes.
class TestColorFillFilter : public MNBaseFilter, public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol
{
public:
    static const platform::ClassInfo& classInfo()
    {
        // A function-local static, so the class is registered once, on the first call, and later
        // calls return the same info.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestColorFillFilter>("TestColorFillFilter", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<TestColorFillFilter> make(platform::Color color)
    {
        auto filter = std::make_shared<TestColorFillFilter>();
        filter->color = color;
        return filter;
    }
    std::int32_t filterType() const override { return 2; }
    std::vector<std::shared_ptr<Plane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double, MNCompositor&, bool, bool, std::int32_t) override
    {
        // The protocol is a second base class, unrelated to MNBaseFilter, so reaching it takes a
        // dynamic cast across the bases. The result shares ownership with the filter, which must
        // therefore already be held by a shared_ptr, as make() sees to.
        auto self = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol>(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
        // Mask planes that are not path planes fail the cast and are passed over, so they get no
        // colour from this filter.
        for (const auto& plane :
             representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                 Plane::kTypeFlagObjectMask, true, true))
            if (auto path = std::dynamic_pointer_cast<PathPlane>(plane))
                path->addPathDrawModifierWithPathDrawModifierContextInfo(self, nullptr);
        // Nothing to add: the colour is drawn later, when the mask planes call back into the
        // modifier.
        return {};
    }
    void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane&,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>&, bool,
        std::int32_t blendMode, const MNColorModifierList&, MNCompositor*, double alpha) override
    {
        // The caller's alpha is multiplied onto the colour's own, and the caller's blend mode is
        // passed through, so the modifier overrides neither.
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, color, alpha, blendMode);
    }
    // Only an opaque colour hides what the plane would have drawn beneath it; at alpha 0.5 this
    // answers false.
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override { return color.alpha() >= 1.0; }

    std::shared_ptr<platform::Object> copy() const override { return make(color); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        // Converted first so that the four components are red, green, blue and alpha, which is how
        // initWithCoder reads them back, whatever colour space the colour came in.
        const auto rgb = color.toGenericRGB();
        coder.encodeDouble(rgb.components[0], "r");
        coder.encodeDouble(rgb.components[1], "g");
        coder.encodeDouble(rgb.components[2], "b");
        coder.encodeDouble(rgb.components[3], "a");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        color = platform::Color::rgb(coder.decodeDouble("r"), coder.decodeDouble("g"), coder.decodeDouble("b"),
                                     coder.decodeDouble("a"));
    }

    platform::Color color = platform::Color::black();
};

// Adds `count` planes with the mask's path, offset by `offset` and half transparent: behind the
// mask (type 0) or, as a glow, over it (type 3).
class TestShadowFilter : public MNBaseFilter
{
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestShadowFilter>("TestShadowFilter", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // With no arguments this makes one path plane behind the mask, offset by 4.
    static std::shared_ptr<TestShadowFilter> make(int count = 1, std::int32_t type = 0, double offset = 4,
                                                  bool asBitmap = false)
    {
        auto filter = std::make_shared<TestShadowFilter>();
        filter->asBitmap = asBitmap;
        filter->count = count;
        filter->type = type;
        filter->offset = offset;
        return filter;
    }
    // The same value later picks the type flag of the planes, so the two cannot disagree.
    std::int32_t filterType() const override { return type; }
    std::vector<std::shared_ptr<Plane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double, MNCompositor&, bool, bool, std::int32_t) override
    {
        const auto masks =
            representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                Plane::kTypeFlagObjectMask, true, true);
        std::shared_ptr<PathPlane> mask;
        // Stops at the first path plane. A failed cast stores null in mask, so if no plane fits,
        // mask is null after the loop.
        for (const auto& plane : masks)
            if ((mask = std::dynamic_pointer_cast<PathPlane>(plane)))
                break;
        std::vector<std::shared_ptr<Plane>> made;
        // Without a mask path there is nothing to derive a shadow from, and the object gets no
        // extra planes.
        if (!mask || !mask->pathDescriptor())
            return made;
        for (int i = 0; i < count; ++i) {
            // Built from the filter, the index and the plane class, so each of the count planes
            // has its own name and a path plane never shares one with the bitmap plane of the same
            // index.
            const std::string identifier = Representation::planeIdentifierForFilter(this, i, PathPlane::classInfo());
            // Looks for a plane from an earlier pass and marks it used; a new one is created and
            // added only when none is found.
            auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
            if (!plane) {
                plane = Plane::create<PathPlane>(representation, identifier,
                                                 std::static_pointer_cast<platform::Object>(shared_from_this()));
                representation->addPlane(plane);
            }
            // A copy, because the next line changes its colour; set on the mask's own descriptor,
            // that colour would reach the mask as well.
            auto path = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(mask->pathDescriptor()));
            // This is the colour the plane shows: TestColorFillFilter attaches only to planes
            // flagged as object mask, which these are not.
            path->setPlatformFallbackColorIfNoFiltersArePreset(platform::Color::rgb(0, 0, 0, 0.4));
            plane->setPathDescriptor(path);
            // Only the rect moves, the path stays the mask's. Planes step outwards: with count 3
            // and offset 4 they lie 4, 8 and 12 away from the mask in both directions.
            plane->setRect(platform::rectOffset(mask->rect(), offset * (i + 1), offset * (i + 1)));
            plane->setPathClipRect(mask->pathClipRect());
            // Every type other than 0 is flagged as a glow, not just 3.
            plane->setTypeFlags(type == 0 ? Plane::kTypeFlagShadow : Plane::kTypeFlagGlow);
            if (!asBitmap) {
                made.push_back(plane);
                continue;
            }
            // As a picture: the path plane drawn out into a bitmap plane in its place.
            plane->setShouldBeAutomaticallyRemovedIfResponsibleCreatorDidNotAddPlaneToUsedPlanes(true);
            const std::string bitmapIdentifier =
                Representation::planeIdentifierForFilter(this, i, MNCompositorObjectRepresentationBitmapPlane::classInfo());
            auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
                representation->findPlaneAndMarkUsed(bitmapIdentifier));
            if (!bitmap) {
                bitmap = Plane::create<MNCompositorObjectRepresentationBitmapPlane>(
                    representation, bitmapIdentifier, std::static_pointer_cast<platform::Object>(shared_from_this()));
                representation->addPlane(bitmap);
            }
            const double scale = representation->effectiveContentsScale();
            // Taken after the path, rect and flags of the path plane are set, since the picture is
            // drawn from that plane.
            bitmap->setImageDescriptor(plane->createImageDescriptor());
            bitmap->setContentsScale(scale);
            // Brings the picture's pixels back to canvas units: at scale 2 the factor is 0.5, so
            // 180 pixels cover 90 units.
            bitmap->setImageTransform(platform::transformMakeScale(1 / scale, 1 / scale));
            bitmap->setRect(plane->rect());
            bitmap->setTypeFlags(plane->typeFlags());
            // The path plane has served its purpose once the picture exists. Only the bitmap is
            // returned, so the shadow is not drawn twice.
            representation->removePlane(plane);
            made.push_back(bitmap);
        }
        return made;
    }
    std::shared_ptr<platform::Object> copy() const override { return make(count, type, offset, asBitmap); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        coder.encodeInt32(count, "count");
        coder.encodeInt32(type, "type");
        coder.encodeDouble(offset, "offset");
        coder.encodeBool(asBitmap, "asBitmap");
    }
    // Keys and value kinds must match those in encodeWithCoder, and the base class reads its part
    // first, as it wrote it first.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        count = coder.decodeInt32("count");
        type = coder.decodeInt32("type");
        offset = coder.decodeDouble("offset");
        asBitmap = coder.decodeBool("asBitmap");
    }

    // Zero or less runs the loop no times and yields no planes.
    std::int32_t count = 1;
    std::int32_t type = 0;
    double offset = 4;
    bool asBitmap = false;
};

// Places a transformable shape on the canvas rect.
inline void place(const std::shared_ptr<MNBaseAffineTransformObject>& object, const platform::Rect& rect)
{
    // Scales first, then moves, taking the unit square onto the rect. For Rect(16, 16, 90, 60) the
    // corner (1, 1) becomes (90, 60) and then (106, 76). The other way round, the origin would be
    // scaled too.
    object->setMaskTransform(platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                                       platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
}

// Initialises the object with its canvas before placing it, and adds it last, so the canvas
// receives a shape already in position. Pass false for a shape that is to go into a group.
template <class T>
std::shared_ptr<T> makeShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect,
                             bool addToCanvas = true)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    place(object, rect);
    if (addToCanvas)
        canvas->addObject(object);
    return object;
}

inline void addFilter(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& filter)
{
    auto filters = object->filterCollection()->filters();
    // Appended to a local list, which takes effect only through setFilters; filters already on the
    // object stay in front in their order.
    filters.push_back(filter);
    object->filterCollection()->setFilters(filters);
}

// Records the delegate calls by kind, with the copies' identifiers.
class RecordingDelegate : public MNCompositorDelegate
{
public:
    void compositorWillBeginRebuild(MNCompositor& compositor) override
    {
        record("willBeginRebuild");
        // record() has released the mutex by now, so calls the compositor makes back to this
        // delegate while cancelling can be recorded without a deadlock.
        if (cancelOnBegin)
            compositor.cancelCurrentRebuild();
    }
    void compositorDidUpdateContentsOfPlane(MNCompositor&, const PlanePointer& plane) override
    {
        // The kind comes first, then a space and the identifier, so count() can select by kind
        // alone or by kind and plane.
        record("contents " + plane->identifier());
    }
    void compositorDidUpdateGeometryOfPlane(MNCompositor&, const PlanePointer& plane) override
    {
        record("geometry " + plane->identifier());
    }
    void compositorDidRemovePlane(MNCompositor&, const PlanePointer& plane) override { record("removed " + plane->identifier()); }
    void compositorDidAddPlane(MNCompositor&, const PlanePointer& plane) override { record("added " + plane->identifier()); }
    void compositorDidEndRebuild(MNCompositor&) override { record("didEndRebuild"); }

    // Hands over the calls and leaves the list empty, so a second take() returns only what came in
    // between.
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }
    std::size_t count(const std::string& prefix)
    {
        std::lock_guard lock(mutex);
        std::size_t n = 0;
        // Counts calls that start with the prefix. "added" finds every added plane, while "added
        // a" also matches a plane named "ab".
        for (const auto& call : calls)
            n += call.rfind(prefix, 0) == 0;
        return n;
    }

    // Read without the mutex, so set it before starting a rebuild.
    bool cancelOnBegin = false;

private:
    void record(std::string call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Guards calls. It is not recursive, so record(), take() and count() must not call one another
    // while holding it.
    std::mutex mutex;
    std::vector<std::string> calls;
};

// A canvas of the size with a compositor at the contents scale.
struct Scene
{
    std::shared_ptr<MNObjectsContainer> canvas;
    // Created before the constructor body runs, so the compositor is given a live delegate.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<MNCompositor> compositor;

    explicit Scene(platform::Size size = platform::Size(400, 300), double contentsScale = 1.0,
                   std::int32_t optimizationMode = 0)
    {
        canvas = MNObjectsContainer::create();
        canvas->setSize(size);
        compositor = MNCompositor::create(canvas, delegate, optimizationMode);
        // Changes to the canvas then start no rebuild of their own, and the recorded calls come
        // from the rebuilds a test asks for.
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(contentsScale);
    }
    ~Scene()
    {
        // The compositor goes first, while the canvas it was created on is still intact.
        compositor->teardown();
        canvas->teardown();
    }
    std::shared_ptr<Representation> representationOf(const std::shared_ptr<MNBaseObject>& object) const
    {
        return compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    }
    // Synchronous, so a test can look at representations and recorded calls as soon as this
    // returns.
    void rebuild() { compositor->rebuildAndRenderObjectRepresentationsSynchronously(); }
};

} // namespace compositortest
