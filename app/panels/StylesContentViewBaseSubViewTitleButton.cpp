/*
 * Shows a small icon recoloured from a mask, with an opacity that can fade. The tinted copy is
 * made once and kept, then rebuilt when the mask or the general tint changes, so painting only
 * scales and draws it. A fade changes nothing but the drawing opacity and repaints at each step; a
 * new request replaces the one still running.
 */
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorImages.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

StylesContentViewBaseSubViewTitleButton::StylesContentViewBaseSubViewTitleButton(const QImage& iconMask, QWidget* parent)
    : QAbstractButton(parent), m_iconMask(iconMask)
{
    // A click must not take the keyboard focus away from a field being edited.
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    updateButtonIcon();
    QPointer<StylesContentViewBaseSubViewTitleButton> self(this);
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr, [self](const platform::Notification&) {
            if (self)
                self->updateButtonIcon();
        });
}

StylesContentViewBaseSubViewTitleButton::~StylesContentViewBaseSubViewTitleButton() = default;

void StylesContentViewBaseSubViewTitleButton::setIconMask(const QImage& iconMask)
{
    // QImage compares contents, so an equal picture in another object also skips the new tinting.
    if (iconMask == m_iconMask)
        return;
    m_iconMask = iconMask;
    updateButtonIcon();
}

QColor StylesContentViewBaseSubViewTitleButton::tintColor()
{
    return PropertyEditorAppearance::qColor(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
}

QImage StylesContentViewBaseSubViewTitleButton::tintedImage(const QImage& mask, const QColor& color)
{
    if (mask.isNull())
        return QImage();
    QImage tinted = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceIn replaces the mask's colours but keeps its alpha: a pixel with alpha 128 filled with
    // an opaque colour gets that colour at about half strength, and a transparent one stays
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), tinted.size()), color);
    painter.end();
    tinted.setDevicePixelRatio(mask.devicePixelRatio());
    return tinted;
}

void StylesContentViewBaseSubViewTitleButton::updateButtonIcon()
{
    m_tintedIcon = tintedImage(m_iconMask, tintColor());
    update();
}

void StylesContentViewBaseSubViewTitleButton::setDrawingOpacity(double opacity, int milliseconds)
{
    if (m_fade) {
        QVariantAnimation* running = m_fade;
        // The animation deletes itself when stopped, so the member is cleared first and never
        // refers to it afterwards.
        m_fade = nullptr;
        running->stop();
    }
    if (milliseconds <= 0 || opacity == m_drawingOpacity) {
        m_drawingOpacity = opacity;
        update();
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(milliseconds);
    // Starts from the opacity drawn now, not from the old target. A fade from 0.25 to 1.0
    // interrupted at 0.6 goes back from 0.6 without a jump.
    fade->setStartValue(m_drawingOpacity);
    fade->setEndValue(opacity);
    QObject::connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_drawingOpacity = value.toDouble();
        update();
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void StylesContentViewBaseSubViewTitleButton::paintEvent(QPaintEvent*)
{
    if (m_tintedIcon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled down to fit, never up, centred.
    const QSizeF size = PropertyEditorImages::sizeFittingInto(PropertyEditorImages::pointSizeOfImage(m_tintedIcon),
                                                              QSizeF(width(), height()));
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    // The pressed factor multiplies the fade opacity: 1.0 becomes 0.6, and 0.25 becomes 0.15.
    painter.setOpacity(m_drawingOpacity * (isDown() ? 0.6 : 1.0));
    painter.drawImage(target, m_tintedIcon);
}
