/*
 * Relays changes in model objects to a list of delegates, once before a change and once after it.
 * Single values and single collection elements are reported directly, while a replaced collection
 * is first reduced to the elements that differ and then goes through the same per-element reports.
 * Delegates are held in the order they were added, and a nested disable count lets callers suspend
 * recording. An element that has left a collection can also be told so itself, after the
 * delegates.
 */
#include "core/modelbase/MNObjectsChangeManager.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Equality of delegates: value equality for model objects, identity otherwise.
bool sameDelegate(const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& a,
                  const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& b)
{
    // Also true for two null pointers. Past this point at most one of them is null, and the cast
    // below turns a null into null.
    if (a == b)
        return true;
    // The cast gives null for a delegate that is not a platform::Object, so such a delegate
    // matches by identity alone.
    auto* objectA = dynamic_cast<const platform::Object*>(a.get());
    auto* objectB = dynamic_cast<const platform::Object*>(b.get());
    return objectA && objectB && objectA->isEqual(*objectB);
}

// Membership by equality in one collection. A group's sub-object list is compared with its
// previous form after every edit, and a plain search of one list for each element of the other
// cost the square of the group's size. An object found by identity is equal for certain; only
// the rest are searched for by equality, so classes with value equality answer as before.
class EqualityIndex {
public:
    // Keeps a reference to the array and raw pointers into its objects, so the array must outlive
    // the index and stay unchanged while it is in use.
    explicit EqualityIndex(const platform::ValueArray& array) : m_array(array)
    {
        m_objects.reserve(array.size());
        for (const platform::Value& element : array)
            if (const auto& object = element.asObject())
                m_objects.insert(object.get());
    }
    // The hash lookup can only confirm a match, never rule one out: a miss still needs the search
    // by equality. With 1000 objects of which one was exchanged, 999 are settled by a lookup and
    // one by a walk of the list.
    bool containsEqual(const platform::Value& element) const
    {
        if (const auto& object = element.asObject())
            if (m_objects.count(object.get()))
                return true;
        // Reached by elements that hold no object, and by objects not in the array by identity,
        // which may still equal one that is.
        return std::find(m_array.begin(), m_array.end(), element) != m_array.end();
    }

private:
    const platform::ValueArray& m_array;
    std::unordered_set<const platform::Object*> m_objects;
};

} // namespace

const platform::ClassInfo& MNObjectsChangeManager::classInfo()
{
    // A function-local static, so the class is built and registered once, on the first call,
    // however often it is asked for.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectsChangeManager>("MNObjectsChangeManager", platform::Object::classInfo())
            .property("changeDisableCount", &MNObjectsChangeManager::changeDisableCount)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsChangeManager)

std::shared_ptr<MNObjectsChangeManager> MNObjectsChangeManager::create()
{
    auto manager = std::make_shared<MNObjectsChangeManager>();
    manager->init();
    return manager;
}

void MNObjectsChangeManager::init()
{
    m_delegates.clear();
    m_changeDisableCount = 0;
}

// A null delegate or one equal to a delegate already listed is ignored, so adding twice does not
// make it hear each change twice.
void MNObjectsChangeManager::addDelegate(const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& delegate)
{
    if (!delegate)
        return;
    for (const auto& existing : m_delegates)
        if (sameDelegate(existing, delegate))
            return;
    m_delegates.push_back(delegate);
}

// Matches by pointer, not by the equality addDelegate uses, so pass the pointer that was added.
// One that is not listed changes nothing.
void MNObjectsChangeManager::removeDelegate(const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& delegate)
{
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it != m_delegates.end())
        m_delegates.erase(it);
}

// Calls nest: after two disables the count is 2, and it takes two enables to bring it back to 0.
void MNObjectsChangeManager::disableRecordingChanges()
{
    ++m_changeDisableCount;
}

void MNObjectsChangeManager::enableRecordingChanges()
{
    if (m_changeDisableCount <= 0)
        HelperLog::systemLog("CHANGE DISABLE/ENABLE UNDERFLOW!!!");
    --m_changeDisableCount;
}

template <class F>
void MNObjectsChangeManager::forEachDelegate(F&& call)
{
    // The count is taken once; a delegate removed meanwhile is still held by the copy, so a
    // delegate that edits the list while being told cannot invalidate the walk.
    const auto delegates = m_delegates;
    // A delegate added during the walk is not in the copy, so it first hears the next report.
    for (const auto& delegate : delegates)
        call(*delegate);
}

void MNObjectsChangeManager::objectWillChangeValueForKeyFromValue(const ReportingObject& object, std::string_view key,
                                                                  const platform::Value& oldValue)
{
    // Tested once, before the walk: a delegate that disables recording while being told does not
    // keep this report from the delegates after it.
    if (!isRecordingChanges())
        return;
    forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
        d.objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(object, *this, key, oldValue);
    });
}

void MNObjectsChangeManager::objectDidChangeValueForKeyToValue(const ReportingObject& object, std::string_view key,
                                                               const platform::Value& newValue)
{
    if (!isRecordingChanges())
        return;
    forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
        d.objectWithObjectsChangeManagerDidChangeValueForKeyToValue(object, *this, key, newValue);
    });
}

void MNObjectsChangeManager::objectWillAddObjectToCollectionWithKey(const ReportingObject& object,
                                                                    const platform::Value& element,
                                                                    std::string_view key)
{
    if (!isRecordingChanges())
        return;
    forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
        d.objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(object, *this, element, key);
    });
}

void MNObjectsChangeManager::objectDidAddObjectToCollectionWithKey(const ReportingObject& object,
                                                                   const platform::Value& element,
                                                                   std::string_view key)
{
    forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
        d.objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(object, *this, element, key);
    });
}

void MNObjectsChangeManager::objectWillRemoveObjectFromCollectionWithKey(const ReportingObject& object,
                                                                         const platform::Value& element,
                                                                         std::string_view key)
{
    if (!isRecordingChanges())
        return;
    forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
        d.objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(object, *this, element, key);
    });
}

void MNObjectsChangeManager::objectDidRemoveObjectFromCollectionWithKey(const ReportingObject& object,
                                                                        const platform::Value& element,
                                                                        std::string_view key)
{
    if (isRecordingChanges()) {
        forEachDelegate([&](MNObjectsChangeManagerDelegateProtocol& d) {
            d.objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(object, *this, element, key);
        });
    }
    // Outside the recording test on purpose of order and reach: the element learns of its removal
    // even while recording is off, and after any delegates have been told. Elements of other kinds
    // give null here and are passed over.
    if (auto removed = element.objectAs<MNChangeManagerAwareObject>())
        removed->objectHasBeenRemovedFromObject(object);
}

// Announces the difference of the two lists, additions first. Going from [A, B, C] to [B, C, D]
// announces D as added, then A as removed. Only membership counts, so a new order, or a second
// copy of an element already there, announces nothing.
void MNObjectsChangeManager::objectWillReplaceCollectionWithCollectionWithKey(const ReportingObject& object,
                                                                              const platform::ValueArray& oldCollection,
                                                                              const platform::ValueArray& newCollection,
                                                                              std::string_view key)
{
    // Both indexes refer to the caller's arrays, which therefore must not change while the
    // delegates are being told.
    const EqualityIndex inOld(oldCollection);
    const EqualityIndex inNew(newCollection);
    for (const platform::Value& element : newCollection)
        if (!inOld.containsEqual(element))
            objectWillAddObjectToCollectionWithKey(object, element, key);
    for (const platform::Value& element : oldCollection)
        if (!inNew.containsEqual(element))
            objectWillRemoveObjectFromCollectionWithKey(object, element, key);
}

// The counterpart to call once the collection has been replaced, with the same two lists, so that
// it finds the same differences as the announcement before the change.
void MNObjectsChangeManager::objectDidReplaceCollectionWithCollectionWithKey(const ReportingObject& object,
                                                                             const platform::ValueArray& oldCollection,
                                                                             const platform::ValueArray& newCollection,
                                                                             std::string_view key)
{
    const EqualityIndex inOld(oldCollection);
    const EqualityIndex inNew(newCollection);
    for (const platform::Value& element : newCollection)
        if (!inOld.containsEqual(element))
            objectDidAddObjectToCollectionWithKey(object, element, key);
    // Has to run even while recording is off, because objectDidRemoveObjectFromCollectionWithKey
    // also tells the removed element itself.
    for (const platform::Value& element : oldCollection)
        if (!inNew.containsEqual(element))
            objectDidRemoveObjectFromCollectionWithKey(object, element, key);
}
