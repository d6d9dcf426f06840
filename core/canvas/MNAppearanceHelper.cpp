/*
 * Picks fixed interface colours from one dark flag and holds the tint, with sharedAppearanceHelper
 * creating the common instance on first use. Each colour getter reads the flag again, so a caller
 * sees a change of look only when it asks for the colour anew.
 */
#include "core/canvas/MNAppearanceHelper.h"

#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<MNAppearanceHelper> MNAppearanceHelper::sharedAppearanceHelper()
{
    static const std::shared_ptr<MNAppearanceHelper> shared = std::make_shared<MNAppearanceHelper>();
    return shared;
}

platform::Color MNAppearanceHelper::placeholderBorderColor() const
{
    return m_dark ? platform::Color::rgb(1, 1, 1, 0.35) : platform::Color::rgb(0, 0, 0, 0.35);
}

platform::Color MNAppearanceHelper::lineArtworkColor() const
{
    return m_dark ? platform::Color::rgb(1, 1, 1, 0.8) : platform::Color::rgb(0, 0, 0, 0.8);
}

platform::Color MNAppearanceHelper::opaqueBackgroundColor() const
{
    return m_dark ? platform::Color::rgb(0.16, 0.16, 0.16, 1) : platform::Color::rgb(0.96, 0.96, 0.96, 1);
}

platform::Color MNAppearanceHelper::opaqueLabelColor() const
{
    return m_dark ? platform::Color::rgb(0.9, 0.9, 0.9, 1) : platform::Color::rgb(0.1, 0.1, 0.1, 1);
}

void MNAppearanceHelper::setGeneralTint(std::int32_t tint)
{
    // The exchange stores the tint and returns the old one in a single atomic step, so two threads
    // setting the same new value post once.
    if (m_generalTint.exchange(tint) == tint)
        return;
    platform::NotificationCenter::defaultCenter().post(kGeneralTintDidChangeNotificationName);
}
