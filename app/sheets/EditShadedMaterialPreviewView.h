#pragma once

// The lit sphere of the shaded-material sheet with one round handle per light. A light sits
// where its direction meets the dome as seen from the front: x from -1 at the left edge to +1
// at the right edge, y from +1 at the bottom edge to -1 at the top edge. Dragging a handle
// turns its light; the pointer outside the dome leaves the light where it was.
//
// The view redraws on every change notice of the material. The sheet owns it and clears the
// link before it goes, so a drag still running then changes nothing.

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class EditShadedMaterialSheet;
class MNShadedMaterial;
class MNShadedMaterialLight;
class QPainter;

class EditShadedMaterialPreviewView : public QWidget {
public:
    static constexpr double kHandleSize = 24;

    explicit EditShadedMaterialPreviewView(QWidget* parent = nullptr);
    ~EditShadedMaterialPreviewView() override;

    EditShadedMaterialSheet* sheet() const { return m_sheet; }
    // Starts following the sheet's material; null stops it and ends a running drag.
    void setSheet(EditShadedMaterialSheet* sheet);
    const std::shared_ptr<MNShadedMaterialLight>& clickedLight() const { return m_clickedLight; }

    void shadedMaterialChanged();

    // The handle of a light, in the view's top-down coordinates, for bounds of the size; a
    // light without a usable direction sits at the centre.
    static platform::Rect rectForNormalInSize(float x, float y, platform::Size size);
    QRectF rectForLight(const MNShadedMaterialLight& light) const;
    // The direction a point of the view (top-down) stands for; none outside the dome.
    static std::optional<std::array<float, 3>> normalForPointInSize(QPointF point, platform::Size size);

    // The sphere and the handles as paintEvent draws them.
    void drawIntoPainter(QPainter& painter, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawHandleInRectForLight(QPainter& painter, const QRectF& rect, bool selected) const;
    void endDrag();

    EditShadedMaterialSheet* m_sheet = nullptr;
    std::shared_ptr<MNShadedMaterialLight> m_clickedLight;
    platform::ObserverToken m_materialObserver;
};
