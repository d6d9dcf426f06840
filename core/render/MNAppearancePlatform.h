#pragma once

// What the appearance helper needs of the window system: applying a light or dark look to the
// whole application (or letting it follow the system) and telling which look is in effect. The
// Qt side applies palettes; without a window system an in-memory stand-in keeps the state.

#include <functional>
#include <optional>

class MNAppearancePlatform
{
public:
    virtual ~MNAppearancePlatform() = default;

    // nullopt: follow the system; true: dark; false: light. May report a change of the
    // effective look at once (an echo the helper ignores).
    virtual void setApplicationAppearanceIsDark(std::optional<bool> dark) = 0;
    // The look the application shows now.
    virtual bool effectiveAppearanceIsDark() const = 0;
    // Called (main thread) whenever the effective look may have changed.
    void setEffectiveAppearanceChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

protected:
    void effectiveAppearanceDidChange()
    {
        if (m_changeHandler)
            m_changeHandler();
    }

private:
    std::function<void()> m_changeHandler;
};

// No window system: the system look is a flag; forcing a look reports the change at once, as a
// real application's appearance does.
class MNInMemoryAppearancePlatform : public MNAppearancePlatform
{
public:
    void setApplicationAppearanceIsDark(std::optional<bool> dark) override
    {
        const bool before = effectiveAppearanceIsDark();
        m_forced = dark;
        if (before != effectiveAppearanceIsDark())
            effectiveAppearanceDidChange();
    }
    bool effectiveAppearanceIsDark() const override { return m_forced ? *m_forced : m_systemIsDark; }
    void setSystemAppearanceIsDark(bool dark)
    {
        const bool before = effectiveAppearanceIsDark();
        m_systemIsDark = dark;
        if (before != effectiveAppearanceIsDark())
            effectiveAppearanceDidChange();
    }

private:
    std::optional<bool> m_forced;
    bool m_systemIsDark = false;
};
