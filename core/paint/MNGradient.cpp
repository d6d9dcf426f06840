/*
 * Keeps a list of colour steps and the state derived from it. Adding and removing build a new list
 * and hand it to setGradientStepsFromCopyOrDecoder, which registers undo, brackets the swap with
 * change manager calls, relinks the steps and notifies the delegates. Both managers are looked up
 * through the weakly held owner, so a gradient without one changes unrecorded. Ordering and
 * interpolation work on sorted copies, leaving the stored order alone. The cached opacity and
 * colour records share one mutex and are dropped together.
 */
#include "core/paint/MNGradient.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <set>

const platform::ClassInfo& MNGradient::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradient>("MNGradient", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradient)

namespace {

platform::ValueArray valuesOfSteps(const MNGradient::StepList& steps)
{
    // Wraps the steps in the value type the change manager takes; the values point at the same
    // step objects, not at clones.
    platform::ValueArray values;
    values.reserve(steps.size());
    for (const auto& step : steps)
        values.emplace_back(std::shared_ptr<platform::Object>(step));
    return values;
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------

std::shared_ptr<MNGradient> MNGradient::create()
{
    return createWithStartAndEnd(1, 1, 0, 1, 1, 0, 0.5f, 1);
}

std::shared_ptr<MNGradient> MNGradient::createEmpty()
{
    auto gradient = std::make_shared<MNGradient>();
    gradient->initEmpty();
    return gradient;
}

std::shared_ptr<MNGradient> MNGradient::createWithStartAndEnd(float startR, float startG, float startB, float startA,
                                                              float endR, float endG, float endB, float endA)
{
    // Construction has two phases because the initialiser reaches shared_from_this through
    // addGradientStep, which needs a shared_ptr that already owns the object.
    auto gradient = std::make_shared<MNGradient>();
    gradient->initWithStartRAndStartGAndStartBAndStartAAndEndRAndEndGAndEndBAndEndA(startR, startG, startB, startA,
                                                                                    endR, endG, endB, endA);
    return gradient;
}

void MNGradient::initEmpty()
{
    // Clears directly, with no undo, change manager call or notification, as suits an object still
    // being set up.
    m_gradientSteps.clear();
    m_delegates.clear();
}

void MNGradient::initWithStartRAndStartGAndStartBAndStartAAndEndRAndEndGAndEndBAndEndA(float startR, float startG,
                                                                                       float startB, float startA,
                                                                                       float endR, float endG,
                                                                                       float endB, float endA)
{
    initEmpty();
    // The order matters: the start step finds an empty list and lands at 0, the end step finds one
    // entry and lands at 1.
    auto first = addGradientStep();
    auto second = addGradientStep();
    if (auto handle = first->colorHandle(); handle && handle->color())
        handle->color()->setRAndGAndBAndAFromColorHandle(startR, startG, startB, startA, handle);
    if (auto handle = second->colorHandle(); handle && handle->color())
        handle->color()->setRAndGAndBAndAFromColorHandle(endR, endG, endB, endA, handle);
}

// --- Archiving, copying, teardown --------------------------------------------------------------

void MNGradient::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObjects(m_gradientSteps, "gradientSteps");
    // The palette is held weakly, so it is locked for the call; an expired one is passed on as a
    // null object.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
}

void MNGradient::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    initEmpty();
    // Assigned directly instead of through the setter, so decoding registers no undo and reports
    // nothing. The back links the setter would have made are therefore set in the loop below.
    m_gradientSteps = coder.decodeObjectsOfClass<MNGradientStep>("gradientSteps");
    auto self = std::static_pointer_cast<MNGradient>(shared_from_this());
    for (const auto& step : m_gradientSteps)
        step->setGradient(self);
    // Read, not passed on: each step reads its own.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
}

std::shared_ptr<platform::Object> MNGradient::copy() const
{
    auto copy = createEmpty();
    StepList steps;
    steps.reserve(m_gradientSteps.size());
    // A step whose copy fails is left out, so the result can hold fewer steps than the source.
    for (const auto& step : m_gradientSteps)
        if (auto stepCopy = platform::copyAs<MNGradientStep>(step))
            steps.push_back(std::move(stepCopy));
    // Passing true skips undo and notification but still links each copied step to the new
    // gradient, with a null palette since the copy has none.
    copy->setGradientStepsFromCopyOrDecoder(steps, true);
    return copy;
}

void MNGradient::teardown()
{
    // The local list keeps the steps alive through their teardown, while any call back into the
    // gradient already sees no steps and no delegates.
    auto steps = std::move(m_gradientSteps);
    m_gradientSteps.clear();
    m_delegates.clear();
    clearCachedRecords();
    for (const auto& step : steps) {
        step->willBeRemoved();
        step->teardown();
    }
    // Released only after the loop, so the undo and change managers can still be found through the
    // owner while the steps are being removed.
    m_superObjectForChangeManager.reset();
    m_colorsContainer.reset();
    MNTimelineAnimateableObject::teardown();
}

// --- Steps -------------------------------------------------------------------------------------

std::shared_ptr<MNGradientStep> MNGradient::addGradientStep()
{
    auto self = std::static_pointer_cast<MNGradient>(shared_from_this());
    auto step = MNGradientStep::create(self, false);
    // Set on the field here; the setter is called with the same palette once the step goes through
    // setGradientSteps.
    step->m_colorsContainer = m_colorsContainer;
    // The size is read before the insertion. From the third step on, a remainder of 37 gives 0.37,
    // and two steps may end up at the same position.
    if (m_gradientSteps.empty())
        step->m_position = 0.0f;
    else if (m_gradientSteps.size() == 1)
        step->m_position = 1.0f;
    else
        step->m_position = static_cast<float>(ProcessRandom::next() % 100) * 0.01f;
    // Edits a copy, because the setter reads m_gradientSteps as the old value for undo and the
    // change manager. Changing the member in place would make old and new look alike.
    auto steps = m_gradientSteps;
    steps.push_back(step);
    setGradientSteps(steps);
    return step;
}

bool MNGradient::removeGradientStep(const std::shared_ptr<MNGradientStep>& step)
{
    if (!step)
        return true;
    // Told before the list changes, while the step is still part of the gradient.
    step->willBeRemoved();
    auto steps = m_gradientSteps;
    std::erase(steps, step);
    setGradientSteps(steps);
    return true;
}

void MNGradient::setGradientStepsFromCopyOrDecoder(const StepList& steps, bool fromCopyOrDecoder)
{
    auto self = std::static_pointer_cast<MNGradient>(shared_from_this());
    // The undo action goes back through setGradientSteps, which registers its own inverse and so
    // provides redo. The captured list also keeps removed steps alive. Adding C to A, B captures
    // A, B, and undoing sets that list again.
    if (!fromCopyOrDecoder)
        if (auto undo = undoManager())
            undo->registerUndo(*this, [old = m_gradientSteps](MNGradient& g) { g.setGradientSteps(old); });
    auto manager = changeManager();
    // Both arrays are built before the assignment, so the will and did calls receive identical old
    // and new values. These calls depend only on a manager being present, not on
    // fromCopyOrDecoder.
    const platform::ValueArray oldValues = valuesOfSteps(m_gradientSteps);
    const platform::ValueArray newValues = valuesOfSteps(steps);
    if (manager)
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "gradientSteps");
    m_gradientSteps = steps;
    const auto container = m_colorsContainer.lock();
    // Relinks the whole list, not just new entries, since undo can bring back steps that had been
    // removed.
    for (const auto& step : m_gradientSteps) {
        step->setGradient(self);
        step->setColorsContainer(container);
    }
    if (manager)
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "gradientSteps");
    // Comes last, so delegates see the new list with its links in place.
    if (!fromCopyOrDecoder)
        gradientDidChange();
}

MNGradient::StepList MNGradient::orderedGradientSteps() const
{
    StepList steps = m_gradientSteps;
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a->position() < b->position(); });
    return steps;
}

MNGradient::StepList MNGradient::orderedGradientStepsNotOcuppyingSamePositions() const
{
    StepList steps;
    // Positions count as equal only when the floats match exactly. Stored positions 0.5, 0, 0.5
    // keep the first 0.5 and the 0, returned as 0, 0.5.
    std::set<float> positions;
    for (const auto& step : m_gradientSteps)
        if (positions.insert(step->position()).second)
            steps.push_back(step);
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a->position() < b->position(); });
    return steps;
}

namespace {

platform::Color straightColorOfStep(const MNGradientStep& step)
{
    const auto& handle = step.colorHandle();
    // A step without a handle or colour counts as fully transparent, in line with isOpaque, which
    // treats it as not opaque.
    if (!handle || !handle->color())
        return platform::Color::clear();
    const auto& color = handle->color();
    return platform::Color::rgb(color->r(), color->g(), color->b(), color->a());
}

} // namespace

std::optional<platform::Color> MNGradient::colorAtPosition(float position) const
{
    const StepList steps = orderedGradientSteps();
    if (steps.empty())
        return std::nullopt;
    // Finds the first step at or after the position. If several share that exact position, the
    // earliest in the stored list wins, because the sort is stable.
    auto upper = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s->position() >= position; });
    // No extrapolation: a position at or before the first step takes its colour, and one past the
    // last step takes the last colour.
    if (upper == steps.begin())
        return straightColorOfStep(**upper);
    if (upper == steps.end())
        return straightColorOfStep(*steps.back());
    const MNGradientStep& lowerStep = **(upper - 1);
    const MNGradientStep& upperStep = **upper;
    // The divisor is not zero, since the lower step lies strictly before the position and the
    // upper one at or after it. With steps at 0.2 and 0.6, position 0.3 gives f = 0.25: three
    // quarters lower colour, one quarter upper.
    const float f = (position - lowerStep.position()) / (upperStep.position() - lowerStep.position());
    const platform::Color lower = straightColorOfStep(lowerStep);
    const platform::Color higher = straightColorOfStep(upperStep);
    auto mix = [&](int i) { return static_cast<float>(lower.components[i] * (1.0 - f) + higher.components[i] * f); };
    return HVColorHelper::newCGColorRefWithRedGreenBlueAlpha(mix(0), mix(1), mix(2), mix(3));
}

std::optional<platform::Color> MNGradient::predominantColor() const
{
    std::vector<platform::Color> colors;
    // Steps without a colour are skipped, so the helper may be given an empty list.
    for (const auto& step : m_gradientSteps)
        if (step->colorHandle() && step->colorHandle()->color())
            colors.push_back(step->colorHandle()->color()->platformColor());
    return HVColorHelper::findPredominantColorInPlatformColors(colors);
}

std::vector<std::shared_ptr<MNColorHandle>> MNGradient::collectAllUsedColorHandles() const
{
    // Follows the stored order and keeps duplicates when two steps share a handle.
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto& step : m_gradientSteps)
        if (step->colorHandle())
            handles.push_back(step->colorHandle());
    return handles;
}

bool MNGradient::isOpaque() const
{
    // Held across both the test and the computation, so concurrent callers fill the cache once.
    // The mutex is not recursive: nothing called under it may come back to clearCachedRecords or
    // numberOfCachedRecords.
    std::lock_guard lock(m_recordsMutex);
    if (!m_cachedIsOpaque) {
        // An empty gradient counts as opaque, as no step contradicts it.
        bool opaque = true;
        for (const auto& step : m_gradientSteps)
            if (!step->colorHandle() || !step->colorHandle()->color() || !step->colorHandle()->color()->isOpaque())
                opaque = false;
        m_cachedIsOpaque = opaque;
    }
    return *m_cachedIsOpaque;
}

// --- Relations ---------------------------------------------------------------------------------

void MNGradient::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    m_colorsContainer = container;
    for (const auto& step : m_gradientSteps)
        step->setColorsContainer(container);
}

std::shared_ptr<MNObjectsChangeManager> MNGradient::changeManager() const
{
    // Null when no owner was set or it has been destroyed; callers have to test the result.
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNGradient::undoManager() const
{
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->undoManager() : nullptr;
}

void MNGradient::addDelegate(const std::shared_ptr<MNGradientDelegate>& delegate)
{
    if (delegate)
        m_delegates.push_back(delegate);
}

void MNGradient::removeDelegate(const std::shared_ptr<MNGradientDelegate>& delegate)
{
    // Removes every registration of the delegate, even if it was added twice, and prunes expired
    // entries on the way.
    std::erase_if(m_delegates, [&](const auto& weak) { return weak.expired() || weak.lock() == delegate; });
}

void MNGradient::clearCachedRecords()
{
    std::lock_guard lock(m_recordsMutex);
    // Only the map's references go; a record a renderer still holds lives on until it is released.
    m_keyToCachedColorArraysMap.clear();
    m_cachedIsOpaque.reset();
}

std::size_t MNGradient::numberOfCachedRecords() const
{
    std::lock_guard lock(m_recordsMutex);
    return m_keyToCachedColorArraysMap.size();
}

void MNGradient::gradientDidChange()
{
    // Must precede the notifications, so a delegate that redraws at once does not pick up stale
    // records.
    clearCachedRecords();
    auto self = std::static_pointer_cast<MNGradient>(shared_from_this());
    // Iterates over a copy, because a delegate may add or remove delegates during its callback and
    // would otherwise invalidate the loop.
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            delegate->gradientDidChange(self);
}

// --- Timeline ----------------------------------------------------------------------------------

std::string MNGradient::displayNameInTimeline() const
{
    auto bundle = platform::Bundle::named("core");
    // Without the bundle the untranslated key itself serves as the name.
    return bundle ? bundle->localizedStringForKey("_Gradient") : std::string("_Gradient");
}

std::shared_ptr<MNTimelineAnimateableObject> MNGradient::objectToGroupByInTimeline()
{
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNGradient::superObjectForAnimation() const
{
    return m_superObjectForChangeManager.lock();
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNGradient::animateableSubObjects() const
{
    // The base class's objects come first, followed by the steps in stored order.
    auto objects = MNTimelineAnimateableObject::animateableSubObjects();
    for (const auto& step : m_gradientSteps)
        objects.push_back(step);
    return objects;
}

void MNGradient::objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        // Reports the steps as replaced by an empty collection, but leaves m_gradientSteps
        // untouched, so the gradient keeps its steps after leaving its owner. This needs the owner
        // link still set, as the manager is found through it.
        const platform::ValueArray current = valuesOfSteps(m_gradientSteps);
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, current, {}, "gradientSteps");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, current, {}, "gradientSteps");
    }
    MNTimelineAnimateableObject::objectHasBeenRemovedFromObject(formerOwner);
}
