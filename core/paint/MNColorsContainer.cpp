/*
 * Keeps an ordered palette of colours that colour handles point to, with undo, change notices and
 * clean-up. The list in m_colors is shadowed by m_members, which maps a colour to its order
 * number, and by a value index that buckets colours by rounded components and is rebuilt on
 * demand. Code that changes the list has to keep both, and the listing count on the colour, in
 * step with it. A changed colour enters through colorDidChange, which cleans up and then tells the
 * delegates, or gathers the change while clean-up is suspended.
 */
#include "core/paint/MNColorsContainer.h"

#include <limits>

#include "core/helpers/HelperLog.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainerDelegate.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

const platform::ClassInfo& MNColorsContainer::classInfo()
{
    // The static reference makes the builder run on the first call; later calls return the same
    // info, so the class is not registered again from here.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorsContainer>("MNColorsContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("mergeDuplicateColorsDuringCleanUp", &MNColorsContainer::mergeDuplicateColorsDuringCleanUp,
                      &MNColorsContainer::setMergeDuplicateColorsDuringCleanUp)
            // Observed by the colour pickers; read only through key-value coding.
            .valueProperty("colors", platform::Value::Kind::Array,
                           [](const MNColorsContainer& container) {
                               // A new array over the same colour objects: later changes to the
                               // palette's list do not reach an array already handed out.
                               platform::ValueArray colors;
                               colors.reserve(container.colors().size());
                               for (const auto& color : container.colors())
                                   colors.emplace_back(std::static_pointer_cast<platform::Object>(color));
                               return platform::Value(std::move(colors));
                           })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorsContainer)

namespace {

bool contains(const MNColorsContainer::ColorList& colors, const std::shared_ptr<MNColor>& color)
{
    // Compares pointers, so another colour with equal components does not count as contained.
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

// Components compared at 1/1000: x 1000 rounded half away from zero.
double thousandths(double component)
{
    // 0.5004 gives 500 and 0.5006 gives 501, so components closer than this step can count as
    // equal.
    return std::round(component * 1000.0);
}

// The sort is stable, so colours with equal keys keep their palette order: usage 1, 3, 3 becomes
// 3, 3, 1 with the two 3s in the order they had. A key must not give NaN, which would break the
// strict ordering the sort relies on.
template <class Key>
MNColorsContainer::ColorList sortedDescending(MNColorsContainer::ColorList colors, Key key)
{
    std::stable_sort(colors.begin(), colors.end(),
                     [&](const std::shared_ptr<MNColor>& a, const std::shared_ptr<MNColor>& b) { return key(*a) > key(*b); });
    return colors;
}

} // namespace

std::shared_ptr<MNColorsContainer> MNColorsContainer::create()
{
    return std::make_shared<MNColorsContainer>();
}

// --- Archiving, copying, teardown --------------------------------------------------------------

void MNColorsContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodeObjects(m_colors, "colors");
}

void MNColorsContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    // Goes past setColors, so loading leaves no undo step. The value index stays stale until the
    // first search by value.
    storeColors(coder.decodeObjectsOfClass<MNColor>("colors"));
}

// A deep copy: the new palette gets its own colour objects, and a colour that yields no copy is
// left out. The merge setting goes along, but the undo manager, the delegates and any suspension
// do not.
std::shared_ptr<platform::Object> MNColorsContainer::copy() const
{
    auto copy = create();
    copy->m_mergeDuplicateColorsDuringCleanUp = m_mergeDuplicateColorsDuringCleanUp;
    ColorList colors;
    colors.reserve(m_colors.size());
    for (const auto& color : m_colors)
        if (auto colorCopy = platform::copyAs<MNColor>(color))
            colors.push_back(std::move(colorCopy));
    copy->setColors(colors);
    return copy;
}

void MNColorsContainer::teardown()
{
    // Dropped first, so that anything calling back into the palette during teardown finds no undo
    // manager to register with.
    m_undoManager.reset();
    // Moved to a local list, which keeps the colours alive until their own teardown below while
    // the palette already looks empty.
    auto colors = std::move(m_colors);
    m_colors.clear();
    for (const auto& color : colors)
        noteListing(*color, -1);
    // The members, the index and the set of seen changes hold raw pointers, so they are emptied
    // before the local list lets go of the colours.
    m_members.clear();
    m_valueIndex.clear();
    m_valueIndexIsCurrent = false;
    m_delegates.clear();
    m_changedColorsWhileSuspendedCleanup.reset();
    m_changedColorsSeenWhileSuspended.clear();
    for (const auto& color : colors)
        color->teardown();
    platform::Object::teardown();
}

// The manager, null included, also goes to the colours listed at this moment and to their handles.
void MNColorsContainer::setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    m_undoManager = undoManager;
    for (const auto& color : m_colors) {
        color->setLatestUndoManager(undoManager);
        for (const auto& handle : color->colorHandles())
            handle->setLatestUndoManager(undoManager);
    }
}

// Delegates are held weakly, so registration does not keep one alive. Adding the same one again
// changes nothing, so it is told once per change.
void MNColorsContainer::addDelegate(const std::shared_ptr<MNColorsContainerDelegate>& delegate)
{
    if (!delegate)
        return;
    for (const auto& existing : m_delegates)
        if (existing.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void MNColorsContainer::removeDelegate(const std::shared_ptr<MNColorsContainerDelegate>& delegate)
{
    // Entries whose delegate has died are swept out here as well; tellDelegates merely skips them.
    std::erase_if(m_delegates, [&](const std::weak_ptr<MNColorsContainerDelegate>& existing) {
        return existing.expired() || existing.lock() == delegate;
    });
}

// --- Colours -----------------------------------------------------------------------------------

void MNColorsContainer::registerUndoOfColors()
{
    // Keeps the whole old list, and with it the colours in it. Undo runs through setColors, which
    // registers the opposite step in turn and so provides redo.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_colors](MNColorsContainer& c) { c.setColors(old); });
}

// Replaces the list without an undo step. Entries must not be null, since they are dereferenced
// here. Observers of the key are told before and after, with the members already matching the new
// list at the second call.
void MNColorsContainer::storeColors(ColorList colors)
{
    willChangeValueForKey("colors");
    for (const auto& color : m_colors)
        noteListing(*color, -1);
    m_colors = std::move(colors);
    // The order number 0 is a placeholder. Real numbers are given by makeValueIndexCurrent, which
    // has to run before the next use of the index because the index is marked stale below.
    m_members.clear();
    for (const auto& color : m_colors)
        if (m_members.emplace(color.get(), 0).second)
            noteListing(*color, +1);
    m_valueIndexIsCurrent = false;
    didChangeValueForKey("colors");
}

// Lists are equal when they hold the same colour objects in the same order; then there is no undo
// step and no notice to observers.
void MNColorsContainer::setColors(const ColorList& colors)
{
    if (colors == m_colors)
        return;
    // Must come before storeColors, as it captures the list that is about to be replaced.
    registerUndoOfColors();
    storeColors(colors);
}

std::shared_ptr<MNColor> MNColorsContainer::newColor()
{
    // The colour is created knowing its palette but is not listed until addColor. The palette must
    // already be owned by a shared pointer, which shared_from_this needs.
    auto color = MNColor::create(std::static_pointer_cast<MNColorsContainer>(shared_from_this()));
    addColor(color);
    return color;
}

// Adding and removing a colour record just that colour in their undo steps: a copy of the
// whole palette in each made a drawing of N colours cost the square of N to bring in.

void MNColorsContainer::addColor(const std::shared_ptr<MNColor>& color)
{
    if (!color || lists(*color))
        return;
    insertColorAtIndex(color, m_colors.size());
}

// A null colour or one already listed is ignored, so an insertion never adds a second listing. An
// index past the end is clamped: 9 in a palette of 4 appends at 4.
void MNColorsContainer::insertColorAtIndex(const std::shared_ptr<MNColor>& color, std::size_t index)
{
    if (!color || lists(*color))
        return;
    index = std::min(index, m_colors.size());
    // The step holds the colour, not the list. Undo calls removeColor, which registers an
    // insertion at the old index, so undo and redo alternate between the two methods.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [color](MNColorsContainer& c) { c.removeColor(color); });
    willChangeValueForKey("colors");
    m_colors.insert(m_colors.begin() + std::ptrdiff_t(index), color);
    // Order numbers grow along with the list while colours are appended. Removals leave gaps,
    // which do no harm because the numbers are just compared.
    const std::uint64_t order = m_nextOrder++;
    m_members.emplace(color.get(), order);
    noteListing(*color, +1);
    // Appended, it goes last in its bucket too; anywhere else the orders are found again.
    if (m_valueIndexIsCurrent && index + 1 == m_colors.size())
        file(*color, valueKeyOf(color->r(), color->g(), color->b(), color->a()), order);
    else
        m_valueIndexIsCurrent = false;
    didChangeValueForKey("colors");
}

// Removes the colour and files the reverse step with its index, so that undo puts it back in the
// same place.
void MNColorsContainer::removeColor(const std::shared_ptr<MNColor>& color)
{
    if (!color || !lists(*color))
        return;
    // Searched from the back, so the last listing is found. With 5 colours and a match at the very
    // end, the distance to rend is 5 and the index is 4.
    const auto at = std::find(m_colors.rbegin(), m_colors.rend(), color);
    const std::size_t index = std::size_t(m_colors.rend() - at) - 1;
    // A palette read from a damaged file may list a colour twice: every listing goes, and the
    // undo step keeps the whole list as it was. Only such a palette lists more colours than it
    // has members, so a sound one never searches the list here.
    if (m_members.size() != m_colors.size() &&
        std::find(m_colors.begin(), m_colors.begin() + std::ptrdiff_t(index), color) != m_colors.begin() + std::ptrdiff_t(index)) {
        registerUndoOfColors();
        auto colors = m_colors;
        std::erase(colors, color);
        storeColors(std::move(colors));
        return;
    }
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [color, index](MNColorsContainer& c) { c.insertColorAtIndex(color, index); });
    willChangeValueForKey("colors");
    m_colors.erase(m_colors.begin() + std::ptrdiff_t(index));
    m_members.erase(color.get());
    noteListing(*color, -1);
    // The components are unchanged at this point, so their key leads to the bucket the colour was
    // filed in. A stale index is left alone, as it will be rebuilt whole.
    if (m_valueIndexIsCurrent)
        unfile(*color, valueKeyOf(color->r(), color->g(), color->b(), color->a()));
    didChangeValueForKey("colors");
}

std::size_t MNColorsContainer::ValueKeyHash::operator()(const ValueKey& key) const
{
    // The parts are folded in one after another, so their order counts. The final shift brings
    // high bits down into the low ones, which pick the slot in tables sized by a power of two.
    std::uint64_t hash = 0x9e3779b97f4a7c15ull;
    for (const std::int64_t part : key)
        hash = (hash ^ std::uint64_t(part)) * 0x100000001b3ull;
    return std::size_t(hash ^ (hash >> 29));
}

// Makes the bucket key for a set of components: 0.25, 0.5, 1, 1 becomes 250, 500, 1000, 1000.
MNColorsContainer::ValueKey MNColorsContainer::valueKeyOf(double r, double g, double b, double a)
{
    // NaN and values far outside 0 ... 1 fall in one bucket each; the comparison decides.
    const auto part = [](double component) {
        const double t = thousandths(component);
        // The test t == t fails for NaN, and the limits keep the cast to an integer defined, since
        // converting NaN or an out-of-range double is undefined behaviour.
        return t == t && t > -1e15 && t < 1e15 ? std::int64_t(t) : std::numeric_limits<std::int64_t>::min();
    };
    return {part(r), part(g), part(b), part(a)};
}

void MNColorsContainer::noteListing(MNColor& color, int change)
{
    // Relaxed order makes the count itself atomic but orders no other memory, so the count cannot
    // be used to publish other data between threads.
    color.m_paletteListings.fetch_add(change, std::memory_order_relaxed);
}

// Rebuilds the index when the list change marked it stale or when the generation kept by MNColor
// has moved on since the last build. Otherwise it returns at once, which keeps repeated searches
// cheap.
void MNColorsContainer::makeValueIndexCurrent() const
{
    const std::uint64_t generation = MNColor::componentsGenerationOfListedColors();
    if (m_valueIndexIsCurrent && generation == m_valueIndexGeneration)
        return;
    m_valueIndex.clear();
    // Numbering restarts, so order numbers equal list positions again. Filling in list order also
    // leaves each bucket sorted by order, which file relies on for its binary search.
    m_nextOrder = 0;
    for (const auto& color : m_colors) {
        const std::uint64_t order = m_nextOrder++;
        m_members[color.get()] = order;
        m_valueIndex[valueKeyOf(color->r(), color->g(), color->b(), color->a())].push_back({order, color.get()});
    }
    m_valueIndexIsCurrent = true;
    m_valueIndexGeneration = generation;
}

// Keeps the bucket sorted: order 5 goes between 2 and 7. A search by value thus meets the colour
// that stands first in the palette first.
void MNColorsContainer::file(MNColor& color, const ValueKey& key, std::uint64_t order) const
{
    auto& bucket = m_valueIndex[key];
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), order,
                                     [](const Filed& filed, std::uint64_t value) { return filed.order < value; });
    bucket.insert(at, {order, &color});
}

void MNColorsContainer::unfile(const MNColor& color, const ValueKey& key) const
{
    const auto bucket = m_valueIndex.find(key);
    if (bucket == m_valueIndex.end())
        return;
    std::erase_if(bucket->second, [&](const Filed& filed) { return filed.color == &color; });
    // Empty buckets are dropped, or a colour dragged through many values would leave one behind
    // for each value it passed.
    if (bucket->second.empty())
        m_valueIndex.erase(bucket);
}

// The four components are the old ones, while the colour already holds the new ones. It moves from
// the old bucket to the new one under its old order number, so its rank among equals stays that of
// its place in the list.
void MNColorsContainer::colorComponentsChanged(MNColor& color, double r, double g, double b, double a)
{
    const auto member = m_members.find(&color);
    if (member == m_members.end() || !m_valueIndexIsCurrent)
        return;
    unfile(color, valueKeyOf(r, g, b, a));
    file(color, valueKeyOf(color.r(), color.g(), color.b(), color.a()), member->second);
}

// Without a container the result is a free colour that belongs to no palette.
std::shared_ptr<MNColor>
MNColorsContainer::newColorInContainerIfContainerIsAvailable(const std::shared_ptr<MNColorsContainer>& container)
{
    if (container)
        return container->newColor();
    return MNColor::create(nullptr);
}

std::shared_ptr<MNColor> MNColorsContainer::newColorInContainerWithRAndGAndBAndA(
    const std::shared_ptr<MNColorsContainer>& container, double r, double g, double b, double a)
{
    auto color = MNColor::create(nullptr);
    // Still free: no palette, undo manager or handle hears of this.
    color->setRAndGAndBAndA(r, g, b, a);
    if (container)
        color->setColorsContainer(container);
    return color;
}

// Returns the first colour in palette order that matches at 1/1000 and is not in skip, or null.
// The skip list works by identity, so another colour of equal value can still be returned.
std::shared_ptr<MNColor> MNColorsContainer::findColorWithRAndGAndBAndANotContainedInColors(double r, double g, double b,
                                                                                          double a,
                                                                                          const ColorList& skip) const
{
    const double R = thousandths(r), G = thousandths(g), B = thousandths(b), A = thousandths(a);
    makeValueIndexCurrent();
    const auto bucket = m_valueIndex.find(valueKeyOf(r, g, b, a));
    if (bucket == m_valueIndex.end())
        return nullptr;
    for (const Filed& filed : bucket->second) {
        MNColor* candidate = filed.color;
        // Compared again because values outside the key's range share a bucket. NaN equals
        // nothing, so a search with a NaN component finds no colour.
        if (thousandths(candidate->r()) == R && thousandths(candidate->g()) == G && thousandths(candidate->b()) == B &&
            thousandths(candidate->a()) == A) {
            auto color = std::static_pointer_cast<MNColor>(candidate->shared_from_this());
            if (!contains(skip, color))
                return color;
        }
    }
    return nullptr;
}

bool MNColorsContainer::replaceColorWithColor(const std::shared_ptr<MNColor>& oldColor,
                                              const std::shared_ptr<MNColor>& newColor)
{
    if (!oldColor || !newColor)
        return false;
    // The old colour is looked up by identifier rather than by pointer, so a copy that carries the
    // same identifier also finds the listed one. If none matches, nothing is changed.
    const std::string identifier = oldColor->permanentIdentifier();
    std::shared_ptr<MNColor> found;
    for (const auto& color : m_colors)
        if (color->permanentIdentifier() == identifier) {
            found = color;
            break;
        }
    if (!found)
        return false;
    // A copy of the list, since setColor moves handles from one colour to another while the loop
    // runs.
    const auto handles = found->colorHandles();
    for (const auto& handle : handles)
        handle->setColor(newColor);
    // When both are the same colour it stays listed, and addColor then does nothing. A new colour
    // goes to the end of the palette, not to the place of the old one.
    if (found != newColor)
        removeColor(found);
    addColor(newColor);
    return true;
}

void MNColorsContainer::tellDelegates(const ColorList& colors)
{
    auto self = std::static_pointer_cast<MNColorsContainer>(shared_from_this());
    // Iterates over a copy, so a delegate may add or remove delegates during the call without
    // invalidating the loop.
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            delegate->colorsContainerDidChangeColors(self, colors);
}

void MNColorsContainer::colorDidChange(const std::shared_ptr<MNColor>& color)
{
    // Comes first, so delegates hear of the change after clean-up. It runs even for a null colour,
    // which then tells nobody.
    cleanUp();
    logColors();
    if (!color)
        return;
    if (m_changedColorsWhileSuspendedCleanup) {
        // By identity: two distinct colours of equal value are two changes.
        if (m_changedColorsSeenWhileSuspended.insert(color.get()).second)
            m_changedColorsWhileSuspendedCleanup->push_back(color);
        return;
    }
    tellDelegates({color});
}

// --- Clean-up ----------------------------------------------------------------------------------

void MNColorsContainer::cleanUp()
{
    // Counts requests, including those turned away below while suspended, nested or in the middle
    // of undo.
    ++m_cleanUpCount;
    if (m_isCurrentlyCleaningUp || m_suspendCleaningUpColorsCounter != 0)
        return;
    // Undo and redo restore removed colours; removing them again would undo the undo.
    if (m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        return;
    // Removing colours and moving handles may lead back here through colorDidChange; the flag
    // makes such nested calls return.
    m_isCurrentlyCleaningUp = true;

    for (std::size_t index = 0; index < m_colors.size();) {
        // Held by value, because removeColor erases the list entry that a reference would point
        // into. After a removal the next colour slides into the same index, so the index advances
        // just when the colour stays.
        const auto color = m_colors[index];
        if (!color->isUserCreated() && color->numberOfColorHandlesUpTo(1) == 0)
            removeColor(color);
        else
            ++index;
    }

    // Identifiers must be unique, since replaceColorWithColor searches by them. The first colour
    // in the list keeps a shared identifier and later ones get a fresh one.
    std::set<std::string> identifiers;
    const auto colors = m_colors;
    for (const auto& color : colors) {
        std::string identifier = color->permanentIdentifier();
        if (identifiers.count(identifier)) {
            identifier = platform::Identifiers::globallyUniqueString();
            color->setPermanentIdentifier(identifier);
        }
        identifiers.insert(identifier);
    }

    if (m_mergeDuplicateColorsDuringCleanUp) {
        ColorList ordered = m_colors;
        std::stable_partition(ordered.begin(), ordered.end(),
                              [](const std::shared_ptr<MNColor>& color) { return color->isUserCreated(); });
        std::map<std::string, std::shared_ptr<MNColor>> byHash;
        for (const auto& color : ordered) {
            if (color->isUserCreated())
                continue;
            const std::string hash = color->colorHash();
            auto it = byHash.find(hash);
            if (it == byHash.end()) {
                byHash.emplace(hash, color);
                continue;
            }
            const auto handles = color->colorHandles();
            for (const auto& handle : handles)
                handle->setColor(it->second);
            removeColor(color);
        }
    }

    logColors();
    m_isCurrentlyCleaningUp = false;
}

// Suspensions nest. The list of changed colours is created by the first one and kept by inner
// ones, so one batch covers the whole span.
void MNColorsContainer::suspendCleaningUpColors()
{
    ++m_suspendCleaningUpColorsCounter;
    if (m_suspendCleaningUpColorsCounter != 0 && !m_changedColorsWhileSuspendedCleanup)
        m_changedColorsWhileSuspendedCleanup.emplace();
}

void MNColorsContainer::resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(bool cleanUpIfZero)
{
    // An unmatched resume is ignored: a counter below 0 would stop every later clean-up.
    if (m_suspendCleaningUpColorsCounter > 0)
        --m_suspendCleaningUpColorsCounter;
    // After two suspensions the first resume leaves 1 and returns here; the second reaches 0 and
    // goes on if clean-up was asked for.
    if (m_suspendCleaningUpColorsCounter != 0 || !cleanUpIfZero)
        return;
    cleanUp();
    if (m_changedColorsWhileSuspendedCleanup) {
        // Taken out and reset before the delegates are told, so changes they cause start afresh
        // instead of altering this batch. The batch owns its colours, so it may hold some that
        // clean-up has just removed from the palette.
        const ColorList changed = std::move(*m_changedColorsWhileSuspendedCleanup);
        m_changedColorsWhileSuspendedCleanup.reset();
        m_changedColorsSeenWhileSuspended.clear();
        if (!changed.empty())
            tellDelegates(changed);
    }
}

// --- Sorted views ------------------------------------------------------------------------------

MNColorsContainer::ColorList MNColorsContainer::colorsSortedByUsage() const
{
    // Counts all handles of a colour in each comparison, unlike clean-up, which asks for no more
    // than one.
    return sortedDescending(m_colors, [](const MNColor& c) { return c.numberOfColorHandles(); });
}

MNColorsContainer::ColorList MNColorsContainer::colorsSortedByHue() const
{
    return sortedDescending(m_colors, [](const MNColor& c) { return c.hueForSorting(); });
}

MNColorsContainer::ColorList MNColorsContainer::colorsSortedBySaturation() const
{
    return sortedDescending(m_colors, [](const MNColor& c) { return c.saturationForSorting(); });
}

MNColorsContainer::ColorList MNColorsContainer::colorsSortedByLightness() const
{
    return sortedDescending(m_colors, [](const MNColor& c) { return c.lightnessForSorting(); });
}

MNColorsContainer::ColorList MNColorsContainer::autogeneratedColors() const
{
    // Keeps palette order, which then settles ties in the usage sort built on this list.
    ColorList colors;
    std::copy_if(m_colors.begin(), m_colors.end(), std::back_inserter(colors),
                 [](const std::shared_ptr<MNColor>& c) { return !c->isUserCreated(); });
    return colors;
}

MNColorsContainer::ColorList MNColorsContainer::userCreatedColors() const
{
    ColorList colors;
    std::copy_if(m_colors.begin(), m_colors.end(), std::back_inserter(colors),
                 [](const std::shared_ptr<MNColor>& c) { return c->isUserCreated(); });
    return colors;
}

MNColorsContainer::ColorList MNColorsContainer::autogeneratedColorsSortedByUsage() const
{
    return sortedDescending(autogeneratedColors(), [](const MNColor& c) { return c.numberOfColorHandles(); });
}

MNColorsContainer::ColorList MNColorsContainer::userCreatedColorsSortedByUsage() const
{
    return sortedDescending(userCreatedColors(), [](const MNColor& c) { return c.numberOfColorHandles(); });
}

void MNColorsContainer::delayedLogColors() const
{
    // A colour without a container is logged with container 0, so a colour that points to a
    // different palette or to none stands out against the serial number in the first line.
    HelperLog::systemLog(fmt::format("Container {}", serialNumber()));
    for (const auto& color : m_colors)
        HelperLog::systemLog(fmt::format("COLOR {:.2f} {:.2f} {:.2f} Dels: {} Con: {}", color->r(), color->g(),
                                         color->b(), color->numberOfColorHandles(),
                                         color->colorsContainer() ? color->colorsContainer()->serialNumber() : 0));
}
