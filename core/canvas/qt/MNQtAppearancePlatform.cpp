/*
 * Keeps one application-wide palette in step with a forced light or dark look, or with the
 * system's palette when nothing is forced. The constructor saves the palette it finds and watches
 * the application for palette events. Both the setter and the event filter compare the resulting
 * look with m_lastReportedDark before reporting it, so the same look is not reported twice in a
 * row.
 */
#include "core/canvas/qt/MNQtAppearancePlatform.h"

#include <QApplication>
#include <QEvent>

MNQtAppearancePlatform::MNQtAppearancePlatform()
{
    m_systemPalette = QApplication::palette();
    m_lastReportedDark = paletteIsDark(m_systemPalette);
    if (qApp)
        qApp->installEventFilter(this);
}

MNQtAppearancePlatform::~MNQtAppearancePlatform()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool MNQtAppearancePlatform::paletteIsDark(const QPalette& palette)
{
    // QColor lightness runs from 0 to 255. The window grey 236 of lightPalette() therefore counts
    // as light and the 40 of darkPalette() as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette MNQtAppearancePlatform::lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::AlternateBase, QColor(244, 244, 244));
    palette.setColor(QPalette::Text, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::Button, QColor(250, 250, 250));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0, 217));
    palette.setColor(QPalette::Highlight, QColor(0, 122, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 64));
    return palette;
}

QPalette MNQtAppearancePlatform::darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(46, 46, 46));
    palette.setColor(QPalette::Text, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, QColor(255, 255, 255, 217));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 64));
    return palette;
}

void MNQtAppearancePlatform::setApplicationAppearanceIsDark(std::optional<bool> dark)
{
    m_forced = dark;
    // Keeps eventFilter() from taking a palette event sent during setPalette() for a system
    // change. With a forced look m_forced blocks it too, but after nullopt only this flag does.
    m_applying = true;
    if (dark)
        QApplication::setPalette(*dark ? darkPalette() : lightPalette());
    else
        QApplication::setPalette(m_systemPalette);
    m_applying = false;
    const bool now = effectiveAppearanceIsDark();
    // Reported at once, like the platform's own appearance change; the helper ignores it as
    // its own echo. A palette event that arrives later for the same look is no change.
    if (now != m_lastReportedDark) {
        m_lastReportedDark = now;
        effectiveAppearanceDidChange();
    }
}

bool MNQtAppearancePlatform::effectiveAppearanceIsDark() const
{
    if (m_forced)
        return *m_forced;
    // Reads the saved palette, not the application's current one, so the answer does not depend on
    // when Qt delivers its palette events.
    return paletteIsDark(m_systemPalette);
}

bool MNQtAppearancePlatform::eventFilter(QObject* watched, QEvent* event)
{
    // A palette seen while a look is forced is the forced one and must not replace
    // m_systemPalette, which is what nullopt restores.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_applying && !m_forced) {
        // Following the system: the system's palette changed under us.
        m_systemPalette = QApplication::palette();
        const bool now = effectiveAppearanceIsDark();
        if (now != m_lastReportedDark) {
            m_lastReportedDark = now;
            effectiveAppearanceDidChange();
        }
    }
    // The event is only observed and goes on to its receiver.
    return QObject::eventFilter(watched, event);
}
