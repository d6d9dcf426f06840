/*
 * Keeps the canvas's labels and ruler guides, translates labels to identifiers and back, and
 * decides which labels' objects are visible. Changes to these lists first register an undo step
 * holding the complete previous list. Whatever may leave an object with a label unknown to the
 * canvas sets m_assignedLabelsMayBeInvalid, and validateAllAssignedLabelsInObjects walks the
 * objects only while that flag is set. Changing the visible labels refreshes just the objects
 * whose label was switched, and guide changes end in a notice to the delegates.
 */
#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {
// Stands for the null entry of a label set, meaning "no label". Both conversions below rely on the
// same spelling.
constexpr const char* kNullLabelIdentifier = "<NULL>";

std::string localized(std::string_view key)
{
    // Without the bundle the key itself becomes the text, so a label still gets a name.
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key);
    return std::string(key);
}
} // namespace

void MNObjectsContainer::setAvailableLabels(const std::vector<std::shared_ptr<MNLabel>>& labels)
{
    // Compares pointers in order, so a mere reordering counts as a change. The entries must not be
    // null, as each one is dereferenced below.
    if (labels == m_availableLabels)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_availableLabels](MNObjectsContainer& c) { c.setAvailableLabels(old); });
    {
        platform::ChangeAnnouncement announcement(this, "availableLabels");
        m_availableLabels = labels;
        for (const auto& label : m_availableLabels)
            label->setLatestUndoManager(m_undoManager);
    }
    // Objects may still carry a label missing from the new list, so the flag is set to make the
    // validation really walk. It runs after the announcement's scope has closed.
    m_assignedLabelsMayBeInvalid = true;
    validateAllAssignedLabelsInObjects();
}

// Null and labels already listed are ignored. No validation follows, because a longer list takes
// no label away from an object.
void MNObjectsContainer::addLabel(const std::shared_ptr<MNLabel>& label)
{
    if (!label || std::find(m_availableLabels.begin(), m_availableLabels.end(), label) != m_availableLabels.end())
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_availableLabels](MNObjectsContainer& c) { c.setAvailableLabels(old); });
    platform::ChangeAnnouncement announcement(this, "availableLabels");
    label->setLatestUndoManager(m_undoManager);
    m_availableLabels.push_back(label);
}

void MNObjectsContainer::removeLabel(const std::shared_ptr<MNLabel>& label)
{
    if (!label)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_availableLabels](MNObjectsContainer& c) { c.setAvailableLabels(old); });
    {
        platform::ChangeAnnouncement announcement(this, "availableLabels");
        // The objects give up the label while it is still in the list; only then is it erased.
        label->removeLabelFromAllObjects();
        std::erase(m_availableLabels, label);
    }
    m_assignedLabelsMayBeInvalid = true;
    validateAllAssignedLabelsInObjects();
}

void MNObjectsContainer::addStandardLabelsIfNoneAvailable()
{
    if (!m_availableLabels.empty())
        return;
    // Each of the four goes through addLabel and so registers its own undo step and announces its
    // own change.
    addLabel(MNLabel::create(localized("_Labels_StandardLabels_TitleArtwork"), platform::Color::rgb(1, 0, 0, 1)));
    addLabel(MNLabel::create(localized("_Labels_StandardLabels_FrontArtwork"), platform::Color::rgb(0, 1, 0, 1)));
    addLabel(MNLabel::create(localized("_Labels_StandardLabels_BackgroundArtwork"), platform::Color::rgb(0, 0, 1, 1)));
    addLabel(MNLabel::create(localized("_Labels_StandardLabels_AuxiliaryArtwork"), platform::Color::rgb(1, 1, 0, 1)));
}

void MNObjectsContainer::labelHasBeenAssignedToObject(const std::shared_ptr<MNLabel>& label)
{
    // Only notes the foreign label; the check itself waits for the next validation. Null means no
    // label and is always valid.
    if (label && std::find(m_availableLabels.begin(), m_availableLabels.end(), label) == m_availableLabels.end())
        m_assignedLabelsMayBeInvalid = true;
}

void MNObjectsContainer::validateAllAssignedLabelsInObjects()
{
    // Every paste ends here, and walking a large tree costs far more than the paste. Objects
    // are checked on joining the canvas, so labels can only have gone invalid through a label
    // set since the last walk (or a read); without one the walk would change nothing.
    if (!m_assignedLabelsMayBeInvalid)
        return;
    // Cleared before the walk, so a foreign label reported while objects are being validated
    // leaves the flag set for the next call.
    m_assignedLabelsMayBeInvalid = false;
    // Objects without a label have nothing to check, so only the others are gathered (in tree
    // order, as before) instead of copying out the whole tree.
    MNBaseObjectList labelled;
    forEachObjectIncludingSubObjects([&](const std::shared_ptr<MNBaseObject>& object) {
        if (object->assignedLabel())
            labelled.push_back(object);
    });
    // Runs after the traversal has ended and on owned pointers, so changes made by a validation
    // cannot disturb the walk.
    for (const auto& object : labelled)
        object->validateIfLabelsAreValidForObjectsContainer();
}

std::shared_ptr<MNLabel> MNObjectsContainer::labelForUniqueIdentifier(const std::string& identifier) const
{
    for (const auto& label : m_availableLabels)
        if (label->uniqueIdentifier() == identifier)
            return label;
    return nullptr;
}

// No value stays no value, which differs from an empty set. Identifiers unknown to this canvas are
// dropped, so the result can be smaller than the input.
std::optional<MNObjectsContainer::LabelSet>
MNObjectsContainer::labelsForUniqueIdentifiers(const std::optional<std::vector<std::string>>& identifiers) const
{
    if (!identifiers)
        return std::nullopt;
    LabelSet labels;
    for (const auto& label : m_availableLabels)
        if (std::find(identifiers->begin(), identifiers->end(), label->uniqueIdentifier()) != identifiers->end())
            labels.insert(label);
    if (std::find(identifiers->begin(), identifiers->end(), kNullLabelIdentifier) != identifiers->end())
        labels.insert(nullptr);
    return labels;
}

std::optional<std::vector<std::string>> MNObjectsContainer::uniqueIdentifiersForLabels(const std::optional<LabelSet>& labels)
{
    if (!labels)
        return std::nullopt;
    std::vector<std::string> identifiers;
    const auto add = [&](const std::string& identifier) {
        if (std::find(identifiers.begin(), identifiers.end(), identifier) == identifiers.end())
            identifiers.push_back(identifier);
    };
    // Labels with an empty identifier are left out, as they could not be found again by it.
    for (const auto& label : *labels) {
        if (!label)
            add(kNullLabelIdentifier);
        else if (!label->uniqueIdentifier().empty())
            add(label->uniqueIdentifier());
    }
    // Sorted so that equal sets give the same list, whatever order the set is iterated in.
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

// No value means that no filter is set: objects with any available label, and those without one,
// count as visible.
void MNObjectsContainer::setVisibleLabelsOfObjects(const std::optional<LabelSet>& labels)
{
    if (labels && m_visibleLabelsOfObjects && *labels == *m_visibleLabelsOfObjects)
        return;
    // Spells out "no filter" as a set, with null for objects without a label, so that old and new
    // state can be compared.
    LabelSet everything{nullptr};
    everything.insert(m_availableLabels.begin(), m_availableLabels.end());
    const LabelSet oldSet = m_visibleLabelsOfObjects ? *m_visibleLabelsOfObjects : everything;
    // What the canvas shows is saved with it: a change of it is an edit like any other.
    if (m_undoManager && (labels || m_visibleLabelsOfObjects))
        m_undoManager->registerUndo(*this, [old = m_visibleLabelsOfObjects](MNObjectsContainer& c) { c.setVisibleLabelsOfObjects(old); });
    {
        platform::ChangeAnnouncement announcement(this, "visibleLabelsOfObjects");
        m_visibleLabelsOfObjects = labels;
    }
    const LabelSet newSet = labels ? *labels : everything;
    // Collects the labels found in just one of the two sets. From {A, B} to {B, C} that is A and
    // C, and objects labelled B are left alone.
    LabelSet changed;
    for (const auto& label : newSet)
        if (!oldSet.count(label))
            changed.insert(label);
    for (const auto& label : oldSet)
        if (!newSet.count(label))
            changed.insert(label);
    // Replacing "no filter" by a set of all labels ends here: the value is stored, but no object
    // looks different.
    if (changed.empty())
        return;
    // The search also returns the enclosing groups, so they are refreshed with their members. The
    // member already holds the new value at this point.
    for (const auto& object : findObjectsWithAssignedLabels(changed)) {
        object->markGeometryAsDirty();
        platform::ChangeAnnouncement visible(object.get(), "visible");
    }
}

// --- Ruler guides ---

void MNObjectsContainer::setRulerGuides(const std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>>& guides)
{
    // Not compared with the current list, so each call registers a step and notifies the
    // delegates, even for equal guides.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_rulerGuides](MNObjectsContainer& c) { c.setRulerGuides(old); });
    m_rulerGuides = guides;
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::addRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide)
{
    if (!guide || std::find(m_rulerGuides.begin(), m_rulerGuides.end(), guide) != m_rulerGuides.end())
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_rulerGuides](MNObjectsContainer& c) { c.setRulerGuides(old); });
    // A guide added without a canvas would change silently; it belongs to this one now.
    if (!guide->objectsContainer())
        guide->setObjectsContainer(self());
    m_rulerGuides.push_back(guide);
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::removeRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide)
{
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_rulerGuides](MNObjectsContainer& c) { c.setRulerGuides(old); });
    // A guide that is not in the list changes nothing here, yet the undo step and the notice still
    // happen.
    std::erase(m_rulerGuides, guide);
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::notifyDelegatesAboutChangedRulerGuides()
{
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.rulerGuidesDidChangeInObjectsContainer(*this); });
}

void MNObjectsContainer::removeAllGuidesOutsideOfCanvas()
{
    // Loops over a copy, because removeRulerGuide erases from m_rulerGuides and would invalidate
    // both the loop and the reference handed to it. Each removal registers its own undo step.
    for (const auto& guide : std::vector(m_rulerGuides)) {
        const double limit = guide->isHorizontal() ? m_size.width : m_size.height;
        const double position = guide->position();
        // NaN fails both comparisons and needs its own test. Guides exactly on an edge stay: at
        // width 200, position 200 is kept and 200.5 is removed.
        if (std::isnan(position) || position < 0 || position > limit)
            removeRulerGuide(guide);
    }
}
