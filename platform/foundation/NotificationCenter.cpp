/*
 * Delivers notifications synchronously on the posting thread, in the order the observers were
 * added. The center's mutex guards only the list, while each entry has its own mutex for its
 * callback. Posting copies the matching entries and calls them with the list unlocked, so
 * callbacks may add, remove or post. Removal goes through the token's closure, which takes the
 * entry off the list and then marks it removed.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct ObserverEntry {
    std::uint64_t identifier = 0;
    // Empty matches notifications of every name.
    std::string name;
    // Compared by address and not dereferenced; null matches every sender.
    const Object* sender = nullptr;
    NotificationCenter::Callback callback;
    // Held while the callback runs, so a removal on another thread waits for a running call;
    // recursive so that the observer may remove itself (or post again) from its callback.
    std::recursive_mutex callMutex;
    bool removed = false; // guarded by callMutex
};

} // namespace

class NotificationCenterState {
public:
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<ObserverEntry>> observers;
    std::uint64_t nextIdentifier = 1;

    void remove(std::uint64_t identifier)
    {
        // Keeps the entry and its mutex alive after the erase, until callLock has been released.
        std::shared_ptr<ObserverEntry> entry;
        {
            std::lock_guard lock(mutex);
            auto it = std::find_if(observers.begin(), observers.end(),
                                   [&](const auto& e) { return e->identifier == identifier; });
            if (it == observers.end())
                return;
            entry = std::move(*it);
            observers.erase(it);
        }
        // Taken after the list mutex is released: a running callback that adds an observer needs
        // that mutex, and would deadlock with a removal that held it while waiting here.
        std::lock_guard callLock(entry->callMutex);
        entry->removed = true;
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter() : m_state(std::make_shared<NotificationCenterState>()) {}

NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(std::string name, const Object* sender, Callback callback)
{
    auto entry = std::make_shared<ObserverEntry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->callback = std::move(callback);
    std::uint64_t identifier = 0;
    {
        std::lock_guard lock(m_state->mutex);
        identifier = m_state->nextIdentifier++;
        entry->identifier = identifier;
        m_state->observers.push_back(std::move(entry));
    }
    // Weak, so a token that outlives the center does nothing.
    std::weak_ptr<NotificationCenterState> weakState = m_state;
    return ObserverToken([weakState, identifier] {
        if (auto state = weakState.lock())
            state->remove(identifier);
    });
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<ObserverEntry>> matching;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto& entry : m_state->observers) {
            if (!entry->name.empty() && entry->name != notification.name)
                continue;
            if (entry->sender && entry->sender != notification.object.get())
                continue;
            matching.push_back(entry);
        }
    }
    for (const auto& entry : matching) {
        std::lock_guard callLock(entry->callMutex);
        // An entry may have been removed after it was copied into matching, so the flag is checked
        // again under its mutex.
        if (entry->removed || !entry->callback)
            continue;
        entry->callback(notification);
    }
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> object, ValueDictionary userInfo)
{
    post(Notification {std::move(name), std::move(object), std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->observers.size();
}

} // namespace platform
