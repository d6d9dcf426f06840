/*
 * Draws a push button whose fill, gloss and title are worked out by the geometry class from the
 * current state. Event handlers change the state flags and then call updateLook(), which plays a
 * pending enabling animation and schedules a repaint. An animation writes its elapsed seconds into
 * an optional member; paintEvent() reads it and leaves the effect out while the optional is empty.
 * The action can run from a mouse release or from a key press.
 */
#include "core/ml/qt/MNMLGenerateButton.h"

#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using Geometry = MNMLGenerateButtonGeometry;

// Goes through generic RGB first, so that components 0 to 3 can be read as red, green, blue and
// alpha whatever colour space the colour came in.
QColor qColor(const platform::Color& color)
{
    const platform::Color rgb = color.toGenericRGB();
    return QColor::fromRgbF(float(rgb.components[0]), float(rgb.components[1]), float(rgb.components[2]), float(rgb.components[3]));
}

bool animationsAreOn()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

} // namespace

MNMLGenerateButton::MNMLGenerateButton(QWidget* parent) : QWidget(parent)
{
    setObjectName("MNMLGenerateButton");
    // Focus comes by the Tab key only; a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    auto bundle = platform::Bundle::named("core");
    m_title = QString::fromStdString(bundle ? bundle->localizedStringForKey("_ML_RegenerateButton") : "_ML_RegenerateButton");
    // Made disabled: the sheet enables it once a prompt can be generated.
    setEnabled(false);
    m_needsAnimationForEnabledOnUpdate = false;
}

// Static, and it hides QWidget::font(): measuring in sizeThatFits() and drawing in paintEvent()
// both use this font, so the title fits the size that was asked for it.
QFont MNMLGenerateButton::font()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(int(Geometry::kFontSize));
    return font;
}

void MNMLGenerateButton::setTitle(const QString& title)
{
    // The preferred size depends on the title's width, so layouts must be told to ask again;
    // update() alone would only repaint at the old size.
    m_title = title;
    updateGeometry();
    update();
}

QSize MNMLGenerateButton::sizeThatFits(QSize) const
{
    const platform::Size size = Geometry::sizeThatFits(QFontMetricsF(font()).horizontalAdvance(m_title));
    return QSize(int(size.width), int(size.height));
}

QColor MNMLGenerateButton::currentFillColor() const
{
    auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    return qColor(Geometry::fillColor(isActiveWindow(), isEnabled(), m_mouseIsDown, appearance->generalTint(), appearance->accentColor()));
}

QVariantAnimation* MNMLGenerateButton::startAnimation(double seconds, std::optional<double>& time)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(seconds);
    animation->setDuration(int(seconds * 1000));
    time = 0.0;
    QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this, &time](const QVariant& value) {
        time = value.toDouble();
        update();
    });
    QObject::connect(animation, &QVariantAnimation::finished, this, [this, &time] {
        // An empty time ends the effect, and the repaint then shows the button at rest.
        time.reset();
        update();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

void MNMLGenerateButton::showGlossyFlashAnimation()
{
    // A sweep under way is left to finish. The QPointer turns null once the finished animation has
    // deleted itself, hence the null test before state().
    if ((m_gloss && m_gloss->state() == QAbstractAnimation::Running) || !animationsAreOn())
        return;
    m_gloss = startAnimation(Geometry::kGlossDuration, m_glossTime);
}

void MNMLGenerateButton::updateLook()
{
    // The flag is cleared at once, so calls caused by a press or a window change only repaint. If
    // the button is disabled and enabled again during a pop, that pop runs on and the count
    // doesn't rise.
    if (m_needsAnimationForEnabledOnUpdate) {
        m_needsAnimationForEnabledOnUpdate = false;
        if (!popAnimationIsRunning() && animationsAreOn()) {
            m_pop = startAnimation(Geometry::kPopDuration, m_popTime);
            ++m_enablingAnimationCount;
        }
        showGlossyFlashAnimation();
    }
    update();
}

void MNMLGenerateButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling forgets a press in progress, so the release that follows it can't run the
        // action.
        if (isEnabled())
            m_needsAnimationForEnabledOnUpdate = true;
        else
            m_mouseIsDown = false;
        updateLook();
    } else if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange) {
        // Fill and title colour depend on whether the window is active and on the palette.
        updateLook();
    }
}

void MNMLGenerateButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseIsDown = true;
    updateLook();
}

void MNMLGenerateButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseIsDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared and repainted before the action runs, so the action finds the button already
    // released. Dragging out of the button before letting go cancels the click.
    m_mouseIsDown = false;
    updateLook();
    if (isEnabled() && rect().contains(event->position().toPoint()) && m_action)
        m_action(*this);
}

void MNMLGenerateButton::keyPressEvent(QKeyEvent* event)
{
    // Keys act on the press and leave the mouse state alone. When the button is disabled or has no
    // action, the key goes to the base class.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled() && m_action) {
        m_action(*this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MNMLGenerateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, Geometry::kCornerRadius, Geometry::kCornerRadius);
    painter.fillPath(shape, currentFillColor());

    // The stripe is drawn around the origin after moving the origin to its centre, so it turns
    // about its own middle. The rotation constant is in radians and QPainter wants degrees. Saving
    // and restoring keeps clip, opacity and transform away from the title.
    if (m_glossTime) {
        painter.save();
        painter.setClipPath(shape);
        const platform::Size size(bounds.width(), bounds.height());
        const platform::Rect gloss = Geometry::glossFrame(size);
        painter.setOpacity(Geometry::glossOpacity(*m_glossTime));
        painter.translate(Geometry::glossCentreX(size, *m_glossTime), bounds.height() / 2);
        painter.rotate(Geometry::kGlossRotation * 180 / M_PI);
        painter.fillRect(QRectF(-gloss.size.width / 2, -gloss.size.height / 2, gloss.size.width, gloss.size.height), Qt::white);
        painter.restore();
    }

    auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const QFont titleFont = font();
    const QFontMetricsF metrics(titleFont);
    const platform::Rect frame = Geometry::titleFrame(platform::Size(bounds.width(), bounds.height()),
                                                      platform::Size(metrics.horizontalAdvance(m_title), metrics.height()));
    const QRectF titleRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    painter.setOpacity(Geometry::titleOpacity(isEnabled(), appearance->generalTint()));
    // Scales about the title's centre: with the centre at x = 50 and a scale of 1.2, a point at 60
    // lands on 62 and the centre stays put.
    if (m_popTime) {
        const double scale = Geometry::popScale(*m_popTime);
        painter.translate(titleRect.center());
        painter.scale(scale, scale);
        painter.translate(-titleRect.center());
    }
    painter.setFont(titleFont);
    painter.setPen(isEnabled() && isActiveWindow() ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignCenter, m_title);
}
