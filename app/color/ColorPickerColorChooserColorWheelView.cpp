/*
 * Shows a disc of hues (angle) and saturations (distance from the centre) at the current
 * brightness, and turns presses and drags on it into colours for the chooser view. Setters and
 * resizing recompute the cached wheel image and the frames of the handle and markers, which
 * paintEvent then draws. The marker frames serve twice, for painting and as the targets a press
 * can snap to. A pick is reported to the chooser view, and the handle moves when setHAndSAndVAndA
 * or another caller of update() runs. Geometry is y-up relative to the frame, while the widget
 * itself is kOutset larger on each side.
 */
#include "app/color/ColorPickerColorChooserColorWheelView.h"

#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/PanelGeometry.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/model/MNPreferenceController.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "platform/foundation/UserDefaults.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

double unit(double component)
{
    // Written as a negation so that NaN, too, becomes 0.
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

// The point at hue h and saturation s of the disc in R, in single precision as the handle and
// the markers are placed; the centre of R when either coordinate is not a number.
platform::Point pointOnWheel(const platform::Rect& R, double h, double s)
{
    // A full turn is hue 1, counted from the right and, as y points up, through the top: hue 0 at
    // saturation 1 is the rightmost point of the rim and hue 0.25 the topmost.
    const float angle = kTwoPi * float(h);
    float x = float(R.origin.x + R.size.width / 2) + float(s) * float(R.size.width / 2) * std::cos(angle);
    float y = float(R.origin.y + R.size.height / 2) + float(s) * float(R.size.height / 2) * std::sin(angle);
    if (std::isnan(x) || std::isnan(y)) {
        x = float(R.origin.x + R.size.width / 2);
        y = float(R.origin.y + R.size.height / 2);
    }
    return platform::Point(x, y);
}

// Hue of a point of the unit disc: 1 at the centre, else the angle from the positive x axis.
double hueOfDiscPoint(double nx, double ny, double d)
{
    // The centre has no angle, and dividing by d would give NaN.
    if (d == 0.0)
        return 1.0;
    // Rounding can push nx / d slightly past 1, where acos returns NaN, hence the clamp. acos
    // covers just the upper half of the disc, so points below the centre are mirrored: (0, -1)
    // first gives 0.25 and then 1 - 0.25 = 0.75.
    double hue = std::acos(std::clamp(nx / d, -1.0, 1.0)) / (2.0 * std::numbers::pi);
    if (ny < 0)
        hue = 1.0 - hue;
    return hue;
}

bool userDefault(const char* key)
{
    return MNPreferenceController::userDefaults().boolForKey(key);
}

} // namespace

ColorPickerColorChooserColorWheelView::ColorPickerColorChooserColorWheelView(QWidget* parent,
                                                                             ColorPickerColorChooserView* colorChooserView)
    : QWidget(parent), m_colorChooserView(colorChooserView)
{
    setObjectName("ColorPickerColorChooserColorWheelView");
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not fill the background before painting, so what lies behind the widget stays
    // visible around the disc.
    setAttribute(Qt::WA_NoSystemBackground);
    // A change of the setting adds or removes the markers at once. The callback holds this, so the
    // observation has to end with the widget, which the destructor sees to.
    m_showOtherColorsObservation = MNPreferenceController::userDefaults().addObserverForKey(
        MondrelPreference_ShowOtherColorsOnColorWheel, [this](const platform::Value&) { updateOtherColorLayers(); });
}

ColorPickerColorChooserColorWheelView::~ColorPickerColorChooserColorWheelView()
{
    m_showOtherColorsObservation.remove();
}

void ColorPickerColorChooserColorWheelView::setFrame(const platform::Rect& frame)
{
    // The frame is kept without the margin, because the point conversions work from its height.
    // The widget is made larger so that the handle and markers on the rim are not cut off at its
    // edges.
    m_frame = frame;
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame.origin.y + frame.size.height;
    setGeometry(flipRect(rectInset(frame, -kOutset, -kOutset), parentHeight));
}

void ColorPickerColorChooserColorWheelView::resizeEvent(QResizeEvent*)
{
    // The handle and marker frames are stored, not worked out while painting, so both have to be
    // recomputed for the new size.
    update();
    updateOtherColorLayers();
}

QPointF ColorPickerColorChooserColorWheelView::widgetPointForPoint(platform::Point point) const
{
    // With a frame height of 100, y 0 lands at 100 + kOutset from the widget's top and y 100 at
    // kOutset. pointForWidgetPoint is the exact inverse.
    return QPointF(point.x + kOutset, m_frame.size.height + kOutset - point.y);
}

platform::Point ColorPickerColorChooserColorWheelView::pointForWidgetPoint(QPointF point) const
{
    return platform::Point(point.x() - kOutset, m_frame.size.height + kOutset - point.y());
}

QRectF ColorPickerColorChooserColorWheelView::widgetRectForRect(const platform::Rect& rect) const
{
    return QRectF(rect.origin.x + kOutset, m_frame.size.height + kOutset - (rect.origin.y + rect.size.height),
                  rect.size.width, rect.size.height);
}

// Takes a colour without reporting back to the chooser view, so the chooser can call it while
// handling a pick without starting a loop.
void ColorPickerColorChooserColorWheelView::setHAndSAndVAndA(float h, float s, float v, float a)
{
    m_currentH = h;
    m_currentS = s;
    m_currentV = v;
    m_currentA = a;
    update();
}

platform::Rect ColorPickerColorChooserColorWheelView::rectForColorWheel() const
{
    const platform::Rect b = bounds();
    // The negated tests also catch NaN sizes. The empty rectangle returned makes
    // setColorFromEventPointWithModifiers give up before it divides by the radius.
    if (!(b.size.width > 0) || !(b.size.height > 0))
        return platform::Rect(b.origin, platform::Size());
    return HVGeometryHelper::fittedRectInBoundsSize(b, platform::Size(b.size.width, b.size.width));
}

platform::Rect ColorPickerColorChooserColorWheelView::markerRectForOtherColor(const MNColor& color) const
{
    double h = 0, s = 0, v = 0;
    // The brightness is not used for the position: a light and a dark colour of equal hue and
    // saturation get markers on the same spot.
    convertRGBtoHSV(unit(color.r()), unit(color.g()), unit(color.b()), &h, &s, &v);
    const platform::Point centre = pointOnWheel(rectForColorWheel(), h, s);
    return platform::Rect(std::round(float(centre.x - 4)), std::round(float(centre.y - 4)), 8, 8);
}

double ColorPickerColorChooserColorWheelView::backingScale() const
{
    return devicePixelRatioF();
}

void ColorPickerColorChooserColorWheelView::ensureColorWheelImage(double scale)
{
    const platform::Rect R = rectForColorWheel();
    // Hue, saturation and alpha are not part of the test, so dragging the handle at constant
    // brightness reuses the image. The values are compared as floats because they are stored as
    // floats; a double would often differ from its own stored copy. An image that could not be
    // built counts as not current and is tried again at the next call.
    const bool current = !m_colorWheelImage.isNull() && m_vOfColorWheelImageRef == float(m_currentV) &&
                         m_contentsScaleOfColorWheelImageRef == float(scale) &&
                         m_widthOfColorWheelImageRef == float(R.size.width) &&
                         m_heightOfColorWheelImageRef == float(R.size.height);
    if (current)
        return;
    m_vOfColorWheelImageRef = float(m_currentV);
    m_contentsScaleOfColorWheelImageRef = float(scale);
    m_widthOfColorWheelImageRef = float(R.size.width);
    m_heightOfColorWheelImageRef = float(R.size.height);
    m_colorWheelImage = {};
    // The QImage made below does not copy the pixels but points into m_colorWheelImage, so the two
    // must be replaced together and the bytes must outlive it.
    m_colorWheelQImage = QImage();
    if (!(scale > 0))
        return;
    m_colorWheelImage = colorWheelImageForSizeWithVAndContentsScaleFactor(R.size, float(m_currentV), float(scale));
    ++m_numberOfColorWheelImagesBuilt;
    if (m_colorWheelImage.isNull())
        return;
    // The wheel's bytes are already Qt's premultiplied ARGB32 of a little-endian machine.
    m_colorWheelQImage = QImage(m_colorWheelImage.data(), m_colorWheelImage.width(), m_colorWheelImage.height(),
                                qsizetype(m_colorWheelImage.bytesPerRow()), QImage::Format_ARGB32_Premultiplied);
    // The ratio is capped even when a larger scale was asked for. paintEvent draws into a given
    // rectangle, so the size of the wheel on screen does not depend on it.
    m_colorWheelQImage.setDevicePixelRatio(std::min(scale, kMaximumContentsScale));
}

// Hides QWidget::update, so an unqualified call does more than repaint: it also refreshes the
// wheel image and the handle's frame. Code that needs just a repaint calls QWidget::update() by
// its full name.
void ColorPickerColorChooserColorWheelView::update()
{
    const platform::Rect R = rectForColorWheel();
    ensureColorWheelImage(backingScale());
    m_colorWheelLayerFrame = R;
    m_hasColorHandleLayer = true;
    const platform::Point centre = pointOnWheel(R, m_currentH, m_currentS);
    // The centre is rounded before the 16 x 16 box is laid around it, which keeps the box on whole
    // coordinates.
    m_colorHandleLayerFrame =
        platform::Rect(std::round(float(centre.x)) - 8, std::round(float(centre.y)) - 8, 16, 16);
    QWidget::update();
}

void ColorPickerColorChooserColorWheelView::setOtherColors(const std::vector<std::shared_ptr<MNColor>>& colors)
{
    // The stored list is already sorted, limited and free of nulls, so the same colours in another
    // order count as different and are processed again, with the same result.
    const bool equal = colors.size() == m_otherColors.size() &&
                       std::equal(colors.begin(), colors.end(), m_otherColors.begin(),
                                  [](const std::shared_ptr<MNColor>& a, const std::shared_ptr<MNColor>& b) {
                                      return a && b ? a->isEqual(*b) : a == b;
                                  });
    if (!equal) {
        std::vector<std::shared_ptr<MNColor>> copies;
        copies.reserve(colors.size());
        for (const auto& color : colors) {
            if (!color)
                continue;
            // Palettes come from documents: their colours are limited to 0 ... 1 (NaN as 0) here.
            auto copy = platform::copyAs<MNColor>(color);
            copy->setR(unit(copy->r()));
            copy->setG(unit(copy->g()));
            copy->setB(unit(copy->b()));
            copy->setA(unit(copy->a()));
            copies.push_back(std::move(copy));
        }
        // The fixed order makes overlapping markers stack the same way however the palette was
        // ordered, with the identifier deciding between equal components. The limiting above has
        // to come first: a NaN in a key would break the ordering that the sort relies on.
        std::stable_sort(copies.begin(), copies.end(), [](const std::shared_ptr<MNColor>& a, const std::shared_ptr<MNColor>& b) {
            const auto key = [](const std::shared_ptr<MNColor>& c) {
                return std::make_tuple(c->r(), c->g(), c->b(), c->permanentIdentifier());
            };
            return key(a) < key(b);
        });
        m_otherColors = std::move(copies);
    }
    updateOtherColorLayers();
}

void ColorPickerColorChooserColorWheelView::updateOtherColorLayers()
{
    std::vector<OtherColorLayer> placed;
    // With the setting off the list ends up empty, which also leaves nothing to snap to.
    if (userDefault(MondrelPreference_ShowOtherColorsOnColorWheel)) {
        placed.reserve(m_otherColors.size());
        for (const auto& color : m_otherColors)
            placed.push_back(OtherColorLayer{color, markerRectForOtherColor(*color)});
    }
    // Markers of colours not placed in this pass go; with the setting off all of them.
    m_otherColorLayers = std::move(placed);
    QWidget::update();
}

void ColorPickerColorChooserColorWheelView::setColorFromEventPointWithModifiers(platform::Point P,
                                                                               Qt::KeyboardModifiers modifiers)
{
    // Qt reports the Command key as ControlModifier on macOS and the Ctrl key elsewhere. Holding
    // it turns off both the snapping to markers and the pull towards the centre.
    const bool commandHeld = modifiers.testFlag(Qt::ControlModifier);
    if (!m_colorChooserView)
        return;
    if (!commandHeld && userDefault(MondrelPreference_SnapToOtherColorsOnColorWheel)) {
        const OtherColorLayer* nearest = nullptr;
        float nearestDistance = 0;
        for (const auto& layer : m_otherColorLayers) {
            const float dx = float(layer.frame.origin.x + layer.frame.size.width / 2) - float(P.x);
            const float dy = float(layer.frame.origin.y + layer.frame.size.height / 2) - float(P.y);
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Strictly less, so of markers equally far away the first in the sorted order wins.
            if (!nearest || distance < nearestDistance) {
                nearest = &layer;
                nearestDistance = distance;
            }
        }
        if (nearest && nearestDistance < 5.0f) {
            double h = 0, s = 0, v = 0;
            convertRGBtoHSV(unit(nearest->color->r()), unit(nearest->color->g()), unit(nearest->color->b()), &h, &s, &v);
            // A snapped pick passes on the colour's own brightness as well, whereas a free pick
            // below passes -1 in its place.
            m_colorChooserView->colorWheelDidChangeColorToHAndSAndV(float(h), float(s), float(v));
            return;
        }
    }
    const platform::Rect R = rectForColorWheel();
    const double rw = R.size.width, rh = R.size.height;
    double Lx = P.x - R.origin.x, Ly = P.y - R.origin.y;
    const double Cx = rw / 2, Cy = rh / 2;
    const float distance = std::sqrt(float(Lx - Cx) * float(Lx - Cx) + float(Ly - Cy) * float(Ly - Cy));
    // A point outside the disc is drawn back to the rim along its line to the centre, which keeps
    // its hue. With a wheel 200 wide, a point 150 to the right of the centre becomes 100 + 150 *
    // 100 / 150 = 200, the right rim.
    if (distance > float(rw / 2)) {
        Lx = Cx + (Lx - Cx) * (rw / 2) / distance;
        Ly = Cy + (Ly - Cy) * (rw / 2) / distance;
    }
    // Offsets are counted in whole units from an integer centre. With a wheel 200 wide, the point
    // (150.7, 100) gives nx = (150 - 100) / 100 = 0.5 and ny = 0, thus saturation 0.5 and hue 0. A
    // wheel narrower than 2 has no radius to divide by.
    const int half = int(rw) / 2;
    if (half <= 0)
        return;
    const double nx = double(int(Lx) - half) / half;
    const double ny = double(int(Ly) - half) / half;
    const double d = std::sqrt(nx * nx + ny * ny);
    // With an odd width the halved radius is cut short, so a point on the rim can come out above
    // 1: at 201 the offset 101 over 100 gives 1.01.
    double s = std::min(d, 1.0);
    const double hue = hueOfDiscPoint(nx, ny, d);
    // Makes pure grey easy to hit: on a radius of 100, an offset of 4 gives 0.04 and becomes 0.
    // The hue is passed on as it is.
    if (!commandHeld && s < double(0.05f))
        s = 0;
    m_currentH = hue;
    m_currentS = s;
    m_colorChooserView->colorWheelDidChangeColorToHAndSAndV(float(hue), float(s), -1.0f);
}

void ColorPickerColorChooserColorWheelView::mousePressEvent(QMouseEvent* event)
{
    const platform::Point P = pointForWidgetPoint(event->position());
    // The margin around the frame only shows the rim's handle and markers.
    if (event->button() != Qt::LeftButton || !rectContainsPoint(bounds(), P)) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_mouseIsDown = true;
    // The chooser hears of the beginning before the first colour arrives, and of the end on
    // release.
    if (m_colorChooserView)
        m_colorChooserView->colorWheelWillBeginChangingColor();
    setColorFromEventPointWithModifiers(P, event->modifiers());
}

void ColorPickerColorChooserColorWheelView::mouseMoveEvent(QMouseEvent* event)
{
    // No test against the bounds here: a drag that leaves the wheel goes on, with the colour held
    // at the rim.
    if (m_mouseIsDown)
        setColorFromEventPointWithModifiers(pointForWidgetPoint(event->position()), event->modifiers());
}

void ColorPickerColorChooserColorWheelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseIsDown)
        return;
    // The chooser is told while m_mouseIsDown is still set; the release position is not read.
    if (m_colorChooserView)
        m_colorChooserView->colorWheelDidEndChangingColor();
    m_mouseIsDown = false;
}

void ColorPickerColorChooserColorWheelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A picture rendered at another scale than the screen's gets a wheel of its own scale.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    // The painter may be redirected, as when the widget is rendered into a pixmap, so the scale
    // comes from the device really painted on. The cache holds one image, so the next paint at
    // another scale builds it anew.
    const double scale = target ? target->devicePixelRatioF() : backingScale();
    ensureColorWheelImage(scale);
    if (!m_colorWheelQImage.isNull())
        painter.drawImage(widgetRectForRect(m_colorWheelLayerFrame), m_colorWheelQImage);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const auto& layer : m_otherColorLayers) {
        const QRectF r = widgetRectForRect(layer.frame);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 128));
        // Three nested discs of diameter 6, 5 and 4 inside the 8 x 8 frame: a white and a black
        // ring set the colour off from a wheel that may have the same colour at that spot.
        painter.drawEllipse(r.adjusted(1, 1, -1, -1));
        painter.setBrush(QColor(0, 0, 0, 128));
        painter.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        painter.setBrush(QColor::fromRgbF(float(unit(layer.color->r())), float(unit(layer.color->g())),
                                          float(unit(layer.color->b()))));
        painter.drawEllipse(r.adjusted(2, 2, -2, -2));
    }
    if (m_hasColorHandleLayer) {
        // The ring is 10 across in its 16 x 16 frame. A black line over a wider translucent white
        // one stays visible on dark and light parts of the wheel, and being drawn last it lies
        // above the markers.
        const QRectF oval = widgetRectForRect(m_colorHandleLayerFrame).adjusted(3, 3, -3, -3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 128), 4));
        painter.drawEllipse(oval);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.drawEllipse(oval);
    }
}
