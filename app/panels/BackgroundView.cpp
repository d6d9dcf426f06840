/*
 * Paints a flat, patterned or empty background behind an inner widget that fills the view. The
 * brush is worked out afresh at paint time from the mode, the appearance and the window's active
 * state, so no colour is cached. Mode, tint and activation changes therefore all funnel into
 * principalBackgroundColorDidChange(), which just counts and schedules a repaint.
 */
#include "app/panels/BackgroundView.h"

#include "app/color/PanelAppearance.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

const QPixmap& BackgroundView::checkerboardPixmap()
{
    return PanelAppearance::checkerboardPixmap();
}

BackgroundView::BackgroundView(QWidget* parent) : QWidget(parent), m_contentView(new QWidget(this))
{
    // The callback captures a bare this, so the registration must not outlive the view; its token
    // is kept in a member.
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr, [this](const platform::Notification&) {
            principalBackgroundColorDidChange();
        });
    // The member starts at -1, so this call passes the equality test and counts as the first
    // colour update.
    setBackgroundMode(0);
}

BackgroundView::~BackgroundView() = default;

void BackgroundView::setBackgroundMode(std::int32_t mode)
{
    if (mode == m_backgroundMode)
        return;
    m_backgroundMode = mode;
    principalBackgroundColorDidChange();
}

QBrush BackgroundView::principalBackgroundColor() const
{
    const bool active = PanelAppearance::windowIsInActiveState(this);
    switch (m_backgroundMode) {
    case 1:
        return QBrush(Qt::white);
    case 2:
        return QBrush(checkerboardPixmap());
    case 3:
        return PanelAppearance::opaqueBackgroundColor();
    case 4:
        return PanelAppearance::opaqueBackgroundColorForControls(active);
    case 5:
        return PanelAppearance::opaqueBackgroundColorForControlsAlternate(active);
    case 6: {
        QColor color = PanelAppearance::opaqueBackgroundColor();
        color.setAlphaF(0.75f);
        return color;
    }
    default:
        // Five material colours serve ten modes: 7 gives 0, 11 gives 4, 12 starts again at 0 and
        // 16 gives 4.
        if (m_backgroundMode >= 7 && m_backgroundMode <= 16)
            return PanelAppearance::materialColor((m_backgroundMode - 7) % 5);
        return Qt::NoBrush;
    }
}

void BackgroundView::principalBackgroundColorDidChange()
{
    ++m_colourUpdates;
    update();
}

void BackgroundView::paintEvent(QPaintEvent*)
{
    const QBrush brush = principalBackgroundColor();
    if (brush.style() == Qt::NoBrush)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), brush);
    // A pixmap brush reports TexturePattern, so this branch covers mode 2 as well as an override
    // that returns a pixmap.
    if (brush.style() == Qt::TexturePattern) {
        // The pattern shows only faintly through the opaque background.
        QColor veil = PanelAppearance::opaqueBackgroundColor();
        veil.setAlphaF(0.9f);
        painter.fillRect(rect(), veil);
    }
}

void BackgroundView::resizeEvent(QResizeEvent*)
{
    m_contentView->setGeometry(rect());
}

void BackgroundView::changeEvent(QEvent* event)
{
    // Modes 4 and 5 pick their colour by the window's active state, so they go stale without this
    // repaint.
    if (event->type() == QEvent::ActivationChange)
        principalBackgroundColorDidChange();
    QWidget::changeEvent(event);
}
