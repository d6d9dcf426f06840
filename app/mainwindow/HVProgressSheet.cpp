/*
 * Lays out a fixed-size dialog by hand and keeps it painted while the caller's work holds the main
 * thread. Changes to the text, icon or progress, and opening or closing, end in pumpOnePass(),
 * which runs the Qt events and the platform run loop once with an application-wide event filter in
 * place. m_pumping ties the two together: it switches eventFilter() on and stops a pass from
 * starting inside another. Set the Cancel action before opening, since openAsSheetForWindow()
 * makes the button and shortens the bar for it.
 */
#include "app/mainwindow/HVProgressSheet.h"

#include "app/inspector/LocalizedText.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

// Positions are given from the bottom of the 100-point content, as the layout was drawn.
QRect fromBottom(int x, int y, int width, int height)
{
    return QRect(x, HVProgressSheet::kHeight - y - height, width, height);
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

HVProgressSheet::HVProgressSheet() : m_window(std::make_unique<QDialog>())
{
    m_window->setFixedSize(kWidth, kHeight);
    // The dialog owns its child widgets, so these raw pointers are valid only as long as m_window.
    m_messageTextField = new QLabel(m_window.get());
    QFont bold = m_messageTextField->font();
    bold.setBold(true);
    m_messageTextField->setFont(bold);
    m_messageTextField->setGeometry(fromBottom(80, 64, 500, 20));
    m_informativeTextField = new QLabel(m_window.get());
    QFont small = m_informativeTextField->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_informativeTextField->setFont(small);
    m_informativeTextField->setGeometry(fromBottom(80, 40, 500, 20));
    m_progressIndicator = new QProgressBar(m_window.get());
    m_progressIndicator->setGeometry(fromBottom(kBarX, 10, kBarWidth, 24));
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setRange(0, 0); // busy until the first value arrives
    m_iconView = new QLabel(m_window.get());
    m_iconView->setGeometry(fromBottom(12, 12, 56, 76));
    m_iconView->setAlignment(Qt::AlignCenter);
}

HVProgressSheet::~HVProgressSheet()
{
    if (m_pumping)
        qApp->removeEventFilter(this);
}

QString HVProgressSheet::message() const
{
    return m_messageTextField->text();
}

void HVProgressSheet::setMessage(const QString& message)
{
    m_messageTextField->setText(message);
    pumpOnePass();
}

QString HVProgressSheet::informative() const
{
    return m_informativeTextField->text();
}

void HVProgressSheet::setInformative(const QString& informative)
{
    m_informativeTextField->setText(informative);
    pumpOnePass();
}

void HVProgressSheet::setIcon(const QPixmap& icon)
{
    const QSize room = m_iconView->size();
    // An icon that fits the 56 x 76 space is never enlarged; a 512 x 512 one shrinks to 56 x 56.
    const bool fits = icon.width() <= room.width() && icon.height() <= room.height();
    m_iconView->setPixmap(fits ? icon : icon.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pumpOnePass();
}

double HVProgressSheet::progress() const
{
    // The maximum is 0 while the bar is still busy, so this also avoids dividing by zero.
    if (m_progressIndicator->maximum() == 0)
        return 0;
    return double(m_progressIndicator->value()) / double(m_progressIndicator->maximum());
}

void HVProgressSheet::setProgress(double progress)
{
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(progress >= 0))
        progress = 0;
    progress = std::min(progress, 1.0);
    // Setting a real range ends the busy state. The bar holds whole numbers, so 0.25 is stored as
    // 2500 of 10000 and progress() gives 0.25 back.
    m_progressIndicator->setRange(0, 10000);
    m_progressIndicator->setValue(int(std::lround(progress * 10000)));
    // Paints at once, so the bar moves even when pumping on change is switched off.
    m_progressIndicator->repaint();
    pumpOnePass();
}

QRect HVProgressSheet::cancelButtonFrameForFittedSize(int width, int height)
{
    // The right edge stays at 590: an 80 x 30 button goes to x 510, y 65.
    return fromBottom(590 - width, 5, width, height);
}

void HVProgressSheet::openAsSheetForWindow(QWidget* parent)
{
    // The button is made once, so opening the sheet again reuses it.
    if (m_cancelAction && !m_cancelButton) {
        m_cancelButton = new QPushButton(localizedCoreText("_Common_Cancel"), m_window.get());
        m_cancelButton->setObjectName("Cancel");
        // The action is looked up at the click, so one replaced or cleared after opening takes
        // effect.
        connect(m_cancelButton, &QPushButton::clicked, this, [this] {
            if (m_cancelAction)
                m_cancelAction();
        });
        const QSize fitted = m_cancelButton->sizeHint();
        m_cancelButton->setGeometry(cancelButtonFrameForFittedSize(fitted.width(), fitted.height()));
        QRect bar = m_progressIndicator->geometry();
        bar.setWidth(progressBarWidthForCancelButtonWidth(fitted.width()));
        m_progressIndicator->setGeometry(bar);
    }
    if (parent) {
        // The window flags keep the dialog a window of its own instead of embedding it in the
        // parent. Modality has to be set before show(), as Qt ignores a change on a visible
        // window.
        m_window->setParent(parent, Qt::Sheet | Qt::Dialog);
        m_window->setWindowModality(Qt::WindowModal);
    }
    m_window->show();
    pumpOnePass();
}

void HVProgressSheet::close()
{
    m_window->hide();
    pumpOnePass();
}

bool HVProgressSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Paint, timer and layout events go through, otherwise the pass could not refresh the sheet.
    if (!m_pumping || !isUserInput(event->type()))
        return false;
    if (m_cancelButton && watched == m_cancelButton)
        return false;
    // Everything else waits for the work to end: a close or an edit now would run in the
    // middle of the caller's work.
    if (event->type() == QEvent::Close)
        event->ignore();
    // Returning true stops delivery. A close event starts out accepted, and Qt would hide the
    // window if it were not ignored first.
    return true;
}

void HVProgressSheet::pumpOnePass()
{
    if (m_pumping || !m_pumpsEventsOnChange)
        return; // a Cancel action that changes the sheet must not pump again
    // Set before the filter goes in, because eventFilter() lets everything through while this is
    // false.
    m_pumping = true;
    qApp->installEventFilter(this);
    QApplication::processEvents();
    platform::RunLoop::main().runOnePass();
    qApp->removeEventFilter(this);
    m_pumping = false;
}
