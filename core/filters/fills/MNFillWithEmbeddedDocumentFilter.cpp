/*
 * Fills an object with copies of an embedded document, placed at random or on a grid within its
 * outline. The parameters live together in one Values snapshot, which setters, the decoder and the
 * randomisation reset replace through m_values, while the render and the rect estimate work on a
 * sanitized copy. A pass takes the object's outline, turns it into a path, computes placements
 * from it and hands them to showCopies. Randomness comes from stored seeds whose sequences must be
 * registered, so the same seeds can give the same picture again.
 */
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNEmbeddedDocumentFilterRows.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace {

namespace Keys = MNPropertyDescriptionKeys;
using MNFilterParameterSupport::localized;
using F = MNFillWithEmbeddedDocumentFilter;
using namespace MNEmbeddedDocumentFilterRows;

// A value that is not a number reads as `absent`, then the range holds it.

} // namespace

// The names given here are what the editor rows and change announcements refer to, so both sides
// must be spelled alike, including the two mode flags. These flags have no setter because they are
// derived from the mode.
const platform::ClassInfo& MNFillWithEmbeddedDocumentFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNFillWithEmbeddedDocumentFilter", MNBaseEmbeddedDocumentFilter::classInfo())
            .supportsSecureCoding()
            .property("mode", &F::mode, &F::setMode)
            .property("count", &F::count, &F::setCount)
            .property("size", &F::size, &F::setSize)
            .property("margins", &F::margins, &F::setMargins)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("rotationRandomness", &F::rotationRandomness, &F::setRotationRandomness)
            .property("sizeRandomness", &F::sizeRandomness, &F::setSizeRandomness)
            .property("hueRandomness", &F::hueRandomness, &F::setHueRandomness)
            .property("placeOnlyIfCompletelyContainedWithinMask", &F::placeOnlyIfCompletelyContainedWithinMask,
                      &F::setPlaceOnlyIfCompletelyContainedWithinMask)
            .property("completelyReplaceMask", &F::completelyReplaceMask, &F::setCompletelyReplaceMask)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("positionRandomSeed", &F::positionRandomSeed, &F::setPositionRandomSeed)
            .property("rotationRandomSeed", &F::rotationRandomSeed, &F::setRotationRandomSeed)
            .property("sizeRandomSeed", &F::sizeRandomSeed, &F::setSizeRandomSeed)
            .property("hueRandomSeed", &F::hueRandomSeed, &F::setHueRandomSeed)
            .property("isInRamdomPositionsMode", &F::isInRamdomPositionsMode)
            .property("isNotInRamdomPositionsMode", &F::isNotInRamdomPositionsMode)
            .action("resetRandomizationAction:", &F::resetRandomizationAction)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithEmbeddedDocumentFilter)

void MNFillWithEmbeddedDocumentFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseEmbeddedDocumentFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Zero seeds matter here: resetRandomization(false) treats 0 as not yet chosen. A filter that
    // is neither copied nor decoded skips this step and keeps the values it was built with.
    if (forCopyOrDecoder)
        // Copies and documents bring their own values; a key a document lacks reads 0.
        m_values.edit([](Values& v) { v = Values{0, 0, 0, 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0}; });
}

void MNFillWithEmbeddedDocumentFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseEmbeddedDocumentFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The starting size is fitted to the object instead of being fixed: a base of 25 is scaled
    // against a reference of 200 and held between 1 and 200.
    const double size =
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            25, 1, 200, 0, 200, object.get());
    m_values.edit([&](Values& v) { v.size = size; });
    // Runs without force, so a seed that is already set survives and the gaps are filled.
    resetRandomization(false);
}

// --- Setters -----------------------------------------------------------------------------------


void MNFillWithEmbeddedDocumentFilter::setMode(std::int32_t mode)
{
    // Returning early also avoids announcing a change of the two derived flags when neither has
    // changed.
    if (mode == this->mode())
        return;
    // Both announcements live until the function ends and so enclose the change of the mode. The
    // count and margins rows are enabled by these two flags, which would go stale in the editor if
    // just the mode were announced.
    platform::ChangeAnnouncement random(this, "isInRamdomPositionsMode");
    platform::ChangeAnnouncement notRandom(this, "isNotInRamdomPositionsMode");
    changeSnapshotValue(m_values, "mode", &Values::mode, mode, &F::setMode, false);
}
void MNFillWithEmbeddedDocumentFilter::setCount(std::int64_t count) { changeSnapshotValue(m_values, "count", &Values::count, count, &F::setCount, true); }
void MNFillWithEmbeddedDocumentFilter::setSize(double size) { changeSnapshotValue(m_values, "size", &Values::size, size, &F::setSize, true); }
void MNFillWithEmbeddedDocumentFilter::setMargins(double margins) { changeSnapshotValue(m_values, "margins", &Values::margins, margins, &F::setMargins, true); }
void MNFillWithEmbeddedDocumentFilter::setPlaceOnlyIfCompletelyContainedWithinMask(bool value)
{
    changeSnapshotValue(m_values, "placeOnlyIfCompletelyContainedWithinMask", &Values::placeOnlyIfCompletelyContainedWithinMask, value,
                &F::setPlaceOnlyIfCompletelyContainedWithinMask, false);
}
// Stores the seed without registering its sequence; that follows when the next reader passes the
// values through sanitized().
void MNFillWithEmbeddedDocumentFilter::setPositionRandomSeed(std::int64_t seed)
{
    changeSnapshotValue(m_values, "positionRandomSeed", &Values::positionRandomSeed, seed, &F::setPositionRandomSeed, false);
}

// The position sequence has its own length, the other three share the short one. Called after new
// seeds are drawn and from sanitized(), which covers seeds that arrive through setters or a
// document.
void MNFillWithEmbeddedDocumentFilter::registerSequences(const Values& v)
{
    registerRandomSequence(v.positionRandomSeed, kPositionSequenceLength);
    registerRandomSequence(v.rotationRandomSeed, kShortSequenceLength);
    registerRandomSequence(v.sizeRandomSeed, kShortSequenceLength);
    registerRandomSequence(v.hueRandomSeed, kShortSequenceLength);
}

// With force, all four seeds are replaced; without it, just those that are 0. Seeds of 7, 0, 12, 0
// keep 7 and 12 and get two new numbers.
void MNFillWithEmbeddedDocumentFilter::resetRandomization(bool force)
{
    m_values.edit([force](Values& v) {
        for (std::int64_t* seed : {&v.positionRandomSeed, &v.rotationRandomSeed, &v.sizeRandomSeed, &v.hueRandomSeed})
            if (force || *seed == 0)
                *seed = HVRandomHelper::newRandomNumberSequenceSeed();
    });
    // Comes after the edit, because values() has to return the new seeds for them to be
    // registered.
    registerSequences(values());
}

// The button's action, found by the name used in the editor row. The sender value is ignored. A
// filter outside a collection still gets new seeds but has no objects to mark dirty.
void MNFillWithEmbeddedDocumentFilter::resetRandomizationAction(const platform::Value&)
{
    resetRandomization(true);
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

// --- Answers -----------------------------------------------------------------------------------

void MNFillWithEmbeddedDocumentFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const Values v = sanitized(values());
    // Copies that must lie wholly inside the mask cannot reach beyond it, so the caller's
    // newFilterRect is left untouched.
    if (v.placeOnlyIfCompletelyContainedWithinMask)
        return;
    const double aspect = aspectOf(designSnapshot());
    // A copy centred on the edge sticks out by half its size, enlarged by the greatest size
    // variation. Size 20 with randomness 0.5 and scaling 1 gives 15 on the left and right; an
    // aspect of 2 gives 30 above and below.
    const double grow = 0.5 * v.size * (1 + v.sizeRandomness) * object.effectsScaling();
    newFilterRect = platform::rectInset(currentFilterRect, -grow, -grow * aspect);
}

platform::ValueArray MNFillWithEmbeddedDocumentFilter::propertyEditDictionaries() const
{
    platform::ValueArray rows = MNBaseEmbeddedDocumentFilter::propertyEditDictionaries();
    // The position of a title is the stored mode, 0 for random positions and 1 for the grid, so
    // swapping the titles would mislabel existing filters.
    rows.push_back(popUp("mode", "_PathMode",
                         {"_MNFillWithEmbeddedDocumentFilter_Mode_RandomPositions", "_MNFillWithEmbeddedDocumentFilter_Mode_Grid"}));
    // Count applies to random placement and margins to the grid; the enabling keys make sure that
    // just one of the two rows is active at a time.
    rows.push_back(slider("count", "_Count", 1, 2000, {.enabledKey = "isInRamdomPositionsMode", .spacingToPrevious = true}));
    rows.push_back(slider("size", "_Size", 2, 100, {.length = true}));
    rows.push_back(slider("margins", "_Margins", 0, 10, {.length = true, .enabledKey = "isNotInRamdomPositionsMode"}));
    rows.push_back(slider("opacity", "_Opacity", 0, 1));
    rows.push_back(slider("rotationRandomness", "_RotationRandomness", 0, 1, {.spacingToPrevious = true}));
    rows.push_back(slider("sizeRandomness", "_SizeRandomness", 0, 1));
    rows.push_back(slider("hueRandomness", "_HueRandomness", 0, 1));
    rows.push_back(checkBox("placeOnlyIfCompletelyContainedWithinMask", "_OnlyIfCompletelyContainedWithinMask", true));
    rows.push_back(checkBox("completelyReplaceMask", "_ReplaceMask"));
    // Built by hand because a button has a title, a target and an action instead of a value key.
    // shared_from_this() needs the filter to be owned by a shared_ptr, and the const cast is there
    // because this method is const while the action changes the filter.
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kButtonValueEditor},
        {Keys::kTitle, localized("_ResetRandomization")},
        {Keys::kTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kAction, "resetRandomizationAction:"},
    });
    rows.push_back(blendModeRow());
    return rows;
}

// --- Copy and archive --------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNFillWithEmbeddedDocumentFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithEmbeddedDocumentFilter>(MNBaseEmbeddedDocumentFilter::copy());
    if (!made)
        return made;
    // Read once, so the copy is made from one state even if the snapshot is replaced meanwhile.
    // The position seed goes along, which keeps the scatter of the original; values not set here
    // are left to copyCopyParametersTo.
    const Values v = values();
    made->setMode(v.mode);
    made->setCount(v.count);
    made->setSize(v.size);
    made->setMargins(v.margins);
    made->setPlaceOnlyIfCompletelyContainedWithinMask(v.placeOnlyIfCompletelyContainedWithinMask);
    made->setPositionRandomSeed(v.positionRandomSeed);
    copyCopyParametersTo(*made);
    return made;
}

// Writes the stored values as they are, without sanitizing. The keys must match those in
// initWithCoder, since a key that is not found reads as 0.
void MNFillWithEmbeddedDocumentFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseEmbeddedDocumentFilter::encodeWithCoder(coder);
    const Values v = values();
    coder.encodeInt32(v.mode, "mode");
    coder.encodeInt64(v.count, "count");
    coder.encodeDouble(v.size, "size");
    coder.encodeDouble(v.margins, "margins");
    coder.encodeDouble(v.opacity, "opacity");
    coder.encodeDouble(v.rotationRandomness, "rotationRandomness");
    coder.encodeDouble(v.sizeRandomness, "sizeRandomness");
    coder.encodeDouble(v.hueRandomness, "hueRandomness");
    coder.encodeBool(v.placeOnlyIfCompletelyContainedWithinMask, "placeOnlyIfCompletelyContainedWithinMask");
    coder.encodeBool(v.completelyReplaceMask, "completelyReplaceMask");
    coder.encodeInt32(v.blendMode, "blendMode");
    coder.encodeInt64(v.positionRandomSeed, "positionRandomSeed");
    coder.encodeInt64(v.rotationRandomSeed, "rotationRandomSeed");
    coder.encodeInt64(v.sizeRandomSeed, "sizeRandomSeed");
    coder.encodeInt64(v.hueRandomSeed, "hueRandomSeed");
}

void MNFillWithEmbeddedDocumentFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseEmbeddedDocumentFilter::initWithCoder(coder);
    // Collected in a local first and stored in a single edit at the end, so a reader of the
    // snapshot does not meet a half-read mixture.
    Values v;
    v.mode = coder.decodeInt32("mode");
    v.count = coder.decodeInt64("count");
    v.size = coder.decodeDouble("size");
    v.margins = coder.decodeDouble("margins");
    v.opacity = coder.decodeDouble("opacity");
    v.rotationRandomness = coder.decodeDouble("rotationRandomness");
    v.sizeRandomness = coder.decodeDouble("sizeRandomness");
    v.hueRandomness = coder.decodeDouble("hueRandomness");
    v.placeOnlyIfCompletelyContainedWithinMask = coder.decodeBool("placeOnlyIfCompletelyContainedWithinMask");
    v.completelyReplaceMask = coder.decodeBool("completelyReplaceMask");
    v.blendMode = coder.decodeInt32("blendMode");
    v.positionRandomSeed = coder.decodeInt64("positionRandomSeed");
    v.rotationRandomSeed = coder.decodeInt64("rotationRandomSeed");
    v.sizeRandomSeed = coder.decodeInt64("sizeRandomSeed");
    v.hueRandomSeed = coder.decodeInt64("hueRandomSeed");
    // Held to what the editors allow, so a damaged or crafted file cannot make a pass run away.
    v = sanitized(v);
    m_values.edit([&](Values& stored) { stored = v; });
}

// Takes and returns a copy, so the stored values stay unchanged unless the caller writes the
// result back, as the decoder does. It has one side effect: the seeds' sequences are registered.
MNFillWithEmbeddedDocumentFilter::Values MNFillWithEmbeddedDocumentFilter::sanitized(Values v)
{
    // A negative count such as -5 becomes 0, and 0 is valid: it means no copies are drawn.
    v.count = std::clamp<std::int64_t>(v.count, 0, kMaximumCount);
    // The last argument replaces a size that is not a number, so it falls back to the smallest
    // size. A size of 0 from a missing key is raised to the same minimum.
    v.size = heldToRange(v.size, kMinimumSize, kMaximumSize, kMinimumSize);
    v.margins = heldToRange(v.margins, 0, kMaximumMargins);
    holdCopyVariationsToRange(v);
    registerSequences(v);
    return v;
}

// --- Preparing the private canvas --------------------------------------------------------------

void MNFillWithEmbeddedDocumentFilter::prepareObjectsContainerToUseForSecondaryCompositorForObjectRepresentationInPrimaryCompositor(
    SecondaryRendering& rendering, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double,
    MNCompositor& compositor, bool, bool, std::int32_t, PlaneList& planesToRepresent)
{
    const Values v = sanitized(values());
    const auto design = designSnapshot();
    PlaneList planes;
    // Also fills planes with the object planes the outline came from, which showCopies needs
    // further down.
    const auto outline = outlineOfObjectPlanes(representation, compositor, planes);
    std::optional<platform::Path> path = outline ? outline->createPathRefWithStrockedElementsAsPath() : std::nullopt;
    // A mode from a document can be any 32-bit number; an unknown one draws nothing instead of
    // being taken for one of the two layouts.
    const bool modeKnown = v.mode == kModeRandomPositions || v.mode == kModeGrid;
    // The order of the tests carries no risk for the path, which is empty whenever the outline is.
    // Passing this point is what allows outline, path and design to be dereferenced below.
    if (!outline || !path || v.count == 0 || !isUsable(design) || !modeKnown) {
        // Copies held in the rendering are dropped, so a count set to 0 does not leave old ones
        // showing. planesToRepresent is not touched on this way out.
        discardCopies(rendering);
        return;
    }
    const platform::Rect bounds = outline->boundsOfPath();
    const MNBaseObject* object = representation->object().get();
    const double scaling = MNFilterParameterSupport::effectsScalingOf(object);
    // The placements say where the copies go; v is passed as well because showCopies needs the
    // remaining parameters for drawing them.
    showCopies(rendering, design,
               v.mode == kModeGrid ? gridPlacements(v, *path, bounds, design->size)
                                   : randomPlacements(v, *path, bounds, design->size, scaling),
               v, planes, planesToRepresent);
}
