/*
 * Holds the item's setters with side effects: a change of the enabled flag calls the registered
 * watchers, and some borders bring a default padding.
 */
#include "app/panels/ButtonBarItem.h"

#include <algorithm>

void ButtonBarItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Walks a copy, so a watcher may add or remove watchers while it is being called.
    const auto watchers = m_enabledWatchers;
    for (const auto& [token, watcher] : watchers)
        watcher();
}

void ButtonBarItem::setBorder(std::int32_t border)
{
    if (border == m_border)
        return;
    m_border = border;
    // Only a padding of 0 is replaced; one set earlier stays.
    if ((border == 1 || border == 3) && m_innerLeftRightPadding == 0)
        m_innerLeftRightPadding = 8;
}

int ButtonBarItem::addEnabledWatcher(std::function<void()> watcher)
{
    const int token = m_nextWatcher++;
    m_enabledWatchers.emplace_back(token, std::move(watcher));
    return token;
}

void ButtonBarItem::removeEnabledWatcher(int token)
{
    std::erase_if(m_enabledWatchers, [token](const auto& entry) { return entry.first == token; });
}

void ButtonBarItem::teardown()
{
    m_icon = QPixmap();
    m_title.clear();
    m_customView = nullptr;
    m_mouseDownAction = nullptr;
    m_mouseUpAction = nullptr;
    m_enabledWatchers.clear();
}
