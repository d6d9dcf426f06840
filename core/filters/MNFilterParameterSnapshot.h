#pragma once

// A filter's parameters as one immutable value: the main thread edits by making a changed copy
// and swapping it in whole; the render hook takes the current value once at the start of a pass
// and reads only that, so it never sees a half-made change or a value freed under it.

#include <memory>
#include <mutex>

template <class Parameters>
class MNFilterParameterSnapshot
{
public:
    std::shared_ptr<const Parameters> current() const
    {
        std::lock_guard lock(m_lock);
        return m_current;
    }
    // Swaps in a copy of the current value as `edit` changes it.
    template <class Edit>
    void edit(Edit&& change)
    {
        std::lock_guard lock(m_lock);
        auto next = std::make_shared<Parameters>(*m_current);
        change(*next);
        m_current = std::move(next);
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const Parameters> m_current = std::make_shared<const Parameters>();
};
