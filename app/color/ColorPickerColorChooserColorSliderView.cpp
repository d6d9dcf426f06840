/*
 * Shows one colour component as a value from 0 to 1 and lets the user change it by pressing,
 * dragging or typing. The three ways meet in setValue, which limits the value, asks for a repaint
 * and refreshes an open number field; the caller then runs m_action, even when the value stayed
 * the same. A press runs the begin action first and a release runs the end action, while typing
 * runs neither. Layout is computed y-up, so mouse points are converted on the way in and
 * rectangles are flipped again for painting.
 */
#include "app/color/ColorPickerColorChooserColorSliderView.h"

#include "app/color/PanelAppearance.h"
#include "app/color/PanelGeometry.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/render/MNAppearanceHelper.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

QFont systemFontOfSize(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

QColor rgba(float r, float g, float b, float a)
{
    // The negated comparison also catches NaN, which fails every comparison and so becomes 0
    // instead of passing through std::min.
    const auto unit = [](float c) { return !(c > 0.0f) ? 0.0f : std::min(c, 1.0f); };
    return QColor::fromRgbF(unit(r), unit(g), unit(b), unit(a));
}

} // namespace

ColorPickerColorChooserColorSliderView::ColorPickerColorChooserColorSliderView(QWidget* parent, bool isHorizontal,
                                                                               Action action, Action beginAction,
                                                                               Action endAction)
    : QWidget(parent), m_isHorizontal(isHorizontal), m_action(std::move(action)), m_beginAction(std::move(beginAction)),
      m_endAction(std::move(endAction))
{
    setObjectName("ColorPickerColorChooserColorSliderView");
    // A click on the slider takes the keyboard focus away from an open number field.
    setFocusPolicy(Qt::ClickFocus);
}

ColorPickerColorChooserColorSliderView::~ColorPickerColorChooserColorSliderView() = default;

void ColorPickerColorChooserColorSliderView::setFrame(const platform::Rect& frame)
{
    // Without a parent the frame's own top edge stands in for the parent's height, which puts the
    // widget at y 0.
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame.origin.y + frame.size.height;
    // The geometry is set before the number field is placed, because the field's rectangle is
    // worked out from the new width() and height().
    setGeometry(flipRect(frame, parentHeight));
    if (m_numericValueTextField)
        m_numericValueTextField->setGeometry(flipRect(platform::Rect(width() - 28, 0, 28, height()), height()));
}

// Reads as many leading digits as there are: "12abc" gives 12 and "abc" gives 0. Numbers too large
// for an int end at INT_MAX or INT_MIN instead of wrapping.
int ColorPickerColorChooserColorSliderView::integerValueOfText(const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n')
        ++begin;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // spoil the test below.
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin)
        return 0;
    // Where long is wider than int, the comparison with INT_MAX catches the overflow; where both
    // have 32 bits, ERANGE does.
    if (errno == ERANGE || parsed > INT_MAX)
        return parsed > 0 ? INT_MAX : INT_MIN;
    if (parsed < INT_MIN)
        return INT_MIN;
    return int(parsed);
}

void ColorPickerColorChooserColorSliderView::setValue(float value)
{
    // The test compares the value as passed, before it is limited, so 2.0 on a slider already at 1
    // goes on to a harmless repaint.
    if (value == m_value)
        return;
    // A NaN counts as 0, like any other value outside the track.
    m_value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    QWidget::update();
    // While the user types, the text is left alone: "300" sets the value to 1 but is not replaced
    // by "255" under the cursor. The shown number is cut off, not rounded, so 0.5 reads 127.
    if (!m_numericTextFieldIsChanging && m_numericValueTextField)
        m_numericValueTextField->setText(QString::number(int(m_value * 255.0f)));
}

void ColorPickerColorChooserColorSliderView::setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(
    float maxR, float maxG, float maxB, float maxA, float minR, float minG, float minB, float minA)
{
    // The components are kept as given. They are limited to 0 ... 1 when the gradient is painted,
    // whereas drawsCheckerboard compares the stored alphas with exactly 1.
    m_maxR = maxR, m_maxG = maxG, m_maxB = maxB, m_maxA = maxA;
    m_minR = minR, m_minG = minG, m_minB = minB, m_minA = minA;
    QWidget::update();
}

void ColorPickerColorChooserColorSliderView::setLabel(const std::string& label)
{
    m_label = label;
    QWidget::update();
}

void ColorPickerColorChooserColorSliderView::setLabelSpacing(int spacing)
{
    m_labelSpacing = spacing;
    QWidget::update();
}

platform::Rect ColorPickerColorChooserColorSliderView::rectForMarker() const
{
    // The 32 pixels left out at the right hold the 28-pixel number and a gap of 4. With width 200
    // and label spacing 20, the track covers x 20 to 168 and the number 172 to 200; a press in the
    // gap does nothing.
    if (m_isHorizontal)
        return platform::Rect(m_labelSpacing, 0, width() - 32 - m_labelSpacing, height());
    return platform::Rect(0, 0, width(), height());
}

platform::Rect ColorPickerColorChooserColorSliderView::trackRect() const
{
    const double W = width(), H = height();
    if (m_isHorizontal)
        return platform::Rect(m_labelSpacing, H / 2 - 6, W - 32 - m_labelSpacing, 12);
    return platform::Rect(W / 2 - 6, 0, 12, H);
}

platform::Point ColorPickerColorChooserColorSliderView::markerCenter() const
{
    const double W = width(), H = height();
    // The centre stays 6 pixels inside either end of the track, half its thickness of 12, hence 44
    // = 32 + 12. With width 200 and label spacing 20 it runs from 26 to 162, and value 0.5 gives
    // 0.5 * 136 + 26 = 94.
    if (m_isHorizontal)
        return platform::Point(std::round(m_value * (W - 44 - m_labelSpacing) + m_labelSpacing + 6), std::round(H / 2));
    return platform::Point(std::round(W / 2), std::round(m_value * (H - 12) + 6));
}

// Inverts markerCenter, so the two must use the same margins: with width 200 and label spacing 20,
// x 94 gives (94 - 26) / 136 = 0.5. A slider too short to have a span gives 0 rather than dividing
// by zero or a negative length.
void ColorPickerColorChooserColorSliderView::setNewValueWithPointFromEventAndIsMouseDown(platform::Point P, bool)
{
    const double W = width(), H = height();
    double value = 0;
    if (m_isHorizontal) {
        const double span = W - 44 - m_labelSpacing;
        value = span > 0 ? (P.x - 6 - m_labelSpacing) / span : 0;
    } else {
        const double span = H - 12;
        value = span > 0 ? (P.y - 6) / span : 0;
    }
    setValue(float(std::clamp(value, 0.0, 1.0)));
    if (m_action)
        m_action(this);
}

void ColorPickerColorChooserColorSliderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const platform::Point P = pointForWidgetPoint(event->position());
    if (rectContainsPoint(rectForMarker(), P)) {
        m_mouseIsDown = true;
        // Runs before the value moves, so the begin action still sees the old one.
        if (m_beginAction)
            m_beginAction(this);
        setNewValueWithPointFromEventAndIsMouseDown(P, true);
    } else if (m_isHorizontal && P.x > width() - 28) {
        addNumericTextField();
    }
}

void ColorPickerColorChooserColorSliderView::mouseMoveEvent(QMouseEvent* event)
{
    // The position is not tested against the track, so a drag may leave it; the value then stays
    // at 0 or 1.
    if (m_mouseIsDown)
        setNewValueWithPointFromEventAndIsMouseDown(pointForWidgetPoint(event->position()), false);
}

void ColorPickerColorChooserColorSliderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseIsDown)
        return;
    // The end action runs while mouseIsDown() is still true, and the release itself does not
    // change the value.
    if (m_endAction)
        m_endAction(this);
    m_mouseIsDown = false;
}

void ColorPickerColorChooserColorSliderView::addNumericTextField()
{
    if (m_numericValueTextField)
        return;
    auto* field = new QLineEdit(this);
    field->setObjectName("NumericValueTextField");
    field->setGeometry(flipRect(platform::Rect(width() - 28, 0, 28, height()), height()));
    field->setFont(systemFontOfSize(8));
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setTextMargins(0, 0, 0, 0);
    field->setText(QString::number(int(m_value * 255.0f)));
    // textEdited reports the user's edits but not setText, so setValue can refresh the field
    // without coming back here.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { numericTextDidChange(text); });
    connect(field, &QLineEdit::editingFinished, this, [this] { forceRemoveNumericTextField(); });
    m_numericValueTextField = field;
    field->show();
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    // The painted number has to go, since paintEvent leaves it out while the field exists.
    QWidget::update();
}

void ColorPickerColorChooserColorSliderView::numericTextDidChange(const QString& text)
{
    // The flag covers the action too, so an action that calls setValue on this slider does not
    // overwrite the text being typed.
    m_numericTextFieldIsChanging = true;
    setValue(float(integerValueOfText(text.toStdString())) * (1.0f / 255.0f));
    if (m_action)
        m_action(this);
    m_numericTextFieldIsChanging = false;
}

void ColorPickerColorChooserColorSliderView::forceRemoveNumericTextField()
{
    if (!m_numericValueTextField)
        return;
    QLineEdit* field = m_numericValueTextField;
    // The pointer is cleared and the signals are cut before hiding, because hiding a focused field
    // takes its focus and can end its editing, which would call this method again.
    m_numericValueTextField = nullptr;
    field->disconnect(this);
    field->hide();
    // The field may be in the middle of telling us that its editing ended.
    field->deleteLater();
    QWidget::update();
}

void ColorPickerColorChooserColorSliderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double H = height();
    const auto qRect = [H](const platform::Rect& r) {
        return QRectF(r.origin.x, H - (r.origin.y + r.size.height), r.size.width, r.size.height);
    };
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();

    const QRectF track = qRect(trackRect());
    if (track.width() > 0 && track.height() > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(track, 6, 6);
        if (drawsCheckerboard()) {
            // The checkerboard is inset by half a pixel so that it does not show through at the
            // smoothed edge of the gradient above it.
            QPainterPath inset;
            inset.addRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
            painter.fillPath(inset, QBrush(PanelAppearance::checkerboardPixmap()));
        }
        // The maximum colour lies at the right (horizontal) or at the top (vertical).
        QLinearGradient gradient = m_isHorizontal ? QLinearGradient(track.topRight(), track.topLeft())
                                                  : QLinearGradient(track.topLeft(), track.bottomLeft());
        gradient.setColorAt(0, rgba(m_maxR, m_maxG, m_maxB, m_maxA));
        gradient.setColorAt(1, rgba(m_minR, m_minG, m_minB, m_minA));
        painter.fillPath(rounded, gradient);
    }

    // The marker under its shadow; the light tint drops the shadow down and to the right.
    const platform::Point centre = markerCenter();
    const QPointF markerCentre(centre.x, H - centre.y);
    QColor shadow = MNQtColor::qColor(appearance->invertedOpaqueBackgroundColor(), 0.6);
    const QPointF shadowCentre =
        markerCentre + (appearance->generalTint() == MNAppearanceHelper::kGeneralTintLight ? QPointF(0.5, 0.5) : QPointF());
    painter.setPen(Qt::NoPen);
    // Three circles of radius 5.9, 5.1 and 4.3, each with a third of the shadow's alpha, overlap
    // into a soft edge that is densest next to the marker of radius 3.5.
    for (int ring = 3; ring >= 1; --ring) {
        QColor layer = shadow;
        layer.setAlphaF(shadow.alphaF() / 3.0f);
        painter.setBrush(layer);
        painter.drawEllipse(shadowCentre, 3.5 + ring * 0.8, 3.5 + ring * 0.8);
    }
    painter.setBrush(MNQtColor::qColor(appearance->opaqueBackgroundColor()));
    painter.drawEllipse(markerCentre, 3.5, 3.5);

    const QColor secondary = MNQtColor::qColor(appearance->opaqueSecondaryLabelColor());
    painter.setPen(secondary);
    if (!m_label.empty()) {
        painter.setFont(systemFontOfSize(10));
        painter.drawText(qRect(platform::Rect(6, 1, m_labelSpacing, H - 2)), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(m_label));
    }
    if (m_isHorizontal && !m_numericValueTextField) {
        painter.setFont(systemFontOfSize(8));
        painter.drawText(qRect(platform::Rect(width() - 28, 1, 28, H - 4)), Qt::AlignCenter,
                         QString::number(int(m_value * 255.0f)));
    }
}
