/*
 * Holds the parameters, two colours and random seed shared by generators that pile material on an
 * object's upper edges, and hands the bounded numbers to the simulation as one settings value.
 * Numbers live in a parameter block that is read as a whole and changed through storeParameters,
 * while the colours sit in two slots that report back to the filter as their delegate. Creating,
 * copying and loading a filter each register its seed with the random helper before storing it.
 * Numbers are forced into their ranges when loaded and again when read for rendering or for the
 * filter rect.
 */
#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using Pile = MNBaseSlotBasedPathGeneratorFilter;

// The seed is registered with a getter only, so it can be read by name but not set that way; it
// changes through creation, copying and loading.
const platform::ClassInfo& MNBaseSlotBasedPathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Pile>("MNBaseSlotBasedPathGeneratorFilter", MNBasePathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("plankMode", &Pile::plankMode, &Pile::setPlankMode)
            .property("height", &Pile::height, &Pile::setHeight)
            .property("smoothness", &Pile::smoothness, &Pile::setSmoothness)
            .property("overhangWidth", &Pile::overhangWidth, &Pile::setOverhangWidth)
            .property("overhangHeight", &Pile::overhangHeight, &Pile::setOverhangHeight)
            .property("randomGrainLength", &Pile::randomGrainLength, &Pile::setRandomGrainLength)
            .property("randomHeight", &Pile::randomHeight, &Pile::setRandomHeight)
            .property("bottomOverhangHeight", &Pile::bottomOverhangHeight, &Pile::setBottomOverhangHeight)
            .property("bottomOverhangGrainLength", &Pile::bottomOverhangGrainLength, &Pile::setBottomOverhangGrainLength)
            .property("bottomOverhangRandomHeight", &Pile::bottomOverhangRandomHeight,
                      &Pile::setBottomOverhangRandomHeight)
            .property("pathRandomizeSeed", &Pile::pathRandomizeSeed)
            .property("colorHandle", &Pile::colorHandle, &Pile::setColorHandle)
            .property("shadowColorHandle", &Pile::shadowColorHandle, &Pile::setShadowColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseSlotBasedPathGeneratorFilter)

namespace {

// One row of the bounds table. The pointer to member lets boundedValues walk the numbers in a
// loop, so a new number needs a row here to be bounded at all.
struct Range
{
    double Pile::Values::*field;
    double minimum;
    double maximum;
};

// The sliders' ranges (the height's lower end is the member's minimum target height, applied
// where the target height is formed).
constexpr Range kRanges[] = {
    {&Pile::Values::height, 0, Pile::kMaximumHeight},
    {&Pile::Values::smoothness, 0, Pile::kMaximumSmoothness},
    {&Pile::Values::overhangWidth, 0, 1},
    {&Pile::Values::overhangHeight, 0, 1},
    {&Pile::Values::randomHeight, 0, 10},
    {&Pile::Values::randomGrainLength, 0, 10},
    {&Pile::Values::bottomOverhangHeight, 0, 1},
    {&Pile::Values::bottomOverhangGrainLength, 0, 10},
    {&Pile::Values::bottomOverhangRandomHeight, 0, 10},
};

// Pairs an archive key with the number it stores. Writing and reading share the table, so they
// cannot drift apart, but a renamed key would no longer find the value in documents already saved.
struct ArchivedNumber
{
    const char* key;
    double Pile::Values::*field;
};

constexpr ArchivedNumber kArchivedNumbers[] = {
    {"height", &Pile::Values::height},
    {"smoothness", &Pile::Values::smoothness},
    {"overhangWidth", &Pile::Values::overhangWidth},
    {"overhangHeight", &Pile::Values::overhangHeight},
    {"randomHeight", &Pile::Values::randomHeight},
    {"randomGrainLength", &Pile::Values::randomGrainLength},
    {"bottomOverhangHeight", &Pile::Values::bottomOverhangHeight},
    {"bottomOverhangGrainLength", &Pile::Values::bottomOverhangGrainLength},
    {"bottomOverhangRandomHeight", &Pile::Values::bottomOverhangRandomHeight},
};

// The length of the random sequence registered for each seed. The same seed and length have to be
// used each time for a filter to find the same sequence again.
constexpr std::int64_t kSeedSequenceLength = 1000;

} // namespace

// --- Values ----------------------------------------------------------------------------------------

double MNBaseSlotBasedPathGeneratorFilter::bounded(double value, double minimum, double maximum)
{
    // NaN is the one value that differs from itself, and clamp would let it through, so it becomes
    // 0. That lies inside every range of the table, since all minimums are 0. Infinities end at
    // the nearer bound.
    return value == value ? std::clamp(value, minimum, maximum) : 0.0;
}

MNBaseSlotBasedPathGeneratorFilter::Values MNBaseSlotBasedPathGeneratorFilter::boundedValues(const Values& values)
{
    // Starting from a full copy carries over what the table does not list, namely the seed and the
    // plank mode.
    Values held = values;
    for (const Range& range : kRanges)
        held.*(range.field) = bounded(values.*(range.field), range.minimum, range.maximum);
    return held;
}

double MNBaseSlotBasedPathGeneratorFilter::Settings::targetHeight() const
{
    // With a minimum of 5, a height of 2 gives 5 and a height of 12 stays 12. The stored height is
    // not changed.
    return std::max(values.height, minimumTargetHeight);
}

// Gathers what the simulation needs in one value, with the numbers taken from a single snapshot,
// so an edit made during a render cannot mix old and new values.
MNBaseSlotBasedPathGeneratorFilter::Settings MNBaseSlotBasedPathGeneratorFilter::renderSettings() const
{
    Settings settings;
    settings.values = boundedValues(*parameters());
    settings.minimumTargetHeight = simulateMinimumTargetHeight();
    settings.timeFactor = simulateTimeFactor();
    settings.stickingRate = sumulateStickingRate();
    settings.slotWidth = kSlotWidth;
    return settings;
}

// Callers must store the returned seed and not the one they passed, because the helper may choose
// another, as it does for 0.
std::int64_t MNBaseSlotBasedPathGeneratorFilter::registeredSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, kSeedSequenceLength, HVRandomRange{0, 1}, false);
}

// Stores the seed directly, with no undo step registered here, since the copy is still being
// built.
void MNBaseSlotBasedPathGeneratorFilter::setPathRandomizeSeedDuringCopy(std::int64_t seed)
{
    const std::int64_t registered = registeredSeed(seed);
    storeParameters([&](Values& v) { v.pathRandomizeSeed = registered; });
}

void MNBaseSlotBasedPathGeneratorFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject&) const
{
    const Values held = boundedValues(*parameters());
    // A height of 20 and a random height of 5 turn (100, 100, 50, 50) into (80, 80, 90, 90) and
    // then (80, 75, 90, 95). The random part is added at the top only, so the lower edge stays at
    // 170. The mask rect is not written.
    platform::Rect grown = platform::rectInset(currentFilterRect, -held.height, -held.height);
    grown.origin.y -= held.randomHeight;
    grown.size.height += held.randomHeight;
    newFilterRect = grown;
}

// --- Colours ---------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> MNBaseSlotBasedPathGeneratorFilter::selfAsHandleDelegate()
{
    // The lock fails while no shared pointer owns the filter, for instance inside a constructor,
    // and the colours then get no delegate. The dynamic cast is needed to cross from the filter
    // base to the delegate interface.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNBaseSlotBasedPathGeneratorFilter::markUsersDirty() const
{
    // A filter that belongs to no collection has no objects to redraw.
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNBaseSlotBasedPathGeneratorFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    // Setting the handle already in use does nothing, so it leaves no empty undo step and
    // announces no change.
    if (handle == m_color.handle())
        return;
    // The old handle is captured here, before it is replaced. Undoing runs this setter again,
    // which registers the opposite step and so makes redo work.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](Pile& f) { f.setColorHandle(old); });
    // The announcement object lives until the end of the method, so the replacement happens within
    // its lifetime.
    platform::ChangeAnnouncement announce(this, "colorHandle");
    m_color.replaceHandle(handle, selfAsHandleDelegate());
}

void MNBaseSlotBasedPathGeneratorFilter::setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_shadowColor.handle())
        return;
    // Follows the same order as setColorHandle: keep the old handle for undo, announce, then
    // replace.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_shadowColor.handle()](Pile& f) { f.setShadowColorHandle(old); });
    platform::ChangeAnnouncement announce(this, "shadowColorHandle");
    m_shadowColor.replaceHandle(handle, selfAsHandleDelegate());
}

void MNBaseSlotBasedPathGeneratorFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle)
{
    // Two separate tests, because one handle may fill both slots, and then both have to be
    // refreshed.
    if (handle == m_color.handle())
        m_color.refresh();
    if (handle == m_shadowColor.handle())
        m_shadowColor.refresh();
    markUsersDirty();
}

void MNBaseSlotBasedPathGeneratorFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBasePathGeneratorFilter::didMoveToObjectsContainer(container);
    const auto colors = container ? container->colorsContainer() : nullptr;
    // Both slots follow the filter into the new container's colours. Without a container they are
    // given null.
    m_color.moveToColorsContainer(colors);
    m_shadowColor.moveToColorsContainer(colors);
}

// Empty slots are left out. A handle used for both colours is listed twice, so callers must accept
// duplicates.
std::vector<std::shared_ptr<MNColorHandle>> MNBaseSlotBasedPathGeneratorFilter::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    if (m_color.handle())
        handles.push_back(m_color.handle());
    if (m_shadowColor.handle())
        handles.push_back(m_shadowColor.handle());
    return handles;
}

// The base finishes its own loading work first; then both slots are refreshed, so they match their
// handles as loaded.
void MNBaseSlotBasedPathGeneratorFilter::postProcessAfterLoadingFromFile()
{
    MNBasePathGeneratorFilter::postProcessAfterLoadingFromFile();
    m_color.refresh();
    m_shadowColor.refresh();
}

// --- A new filter ----------------------------------------------------------------------------------

void MNBaseSlotBasedPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBasePathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The seed is registered before the store, so the block below only assigns values.
    const std::int64_t seed = registeredSeed(HVRandomHelper::newRandomNumberSequenceSeed());
    // All defaults go in with a single store, so a reader sees either none of them or all of them.
    storeParameters([&](Values& v) {
        v.pathRandomizeSeed = seed;
        v.plankMode = defaultPlankMode();
        v.height = defaultHeight();
        v.smoothness = defaultSmoothness();
        v.overhangWidth = defaultOverhangWidth();
        v.overhangHeight = defaultOverhangHeight();
        v.randomGrainLength = defaultRandomGrainLength();
        v.randomHeight = defaultRandomHeight();
        v.bottomOverhangHeight = defaultBottomOverhangHeight();
        v.bottomOverhangGrainLength = defaultBottomOverhangGrainLength();
        v.bottomOverhangRandomHeight = defaultBottomOverhangRandomHeight();
    });
    const auto container = filterObjectsContainer();
    const auto colors = container ? container->colorsContainer() : nullptr;
    // A colour the filter already has is kept; the standard one fills only an empty slot.
    if (!m_color.handle())
        m_color.installNewColor(colors, selfAsHandleDelegate(), standardBackgroundColor());
    if (!m_shadowColor.handle())
        m_shadowColor.installNewColor(colors, selfAsHandleDelegate(), standardInnerShadowColor());
}

platform::ValueArray MNBaseSlotBasedPathGeneratorFilter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::localized;
    using MNFilterParameterSupport::sliderRow;
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    // The base's rows come first, and this class appends its own after them.
    auto rows = MNBasePathGeneratorFilter::propertyEditDictionaries();
    // Marks a row as the start of a visual group. emplace does not overwrite, so a row that
    // already carries the key keeps its value, and a value that is no dictionary is replaced by
    // one holding just this key.
    const auto spaced = [](platform::Value row) {
        platform::ValueDictionary d = row.asDictionary() ? *row.asDictionary() : platform::ValueDictionary();
        d.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
        return platform::Value(std::move(d));
    };
    const auto colorRow = [&](const char* key, const char* text) {
        return platform::Value(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
            {Keys::kValueTargetKey, key},
            {Keys::kTextDescription, localized(text)},
        });
    };
    // The lower end comes from the subclass's simulation, matching the floor that targetHeight
    // applies.
    rows.push_back(sliderRow("height", float(simulateMinimumTargetHeight()), 50, "_Height", true));
    rows.push_back(sliderRow("smoothness", 0, 1000, "_Smoothness"));
    rows.push_back(spaced(colorRow("colorHandle", "_Color")));
    rows.push_back(colorRow("shadowColorHandle", "_ShadowColor"));
    rows.push_back(spaced(sliderRow("overhangWidth", 0, 1, "_OverhangWidth", true)));
    rows.push_back(sliderRow("overhangHeight", 0, 1, "_OverhangHeight", true));
    rows.push_back(spaced(sliderRow("randomHeight", 0, 10, "_RandomHeight", true)));
    // The slider starts at 1, while the bounds table accepts 0, so a 0 read from an archive is
    // kept until the slider is moved.
    rows.push_back(sliderRow("randomGrainLength", 1, 10, "_RandomGrainLength", true));
    rows.push_back(spaced(sliderRow("bottomOverhangHeight", 0, 1, "_BottomOverhangHeight", true)));
    rows.push_back(sliderRow("bottomOverhangGrainLength", 0, 10, "_BottomOverhangRandomGrainLength", true));
    rows.push_back(sliderRow("bottomOverhangRandomHeight", 0, 10, "_BottomOverhangRandomGrainHeight", true));
    // A choice between named modes has nothing in between to pass through, so this row is marked
    // as not animateable.
    rows.push_back(spaced(platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
        {Keys::kValueTargetKey, "plankMode"},
        {Keys::kTextDescription, localized("_PlankMode")},
        {Keys::kPopUpMenuTitles,
         platform::Value(platform::ValueArray{platform::Value(localized("_EveryPlank")),
                                              platform::Value(localized("_OnlyContourPlanks")),
                                              platform::Value(localized("_OnlyTopmostPlanks"))})},
        {Keys::kIsAnimateable, false},
    })));
    return rows;
}

// --- Copy and archive ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseSlotBasedPathGeneratorFilter::copy() const
{
    // The static cast relies on the base's copy creating an object of this filter's own class.
    auto made = std::static_pointer_cast<Pile>(MNBasePathGeneratorFilter::copy());
    if (!made)
        return nullptr;
    copyParametersTo(*made);
    // The copy becomes the delegate of its own slots. With this filter as delegate, a colour
    // change in the copy would mark the wrong filter's objects dirty.
    made->m_color.copyFrom(m_color, made->selfAsHandleDelegate());
    made->m_shadowColor.copyFrom(m_shadowColor, made->selfAsHandleDelegate());
    // The copy asks for the same seed, so its random detail can match the original's, and it
    // registers the sequence for itself.
    made->setPathRandomizeSeedDuringCopy(pathRandomizeSeed());
    return made;
}

void MNBaseSlotBasedPathGeneratorFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBasePathGeneratorFilter::encodeWithCoder(coder);
    // One snapshot serves all the numbers, so the archive cannot hold a mix of two states.
    const auto values = parameters();
    coder.encodeInt64(values->pathRandomizeSeed, "pathRandomizeSeed");
    coder.encodeInt32(values->plankMode, "plankMode");
    // Numbers are written as float, so a double such as 0.1 comes back as about 0.1000000015.
    // Comparing a loaded value with the original needs a tolerance.
    for (const ArchivedNumber& number : kArchivedNumbers)
        coder.encodeFloat(float((*values).*(number.field)), number.key);
    // An empty slot writes nothing, which is why the reader looks for the key before decoding.
    if (m_color.handle())
        m_color.encode(coder, "color");
    if (m_shadowColor.handle())
        m_shadowColor.encode(coder, "shadowColor");
}

void MNBaseSlotBasedPathGeneratorFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBasePathGeneratorFilter::initWithCoder(coder);
    // Values are collected in a local block and stored once at the end, so a half-read state is
    // never visible.
    Values read;
    // A missing seed (0) asks for a new one.
    read.pathRandomizeSeed = registeredSeed(coder.decodeInt64("pathRandomizeSeed"));
    read.plankMode = coder.decodeInt32("plankMode");
    for (const ArchivedNumber& number : kArchivedNumbers)
        read.*(number.field) = double(MNFilterParameterSupport::decodedFloat(coder, number.key));
    // Files may hold numbers outside the ranges: an overhang width of 1.7 becomes 1, and a NaN
    // becomes 0.
    read = boundedValues(read);
    storeParameters([&](Values& v) { v = read; });
    // When the archive has no colour under this key, the slot is left as the base's loading left
    // it.
    if (HVColorHelper::archiverContainsColorForKey(coder, "color"))
        m_color.decode(coder, "color", selfAsHandleDelegate());
    if (HVColorHelper::archiverContainsColorForKey(coder, "shadowColor"))
        m_shadowColor.decode(coder, "shadowColor", selfAsHandleDelegate());
}

// The slots go first, while the filter they report to is still whole; the base is taken down last.
void MNBaseSlotBasedPathGeneratorFilter::teardown()
{
    m_color.teardown();
    m_shadowColor.teardown();
    MNBasePathGeneratorFilter::teardown();
}
