/*
 * Draws a word from one image per character, with small version text and an optional badge, and
 * animates their arrival. Loading and tinting come first and put every part in its resting state,
 * then the layout computes frames from the contents rectangle. The animation runs on a clock in
 * seconds and rewrites only opacities, offsets and scales, so a resize during the flight changes
 * the frames without disturbing it. Painting combines the two sets of values.
 */
#include "app/shell/startup/AppTitleShowcaseView.h"

#include "app/shell/startup/StartupShowcaseImages.h"
#include "core/render/MNAppearanceHelper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Seven characters; with the version digit that makes eight images, which is why both tables below
// have eight entries.
const QString kName = QStringLiteral("Mondrel");
// Per character, in points: moves it and everything after it; moves only its own image.
constexpr double kAdvanceAdjustment[] = {-1, -1, 0, 0, -1, 0, -1, 17};
// An entry here shifts one frame without changing where the next character starts. In the table
// above, the last entry, 17, opens the gap before the version digit.
constexpr double kPositionNudge[] = {-1, 0, -1, -1, -1, -1, -1, -1};
constexpr double kFlight = 1.5;
// Seconds on the animation's clock, like the other begin and duration values here.
constexpr double kVersionBegin = 4, kVersionDuration = 0.45;
// The fade outlasts the scaling: at 5.75 s the badge has its final size but an opacity of only
// 0.75 / 1.25 = 0.6.
constexpr double kBadgeBegin = 5, kBadgeScaleDuration = 0.75, kBadgeFadeDuration = 1.25;
constexpr double kBadgeAngle = 0.2; // radians

QColor qColor(const platform::Color& color)
{
    // A gray colour carries its one brightness in the first component, so that is used for red,
    // green and blue.
    if (color.space == platform::ColorSpace::Gray)
        return QColor::fromRgbF(float(color.components[0]), float(color.components[0]), float(color.components[0]),
                                float(color.alpha()));
    return QColor::fromRgbF(float(color.components[0]), float(color.components[1]), float(color.components[2]),
                            float(color.alpha()));
}

QImage tinted(const QImage& mask, const QColor& colour)
{
    // A painter cannot draw on a null image, so a missing mask stays a null image, which painting
    // skips.
    if (mask.isNull())
        return {};
    QImage image = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the mask's alpha and replaces its colour, so soft edges survive the tinting.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in points on an image with a pixel ratio, hence the size in points and not
    // in pixels.
    painter.fillRect(QRectF(QPointF(), image.deviceIndependentSize()), colour);
    return image;
}

double progressOf(double seconds, double begin, double duration)
{
    // Stays 0 before the part's turn and 1 after it. With begin 0.5 and duration 1.5, 1.25 s gives
    // 0.5.
    return std::clamp((seconds - begin) / duration, 0.0, 1.0);
}

} // namespace

AppTitleShowcaseView::AppTitleShowcaseView(bool isBeta, QString versionNumber, QWidget* parent)
    : QWidget(parent), m_isBeta(isBeta), m_versionNumber(std::move(versionNumber))
{
    setObjectName("appTitleShowcaseView");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_versionFont = font();
    m_versionFont.setPixelSize(11);
    m_versionFont.setBold(true);
    // A new appearance recolours the characters at once, without playing the animation again.
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr,
        [this](const platform::Notification&) { createLayers(); });
    createLayers();
}

std::vector<QString> AppTitleShowcaseView::titleImageNamesForVersion(const QString& versionNumber)
{
    std::vector<QString> names;
    for (QChar character : kName)
        names.push_back(QStringLiteral("StartupWindowLetters_") + character);
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9. "3.2" adds the
    // image for 3, while an empty version adds nothing.
    if (!versionNumber.isEmpty() && versionNumber.front().isDigit() && versionNumber.front().unicode() < 128)
        names.push_back(QStringLiteral("StartupWindowLetters_") + versionNumber.front());
    return names;
}

void AppTitleShowcaseView::createLayers()
{
    // A running animation would overwrite the resting values set below on its next tick. A change
    // of appearance during the flight therefore ends it with the title in place.
    if (m_animation)
        m_animation->stop();
    m_characters.clear();
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    m_textColor = qColor(helper->invertedOpaqueBackgroundColor());
    // A character whose image is missing still gets an entry, so the indices keep matching the
    // spacing tables.
    for (const QString& name : titleImageNamesForVersion(m_versionNumber)) {
        Character character;
        character.mask = startupShowcaseImageNamed(name, false);
        character.mask2x = startupShowcaseImageNamed(name, true);
        character.tinted = tinted(character.mask, m_textColor);
        character.tinted2x = tinted(character.mask2x, m_textColor);
        m_characters.push_back(std::move(character));
    }
    // Loaded at 2x only: painting fits it into a fixed rectangle, so its pixel ratio does not
    // affect its size.
    m_badge = m_isBeta ? startupShowcaseImageNamed("StartupWindowBeta", true) : QImage();
    m_versionOffset = {};
    m_versionOpacity = 1;
    m_badgeScale = 1;
    m_badgeOpacity = 1;
    layoutLayers();
}

QRectF AppTitleShowcaseView::versionTextRect() const
{
    if (!hasVersionText())
        return {};
    const QFontMetricsF metrics(m_versionFont);
    const QSizeF size(std::ceil(metrics.horizontalAdvance(m_versionNumber)), std::ceil(metrics.height()));
    // The stored position is the lower left corner, while QRectF wants the upper left one, so the
    // height is subtracted.
    return QRectF(m_versionPosition - QPointF(0, size.height()), size);
}

void AppTitleShowcaseView::resizeEvent(QResizeEvent*)
{
    layoutLayers();
}

void AppTitleShowcaseView::layoutLayers()
{
    // The contents rectangle is the title's place; the margins around it are room for the
    // characters in flight.
    const QRectF bounds = contentsRect();
    const QRectF R = bounds.adjusted(10, 0, -10, 0);
    // Without room or characters the earlier frames stay as they are.
    if (bounds.width() <= 0 || bounds.height() <= 0 || m_characters.empty())
        return;
    auto adjustment = [](const double (&table)[8], std::size_t k) { return k < 8 ? std::trunc(table[k]) : 0.0; };
    double total = 0, tallest = 0;
    for (std::size_t k = 0; k < m_characters.size(); ++k) {
        // Sizes in points come from the 1x mask alone; the 2x image is drawn into the same frame.
        const QSizeF size = m_characters[k].mask.deviceIndependentSize();
        total += adjustment(kAdvanceAdjustment, k) + size.width();
        tallest = std::max(tallest, size.height());
    }
    total = std::trunc(total);
    // Both are tested because the eight spacing adjustments add up to 13 even when no image has a
    // width. A height of zero would also be a divisor below.
    if (!(total > 0) || !(tallest > 0))
        return;
    // The title is only ever scaled down.
    double s = total > R.width() ? R.width() / total : 1.0;
    // The height can only reduce the scale further, so the tighter of the two limits wins.
    if (s * tallest > R.height())
        s = R.height() / tallest;
    // Starts half the scaled word left of the centre. A total of 300 in a width of 240 gives a
    // scale of 0.8 and a start 120 points left of it.
    double x = R.x() + R.width() / 2 - std::trunc(total / 2) * s;
    for (std::size_t k = 0; k < m_characters.size(); ++k) {
        const QSizeF size = m_characters[k].mask.deviceIndependentSize();
        // The adjustment is scaled with the images, so the spacing keeps its proportions when the
        // word shrinks.
        const double xk = x + adjustment(kAdvanceAdjustment, k) * s;
        Character& character = m_characters[k];
        character.frame = QRectF(xk + adjustment(kPositionNudge, k) * s, R.y() + (R.height() - size.height() * s) / 2,
                                 size.width() * s, size.height() * s);
        x = xk + size.width() * s;
        // The version number starts at the third character's lower right corner, 2 points below.
        if (k == 2)
            m_versionPosition = QPointF(std::round(character.frame.right()), std::round(character.frame.bottom() + 2));
    }
    // Measured from the lower right corner of the contents rectangle, independent of the word's
    // scale.
    m_badgeCentre = QPointF(bounds.x() + bounds.width() - 70, bounds.y() + bounds.height() - 10);
    update();
}

double AppTitleShowcaseView::orderInDuration() const
{
    // The last of eight characters lands at 0.5 + 7/3 + 1.5, about 4.33 s; version text extends
    // that to 4.45 s and a badge to 6.25 s. The size is tested first because subtracting 1 from an
    // unsigned zero would wrap.
    double end = 0.5 + double(m_characters.size() > 0 ? m_characters.size() - 1 : 0) / 3 + kFlight;
    if (hasVersionText())
        end = std::max(end, kVersionBegin + kVersionDuration);
    if (hasBadge())
        end = std::max(end, kBadgeBegin + kBadgeFadeDuration);
    return end;
}

void AppTitleShowcaseView::addOrderInAnimations()
{
    // A second call starts over; two animations running together would both write the same values.
    if (m_animation)
        m_animation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    // The end value in seconds matches the duration in milliseconds, so with the default linear
    // curve the animated value is the elapsed time.
    animation->setEndValue(orderInDuration());
    animation->setDuration(int(std::lround(orderInDuration() * 1000)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { showAnimationTime(value.toDouble()); });
    m_animation = animation;
    // Hides the parts at once, so the title at rest is not painted before the first tick.
    showAnimationTime(0);
    // The animation deletes itself when it stops, and the QPointer then becomes null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AppTitleShowcaseView::showAnimationTime(double seconds)
{
    const QEasingCurve easeOut = startupShowcaseEaseOut();
    // Half of this is the index that flies straight down. With eight characters, index 0 starts
    // 320 points to the left, index 4 at no sideways offset and index 7 240 points to the right.
    const double n = double(m_characters.size());
    for (std::size_t k = 0; k < m_characters.size(); ++k) {
        Character& character = m_characters[k];
        const double begin = 0.5 + double(k) / 3;
        const double progress = progressOf(seconds, begin, kFlight);
        const double eased = easeOut.valueForProgress(progress);
        // Opacity follows the linear progress; only position and scale are eased.
        character.opacity = progress;
        // From twice the size, spread out around the centre and 30 points up, into the word.
        character.offset = QPointF((double(k) - n / 2) * 80, -30) * (1 - eased);
        character.scale = 2 - eased;
    }
    if (hasVersionText()) {
        const double progress = progressOf(seconds, kVersionBegin, kVersionDuration);
        m_versionOpacity = progress;
        // Slides in from 100 points to the right.
        m_versionOffset = QPointF(100 * (1 - easeOut.valueForProgress(progress)), 0);
    }
    if (hasBadge()) {
        m_badgeScale = 1.2 - 0.2 * easeOut.valueForProgress(progressOf(seconds, kBadgeBegin, kBadgeScaleDuration));
        m_badgeOpacity = progressOf(seconds, kBadgeBegin, kBadgeFadeDuration);
    }
    update();
}

void AppTitleShowcaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool high = devicePixelRatioF() > 1.0;
    for (const Character& character : m_characters) {
        // Falls back to the 1x image when a dense screen has no 2x one.
        const QImage& image = high && !character.tinted2x.isNull() ? character.tinted2x : character.tinted;
        if (character.opacity <= 0 || image.isNull())
            continue;
        painter.save();
        painter.setOpacity(character.opacity);
        // The origin moves to the character's centre first, so that scaling grows it around its
        // middle and not from a corner.
        painter.translate(character.frame.center() + character.offset);
        painter.scale(character.scale, character.scale);
        painter.drawImage(QRectF(-character.frame.width() / 2, -character.frame.height() / 2, character.frame.width(),
                                 character.frame.height()),
                          image);
        painter.restore();
    }
    if (hasVersionText() && m_versionOpacity > 0) {
        painter.save();
        painter.setOpacity(m_versionOpacity);
        painter.setFont(m_versionFont);
        // Read at every paint, unlike the character colour, which is baked into the tinted images.
        painter.setPen(qColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor()));
        painter.drawText(versionTextRect().translated(m_versionOffset), Qt::AlignLeft | Qt::AlignBottom, m_versionNumber);
        painter.restore();
    }
    if (hasBadge() && m_badgeOpacity > 0) {
        painter.save();
        painter.setOpacity(m_badgeOpacity);
        painter.translate(m_badgeCentre);
        // rotate takes degrees, clockwise when positive; 0.2 radians become about 11.5 degrees
        // counterclockwise.
        painter.rotate(-kBadgeAngle * 180 / M_PI);
        painter.scale(m_badgeScale, m_badgeScale);
        painter.drawImage(QRectF(-50, -30, 100, 60), m_badge);
        painter.restore();
    }
}
