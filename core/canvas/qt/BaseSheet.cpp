/*
 * Gives a sheet's window the light or dark palette of the general tint. The constructor subscribes
 * to tint changes, but a change that arrives before there is a window has no effect, so nibDidLoad
 * applies the tint once the window exists.
 */
#include "core/canvas/qt/BaseSheet.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/HVBaseSheetHeaderView.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"

#include "platform/foundation/NotificationCenter.h"

BaseSheet::BaseSheet()
{
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [this](const auto&) { appearanceChanged(); });
}

BaseSheet::~BaseSheet()
{
    // The observer's lambda holds a bare this, so it must go before the object does.
    m_appearanceObserver.remove();
}

void BaseSheet::nibDidLoad()
{
    HVBaseSheet::nibDidLoad();
    appearanceChanged();
}

void BaseSheet::appearanceChanged()
{
    HVBaseSheetWindow* window = sheet();
    if (!window)
        return;
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintDark;
    window->setPalette(dark ? MNQtAppearancePlatform::darkPalette() : MNQtAppearancePlatform::lightPalette());
    if (headerView())
        headerView()->update();
}

QSize BaseSheet::initialSizeToFillWindowForSheet() const
{
    QWidget* window = windowForSheet();
    if (!window)
        return QSize(0, 0);
    // The window's own size: window-manager frames differ from desktop to desktop.
    return window->size() - QSize(24, 64);
}
