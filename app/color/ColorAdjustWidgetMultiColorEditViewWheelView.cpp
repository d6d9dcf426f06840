/*
 * Shows colours as dots on a hue and saturation wheel and lets the mouse select them, band-select
 * them and drag them to new places. The colour list and the selection are the source state; the
 * dots are derived from them and have to be refreshed after either changes. A press decides
 * between selecting, dragging and banding, a move carries that out, and a release settles the
 * selection. Between press and release the containers of the selected colours have their clean-up
 * suspended. Positions are kept y-up and flipped when painting.
 */
#include "app/color/ColorAdjustWidgetMultiColorEditViewWheelView.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/color/ColorAdjustWidgetMultiColorEditView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/canvas/qt/MNQtGeometry.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNColorAdjustController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

bool shiftHeld(const QMouseEvent* event)
{
    return event->modifiers() & Qt::ShiftModifier;
}

// The edges count as inside, so a press right on a dot's border hits it.
bool rectContains(const platform::Rect& r, platform::Point p)
{
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y && p.y <= r.origin.y + r.size.height;
}

// Strict comparisons: rectangles that merely touch do not intersect. A band of zero size still
// catches a dot it lies inside: for a dot from 10 to 18 and a band at 12, both 10 < 12 and 12 < 18
// hold.
bool rectsIntersect(const platform::Rect& a, const platform::Rect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

platform::Point centreOf(const platform::Rect& r)
{
    return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// Written as a negated test so that NaN, for which every ordered comparison is false, becomes 0
// and does not reach the conversion.
double unit(double component)
{
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

} // namespace

// --- A dot --------------------------------------------------------------------------------------

ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer::ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer(
    ColorAdjustWidgetMultiColorEditViewWheelView* view, std::shared_ptr<MNColor> color)
    : m_view(view), m_color(std::move(color))
{
}

// Derives the look from the frame and the selected flag, so both have to be set before the call.
// Half the height as radius makes the square a circle, 6.5 for a frame of 13. paintEvent() draws z
// positions 1 and 2 and no others.
void ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer::updateLayer()
{
    m_cornerRadius = m_frame.size.height / 2;
    m_borderWidth = m_selected ? 1.75 : 0.75;
    m_zPosition = m_selected ? 2 : 1;
}

// --- The wheel ----------------------------------------------------------------------------------

ColorAdjustWidgetMultiColorEditViewWheelView::ColorAdjustWidgetMultiColorEditViewWheelView(QWidget* parent) : QWidget(parent) {}

ColorAdjustWidgetMultiColorEditViewWheelView::~ColorAdjustWidgetMultiColorEditViewWheelView()
{
    teardown();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::initWithFrameAndColorAdjustWidgetMultiColorEditView(
    const QRect& frame, ColorAdjustWidgetMultiColorEditView* editView)
{
    setGeometry(frame);
    m_multiColorEditView = editView;
}

void ColorAdjustWidgetMultiColorEditViewWheelView::teardown()
{
    // Resumed before the clearing, so that anything a resume brings back into this view is cleared
    // as well.
    resumeSuspendedColorsContainers();
    // The map and the order list are emptied together, because painting looks up each key of the
    // list in the map.
    m_colorToColorLayerMap.clear();
    m_colorLayerOrder.clear();
    m_colorToMouseDownDeltasToMarkerRectCenter.clear();
    m_colors.clear();
    m_selectedColors.clear();
    m_mouseDownColor.reset();
    m_selectionRectLayerFrame.reset();
    m_colorWheelImageRef = platform::Image();
    m_colorWheelQImage = QImage();
    m_selectedColorsDidChange = nullptr;
    m_multiColorEditView = nullptr;
}

double ColorAdjustWidgetMultiColorEditViewWheelView::backingScale() const
{
    return devicePixelRatioF();
}

// Compares pointers, not components: two colour objects with equal values are selected separately.
bool ColorAdjustWidgetMultiColorEditViewWheelView::isSelected(const std::shared_ptr<MNColor>& color) const
{
    return std::find(m_selectedColors.begin(), m_selectedColors.end(), color) != m_selectedColors.end();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::setColors(const ColorList& colors)
{
    if (colors != m_colors) {
        ColorList sorted = colors;
        // Sorts by red, then green, then blue, with the identifier to settle ties, so (0.2, 0.9,
        // 0) comes before (0.3, 0, 0). This order decides which unselected dot a press finds first
        // where dots overlap.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(a->r(), a->g(), a->b(), a->permanentIdentifier()) <
                   std::make_tuple(b->r(), b->g(), b->b(), b->permanentIdentifier());
        });
        m_colors = std::move(sorted);
        // Drops selected colours that are no longer listed and keeps the order of the rest. The
        // callback runs just when something was dropped.
        ColorList kept;
        for (const auto& color : m_selectedColors)
            if (std::find(m_colors.begin(), m_colors.end(), color) != m_colors.end())
                kept.push_back(color);
        if (kept != m_selectedColors) {
            m_selectedColors = std::move(kept);
            if (m_selectedColorsDidChange)
                m_selectedColorsDidChange();
        }
    }
    // Runs for an unchanged list too, since a colour may have changed in place and its dot must
    // follow.
    updateColorLayers();
}

// No list and an empty list both clear the selection. The comparison includes the order, so the
// same colours in another order count as a change.
void ColorAdjustWidgetMultiColorEditViewWheelView::setSelectedColors(const std::optional<ColorList>& colors)
{
    const ColorList next = colors.value_or(ColorList{});
    if (next == m_selectedColors)
        return;
    // Stored before the dots are refreshed, as their size depends on it, and before the callback,
    // which reads the new selection.
    m_selectedColors = next;
    updateColorLayers();
    if (m_selectedColorsDidChange)
        m_selectedColorsDidChange();
}

// --- Geometry -----------------------------------------------------------------------------------

platform::Rect ColorAdjustWidgetMultiColorEditViewWheelView::rectForColorWheel() const
{
    // The margin of 7 leaves room for a selected dot on the rim: half of 13 is 6.5, and rounding
    // its corner can shift it by up to 0.5 more.
    const platform::Rect inset(7, 7, std::max(0, width() - 14), std::max(0, height() - 14));
    return HVGeometryHelper::fittedRectInBoundsSize(inset, platform::Size(width(), width()));
}

// Hue is the angle and saturation the distance from the centre. On a wheel with centre (100, 100)
// and radius 50, hue 0.25 and saturation 0.5 give the point (100, 125), and an unselected dot gets
// the rectangle at (96, 121) with side 8. Without a colour the result is at the centre.
platform::Rect ColorAdjustWidgetMultiColorEditViewWheelView::markerRectForColor(const std::shared_ptr<MNColor>& color) const
{
    const platform::Rect W = rectForColorWheel();
    float h = 0, s = 0;
    if (color) {
        double hue = 0, saturation = 0;
        convertRGBtoHSV(unit(color->r()), unit(color->g()), unit(color->b()), &hue, &saturation, nullptr);
        h = float(hue);
        s = float(saturation);
    }
    const float cx = float(W.origin.x + W.size.width / 2), cy = float(W.origin.y + W.size.height / 2);
    const float rx = float(W.size.width / 2), ry = float(W.size.height / 2);
    const float a = h * 2.0f * std::numbers::pi_v<float>;
    float x = cx + s * rx * std::cos(a);
    float y = cy + s * ry * std::sin(a);
    // A position that is not a number would spoil both hit tests and painting, so the dot falls
    // back to the centre.
    if (std::isnan(x) || std::isnan(y)) {
        x = cx;
        y = cy;
    }
    // The size follows the selection, so selecting a colour also enlarges the area that a press
    // can hit.
    const float d = isSelected(color) ? 13.0f : 8.0f;
    return platform::Rect(std::round(x - d / 2), std::round(y - d / 2), d, d);
}

// --- Items --------------------------------------------------------------------------------------

void ColorAdjustWidgetMultiColorEditViewWheelView::updateColorLayers()
{
    // Brings the dots into line with the colour list: makes missing ones, refreshes the rest and
    // removes those whose colour is gone.
    const double scale = backingScale();
    std::vector<const MNColor*> listed;
    for (const auto& color : m_colors) {
        auto it = m_colorToColorLayerMap.find(color.get());
        if (it == m_colorToColorLayerMap.end()) {
            it = m_colorToColorLayerMap.emplace(color.get(), std::make_unique<ColorLayer>(this, color)).first;
            // Added just when the dot is made, so a dot keeps its place in the painting order over
            // later refreshes. A colour listed twice finds its first dot and gets no second.
            m_colorLayerOrder.push_back(color.get());
        }
        ColorLayer& layer = *it->second;
        layer.setFrame(markerRectForColor(color));
        layer.setSelected(isSelected(color));
        if (scale > 0)
            layer.setContentsScale(scale);
        // Comes after the setters above, because it computes the radius, border and z position
        // from them.
        layer.updateLayer();
        listed.push_back(color.get());
    }
    for (auto it = m_colorToColorLayerMap.begin(); it != m_colorToColorLayerMap.end();) {
        if (std::find(listed.begin(), listed.end(), it->first) == listed.end()) {
            // Taken out of the order list before the map entry goes, so no key is left behind that
            // painting could not look up.
            m_colorLayerOrder.erase(std::remove(m_colorLayerOrder.begin(), m_colorLayerOrder.end(), it->first),
                                    m_colorLayerOrder.end());
            // erase() gives the next valid iterator; advancing the erased one would be undefined.
            it = m_colorToColorLayerMap.erase(it);
        } else {
            ++it;
        }
    }
    update();
}

const ColorAdjustWidgetMultiColorEditViewWheelViewColorLayer*
ColorAdjustWidgetMultiColorEditViewWheelView::colorLayerForColor(const std::shared_ptr<MNColor>& color) const
{
    const auto it = m_colorToColorLayerMap.find(color.get());
    // The dot stays owned by the map, so the pointer is good until a refresh or teardown removes
    // that dot.
    return it == m_colorToColorLayerMap.end() ? nullptr : it->second.get();
}

// Keeps the drawn wheel until its brightness, scale or size changes, as these four values are what
// it is built from. Sizes are cast to float on both sides of the comparison, so equal inputs
// compare equal exactly.
void ColorAdjustWidgetMultiColorEditViewWheelView::updateColorWheelLayer()
{
    const platform::Rect R = rectForColorWheel();
    const float scale = float(backingScale());
    if (!m_colorWheelImageRef.isNull() &&
        (m_currentV != m_vOfColorWheelImageRef || scale != m_contentsScaleOfColorWheelImageRef ||
         float(R.size.width) != m_widthOfColorWheelImageRef || float(R.size.height) != m_heightOfColorWheelImageRef)) {
        m_colorWheelImageRef = platform::Image();
        m_colorWheelQImage = QImage();
    }
    if (m_colorWheelImageRef.isNull()) {
        m_contentsScaleOfColorWheelImageRef = scale;
        m_vOfColorWheelImageRef = m_currentV;
        m_widthOfColorWheelImageRef = float(R.size.width);
        m_heightOfColorWheelImageRef = float(R.size.height);
        // With an empty view or no scale the image stays null, and the next call tries again.
        if (scale != 0 && R.size.width > 0 && R.size.height > 0) {
            m_colorWheelImageRef =
                ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(R.size, m_currentV, scale);
            m_colorWheelQImage = MNQtColor::qImage(m_colorWheelImageRef);
            // Lets a scale 2 image, with twice the pixels each way, be drawn at its size in
            // points.
            m_colorWheelQImage.setDevicePixelRatio(scale);
            ++m_colorWheelImageBuilds;
        }
    }
    // Set even without an image; resizeEvent() takes it as the sign that the wheel has been set up
    // once.
    m_colorWheelLayerFrame = R;
    update();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first show no wheel image is built, so early layout passes cost nothing but the
    // dots.
    if (m_colorWheelLayerFrame)
        updateColorWheelLayer();
    updateColorLayers();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On its way into a window.
    updateColorWheelLayer();
    updateColorLayers();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new screen may bring another backing scale.
    if (event->type() == QEvent::ScreenChangeInternal && backingScale() > 0) {
        updateColorWheelLayer();
        updateColorLayers();
    }
}

void ColorAdjustWidgetMultiColorEditViewWheelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Needed to turn the stored y-up frames into the painter's y-down ones. The wheel is painted
    // first, then the band, then the dots, so the dots stay on top.
    const double h = height();
    if (m_colorWheelLayerFrame && !m_colorWheelQImage.isNull())
        painter.drawImage(MNQtGeometry::flipRect(*m_colorWheelLayerFrame, h), m_colorWheelQImage);
    if (m_selectionRectLayerFrame) {
        const QRectF band = MNQtGeometry::flipRect(*m_selectionRectLayerFrame, h);
        QPainterPath path;
        path.addRoundedRect(band, 4, 4);
        painter.fillPath(path, QColor(0, 0, 0, int(std::lround(0.1 * 255))));
        // A pen of 1 / scale is one device pixel wide: 0.5 points at scale 2.
        const double scale = backingScale() > 0 ? backingScale() : 1;
        painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(0.75 * 255))), 1.0 / scale));
        painter.drawPath(path);
    }
    // The dots by z: the unselected under the selected, each in the order it was made.
    for (int z : {1, 2})
        for (const MNColor* key : m_colorLayerOrder) {
            const auto& layer = *m_colorToColorLayerMap.at(key);
            if (layer.zPosition() != z)
                continue;
            const QRectF frame = MNQtGeometry::flipRect(layer.frame(), h);
            const QColor fill = MNQtColor::qColor(layer.color()->opaquePlatformColor());
            painter.setBrush(fill);
            painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(0.75 * 255))), layer.borderWidth()));
            // A pen is centred on its path, so the shape is drawn half a border inwards to stay
            // within the frame. A selected dot of 13 with a border of 1.75 is drawn 11.25 wide
            // with radius 5.625, still a circle.
            const double inset = layer.borderWidth() / 2;
            painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), layer.cornerRadius() - inset,
                                    layer.cornerRadius() - inset);
        }
}

// --- Mouse --------------------------------------------------------------------------------------

void ColorAdjustWidgetMultiColorEditViewWheelView::resumeSuspendedColorsContainers()
{
    // The list is moved out first, so that a resume that leads back into this view finds nothing
    // left to resume a second time.
    const auto containers = std::move(m_suspendedColorsContainers);
    m_suspendedColorsContainers.clear();
    for (const auto& container : containers)
        container->resumeCleaningUpColors();
}

// A press on a selected dot keeps the whole selection, ready for a group drag. A press on another
// dot selects that one alone, and one on empty ground clears the selection and starts a band. With
// Shift a press toggles a dot or starts an adding band, and dragging of dots is off.
void ColorAdjustWidgetMultiColorEditViewWheelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const platform::Point p = pointForWidgetPoint(event->position());
    const bool shift = shiftHeld(event);
    m_shouldSelectMouseDownColorOnUp = false;
    m_colorDraggingDisabled = false;

    std::shared_ptr<MNColor> hit;
    // Selected dots are tried first, as they are painted above the others.
    for (const auto& color : m_selectedColors)
        if (rectContains(markerRectForColor(color), p)) {
            hit = color;
            break;
        }
    if (hit) {
        m_mouseDownColor = hit;
        // Whether this is a click or the start of a drag is not known yet, so narrowing the
        // selection to this dot waits for the release, and a move cancels it.
        m_shouldSelectMouseDownColorOnUp = !shift;
    }
    if (shift)
        m_colorDraggingDisabled = true;
    if (hit && shift)
        resumeSuspendedColorsContainers();

    bool searched = false;
    std::shared_ptr<MNColor> found;
    if (!hit || shift) {
        searched = true;
        // Starting from an empty list without Shift is what makes a press beside the dots clear
        // the selection.
        ColorList selection = shift ? m_selectedColors : ColorList{};
        for (const auto& color : m_colors)
            if (rectContains(markerRectForColor(color), p)) {
                found = color;
                break;
            }
        if (found) {
            const auto at = std::find(selection.begin(), selection.end(), found);
            if (at == selection.end())
                selection.push_back(found);
            else
                selection.erase(at);
            m_mouseDownColor = found;
            m_shouldSelectMouseDownColorOnUp = !shift;
        }
        setSelectedColors(selection);
    }

    // Remembers how far each dot's centre lies from the pointer, so that dots keep their spacing
    // and do not jump to the pointer. A press at (100, 100) on a dot centred at (103, 98) stores
    // (3, -2), and moving to (110, 100) aims for (113, 98). Done after the selection is settled,
    // since that changes which dots count and their size.
    m_colorToMouseDownDeltasToMarkerRectCenter.clear();
    for (const auto& color : m_selectedColors) {
        const platform::Point centre = centreOf(markerRectForColor(color));
        m_colorToMouseDownDeltasToMarkerRectCenter[color.get()] = platform::Point(centre.x - p.x, centre.y - p.y);
    }

    // A band starts where no dot was found. Without Shift the selection has been cleared by now;
    // with Shift it stays, to be added to.
    if (searched && !found && (m_selectedColors.empty() || shift) && !m_selectionRectLayerFrame) {
        m_selectionRectLayerFrame = platform::Rect(p.x, p.y, 0, 0);
        m_selectionRectStartPoint = p;
        update();
    }

    // Colours can share a container, so each container is suspended once and later resumed once.
    for (const auto& color : m_selectedColors) {
        const auto container = color->colorsContainer();
        if (!container || std::find(m_suspendedColorsContainers.begin(), m_suspendedColorsContainers.end(), container) !=
                              m_suspendedColorsContainers.end())
            continue;
        m_suspendedColorsContainers.push_back(container);
        container->suspendCleaningUpColors();
    }
    event->accept();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const platform::Point p = pointForWidgetPoint(event->position());
    m_shouldSelectMouseDownColorOnUp = false;
    // After teardown the edit view pointer is null, which leaves no controller and turns dragging
    // off.
    auto* widget = m_multiColorEditView ? m_multiColorEditView->colorAdjustWidget() : nullptr;
    const auto controller = widget ? widget->controller() : nullptr;
    if (!m_selectedColors.empty() && !m_colorDraggingDisabled && controller) {
        // One begin and end pair encloses the changes to all the dragged colours of this move.
        controller->willBeginManualChangingColors();
        // A copy, because the loop replaces entries of the selection while it runs.
        const ColorList selection = m_selectedColors;
        for (const auto& c : selection) {
            const platform::Rect W = rectForColorWheel();
            const platform::Point delta = m_colorToMouseDownDeltasToMarkerRectCenter.count(c.get())
                                              ? m_colorToMouseDownDeltasToMarkerRectCenter[c.get()]
                                              : platform::Point(0, 0);
            // The wanted dot centre, measured from the wheel's lower left corner.
            float qx = float(p.x - W.origin.x + delta.x), qy = float(p.y - W.origin.y + delta.y);
            const float rx = float(W.size.width / 2), ry = float(W.size.height / 2);
            float vx = qx - rx, vy = qy - ry;
            const float length = std::sqrt(vx * vx + vy * vy);
            // Pulls a point outside the wheel back to the rim along the same direction. With
            // radius 50, an offset of (60, 80) has length 100 and becomes (30, 40).
            if (length > rx && length > 0) {
                // Kept on the wheel.
                vx = vx / length * rx;
                vy = vy / length * rx;
                qx = rx + vx;
                qy = ry + vy;
            }
            const float R = float(std::trunc(W.size.width / 2));
            // A wheel less than 2 points wide has a truncated radius of 0 and would lead to a
            // division by zero.
            if (!(R > 0))
                continue;
            const float nx = (std::trunc(qx) - R) / R, ny = (std::trunc(qy) - R) / R;
            const float dist = std::sqrt(nx * nx + ny * ny);
            // Truncating the radius can push the distance slightly over 1: a width of 101 gives R
            // = 50, and a point at 101 lies at 1.02. Saturation is then capped at 1 and the
            // direction scaled by the same amount.
            const float s = std::min(dist, 1.0f);
            const float m = std::max(dist, 1.0f);
            const float ux = nx / m, uy = ny / m;
            float hue = 1.0f;
            // Keeps the argument of acos within -1..1 and avoids dividing by zero at the centre.
            // There the saturation is 0, so the hue left at 1 has no effect on the colour.
            if (s > 0 && -s <= ux && ux <= s) {
                hue = std::acos(ux / s) / (2.0f * std::numbers::pi_v<float>);
                // acos covers just the upper half turn, so the lower half is mirrored: straight up
                // gives 0.25, straight down 1 - 0.25 = 0.75.
                if (uy < 0)
                    hue = 1.0f - hue;
            }
            double value = 0;
            // Just the value is taken from the old colour, so a drag changes hue and saturation
            // and leaves brightness and alpha as they were.
            convertRGBtoHSV(unit(c->r()), unit(c->g()), unit(c->b()), nullptr, nullptr, &value);
            double r = 0, g = 0, b = 0;
            convertHSVtoRGB(hue, s, std::clamp(value, 0.0, 1.0), &r, &g, &b);
            const auto now = controller->manuallyChangeColorToRAndGAndBAndA(c, r, g, b, c->a());
            if (now && now != c) {
                // One change of the selection: the colour that stands for c now takes its place.
                m_selectedColors.erase(std::remove(m_selectedColors.begin(), m_selectedColors.end(), c), m_selectedColors.end());
                m_selectedColors.push_back(now);
                if (auto offset = m_colorToMouseDownDeltasToMarkerRectCenter.find(c.get());
                    offset != m_colorToMouseDownDeltasToMarkerRectCenter.end()) {
                    // The new colour object inherits the pointer offset; without it the dot would
                    // jump to the pointer on the next move.
                    m_colorToMouseDownDeltasToMarkerRectCenter[now.get()] = offset->second;
                    m_colorToMouseDownDeltasToMarkerRectCenter.erase(offset);
                }
                if (m_selectedColorsDidChange)
                    m_selectedColorsDidChange();
            }
        }
        controller->didEndManualChangingColors();
        // One refresh after the loop moves all the dots, including those whose colour changed in
        // place.
        updateColorLayers();
    }
    if (m_selectionRectLayerFrame) {
        // Holds the moving corner inside the view, so the band drawn does not run past its edges.
        const platform::Point limited(std::clamp(p.x, 0.0, double(width())), std::clamp(p.y, 0.0, double(height())));
        m_selectionRectLayerFrame = HVGeometryHelper::boundsOfPoints({m_selectionRectStartPoint, limited});
        update();
    }
    event->accept();
}

void ColorAdjustWidgetMultiColorEditViewWheelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const platform::Point p = pointForWidgetPoint(event->position());
    // Comes before the selection is settled, as a resume can bring in a new colour list, and the
    // band below should search that one.
    resumeSuspendedColorsContainers();
    m_colorToMouseDownDeltasToMarkerRectCenter.clear();
    m_colorDraggingDisabled = false;
    if (m_selectionRectLayerFrame) {
        const platform::Rect band = HVGeometryHelper::boundsOfPoints({m_selectionRectStartPoint, p});
        // With Shift the band adds to the selection; without it the band's dots replace it.
        ColorList selection = shiftHeld(event) && !m_selectedColors.empty() ? m_selectedColors : ColorList{};
        for (const auto& color : m_colors)
            if (rectsIntersect(markerRectForColor(color), band) &&
                std::find(selection.begin(), selection.end(), color) == selection.end())
                selection.push_back(color);
        m_selectionRectLayerFrame.reset();
        setSelectedColors(selection);
        update();
    }
    // A click without a move narrows a group to the dot pressed. If that dot is already the whole
    // selection, the call changes nothing.
    if (m_shouldSelectMouseDownColorOnUp && m_mouseDownColor)
        setSelectedColors(ColorList{m_mouseDownColor});
    m_mouseDownColor.reset();
    event->accept();
}
