/*
 * Shows a titled strip of colour swatches and reports a press on one, with its colour, to the
 * strip's action. The strip keeps the colour list and makes its cells anew from it when the list
 * or the size changes; cells are not moved or reused. A cell holds its own copy of its colour,
 * which it observes for repainting and for its tool tip. Cells without a colour fill the rest of
 * the row.
 */
#include "app/color/ColorPickerColorCollectionView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/PanelGeometry.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/paint/MNColor.h"
#include "core/render/MNAppearanceHelper.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSwatchWidth = 34;
// From one left edge to the next, which leaves a gap of 4 between swatches.
constexpr double kSwatchStep = 38;

} // namespace

// --- Swatch -------------------------------------------------------------------------------------

ColorPickerColorCollectionViewColorCell::ColorPickerColorCollectionViewColorCell(
    ColorPickerColorCollectionView* collectionView, const std::shared_ptr<MNColor>& color)
    : QWidget(collectionView), m_collectionView(collectionView),
      m_color(color ? platform::copyAs<MNColor>(color) : nullptr), m_observationOwner(std::make_shared<int>(0))
{
    setObjectName("ColorPickerColorCollectionViewColorCell");
    // A cell without a colour is an empty place: it observes nothing, has no tool tip and ignores
    // presses.
    if (!m_color)
        return;
    // The swatch follows its own copy: a later change of the palette colour reaches it only
    // through a new colour list.
    m_colorHashObservation = m_color->addObserver(m_observationOwner, "colorHash", platform::ObservingOptions::None,
                                                  [this](const platform::ObservedChange&) { QWidget::update(); });
    m_descriptionObservation =
        m_color->addObserver(m_observationOwner, "userColorDescription", platform::ObservingOptions::None,
                             [this](const platform::ObservedChange&) {
                                 setToolTip(QString::fromStdString(m_color->userColorDescription()));
                             });
    setToolTip(QString::fromStdString(m_color->userColorDescription()));
}

// The observers capture this cell, and the colour can outlive it because a press hands it to the
// action. Both must therefore be removed here; an empty place never added them.
ColorPickerColorCollectionViewColorCell::~ColorPickerColorCollectionViewColorCell()
{
    if (m_color) {
        m_color->removeObserver(m_colorHashObservation);
        m_color->removeObserver(m_descriptionObservation);
    }
}

void ColorPickerColorCollectionViewColorCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ColorIndicatorPainter::draw(painter, QRectF(rect()), m_color, true, false);
}

void ColorPickerColorCollectionViewColorCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_color || !m_collectionView)
        return;
    // The action may set new colours and so rebuild the strip during this call; the cell survives
    // it because rebuild deletes cells later.
    m_collectionView->cellWasPressed(m_color);
}

// --- Strip --------------------------------------------------------------------------------------

ColorPickerColorCollectionView::ColorPickerColorCollectionView(QWidget* parent,
                                                               const std::vector<std::shared_ptr<MNColor>>& colors,
                                                               const std::string& title)
    : QWidget(parent), m_title(title)
{
    setObjectName("ColorPickerColorCollectionView");
    // Makes cells for the widget's initial size; resizeEvent makes them again once the strip gets
    // another one.
    setColors(colors);
}

void ColorPickerColorCollectionView::setFrame(const platform::Rect& frame)
{
    // The flip uses the parent's height at this moment, so the frame must be set again when that
    // height changes. Without a parent the frame's own top edge serves as the height.
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame.origin.y + frame.size.height;
    setGeometry(flipRect(frame, parentHeight));
}

void ColorPickerColorCollectionView::setColors(const std::vector<std::shared_ptr<MNColor>>& colors)
{
    m_colors = colors;
    rebuild();
}

void ColorPickerColorCollectionView::resizeEvent(QResizeEvent*)
{
    rebuild();
}

void ColorPickerColorCollectionView::rebuild()
{
    // Deletion waits for the event loop, as a cell may still be handling the press that led here.
    // Hiding keeps the old cells from showing among the new ones until then.
    for (auto* cell : m_colorCells) {
        cell->hide();
        cell->deleteLater();
    }
    m_colorCells.clear();
    const double W = width(), H = height();
    // The upper 16 pixels are kept for the title; a lower strip gets cells of height 0.
    const double cellHeight = std::max(0.0, H - 16);
    const auto place = [&](double x, const std::shared_ptr<MNColor>& color) {
        auto* cell = new ColorPickerColorCollectionViewColorCell(this, color);
        cell->setGeometry(flipRect(platform::Rect(x, 0, kSwatchWidth, cellHeight), H));
        // A child made after its parent was shown stays hidden until shown itself.
        cell->show();
        m_colorCells.push_back(cell);
    };
    double x = 0;
    bool full = false;
    // With a width of 100, swatches go to 0 and 38; a third at 76 would end at 110, so the row is
    // full and further colours are left out. At a width of 110 it just fits.
    for (const auto& color : m_colors) {
        place(x, color);
        // The first swatch always shows; each further one only when it fits whole.
        if (x + kSwatchStep + kSwatchWidth > W) {
            full = true;
            break;
        }
        x += kSwatchStep;
    }
    // Here x is the next free position. One colour in a width of 120 is followed by empty places
    // at 38 and 76. The test for no cells gives even a very narrow strip without colours one
    // place.
    if (!full)
        for (; x + kSwatchWidth < W || m_colorCells.empty(); x += kSwatchStep)
            place(x, nullptr);
    QWidget::update();
}

// The colour is the cell's copy, so it is to be matched with the list by value, not by pointer.
void ColorPickerColorCollectionView::cellWasPressed(const std::shared_ptr<MNColor>& color)
{
    if (m_action)
        m_action(this, color);
}

void ColorPickerColorCollectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    // The label colour is asked for on each paint, not stored, so a repaint uses the current one.
    painter.setPen(MNQtColor::qColor(MNAppearanceHelper::sharedAppearanceHelper()->opaqueSecondaryLabelColor()));
    painter.drawText(flipRect(platform::Rect(0, height() - 14, width(), 14), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(m_title));
}
