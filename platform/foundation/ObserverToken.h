#pragma once

// The registration of an observer (notifications, user-default keys). Move-only; removing it,
// resetting it or destroying it unregisters the observer, so an owner that keeps its tokens
// as members is unregistered in teardown at the latest. After remove() returns the observer
// is never called again -- a call already running on another thread is waited for, and a
// call running on this thread (the observer removing itself) is not.

#include <functional>

namespace platform {

class ObserverToken {
public:
    ObserverToken() = default;
    explicit ObserverToken(std::function<void()> remover) : m_remover(std::move(remover)) {}
    ~ObserverToken() { remove(); }
    ObserverToken(ObserverToken&& other) noexcept : m_remover(std::move(other.m_remover)) { other.m_remover = nullptr; }
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void remove();
    bool isActive() const { return static_cast<bool>(m_remover); }

private:
    std::function<void()> m_remover;
};

} // namespace platform
