#pragma once

// The appearance helper's window-system side in Qt: a forced look is applied as a light or
// dark palette to the whole application; following the system restores the platform's own
// palette, whose window colour's lightness tells dark from light (Qt 6.4 has no colour-scheme
// query). Palette changes of the system are reported to the helper.

#include "core/render/MNAppearancePlatform.h"

#include <QObject>
#include <QPalette>

class MNQtAppearancePlatform : public QObject, public MNAppearancePlatform
{
public:
    // Make it after the QApplication, on its thread.
    MNQtAppearancePlatform();
    ~MNQtAppearancePlatform() override;

    void setApplicationAppearanceIsDark(std::optional<bool> dark) override;
    bool effectiveAppearanceIsDark() const override;

    static QPalette lightPalette();
    static QPalette darkPalette();
    static bool paletteIsDark(const QPalette& palette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPalette m_systemPalette;
    std::optional<bool> m_forced;
    bool m_lastReportedDark = false;
    bool m_applying = false;
};
