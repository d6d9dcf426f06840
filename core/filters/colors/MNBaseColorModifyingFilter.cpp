/*
 * Recolours the planes an object has rendered so far through an immutable modifier state that is
 * replaced, not edited. Setting the magic number stores it and then rebuilds the state, so the
 * state carries the number it was built for. Readers take a shared pointer under the lock and use
 * it after letting go, which lets a render pass finish with one modification while an edit
 * installs the next. The render hook gives a source plane at most one plane of the filter's own,
 * looked up by position.
 */
#include "core/filters/colors/MNBaseColorModifyingFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/colors/MNColorModifierState.h"
#include "core/helpers/ProcessRandom.h"
#include "core/paint/MNColor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;

const platform::ClassInfo& MNBaseColorModifyingFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseColorModifyingFilter>("MNBaseColorModifyingFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseColorModifyingFilter)

namespace {

// The identity change behind the base's state: 0.2, 0.5, 0.9 comes out as 0.2, 0.5, 0.9, yet the
// state still carries a magic number.
struct Unchanged {
    void operator()(double&, double&, double&) const {}
};

} // namespace

void MNBaseColorModifyingFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Drawn whatever the flag says. It belongs here and not in a constructor, where the virtual
    // factory it reaches would still be the base's.
    updateChangeMagicNumber();
}

// --- The colour modification --------------------------------------------------------------------

std::shared_ptr<MNColorModifier> MNBaseColorModifyingFilter::makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const
{
    return std::make_shared<MNColorModifierState<Unchanged>>(Unchanged{}, number);
}

std::shared_ptr<MNColorModifier> MNBaseColorModifyingFilter::colorModifierState() const
{
    {
        // Held just for the look at m_state. The factory below runs unlocked because std::mutex is
        // not recursive: a subclass's factory asking for the state would hang.
        std::lock_guard lock(m_stateLock);
        if (m_state)
            return m_state;
    }
    // A filter made without its initialiser (make_shared alone) gets its state on first use.
    auto made = makeColorModifierStateWithChangeMagicNumber(changeMagicNumber());
    std::lock_guard lock(m_stateLock);
    // Another thread may have installed a state in the meantime. That one stays and ours is
    // dropped, so both callers share one object.
    if (!m_state)
        m_state = made;
    return m_state;
}

void MNBaseColorModifyingFilter::colorModifyRedGreenBlueAlpha(double* red, double* green, double* blue, double* alpha) const
{
    // The returned pointer lives until the call ends, so a renewal on another thread can't free
    // the state in use.
    colorModifierState()->colorModifyRedGreenBlueAlpha(red, green, blue, alpha);
}

void MNBaseColorModifyingFilter::setChangeMagicNumber(std::int64_t number)
{
    // Stored first because the renewal reads the number back: going from 7 to 9 in the other order
    // would build a state that still says 7.
    m_changeMagicNumber.store(number, std::memory_order_release);
    renewColorModifierState();
}

void MNBaseColorModifyingFilter::updateChangeMagicNumber()
{
    setChangeMagicNumber(ProcessRandom::newMagicNumber(changeMagicNumber()));
}

void MNBaseColorModifyingFilter::renewColorModifierState()
{
    // Built from the filter's values as they are now, outside the lock. A pass that holds the old
    // state keeps it alive until it is done.
    auto made = makeColorModifierStateWithChangeMagicNumber(changeMagicNumber());
    std::lock_guard lock(m_stateLock);
    m_state = std::move(made);
}

// --- Copying and decoding -----------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseColorModifyingFilter::copy() const
{
    auto made = std::static_pointer_cast<MNBaseColorModifyingFilter>(MNBaseFilter::copy());
    // The copy builds its own state under the original's number, so caches comparing numbers see
    // the same modification. Values a subclass copies after this call need another renewal to
    // reach the state.
    if (made)
        made->setChangeMagicNumber(changeMagicNumber());
    return made;
}

void MNBaseColorModifyingFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    updateChangeMagicNumber();
}

// --- Render ---------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNBaseColorModifyingFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double,
        MNCompositor& compositor, bool dirtyContent, bool, std::int32_t renderingMode)
{
    std::vector<std::shared_ptr<BasePlane>> result;
    if (!representation)
        return result;
    const auto self = std::static_pointer_cast<platform::Object>(shared_from_this());
    // One state for the whole pass: every plane shows the same modification.
    const auto state = colorModifierState();
    const bool wireframe = renderingMode == BasePlane::kRenderingModeWireframe;
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    std::int32_t index = 0;
    for (const auto& source : sources) {
        // Counted before the null test, so a gap uses up its number: path, null, bitmap gives
        // identifiers for 0 and 2, and the bitmap's plane doesn't shift to 1.
        const std::int32_t k = index++;
        if (!source)
            continue;
        // Every kind of plane is named with the path plane's class, as the planes always were.
        const std::string identifier =
            MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(this, k, PathPlane::classInfo());
        if (std::dynamic_pointer_cast<PathPlane>(source)) {
            auto plane = std::dynamic_pointer_cast<PathPlane>(
                representation
                    ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                        identifier, source, self, true, true));
            if (!plane)
                continue;
            if (wireframe)
                plane->setPredominantFillColorForXRay(source->predominantFillColorForXRay());
            plane->addPathDrawModifierColorModifier(state);
            plane->setRepresentingPlanes({source});
            result.push_back(plane);
            continue;
        }
        auto plane = std::dynamic_pointer_cast<BitmapPlane>(
            representation
                ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                    identifier, source, self, false, true));
        if (!plane)
            continue;
        // With clean content the recolouring is skipped and image, scale and transform are not set
        // here, but the plane is still returned. Dirty content in wireframe mode sets a null
        // image, which replaces one from a full render.
        if (dirtyContent) {
            std::shared_ptr<MNImageDescriptor> image;
            if (!wireframe) {
                image = source->createImageDescriptor();
                // Work queued for the source must land before its pixels are read.
                compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
                MNColor::alternateImageDescriptorWithColorModifiers(image, {state});
            }
            plane->setImageDescriptor(image);
            if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(source)) {
                plane->setContentsScale(bitmap->contentsScale());
                plane->setImageTransform(bitmap->imageTransform());
            } else if (std::dynamic_pointer_cast<CombinePlane>(source)) {
                // For a combine plane the scale is asked of the representation that owns it, 0 if
                // there is none.
                const auto& owner = source->objectRepresentation();
                plane->setContentsScale(owner ? owner->effectiveContentsScale() : 0);
                plane->setImageTransform(platform::AffineTransform::identity());
            }
        }
        plane->setRepresentingPlanes({source});
        result.push_back(plane);
    }
    return result;
}
