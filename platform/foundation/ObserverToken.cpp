/*
 * Runs a token's remover at most once: remove() empties the token before calling it, and move
 * assignment first unregisters the observer already held.
 */
#include "platform/foundation/ObserverToken.h"

namespace platform {

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        remove();
        m_remover = std::move(other.m_remover);
        other.m_remover = nullptr;
    }
    return *this;
}

void ObserverToken::remove()
{
    if (!m_remover)
        return;
    auto remover = std::move(m_remover);
    m_remover = nullptr;
    remover();
}

} // namespace platform
