#pragma once

// The base of every application sheet: a sheet whose window follows the general tint of the
// appearance helper, light or dark.

#include "core/canvas/qt/HVBaseSheet.h"

#include "platform/foundation/ObserverToken.h"

class BaseSheet : public HVBaseSheet
{
public:
    BaseSheet();
    ~BaseSheet() override;

    void appearanceChanged();
    // The size of windowForSheet (without the window manager's frame) less 24 by 64; zero without a window. Subclasses that
    // fill their document window return it from initialSize.
    QSize initialSizeToFillWindowForSheet() const;

protected:
    void nibDidLoad() override;

private:
    platform::ObserverToken m_appearanceObserver;
};
