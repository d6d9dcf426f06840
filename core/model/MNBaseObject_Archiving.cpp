// The base object's copy, its style setter and its keyed-archive form.

#include "core/model/MNBaseObject.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPathBrush.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

namespace {
const platform::KeyedUnarchiver::ClassList kFilterListClasses{"NSArray", "MNBaseFilter", "NSNull"};
// Every object reads these, so the lists are made once.
const platform::KeyedUnarchiver::ClassList kAnyObjectClass{"MNBaseObject"};
const platform::KeyedUnarchiver::ClassList kDateClass{"NSDate"};
} // namespace

// --- Style -------------------------------------------------------------------------------------

void MNBaseObject::setFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    if (collection == m_filterCollection)
        return;
    auto old = m_filterCollection;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNBaseObject& o) { o.setFilterCollection(old); });
    auto self = sharedBaseObject();
    {
        platform::ChangeAnnouncement announce(this, "filterCollection");
        if (old) {
            old->removeObjectFromUsedObjects(self);
            old->filterCollectionHasBeenMovedByObjectToObjectsContainer(nullptr);
        }
        storeFilterCollection(collection);
        attachFilterCollection();
    }
    markContentAsDirty();
    // A new style may bring or drop filters that read other objects' images.
    wantsObjectsChangedCallsValueHasBeenChanged();
}

void MNBaseObject::attachFilterCollection()
{
    if (!m_filterCollection)
        return;
    m_filterCollection->filterCollectionHasBeenMovedByObjectToObjectsContainer(objectsContainer());
    m_filterCollection->addObjectToUsedObjects(sharedBaseObject());
}

// --- Copy ----------------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNBaseObject>(objectClass().create());
    if (!made)
        return nullptr;
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, m_uniqueIdentifier);
    made->beginCopyWithZone();
    made->setUserName(m_userName);
    made->setLabelUniqueIdentifierToRestoreAfterCopy(m_assignedLabel ? std::optional(m_assignedLabel->uniqueIdentifier())
                                                                     : std::nullopt);
    made->setEnabled(m_enabled);
    made->setLocked(m_locked);
    made->setOpacity(m_opacity);
    made->setEffectsScaling(m_effectsScaling);
    made->setBlendMode(m_blendMode);
    made->setEnclosingGroupObjectCombineMode(m_enclosingGroupObjectCombineMode);
    made->setBrush(m_brush ? platform::copyAs<MNPathBrush>(m_brush) : nullptr);
    made->setBrushEnabled(m_brushEnabled);
    made->setBrushWidth(m_brushWidth);
    made->setDropCollidingSegmentsWhenApplyingBrush(m_dropCollidingSegmentsWhenApplyingBrush);
    made->setReverseBrush(m_reverseBrush);
    made->setFilterCollection(m_filterCollection ? m_filterCollection->copyMaintainingIsSharedFilterCollectionFlag()
                                                 : nullptr);
    made->endCopyWithZone();
    return made;
}

// --- Archive -------------------------------------------------------------------------------------

void MNBaseObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(objectsContainer()), "objectsContainer");
    coder.encodeObject(platform::Value(m_filterCollection), "filterCollection");
    coder.encodeBool(m_enabled, "enabled");
    coder.encodeBool(m_locked, "locked");
    coder.encodeFloat(m_opacity, "opacity");
    coder.encodeFloat(m_effectsScaling, "effectsScaling");
    coder.encodeInt32(m_blendMode, "blendMode");
    coder.encodeObject(m_userName ? platform::Value(*m_userName) : platform::Value(), "userName");
    coder.encodeString(m_uniqueIdentifier, "uniqueIdentifier");
    coder.encodeBool(m_brushEnabled, "brushEnabled");
    coder.encodeObject(platform::Value(m_brush), "brush");
    coder.encodeFloat(m_brushWidth, "brushWidth");
    coder.encodeBool(m_dropCollidingSegmentsWhenApplyingBrush, "dropCollidingSegmentsWhenApplyingBrush");
    coder.encodeBool(m_reverseBrush, "reverseBrush");
    coder.encodeObject(platform::Value(enclosingGroupObject()), "enclosingGroupObject");
    coder.encodeInt32(m_enclosingGroupObjectCombineMode, "enclosingGroupObjectCombineMode");
    coder.encodeObjects(m_referencingInstanceObjects, "referencingInstanceObjects");
    coder.encodeObject(platform::Value::date(m_changeDate.timeIntervalSinceReferenceDate()), "changeDate");
    coder.encodeObject(platform::Value::date(m_creationDate.timeIntervalSinceReferenceDate()), "creationDate");
    coder.encodeObject(platform::Value(m_assignedLabel), "assignedLabel");
    coder.encodeObject(m_labelUniqueIdentifierToRestoreAfterCopy ? platform::Value(*m_labelUniqueIdentifierToRestoreAfterCopy)
                                                                 : platform::Value(),
                       "labelUniqueIdentifierToRestoreAfterCopy");
}

void MNBaseObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    auto container = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
    auto identifier = coder.decodeString("uniqueIdentifier");
    initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, identifier);
    auto self = sharedBaseObject();

    if (coder.containsValueForKey("filterCollection")) {
        if (auto style = coder.decodeObjectOfClass<MNFilterCollection>("filterCollection")) {
            if (m_filterCollection)
                m_filterCollection->removeObjectFromUsedObjects(self);
            storeFilterCollection(style);
            m_filterCollection->addObjectToUsedObjects(self);
        }
    } else {
        readLegacyFilterKeys(coder);
    }

    if (coder.containsValueForKey("enabled"))
        m_enabled = coder.decodeBool("enabled");
    if (coder.containsValueForKey("locked"))
        m_locked = coder.decodeBool("locked");
    // Always read: an object written without it reads as fully transparent.
    m_opacity = coder.decodeFloat("opacity");
    if (coder.containsValueForKey("scaling"))
        m_effectsScaling = coder.decodeFloat("scaling");
    else if (coder.containsValueForKey("effectsScaling"))
        m_effectsScaling = coder.decodeFloat("effectsScaling");
    if (!(m_effectsScaling >= 0.1f))
        m_effectsScaling = 0.1f;
    if (coder.containsValueForKey("blendMode"))
        m_blendMode = coder.decodeInt32("blendMode");
    m_userName = coder.decodeString("userName");
    if (coder.containsValueForKey("brushEnabled"))
        m_brushEnabled = coder.decodeBool("brushEnabled");
    if (coder.containsValueForKey("brush"))
        m_brush = coder.decodeObjectOfClass<MNPathBrush>("brush");
    if (coder.containsValueForKey("brushWidth"))
        m_brushWidth = coder.decodeFloat("brushWidth");
    if (coder.containsValueForKey("dropCollidingSegmentsWhenApplyingBrush"))
        m_dropCollidingSegmentsWhenApplyingBrush = coder.decodeBool("dropCollidingSegmentsWhenApplyingBrush");
    if (coder.containsValueForKey("reverseBrush"))
        m_reverseBrush = coder.decodeBool("reverseBrush");
    {
        // A group cannot enclose itself; a file that says so keeps the object at top level.
        auto group = coder.decodeObjectOfClasses(kAnyObjectClass, "enclosingGroupObject").objectAs<MNGroupObject>();
        m_enclosingGroupObject = group.get() == this ? nullptr : group;
    }
    m_enclosingGroupObjectCombineMode = coder.decodeInt32("enclosingGroupObjectCombineMode");
    // Only the four combine modes exist; anything else from a file adds.
    if (m_enclosingGroupObjectCombineMode < 0 || m_enclosingGroupObjectCombineMode > 3)
        m_enclosingGroupObjectCombineMode = 0;
    if (coder.containsValueForKey("referencingInstanceObjects")) {
        const bool wereEmpty = m_referencingInstanceObjects.empty();
        m_referencingInstanceObjects = coder.decodeObjectsOfClass<MNBaseObject>("referencingInstanceObjects");
        noteReferencingInstancesChanged(wereEmpty);
    }
    const platform::Value changeDate = coder.decodeObjectOfClasses(kDateClass, "changeDate");
    if (const double* seconds = changeDate.asDate())
        m_changeDate = platform::Date(*seconds);
    const platform::Value creationDate = coder.decodeObjectOfClasses(kDateClass, "creationDate");
    if (const double* seconds = creationDate.asDate())
        m_creationDate = platform::Date(*seconds);
    m_assignedLabel = coder.decodeObjectOfClass<MNLabel>("assignedLabel");
    if (auto container = objectsContainer())
        container->labelHasBeenAssignedToObject(m_assignedLabel);
    m_labelUniqueIdentifierToRestoreAfterCopy = coder.decodeString("labelUniqueIdentifierToRestoreAfterCopy");
}

void MNBaseObject::readLegacyFilterKeys(platform::KeyedUnarchiver& coder)
{
    if (!m_filterCollection)
        return;
    auto self = sharedBaseObject();
    MNFilterCollection::FilterList filters;
    if (coder.containsValueForKey("filters")) {
        // Older files nest lists inside the list; their filters are taken as they come.
        const platform::Value list =
            coder.decodeObjectOfClasses({"NSArray", "MNBaseFilter", "NSNull"}, "filters");
        if (const platform::ValueArray* entries = list.asArray()) {
            for (const platform::Value& entry : *entries) {
                if (auto filter = entry.objectAs<MNBaseFilter>())
                    filters.push_back(filter);
                else if (const platform::ValueArray* inner = entry.asArray())
                    for (const platform::Value& element : *inner)
                        if (auto nested = element.objectAs<MNBaseFilter>())
                            filters.push_back(nested);
            }
        }
    }
    if (filters.empty()) {
        for (const char* key : {"maskDistortFilters", "maskReplaceFilters", "overlayFilters", "backgroundFilters",
                                "finalImageDistortFilters"}) {
            if (!coder.containsValueForKey(key))
                continue;
            for (auto& filter : coder.decodeObjectsOfClass<MNBaseFilter>(key, {"NSNull"}))
                filters.push_back(std::move(filter));
        }
    }
    if (!filters.empty())
        m_filterCollection->setFilters(filters);
    if (coder.containsValueForKey("distorter")) {
        if (auto distorter = coder.decodeObjectOfClasses(kFilterListClasses, "distorter").objectAs<MNBaseFilter>())
            m_filterCollection->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(distorter, nullptr);
    }
}
