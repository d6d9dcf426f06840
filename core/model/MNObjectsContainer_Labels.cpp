#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

void MNObjectsContainer::setAvailableLabels(const std::vector<std::shared_ptr<MNLabel>>& labels)
{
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
    validateAllAssignedLabelsInObjects();
}

void MNObjectsContainer::addLabel(const std::shared_ptr<MNLabel>& label)
{
    if (!label || std::find(m_availableLabels.begin(), m_availableLabels.end(), label) != m_availableLabels.end())
        return;
    auto labels = m_availableLabels;
    labels.push_back(label);
    setAvailableLabels(labels);
}

void MNObjectsContainer::addStandardLabelsIfNoneAvailable()
{
    if (!m_availableLabels.empty())
        return;
    addLabel(MNLabel::create("Title Artwork", platform::Color::rgb(1, 0, 0, 1)));
    addLabel(MNLabel::create("Front Artwork", platform::Color::rgb(0, 1, 0, 1)));
    addLabel(MNLabel::create("Background Artwork", platform::Color::rgb(0, 0, 1, 1)));
    addLabel(MNLabel::create("Auxiliary Artwork", platform::Color::rgb(1, 1, 0, 1)));
}

void MNObjectsContainer::validateAllAssignedLabelsInObjects()
{
    for (const auto& object : allObjectsIncludingSubObjects())
        object->validateIfLabelsAreValidForObjectsContainer();
}

std::shared_ptr<MNLabel> MNObjectsContainer::labelForUniqueIdentifier(const std::string& identifier) const
{
    for (const auto& label : m_availableLabels)
        if (label->uniqueIdentifier() == identifier)
            return label;
    return nullptr;
}

void MNObjectsContainer::setVisibleLabelsOfObjects(const std::optional<LabelSet>& labels)
{
    platform::ChangeAnnouncement announcement(this, "visibleLabelsOfObjects");
    m_visibleLabelsOfObjects = labels;
}

// --- Ruler guides ---

void MNObjectsContainer::addRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide)
{
    if (!guide || std::find(m_rulerGuides.begin(), m_rulerGuides.end(), guide) != m_rulerGuides.end())
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [guide](MNObjectsContainer& c) { c.removeRulerGuide(guide); });
    guide->setObjectsContainer(self());
    m_rulerGuides.push_back(guide);
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::removeRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide)
{
    auto it = std::find(m_rulerGuides.begin(), m_rulerGuides.end(), guide);
    if (it == m_rulerGuides.end())
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [guide](MNObjectsContainer& c) { c.addRulerGuide(guide); });
    m_rulerGuides.erase(it);
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::notifyDelegatesAboutChangedRulerGuides()
{
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.rulerGuidesDidChangeInObjectsContainer(*this); });
}

void MNObjectsContainer::removeAllGuidesOutsideOfCanvas()
{
    for (const auto& guide : std::vector(m_rulerGuides)) {
        const double limit = guide->isHorizontal() ? m_size.width : m_size.height;
        if (guide->position() < 0 || guide->position() > limit)
            removeRulerGuide(guide);
    }
}
