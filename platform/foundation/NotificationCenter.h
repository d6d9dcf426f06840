#pragma once

// Notifications by name. post() calls every matching observer synchronously on the posting
// thread, in registration order; observers added during a post are not called by it, and
// observers removed during a post are not called after their removal.

#include "platform/foundation/Notification.h"
#include "platform/foundation/ObserverToken.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Object;
class NotificationCenterState;

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    // The process-wide centre; never destroyed.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes notifications with this name (every name when empty) whose object is sender
    // (any object when null; compared by identity only, never dereferenced). Keep the token:
    // the observer stays registered as long as it does.
    [[nodiscard]] ObserverToken addObserver(std::string name, const Object* sender, Callback callback);
    void removeObserver(ObserverToken& token) { token.remove(); }

    void post(const Notification& notification);
    void post(std::string name, std::shared_ptr<Object> object = nullptr, ValueDictionary userInfo = {});

    std::size_t observerCount() const;

private:
    std::shared_ptr<NotificationCenterState> m_state;
};

} // namespace platform
