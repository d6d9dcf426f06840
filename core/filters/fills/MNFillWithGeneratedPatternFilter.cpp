/*
 * Fills objects with a drawn pattern by painting it into one bitmap plane that covers every
 * received plane. The fill owns one pattern object and acts as its parent and delegate, passing on
 * the container's undo manager and palette. Edits go through setGeneratedPattern, which detaches
 * the old pattern and attaches the new one, while setPatternIndex swaps in a fresh pattern of a
 * listed class. Renders never touch the edited member: they take a second pointer under a mutex,
 * so each path that changes the pattern must update both. Where all received planes are path
 * planes, a combine plane also clips the bitmap by them.
 */
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNFillBitmapScale.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/helpers/HVContextHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

const platform::ClassInfo& MNFillWithGeneratedPatternFilter::classInfo()
{
    // Built and registered on the first call, then reused. The names given here are the keys by
    // which undo reports and editor rows address the two properties.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithGeneratedPatternFilter>("MNFillWithGeneratedPatternFilter", MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("generatedPattern", &MNFillWithGeneratedPatternFilter::generatedPattern,
                      &MNFillWithGeneratedPatternFilter::setGeneratedPattern)
            .property("patternIndex", &MNFillWithGeneratedPatternFilter::patternIndex,
                      &MNFillWithGeneratedPatternFilter::setPatternIndex)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithGeneratedPatternFilter)

namespace {

// Without the bundle the key itself is returned, so a caller still gets a visible text such as
// "_Pattern".
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

} // namespace

// --- Creation and the pattern ----------------------------------------------------------------------

void MNFillWithGeneratedPatternFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A decoded or copied fill receives its pattern from initWithCoder or copy, so a default made
    // here would only be replaced.
    if (forCopyOrDecoder)
        return;
    attachPattern(MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>());
}

// Returns a shared pointer copied under the lock. The lock is held just for that copy, and a
// render that is still painting keeps its pattern object alive even if the fill switches to
// another one meanwhile.
std::shared_ptr<MNBaseGeneratedPattern> MNFillWithGeneratedPatternFilter::renderPattern() const
{
    std::lock_guard lock(m_renderPatternMutex);
    return m_renderPattern;
}

// Makes the pattern current for editing and for rendering, then ties it to this fill. Null is
// allowed and leaves the fill with no pattern. Nothing is recorded for undo or announced here;
// that is the setter's part, which is why creation and copying can call this directly.
void MNFillWithGeneratedPatternFilter::attachPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern)
{
    m_generatedPattern = pattern;
    {
        std::lock_guard lock(m_renderPatternMutex);
        m_renderPattern = pattern;
    }
    if (!pattern)
        return;
    auto self = std::static_pointer_cast<MNFillWithGeneratedPatternFilter>(shared_from_this());
    pattern->setSuperObject(self);
    pattern->setDelegate(self);
    // Null when the fill is in no container yet; didMoveToObjectsContainer supplies the manager
    // later.
    pattern->setLatestUndoManager(undoManagerForGeneratedPattern(*pattern));
    // The palette is set only when it differs, so a pattern that comes back through undo with this
    // container's palette is left as it is.
    if (auto container = filterObjectsContainer())
        if (container->colorsContainer() && pattern->colorsContainer() != container->colorsContainer())
            pattern->setColorsContainer(container->colorsContainer());
}

// Cuts the links back to this fill, so a pattern kept alive by an undo step no longer reports its
// changes here. The pattern itself is not torn down, because undo may attach it again.
void MNFillWithGeneratedPatternFilter::detachPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern)
{
    if (!pattern)
        return;
    pattern->setDelegate(nullptr);
    pattern->setSuperObject(nullptr);
}

void MNFillWithGeneratedPatternFilter::setGeneratedPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern)
{
    // Compares objects, not contents: an equal but separate pattern still counts as a change and
    // gets its own undo step.
    if (pattern == m_generatedPattern)
        return;
    // Lives until the method returns and so spans the whole swap. The editor rows include the
    // pattern's own rows, which change along with it.
    platform::ChangeAnnouncement editors(this, "propertyEditDictionaries");
    const auto old = m_generatedPattern;
    // The undo step holds the old pattern, which may be null, and calls this same setter. That
    // call registers the opposite step, which gives redo. With no undo manager the swap still
    // happens, unrecorded.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old](MNFillWithGeneratedPatternFilter& f) { f.setGeneratedPattern(old); });
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "generatedPattern", old, pattern,
        [&] {
            // The old pattern keeps its palette and colours, so that undo brings it back whole.
            detachPattern(old);
            // Only the editing pointer is cleared here. The render pointer keeps the old pattern
            // until attachPattern replaces it, so a render in between still has something to
            // paint.
            m_generatedPattern = nullptr;
        },
        [&] { attachPattern(pattern); });
    markUsersDirty();
}

// Position of the current pattern's exact class in the list of pattern classes, or -1 when there
// is no pattern or its class is not listed. If the pattern's class is the third in the list, the
// result is 2.
std::int64_t MNFillWithGeneratedPatternFilter::patternIndex() const
{
    if (!m_generatedPattern)
        return -1;
    const auto classes = MNBaseGeneratedPattern::generatedPatternClasses();
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == &m_generatedPattern->objectClass())
            return std::int64_t(i);
    return -1;
}

void MNFillWithGeneratedPatternFilter::setPatternIndex(std::int64_t index)
{
    const auto classes = MNBaseGeneratedPattern::generatedPatternClasses();
    // An index outside the list is ignored, including the -1 that patternIndex can return. With
    // four classes, 0 to 3 are accepted.
    if (index < 0 || std::size_t(index) >= classes.size())
        return;
    platform::ChangeAnnouncement editors(this, "propertyEditDictionaries");
    // No comparison with the current index is made: choosing the same kind again also goes through
    // a newly made pattern, and undo brings back the previous one with its settings.
    setGeneratedPattern(MNBaseGeneratedPattern::newPatternOfClass(*classes[std::size_t(index)]));
}

// --- Host of the pattern ---------------------------------------------------------------------------

std::shared_ptr<platform::UndoManager> MNFillWithGeneratedPatternFilter::undoManagerForGeneratedPattern(const MNBaseGeneratedPattern&) const
{
    auto container = filterObjectsContainer();
    return container ? container->undoManager() : nullptr;
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNFillWithGeneratedPatternFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    platform::ValueArray titles;
    // The titles follow the order of the class list, which is also the order patternIndex and
    // setPatternIndex count in, so a menu position can serve directly as the property value. A
    // sample of each kind is created just to ask for its display name; the class name stands in if
    // that yields no pattern.
    for (const auto* kind : MNBaseGeneratedPattern::generatedPatternClasses()) {
        auto sample = std::dynamic_pointer_cast<MNBaseGeneratedPattern>(kind->create());
        titles.emplace_back(localized(sample ? sample->displayNameKey() : kind->name()));
    }
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPopUpValueEditor},
        {Keys::kValueTargetKey, "patternIndex"},
        {Keys::kTextDescription, localized("_Pattern")},
        {Keys::kPopUpMenuTitles, platform::Value(std::move(titles))},
        {Keys::kIsAnimateable, false},
    });
    // The pattern's own rows come after the menu that chooses its kind, and they change whenever
    // the pattern does.
    if (m_generatedPattern)
        for (auto& row : m_generatedPattern->propertyEditDictionaries())
            rows.push_back(std::move(row));
    return rows;
}

void MNFillWithGeneratedPatternFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFillFilter::didMoveToObjectsContainer(container);
    // With no container, or one without a palette, the pattern keeps the undo manager and palette
    // it had.
    if (m_generatedPattern && container && container->colorsContainer()) {
        m_generatedPattern->setLatestUndoManager(container->undoManager());
        if (m_generatedPattern->colorsContainer() != container->colorsContainer())
            m_generatedPattern->setColorsContainer(container->colorsContainer());
    }
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFillWithGeneratedPatternFilter::animateableSubObjects() const
{
    auto objects = MNBaseFillFilter::animateableSubObjects();
    if (m_generatedPattern)
        objects.push_back(m_generatedPattern);
    return objects;
}

std::vector<std::shared_ptr<MNColorHandle>> MNFillWithGeneratedPatternFilter::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    // Null handles are dropped, so callers can use each entry without checking it.
    if (m_generatedPattern)
        for (const auto& handle : m_generatedPattern->colorHandles())
            if (handle)
                handles.push_back(handle);
    return handles;
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithGeneratedPatternFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // Returns the planes that stand in for the received ones, or an empty list when there is
    // nothing to fill. Dirty content repaints the bitmap; dirty geometry alone only moves the
    // planes.
    if (!representation)
        return {};
    const PlaneList planes =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kFilledPlaneTypeFlags, true, true);
    if (planes.empty())
        return {};
    const auto creator = selfAsCreator();
    // Plane numbers 0 and 1 keep the fill's two planes apart, and the same identifiers find them
    // again on the next pass.
    const std::string bitmapIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    const std::string combineIdentifier =
        MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, 1, BitmapPlane::classInfo());
    const platform::Rect united = MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(planes);

    // The composite is made in a cairo-family context unless the compositor draws on the device.
    const std::int32_t contextType = compositor.optimizationMode() == 1 && renderingMode != BasePlane::kRenderingModePixelAligned
                                         ? MNBaseDrawingContext::kTypeAccelerated
                                         : MNBaseDrawingContext::kTypeCoreGraphics;
    // May come out lower than the requested scale when the united rectangle would not fit the
    // largest context. The same value is used for compositing, for the zoom and as the bitmap
    // plane's contents scale, which keeps them in agreement.
    const double scale = MNFillBitmapScale::contentsScaleFittingLargestContext(united, contentsScale, contextType);

    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(bitmapIdentifier));
    // A missing bitmap plane is created only when content is to be painted. On a geometry-only
    // pass without one, the method returns no planes rather than an empty picture.
    if (!bitmap && dirtyContent) {
        bitmap = BasePlane::create<BitmapPlane>(representation, bitmapIdentifier, creator);
        bitmap->setTypeFlags(BasePlane::kTypeFlagContentReplacingFill);
        // A plane born in the middle of an update missed the start call the representation's
        // planes were given, so it gets it here before joining them.
        if (representation->isCurrentlyUpdating())
            bitmap->objectRepresentationWillBeginUpdate();
        representation->addPlane(bitmap);
    }
    if (!bitmap)
        return {};

    if (dirtyContent) {
        compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        std::shared_ptr<MNImageDescriptor> painted;
        const auto pattern = renderPattern();
        // In wireframe mode, at scale zero or without a pattern, nothing is painted and the
        // descriptor stays null.
        if (renderingMode != BasePlane::kRenderingModeWireframe && scale > 0 && pattern) {
            platform::Image mask;
            if (auto composite =
                    compositor
                        .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                            planes, united, std::nullopt, scale, contextType)) {
                mask = composite->createCGImageRef();
                composite->teardown();
            }
            if (!mask.isNull() && mask.width() > 0 && mask.height() > 0) {
                // The target takes its pixel size from the mask, not from the united rectangle
                // times the scale, so rounding cannot shift pattern and mask against each other.
                const int w = mask.width();
                const int h = mask.height();
                auto context = HVContextHelper::beginCGContextWithSizeWithColorSpaceAndFlipped(platform::Size(w, h),
                                                                                             mask.colorSpace(), false);
                if (context) {
                    const platform::Rect whole(0, 0, w, h);
                    // A pattern with gaps may need the objects' present look underneath, so their
                    // composite is drawn first. An opaque pattern would cover it, and the step is
                    // skipped.
                    if (!pattern->isOpaque() &&
                        shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation(planes, representation))
                        context->drawImage(whole, mask);
                    const MNBaseObject* object = representation->object().get();
                    // Pattern sizes follow both the object's effects scaling and the bitmap scale:
                    // scaling 2 at a bitmap scale of 1.5 gives a zoom of 3. Without an object the
                    // first factor is 1.
                    const float zoom = float((object ? double(object->effectsScaling()) : 1.0) * scale);
                    MNGeneratedPatternRenderContext render;
                    pattern->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, mask, zoom, whole,
                                                                                                    whole, render);
                    const platform::Image image = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
                    if (!image.isNull())
                        painted = MNImageDescriptor::initWithCGImageRef(image);
                }
            }
        }
        // Set even when null, so a picture from an earlier pass does not stay visible after the
        // pattern is removed or the mode becomes wireframe.
        bitmap->setImageDescriptor(painted);
        if (painted)
            painted->teardown();
    }
    // Done on every pass, because the received planes are gathered anew each time.
    bitmap->setRepresentingPlanes(planes);

    std::shared_ptr<CombinePlane> combine;
    // Path planes can clip by their outlines, so the bitmap's edges come from the paths rather
    // than from mask pixels. With any other kind of plane among them, the bitmap is returned
    // alone.
    if (representation->areAllPlanesPathPlanes(planes)) {
        combine = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(combineIdentifier));
        if (!combine) {
            combine = BasePlane::create<CombinePlane>(representation, combineIdentifier, creator);
            combine->setTypeFlags(BasePlane::kTypeFlagContentReplacingFill);
            if (representation->isCurrentlyUpdating())
                combine->objectRepresentationWillBeginUpdate();
            representation->addPlane(combine);
            // Raised after the painting step, so the bitmap is not repainted. It makes the new
            // combine plane receive its commands and rectangle in this same pass.
            dirtyContent = true;
        }
        if (dirtyContent) {
            // The order matters: the clip by the received planes has to be in place before the
            // bitmap is drawn.
            combine->setCommands({PlanesCommand::initWithPlanesAndCommandType(planes, PlanesCommand::kClipIn),
                                  PlanesCommand::initWithPlanesAndCommandType({bitmap}, PlanesCommand::kDraw)});
            combine->setRepresentingPlanes({bitmap});
        }
    }
    if (dirtyContent || dirtyGeometry) {
        bitmap->setRect(united);
        if (combine)
            combine->setRect(united);
        if (dirtyContent)
            bitmap->setContentsScale(scale);
    }
    if (combine)
        return {combine, bitmap};
    return {bitmap};
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNFillWithGeneratedPatternFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    // With no pattern the key is left out, and initWithCoder then leaves its pattern member
    // untouched.
    if (m_generatedPattern)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_generatedPattern)), "generatedPattern");
}

void MNFillWithGeneratedPatternFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // Any kind; a kind this build lacks reads as the null marker, and the fill draws nothing.
    if (coder.containsValueForKey("generatedPattern")) {
        auto value = coder.decodeObjectOfClasses({"MNBaseGeneratedPattern", "NSNull"}, "generatedPattern");
        m_generatedPattern = std::dynamic_pointer_cast<MNBaseGeneratedPattern>(value.asObject());
    }
    // The palette came with the pattern; the style may still be being read.
    if (m_generatedPattern) {
        auto self = std::static_pointer_cast<MNFillWithGeneratedPatternFilter>(shared_from_this());
        m_generatedPattern->setSuperObject(self);
        m_generatedPattern->setDelegate(self);
    }
    // Hands the decoded pattern to renders last, once its parent and delegate are set. A null
    // result is passed on too.
    std::lock_guard lock(m_renderPatternMutex);
    m_renderPattern = m_generatedPattern;
}

std::shared_ptr<platform::Object> MNFillWithGeneratedPatternFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithGeneratedPatternFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    // The copy gets its own pattern, so editing one fill does not alter the other. Using
    // attachPattern instead of the setter sets both pointers and links without recording an undo
    // step.
    if (m_generatedPattern)
        made->attachPattern(platform::copyAs<MNBaseGeneratedPattern>(m_generatedPattern));
    return made;
}

void MNFillWithGeneratedPatternFilter::teardown()
{
    // The member is emptied before the pattern is detached and torn down, so code reached from
    // those calls finds no pattern here. The base class goes last, while this fill's links are
    // already cut.
    if (auto pattern = std::move(m_generatedPattern)) {
        m_generatedPattern.reset();
        detachPattern(pattern);
        pattern->teardown();
    }
    {
        std::lock_guard lock(m_renderPatternMutex);
        m_renderPattern.reset();
    }
    MNBaseFillFilter::teardown();
}
