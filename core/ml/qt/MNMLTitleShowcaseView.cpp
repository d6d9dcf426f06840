/*
 * Tints letter masks once into pictures shared by the views of the process and paints them at
 * frames laid out for the current bounds. A repeating timer starts the flights, animations write
 * their elapsed seconds into optionals, and paintEvent() turns these into opacity, scale, spin and
 * dot positions. A new tint rebuilds the shared pictures, a moved letter rectangle restarts the
 * decorations, and the last view destroyed empties the cache. The decoration count is the switch:
 * while it is zero, no flight starts and no dot is painted.
 */
#include "core/ml/qt/MNMLTitleShowcaseView.h"

#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <string>

namespace {

using Geometry = MNMLTitleShowcaseGeometry;

// An empty tint means the pictures have yet to be made. A set tint doesn't promise that each mask
// could be loaded, so painting still tests the images for null.
struct SharedLetters {
    int alive = 0;
    std::optional<std::int32_t> tint;
    std::array<QImage, Geometry::kLetterCount> letters;
    QImage overlay;
};

SharedLetters& shared()
{
    static SharedLetters letters;
    return letters;
}

QColor qColor(const platform::Color& color)
{
    const platform::Color rgb = color.toGenericRGB();
    return QColor::fromRgbF(float(rgb.components[0]), float(rgb.components[1]), float(rgb.components[2]), float(rgb.components[3]));
}

// The mask's coverage filled with the colour.
QImage tintedMask(const std::string& name, const QColor& color)
{
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForImageResource(name) : std::string();
    QImage mask(QString::fromStdString(path));
    // A mask that can't be loaded gives a null image, which paintEvent() skips.
    if (mask.isNull())
        return {};
    QImage tinted = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceIn keeps the fill colour but multiplies it by the alpha already there, so the mask's
    // own colours don't matter: where its alpha is 128 of 255, an opaque colour comes out about
    // half transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

// Leaves the count of views alone, because this also runs during a re-tint while views are alive.
void releaseCachedTitleLetterImageRefs()
{
    auto& letters = shared();
    letters.tint.reset();
    letters.letters = {};
    letters.overlay = QImage();
}

QRectF qRect(const platform::Rect& rect)
{
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

} // namespace

MNMLTitleShowcaseView::MNMLTitleShowcaseView(QWidget* parent) : QWidget(parent)
{
    setObjectName("MNMLTitleShowcaseView");
    setAttribute(Qt::WA_TranslucentBackground);
    // Counted here and uncounted in the destructor; the pair decides when the shared pictures go.
    ++shared().alive;
    m_animationRepeatTimer.setInterval(int(Geometry::kRepeatInterval * 1000));
    // Only connected here: the timer stays idle until addProgressFlyingDecorationsAnimation()
    // starts it.
    QObject::connect(&m_animationRepeatTimer, &QTimer::timeout, this, [this] { animateProgressFlyingDecorations(); });
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [this](const auto&) { updateForChangedAppearance(); });
    // The first view fills the shared cache here; a later one with the same tint finds it ready.
    updateTitleArtworkLayers();
    layoutLayers();
}

MNMLTitleShowcaseView::~MNMLTitleShowcaseView()
{
    // The observer's callback holds a bare `this`, so it is removed before anything else is taken
    // down.
    m_appearanceObserver.remove();
    m_animationRepeatTimer.stop();
    if (--shared().alive == 0)
        releaseCachedTitleLetterImageRefs();
}

int MNMLTitleShowcaseView::aliveMNMLTitleShowcaseViews()
{
    return shared().alive;
}

std::optional<std::int32_t> MNMLTitleShowcaseView::cachedImageRefsForTitleShowcaseLettersGeneralTint()
{
    return shared().tint;
}

QImage MNMLTitleShowcaseView::cachedLetterImage(int letter)
{
    // Letters count from 1 and the array from 0: letter 8 is element 7, while 0 or 9 gives a null
    // image.
    return letter >= 1 && letter <= Geometry::kLetterCount ? shared().letters[std::size_t(letter - 1)] : QImage();
}

QImage MNMLTitleShowcaseView::cachedOverlayImage()
{
    return shared().overlay;
}

bool MNMLTitleShowcaseView::animationsAreOn()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

void MNMLTitleShowcaseView::updateTitleArtworkLayers()
{
    auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const std::int32_t tint = appearance->generalTint();
    auto& letters = shared();
    // An empty optional differs from any number, so the first call builds the pictures. When
    // several views hear of the same change, the first to be told rebuilds them and the others
    // only repaint.
    if (letters.tint != tint) {
        releaseCachedTitleLetterImageRefs();
        const platform::Color accent = appearance->accentColor();
        for (int n = 1; n <= Geometry::kLetterCount; ++n)
            letters.letters[std::size_t(n - 1)] = tintedMask("MLContentGenerationLogo_Letter" + std::to_string(n),
                                                             qColor(Geometry::letterColor(n, tint, accent)));
        // The overlay takes the colour of the letter it lies on.
        letters.overlay = tintedMask("MLContentGenerationLogo_Letter" + std::to_string(Geometry::kLetterWithOverlay) + "_Overlay",
                                     qColor(Geometry::letterColor(Geometry::kLetterWithOverlay, tint, accent)));
        letters.tint = tint;
    }
    update();
}

QSize MNMLTitleShowcaseView::sizeThatFits(QSize size) const
{
    const platform::Size fitted = Geometry::sizeThatFits(platform::Size(size.width(), size.height()));
    return QSize(int(fitted.width), int(fitted.height));
}

void MNMLTitleShowcaseView::layoutLayers()
{
    const auto layout = Geometry::layoutForBounds(platform::Size(width(), height()));
    // Compared before m_layout is overwritten, and the new layout is stored before the restart, so
    // later flights are placed from the new rectangle.
    const bool moved = layout.rectOfAllLetters != m_layout.rectOfAllLetters;
    m_layout = layout;
    // The dots are placed from the letters: only letters that moved start them again.
    if (moved)
        updateProgressFlyingDecorationsAnimationForChangedFrame();
    update();
}

QRectF MNMLTitleShowcaseView::rectOfAllLetterLayers() const
{
    return qRect(m_layout.rectOfAllLetters);
}

void MNMLTitleShowcaseView::addOrderInAnimation()
{
    layoutLayers();
    // Set even when animations are off; the letters then simply stand in their final state.
    m_didAlreadyShownOrderInAnimationOnce = true;
    if (!animationsAreOn())
        return;
    // Stopping an animation before its end doesn't emit finished(), so the old one can't clear the
    // time that is set for the new one below.
    if (m_orderIn)
        m_orderIn->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(Geometry::kOrderInDuration);
    animation->setDuration(int(Geometry::kOrderInDuration * 1000));
    m_orderInTime = 0.0;
    QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_orderInTime = value.toDouble();
        update();
    });
    QObject::connect(animation, &QVariantAnimation::finished, this, [this] {
        m_orderInTime.reset();
        update();
    });
    m_orderIn = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MNMLTitleShowcaseView::addProgressFlyingDecorationsAnimation()
{
    // Calling this again while the decorations are on changes nothing, so the running interval
    // isn't put off.
    if (m_flyingDecorationCount > 0)
        return;
    m_flyingDecorationCount = Geometry::kDecorationCount;
    m_animationRepeatTimer.stop();
    // The first flight starts after one interval, as every later one.
    m_animationRepeatTimer.start();
    update();
}

void MNMLTitleShowcaseView::animateProgressFlyingDecorations()
{
    // The timer keeps ticking while animations are off, and the preference is read on each tick,
    // so turning it on takes effect at the next one.
    if (m_flyingDecorationCount == 0 || !animationsAreOn())
        return;
    if (m_flight)
        m_flight->stop();
    // Long enough for the overlay's spin to finish, as that starts kSpinBegin seconds into the
    // flight.
    const double duration = Geometry::kSpinBegin + Geometry::kSpinDuration;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(duration);
    animation->setDuration(int(duration * 1000));
    m_flightTime = 0.0;
    QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_flightTime = value.toDouble();
        update();
    });
    QObject::connect(animation, &QVariantAnimation::finished, this, [this] {
        m_flightTime.reset();
        update();
    });
    m_flight = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MNMLTitleShowcaseView::showFlightAtTime(double seconds)
{
    // Paused, not stopped, so that no later value overwrites the chosen moment and the animation
    // isn't deleted. The next tick of the timer may replace it with a new flight.
    if (m_flight)
        m_flight->pause();
    m_flightTime = seconds;
    update();
}

void MNMLTitleShowcaseView::updateProgressFlyingDecorationsAnimationForChangedFrame()
{
    if (m_flyingDecorationCount == 0)
        return;
    // The stop must come first, since adding returns early while the count is above zero. The
    // restart also begins a fresh interval, so resizing puts off the next flight.
    stopProgressFlyingDecorationsAnimation();
    addProgressFlyingDecorationsAnimation();
}

void MNMLTitleShowcaseView::stopProgressFlyingDecorationsAnimation()
{
    m_animationRepeatTimer.stop();
    m_flyingDecorationCount = 0;
    if (m_flight)
        m_flight->stop();
    // A flight stopped early never reaches finished(), so its time is cleared by hand; otherwise
    // the overlay would stay frozen in mid-spin.
    m_flightTime.reset();
    update();
}

void MNMLTitleShowcaseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

bool MNMLTitleShowcaseView::event(QEvent* event)
{
    // The base class goes first, and its answer is returned unchanged: this override only watches
    // the events.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        // Leaving the window ends the progress animation; it is added again by whoever shows it.
        QWidget* now = parentWidget() ? window() : nullptr;
        // Moving to another parent in the same window keeps the animation. A view without a parent
        // counts as having no window, since window() would then return the view itself.
        if (m_window && now != m_window)
            stopProgressFlyingDecorationsAnimation();
        m_window = now;
    } else if (event->type() == QEvent::Show && !m_window) {
        // A parent passed to the constructor is set before this override can be reached, so the
        // window is noted at the first show instead.
        m_window = window();
    }
    return handled;
}

// Called twice per paint, before and after the letters. The sign of zPosition puts a dot in
// exactly one of the passes, with 0 counted as front.
void MNMLTitleShowcaseView::paintDots(QPainter& painter, bool front) const
{
    if (m_flyingDecorationCount == 0 || !m_flightTime)
        return;
    const QColor accent = qColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor());
    for (const auto& dot : Geometry::dotsAtTime(m_layout.rectOfAllLetters, *m_flightTime)) {
        if (dot.opacity <= 0 || (dot.zPosition >= 0) != front)
            continue;
        painter.setOpacity(dot.opacity);
        painter.setBrush(accent);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(dot.centre.x, dot.centre.y), dot.diameter / 2, dot.diameter / 2);
    }
    // The letters are drawn with the same painter, so the last dot's opacity mustn't leak into
    // them.
    painter.setOpacity(1);
}

void MNMLTitleShowcaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintDots(painter, false);
    // Without an order-in under way, the time is that of its end, so the letters are drawn as the
    // animation leaves them.
    const double t = m_orderInTime.value_or(Geometry::kOrderInDuration);
    for (int k = 0; k < Geometry::kLetterCount; ++k) {
        const QRectF frame = qRect(m_layout.letterFrames[std::size_t(k)]);
        const QImage& letter = shared().letters[std::size_t(k)];
        const double opacity = Geometry::orderInOpacity(k, t);
        const double scale = Geometry::orderInScale(k, t);
        if (!letter.isNull() && opacity > 0 && scale > 0) {
            painter.save();
            painter.setOpacity(opacity);
            painter.translate(frame.center());
            painter.scale(scale, scale);
            painter.translate(-frame.center());
            painter.drawImage(frame, letter);
            painter.restore();
        }
        // kLetterWithOverlay counts from 1 while k counts from 0, hence the added one.
        if (k + 1 != Geometry::kLetterWithOverlay || shared().overlay.isNull())
            continue;
        const double overlayOpacity = Geometry::orderInOverlayOpacity(k, t);
        if (overlayOpacity <= 0)
            continue;
        painter.save();
        painter.setOpacity(overlayOpacity);
        painter.translate(0, Geometry::orderInOverlayOffset(frame.height(), k, t));
        // The spin about the vertical axis, seen flat: the picture narrows and turns over.
        const double angle = m_flightTime ? Geometry::spinAngleAtTime(*m_flightTime) : 0.0;
        painter.translate(frame.center());
        // The cosine is the visible width: 1 at angle 0, 0 at a quarter turn when the picture is
        // edge-on, and -1 at half a turn, which mirrors it. The translations around it keep the
        // frame's centre in place.
        painter.scale(std::cos(angle), 1);
        painter.translate(-frame.center());
        painter.drawImage(frame, shared().overlay);
        painter.restore();
    }
    paintDots(painter, true);
}
