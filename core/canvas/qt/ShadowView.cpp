/*
 * Draws a shadow whose look is computed by a model. The setters and the window's activation events
 * change the model and then call apply(), which reloads the image if needed and moves
 * m_displayedOpacity to the model's target, at once or through the animation. paintEvent() uses
 * that displayed opacity and not the target, so a fade is visible step by step.
 */
#include "core/canvas/qt/ShadowView.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVImageHelper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

ShadowView::ShadowView(QWidget* parent) : QWidget(parent)
{
    // Clicks go through to whatever lies under the shadow.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_displayedOpacity = value.toDouble();
        update();
    });
}

ShadowView::~ShadowView()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

bool ShadowView::windowIsMain() const
{
    return window() && window()->isActiveWindow();
}

void ShadowView::setType(std::int32_t type)
{
    m_model.setType(type);
    apply();
}

void ShadowView::setDirection(std::int32_t direction)
{
    m_model.setDirection(direction);
    apply();
}

void ShadowView::setShadowOpacity(double opacity)
{
    m_model.setShadowOpacity(opacity);
    apply();
}

void ShadowView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget may have been moved to another window since it was last shown, so the filter
    // moves along with it.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        // A shadow that is itself the window needs no filter, as changeEvent() already sees its
        // activation.
        if (m_watchedWindow && m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    m_model.setWindowIsMain(windowIsMain());
    apply();
}

void ShadowView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        m_model.setWindowIsMain(windowIsMain());
        apply();
    }
}

bool ShadowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
        // The event type itself gives the new state, so nothing depends on when isActiveWindow()
        // is updated.
        m_model.setWindowIsMain(event->type() == QEvent::WindowActivate);
        apply();
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowView::apply()
{
    const auto& image = m_model.imageLayer();
    const std::string name = image ? image->imageName : std::string();
    // apply() runs on each change, so the PNG is loaded only when its name differs. An empty name
    // drops the image.
    if (name != m_imageName) {
        m_imageName = name;
        m_image = name.empty() ? QImage() : MNQtColor::qImage(HVImageHelper::createImageRefFromPNGNamed(name));
    }
    const double target = m_model.effectiveOpacity();
    const double duration = m_model.lastUpdateAnimationDuration();
    // Stopped first, so a new fade starts from the opacity now on screen: one from 0 to 0.8
    // interrupted at 0.5 goes on from 0.5.
    m_animation->stop();
    if (duration > 0 && target != m_displayedOpacity) {
        m_animation->setStartValue(m_displayedOpacity);
        m_animation->setEndValue(target);
        // The model's duration is in seconds and Qt wants milliseconds, so 0.25 becomes 250.
        m_animation->setDuration(static_cast<int>(duration * 1000));
        m_animation->start();
    } else {
        m_displayedOpacity = target;
    }
    update();
}

void ShadowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // A gradient takes precedence over an image. A start point of (0, 1) maps to the top left
    // corner.
    if (const auto& gradient = m_model.gradientLayer()) {
        // Unit points are y up; the widget is y down.
        const QPointF start(bounds.left() + gradient->startPoint.x * bounds.width(),
                            bounds.bottom() - gradient->startPoint.y * bounds.height());
        const QPointF end(bounds.left() + gradient->endPoint.x * bounds.width(),
                          bounds.bottom() - gradient->endPoint.y * bounds.height());
        QLinearGradient fill(start, end);
        // The opacity goes into the start colour's alpha, so the painter's own opacity stays at 1
        // here.
        fill.setColorAt(0, QColor::fromRgbF(0, 0, 0, static_cast<float>(m_displayedOpacity)));
        fill.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
        painter.fillRect(bounds, fill);
    } else if (m_model.imageLayer() && !m_image.isNull()) {
        painter.setOpacity(m_displayedOpacity);
        painter.drawImage(bounds, m_image);
    }
}
