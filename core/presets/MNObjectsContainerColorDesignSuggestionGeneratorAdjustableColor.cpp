/*
 * Keeps one palette colour beside its adjusted counterpart and carries a change over to the
 * similar colours merged into it. An entry is filled by initWithOriginalColor or copy, and both
 * need the object to be owned by a shared_ptr already, because the self-observation calls
 * shared_from_this. findAndSetAdjustedColorInObjectsContainer then binds it to a canvas, and
 * setAdjustedAndSimilarColorRAndGAndBAndA writes into the bound colour. Hash changes arrive
 * through the observers and flag changes through the setter; both end in tellTargetAboutChange.
 */
#include "core/presets/MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor.h"

#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>

namespace {

using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;

float clamped01(float value)
{
    // The negated test also catches NaN, for which comparisons are false, so NaN becomes 0.
    // Written as value <= 0 it would pass both tests and be returned.
    if (!(value > 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

struct HSV {
    float h = 0, s = 0, v = 0;
};

HSV hsvOf(double r, double g, double b)
{
    double h = 0, s = 0, v = 0;
    convertRGBtoHSV(r, g, b, &h, &s, &v);
    return HSV{float(h), float(s), float(v)};
}

} // namespace

const platform::ClassInfo& AdjustableColor::classInfo()
{
    // The local static makes the registration run once, on the first call. The names are the same
    // strings as in the ChangeAnnouncement calls and the observed key paths, so a rename has to
    // cover them all.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<AdjustableColor>("MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor",
                                                Object::classInfo())
            .property("originalColor", &AdjustableColor::originalColor)
            .property("adjustedColor", &AdjustableColor::adjustedColor)
            .property("originalRandomizedColor", &AdjustableColor::originalRandomizedColor)
            .property("shouldRandomizeAdjustedColor", &AdjustableColor::shouldRandomizeAdjustedColor,
                      &AdjustableColor::setShouldRandomizeAdjustedColor)
            .property("usageCount", &AdjustableColor::usageCount)
            .registerClass();
    return info;
}

std::shared_ptr<AdjustableColor> AdjustableColor::create(const std::shared_ptr<MNColor>& color)
{
    auto entry = std::make_shared<AdjustableColor>();
    entry->initWithOriginalColor(color);
    return entry;
}

void AdjustableColor::initWithOriginalColor(const std::shared_ptr<MNColor>& color)
{
    // A null colour gives an entry without original and with a usage of 0. Matching in a canvas
    // goes by permanentIdentifier, so it relies on the copy keeping the identifier of the design
    // colour.
    m_originalColor = color ? platform::copyAs<MNColor>(color) : nullptr;
    m_ownUsageCount = color ? std::int64_t(color->numberOfColorHandles()) : 0;
    m_similarColors.clear();
    startObservingSelf();
}

void AdjustableColor::startObservingSelf()
{
    // A new owner replaces the earlier one, so a second initWithOriginalColor does not leave two
    // sets of observations behind.
    m_observationOwner = std::make_shared<int>(0);
    // The callbacks are held on behalf of this very object; capturing a shared_ptr in them would
    // let the entry keep itself alive.
    std::weak_ptr<AdjustableColor> weak = std::static_pointer_cast<AdjustableColor>(shared_from_this());
    auto changed = [weak](const platform::ObservedChange&) {
        if (auto self = weak.lock())
            self->tellTargetAboutChange();
    };
    addObserver(m_observationOwner, "originalColor.colorHash", platform::ObservingOptions::None, changed);
    addObserver(m_observationOwner, "adjustedColor.colorHash", platform::ObservingOptions::None, changed);
}

std::shared_ptr<platform::Object> AdjustableColor::copy() const
{
    auto copy = std::make_shared<AdjustableColor>();
    // The members are assigned directly, past the setters, so nothing is announced while the copy
    // is being filled. The canvas is not carried over: the copy has none until it is bound to one.
    copy->m_originalColor = m_originalColor ? platform::copyAs<MNColor>(m_originalColor) : nullptr;
    copy->m_adjustedColor = m_adjustedColor ? platform::copyAs<MNColor>(m_adjustedColor) : nullptr;
    copy->m_originalRandomizedColor = m_originalRandomizedColor ? platform::copyAs<MNColor>(m_originalRandomizedColor) : nullptr;
    copy->m_shouldRandomizeAdjustedColor = m_shouldRandomizeAdjustedColor;
    copy->m_ownUsageCount = m_ownUsageCount;
    // The similar entries are copied in depth, so adjusting the copy leaves the merged colours of
    // the source entry alone.
    for (const auto& similar : m_similarColors)
        copy->m_similarColors.push_back(platform::copyAs<AdjustableColor>(similar));
    copy->startObservingSelf();
    return copy;
}

void AdjustableColor::teardown()
{
    // The observations go with their owner.
    m_observationOwner.reset();
    m_targetForChanges.reset();
    m_actionForChanges = nullptr;
    m_similarColors.clear();
    m_adjustedColorObjectsContainer.reset();
    Object::teardown();
}

void AdjustableColor::setOriginalColor(const std::shared_ptr<MNColor>& color)
{
    // This compares pointers, not components: another object with an equal colour still counts as
    // a change and is announced.
    if (color == m_originalColor)
        return;
    platform::ChangeAnnouncement announce(this, "originalColor");
    m_originalColor = color;
}

void AdjustableColor::setAdjustedColor(const std::shared_ptr<MNColor>& color)
{
    if (color == m_adjustedColor)
        return;
    platform::ChangeAnnouncement announce(this, "adjustedColor");
    m_adjustedColor = color;
}

void AdjustableColor::setAdjustedColorObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    m_adjustedColorObjectsContainer = container;
}

void AdjustableColor::setOriginalRandomizedColor(const std::shared_ptr<MNColor>& color)
{
    if (color == m_originalRandomizedColor)
        return;
    platform::ChangeAnnouncement announce(this, "originalRandomizedColor");
    m_originalRandomizedColor = color;
}

void AdjustableColor::setShouldRandomizeAdjustedColor(bool randomize)
{
    if (randomize == m_shouldRandomizeAdjustedColor)
        return;
    {
        // The inner block closes the announcement before the target is told, so the action runs
        // with the new flag stored and the announcement finished.
        platform::ChangeAnnouncement announce(this, "shouldRandomizeAdjustedColor");
        m_shouldRandomizeAdjustedColor = randomize;
    }
    // The flag is not among the key paths watched in startObservingSelf, hence the direct call.
    tellTargetAboutChange();
}

void AdjustableColor::addSimilarColor(const std::shared_ptr<AdjustableColor>& color)
{
    if (color)
        m_similarColors.push_back(color);
}

void AdjustableColor::removeSimilarColor(const std::shared_ptr<AdjustableColor>& color)
{
    m_similarColors.erase(std::remove(m_similarColors.begin(), m_similarColors.end(), color), m_similarColors.end());
}

void AdjustableColor::setSimilarColors(const AdjustableColorList& colors)
{
    m_similarColors = colors;
}

std::int64_t AdjustableColor::usageCount() const
{
    // The sum goes down through nested similar colours: an own count of 3 with similar entries of
    // 2 and 1 gives 6. The links must not form a circle, or the recursion would not end.
    std::int64_t count = m_ownUsageCount;
    for (const auto& similar : m_similarColors)
        if (similar)
            count += similar->usageCount();
    return count;
}

void AdjustableColor::setTargetForChangesAndActionForChanges(std::weak_ptr<void> target, ChangeAction action)
{
    m_targetForChanges = std::move(target);
    m_actionForChanges = std::move(action);
}

void AdjustableColor::tellTargetAboutChange()
{
    // The locked pointer keeps the target alive until the action has returned.
    auto target = m_targetForChanges.lock();
    if (!target || !m_actionForChanges)
        return;
    // The action may replace itself (a rebuild gives every entry a new one): call a copy.
    const ChangeAction action = m_actionForChanges;
    action(std::static_pointer_cast<AdjustableColor>(shared_from_this()));
}

void AdjustableColor::findAndSetAdjustedColorInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    std::shared_ptr<MNColor> found;
    if (container && container->colorsContainer() && m_originalColor) {
        const std::string identifier = m_originalColor->permanentIdentifier();
        for (const auto& color : container->colorsContainer()->colors())
            if (color && color->permanentIdentifier() == identifier) {
                found = color;
                break;
            }
    }
    // Without a match this clears an adjusted colour left from an earlier canvas, so the entry
    // does not go on pointing into the old one.
    setAdjustedColor(found);
    m_adjustedColorObjectsContainer = container;
    for (const auto& similar : m_similarColors)
        if (similar)
            similar->findAndSetAdjustedColorInObjectsContainer(container);
}

void AdjustableColor::setAdjustedAndSimilarColorRAndGAndBAndA(float r, float g, float b, float a)
{
    // The arguments are single precision: a colour whose components round to exactly them is
    // already this colour (a document's 0.9 is never a float's 0.9 otherwise).
    if (m_adjustedColor && float(m_adjustedColor->r()) == r && float(m_adjustedColor->g()) == g &&
        float(m_adjustedColor->b()) == b && float(m_adjustedColor->a()) == a)
        return;
    // An entry not found in its canvas gets a copy of its original to write into; without an
    // original there is nothing to start from.
    if (!m_adjustedColor) {
        if (!m_originalColor)
            return;
        setAdjustedColor(platform::copyAs<MNColor>(m_originalColor));
    }
    // The local pointer makes sure that begin and end reach the same container, even if the member
    // is replaced in between. Similar entries open their own pair inside this one, so the calls
    // nest.
    const auto container = m_adjustedColorObjectsContainer;
    if (container)
        container->beginAlteringObjectStructure();

    r = clamped01(r);
    g = clamped01(g);
    b = clamped01(b);
    a = clamped01(a);
    // Shifts are measured from the original colours, not from the last adjusted ones, so repeated
    // calls do not add up and a clamped channel regains its distance later.
    const HSV original = m_originalColor ? hsvOf(m_originalColor->r(), m_originalColor->g(), m_originalColor->b()) : HSV{};
    const float originalAlpha = m_originalColor ? float(m_originalColor->a()) : 0.0f;
    const HSV now = hsvOf(r, g, b);
    // The similar colours keep their distance to this one.
    const float hueShift = now.h - original.h;
    for (const auto& similar : m_similarColors) {
        if (!similar || !similar->originalColor())
            continue;
        const auto& own = similar->originalColor();
        const HSV c = hsvOf(own->r(), own->g(), own->b());
        float hue = c.h + hueShift;
        // Hue is a circle. With an original hue of 0.9 and a new one of 0.1 the shift is -0.8, so
        // a similar hue of 0.5 becomes -0.3 and wraps to 0.7.
        while (hue < 0.0f)
            hue += 1.0f;
        while (hue > 1.0f)
            hue -= 1.0f;
        const float saturation = clamped01(c.s + (now.s - original.s));
        const float value = clamped01(c.v + (now.v - original.v));
        const float alpha = clamped01(float(own->a()) + (a - originalAlpha));
        double sr = 0, sg = 0, sb = 0;
        convertHSVtoRGB(hue, saturation, value, &sr, &sg, &sb);
        // The recursion lets the similar colours of this entry follow it in turn, measured from
        // its own original.
        similar->setAdjustedAndSimilarColorRAndGAndBAndA(float(sr), float(sg), float(sb), alpha);
    }
    // This entry's colour is written last, so whoever reacts to its change finds the similar
    // colours already moved.
    m_adjustedColor->setRAndGAndBAndA(r, g, b, a);

    if (container)
        container->endAlteringObjectStructure();
}
