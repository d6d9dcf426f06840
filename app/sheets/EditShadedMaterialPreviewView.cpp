/*
 * Shows a material's sphere with a handle for each light and turns mouse drags into new light
 * directions. The sheet supplies the material and the selected light, so nothing is drawn or
 * picked until setSheet has linked one. rectForNormalInSize maps a direction to a place in the
 * view, and normalForPointInSize makes a unit direction from a place. From press to release
 * m_clickedLight names the dragged light; the sheet reads it to hold back its costlier object
 * preview, and endDrag clears it before posting the change that lets that preview catch up.
 */
#include "app/sheets/EditShadedMaterialPreviewView.h"

#include "app/sheets/EditShadedMaterialSheet.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/helpers/HVNormalValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

EditShadedMaterialPreviewView::EditShadedMaterialPreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName("materialPreviewView");
    // Move events then arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
}

EditShadedMaterialPreviewView::~EditShadedMaterialPreviewView() = default;

void EditShadedMaterialPreviewView::setSheet(EditShadedMaterialSheet* sheet)
{
    // The old material's observer goes first, so a change of sheet never leaves the view following
    // two materials. Dropping the clicked light as well means a later move or release finds no
    // drag to continue.
    m_materialObserver.remove();
    m_sheet = sheet;
    m_clickedLight.reset();
    const auto material = sheet ? sheet->shadedMaterial() : nullptr;
    if (material)
        m_materialObserver = platform::NotificationCenter::defaultCenter().addObserver(
            MNShadedMaterialChangedNotificationName, material.get(), [this](const platform::Notification&) { shadedMaterialChanged(); });
    update();
}

void EditShadedMaterialPreviewView::shadedMaterialChanged()
{
    update();
}

platform::Rect EditShadedMaterialPreviewView::rectForNormalInSize(float x, float y, platform::Size size)
{
    // One unusable coordinate resets both, so such a handle sits at the exact centre and not on an
    // axis.
    if (!std::isfinite(x) || !std::isfinite(y))
        x = y = 0;
    // Top-down: y = -1 (the top of the dome) is the top edge.
    const double cx = (double(x) + 1) * size.width / 2;
    // Maps -1 to 1 onto the full height: in a view 300 high, y = 0.5 gives 225 and a handle from
    // 213 to 237. At y = -1 the centre is on the top edge and half the handle lies outside the
    // view.
    const double cy = (double(y) + 1) * size.height / 2;
    return platform::Rect(cx - kHandleSize / 2, cy - kHandleSize / 2, kHandleSize, kHandleSize);
}

QRectF EditShadedMaterialPreviewView::rectForLight(const MNShadedMaterialLight& light) const
{
    const auto& normal = light.normal();
    const platform::Rect r =
        rectForNormalInSize(normal ? normal->x() : 0, normal ? normal->y() : 0, platform::Size(width(), height()));
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

std::optional<std::array<float, 3>> EditShadedMaterialPreviewView::normalForPointInSize(QPointF point, platform::Size size)
{
    // An empty view would divide by zero below; the negated test also turns away NaN.
    if (!(size.width > 0) || !(size.height > 0))
        return std::nullopt;
    const double halfWidth = size.width / 2, halfHeight = size.height / 2;
    const float x = float((point.x() - halfWidth) / halfWidth);
    const float y = float((point.y() - halfHeight) / halfHeight);
    // The squared distance from the centre, in units of the half width and half height, so in a
    // view that is not square the dome is an ellipse. The rim itself, q = 1, still counts as
    // inside.
    const float q = x * x + y * y;
    if (!std::isfinite(q) || q > 1)
        return std::nullopt;
    // The depth falls from 1 at the centre to 0 at the rim, and dividing by the length makes a
    // unit vector. The point (225, 150) in a 300 by 300 view gives x = 0.5, y = 0, z = 0.75 and
    // length about 0.901, so about (0.555, 0, 0.832). The length cannot be zero, since q and z are
    // never both zero.
    const float z = 1 - q;
    const float length = std::sqrt(q + z * z);
    return std::array<float, 3>{x / length, y / length, z / length};
}

void EditShadedMaterialPreviewView::drawHandleInRectForLight(QPainter& painter, const QRectF& rect, bool selected) const
{
    painter.save();
    // Leaves room for the 2 wide outline, which reaches 1 beyond the ellipse, inside the handle's
    // rectangle. From a 24 handle this makes a disc of 20, and the inset of 8 below a dot of 8.
    const QRectF outer = rect.adjusted(2, 2, -2, -2);
    QPainterPath outerPath;
    outerPath.addEllipse(outer);
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top() + 2), QPointF(rect.center().x(), rect.bottom() - 2));
    if (selected) {
        gradient.setColorAt(0, QColor::fromRgbF(0.5f, 0.8f, 1.0f, 0.75f));
        gradient.setColorAt(1, QColor::fromRgbF(0.3f, 0.6f, 0.8f, 0.75f));
    } else {
        gradient.setColorAt(0, QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.5f));
        gradient.setColorAt(1, QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.5f));
    }
    painter.fillPath(outerPath, gradient);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.5f), 2));
    painter.drawPath(outerPath);
    const QRectF inner = rect.adjusted(8, 8, -8, -8);
    QPainterPath innerPath;
    innerPath.addEllipse(inner);
    QLinearGradient dot(QPointF(rect.center().x(), rect.top() + 8), QPointF(rect.center().x(), rect.bottom() - 8));
    dot.setColorAt(0, QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.5f));
    dot.setColorAt(1, QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.5f));
    painter.fillPath(innerPath, dot);
    // Gives back the caller's pen, so one handle's outline does not carry over into later drawing.
    painter.restore();
}

void EditShadedMaterialPreviewView::drawIntoPainter(QPainter& painter, double scale)
{
    const auto material = m_sheet ? m_sheet->shadedMaterial() : nullptr;
    if (!material)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The map is asked for in device pixels and drawn into the logical bounds: a view of 300 at
    // scale 2 asks for 600, which keeps the sphere sharp on a dense screen. A null map leaves out
    // the sphere but not the handles.
    const platform::Image map =
        material->sphereMapWithSuggestedSizeWithRotation(platform::Size(width() * scale, height() * scale), 0);
    if (!map.isNull())
        painter.drawImage(QRectF(0, 0, width(), height()), MNQtColor::qImage(map));
    const auto selected = m_sheet->selectedLight();
    for (const auto& light : material->lights())
        if (light)
            drawHandleInRectForLight(painter, rectForLight(*light), light == selected);
}

void EditShadedMaterialPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawIntoPainter(painter, devicePixelRatioF());
}

void EditShadedMaterialPreviewView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before any early return, so a press with another button or beside the handles cannot
    // continue an earlier drag. A press that misses keeps the sheet's selection.
    m_clickedLight.reset();
    const auto material = m_sheet ? m_sheet->shadedMaterial() : nullptr;
    if (!material || event->button() != Qt::LeftButton)
        return;
    // The earliest light wins, although later handles are drawn over it.
    for (const auto& light : material->lights())
        if (light && rectForLight(*light).contains(event->position())) {
            // The whole square of the handle counts as a hit, corners included. The light is noted
            // before the selection changes, so the sheet already sees a drag running if that
            // brings a change notice.
            m_clickedLight = light;
            m_sheet->setSelectedLight(light);
            break;
        }
    update();
}

void EditShadedMaterialPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_clickedLight || !m_sheet)
        return;
    const auto normal = normalForPointInSize(event->position(), platform::Size(width(), height()));
    if (!normal)
        return;
    // The result replaces the light's direction outright, so the steps of a long drag do not add
    // up rounding errors.
    m_clickedLight->setNormal(HVNormalValue::create((*normal)[0], (*normal)[1], (*normal)[2]));
    update();
}

void EditShadedMaterialPreviewView::mouseReleaseEvent(QMouseEvent*)
{
    endDrag();
}

void EditShadedMaterialPreviewView::endDrag()
{
    if (!m_clickedLight)
        return;
    // Must come before the post: while a clicked light is set, the sheet's shadedMaterialChanged
    // returns without refreshing the object preview, and the drag's final state would not be shown
    // there.
    m_clickedLight.reset();
    // One refresh of the object preview per drag.
    if (const auto material = m_sheet ? m_sheet->shadedMaterial() : nullptr)
        material->postShadedMaterialChangedNotification();
}
