/*
 * Keeps a row of swatch cells in step with the colours of one palette result and passes presses on
 * them to the page. A change of the observed colours, or a call from the page, runs the row's
 * update(), which refills existing cells, adds or retires some, and lays the row out again. A cell
 * holds only its colour and its mark, and reaches the page through the row. Teardown cuts these
 * links first, so widgets that still wait for deletion no longer react.
 */
#include "app/color/ColorPickerAlternateColorSuggestionsResultView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/ColorPickerAlternateColorSuggestionsView.h"
#include "core/paint/MNColor.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// --- Cell ---------------------------------------------------------------------------------------

ColorPickerAlternateColorSuggestionsResultViewColorCell::ColorPickerAlternateColorSuggestionsResultViewColorCell(
    QWidget* parent, ColorPickerAlternateColorSuggestionsResultView* resultView)
    : QWidget(parent), m_resultView(resultView)
{
    setObjectName("ColorPickerAlternateColorSuggestionsResultViewColorCell");
}

// Compared by identity: another object with an equal colour still causes a repaint.
void ColorPickerAlternateColorSuggestionsResultViewColorCell::setColor(const std::shared_ptr<MNColor>& color)
{
    if (color == m_color)
        return;
    m_color = color;
    QWidget::update();
}

void ColorPickerAlternateColorSuggestionsResultViewColorCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    QWidget::update();
}

// Without a row pointer and a colour the mouse handlers return early, which matters between
// deleteLater() and the actual deletion.
void ColorPickerAlternateColorSuggestionsResultViewColorCell::teardown()
{
    m_color.reset();
    m_resultView = nullptr;
}

void ColorPickerAlternateColorSuggestionsResultViewColorCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ColorIndicatorPainter::draw(painter, QRectF(rect()), m_color, true, false, m_selected);
}

// Acts on the press, not the release. Qt sends the second press of a double click to
// mouseDoubleClickEvent instead, so a double click reaches the page as count 1 and then count 2.
void ColorPickerAlternateColorSuggestionsResultViewColorCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_resultView || !m_resultView->suggestionsView() || !m_color)
        return;
    m_resultView->suggestionsView()->didClickOnCellClickCount(*this, 1);
}

void ColorPickerAlternateColorSuggestionsResultViewColorCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The window system's second press of a double click.
    if (event->button() != Qt::LeftButton || !m_resultView || !m_resultView->suggestionsView() || !m_color)
        return;
    m_resultView->suggestionsView()->didClickOnCellClickCount(*this, 2);
}

// --- Row ----------------------------------------------------------------------------------------

ColorPickerAlternateColorSuggestionsResultView::ColorPickerAlternateColorSuggestionsResultView(
    QWidget* parent, const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result,
    ColorPickerAlternateColorSuggestionsView* suggestionsView)
    : QWidget(parent), m_result(result), m_suggestionsView(suggestionsView), m_observationOwner(std::make_shared<int>(0))
{
    setObjectName("ColorPickerAlternateColorSuggestionsResultView");
    // The callback captures a plain pointer to the row, so the observation has to end before the
    // row does; teardown() sees to that.
    if (m_result)
        m_colorsObservation = m_result->addObserver(m_observationOwner, "colors", platform::ObservingOptions::Initial,
                                                    [this](const platform::ObservedChange&) { update(); });
}

ColorPickerAlternateColorSuggestionsResultView::~ColorPickerAlternateColorSuggestionsResultView()
{
    // The cells are child widgets, which QWidget's destructor deletes after this body, so their
    // pointers are still valid here.
    teardown();
}

// May run twice, by the page and then by the destructor: the second time there is no result left
// to unsubscribe from, and clearing the cells again changes nothing. The observer is removed while
// the result is still held.
void ColorPickerAlternateColorSuggestionsResultView::teardown()
{
    if (m_result)
        m_result->removeObserver(m_colorsObservation);
    m_observationOwner.reset();
    for (auto* cell : m_colorCells)
        cell->teardown();
    m_result.reset();
    m_suggestionsView = nullptr;
}

void ColorPickerAlternateColorSuggestionsResultView::update()
{
    if (!m_result || !m_suggestionsView)
        return;
    const auto& lastSelected = m_suggestionsView->lastSelectedColor();
    // Cells are reused from the front, so the cell at a given position stays the same widget. This
    // can run inside a cell's own mouse handler, by way of the page. With five cells and three
    // colours, the first three are refilled and the last two retired.
    std::vector<ColorPickerAlternateColorSuggestionsResultViewColorCell*> unused = m_colorCells;
    std::vector<ColorPickerAlternateColorSuggestionsResultViewColorCell*> cells;
    for (const auto& color : m_result->colors()) {
        ColorPickerAlternateColorSuggestionsResultViewColorCell* cell = nullptr;
        if (!unused.empty()) {
            cell = unused.front();
            unused.erase(unused.begin());
        } else {
            cell = new ColorPickerAlternateColorSuggestionsResultViewColorCell(this, this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            cell->show();
        }
        cell->setColor(color);
        // Compared by value, so every cell with an equal colour is marked, in other rows too.
        cell->setSelected(lastSelected && color && lastSelected->isEqual(*color));
        cells.push_back(cell);
    }
    for (auto* cell : unused) {
        cell->teardown();
        cell->hide();
        // Deferred, because the cell may be the one whose mouse event is being handled.
        cell->deleteLater();
    }
    m_colorCells = std::move(cells);
    const QString name = QString::fromStdString(m_result->name());
    // The label exists only for a named palette, and its presence decides the row's height and
    // where the cells start.
    if (!m_nameTextField && !name.isEmpty()) {
        m_nameTextField = new QLabel(name, this);
        m_nameTextField->setObjectName("NameTextField");
        QFont font = m_nameTextField->font();
        font.setPixelSize(11);
        m_nameTextField->setFont(font);
        m_nameTextField->show();
    } else if (m_nameTextField && name.isEmpty()) {
        m_nameTextField->hide();
        m_nameTextField->deleteLater();
        m_nameTextField = nullptr;
    }
    frameDidChange();
}

void ColorPickerAlternateColorSuggestionsResultView::resizeEvent(QResizeEvent*)
{
    frameDidChange();
}

int ColorPickerAlternateColorSuggestionsResultView::requiredHeightForWidth(int) const
{
    return m_nameTextField ? kHeightWithName : kHeightWithoutName;
}

void ColorPickerAlternateColorSuggestionsResultView::frameDidChange()
{
    // The label takes 17 pixels and a gap of 2, so a row of height 47 leaves 28 for the cells, as
    // much as a row without a name has.
    const int W = width(), H = height();
    int areaY = 0, areaHeight = H;
    if (m_nameTextField) {
        m_nameTextField->setGeometry(0, 0, W, 17);
        areaY = 19;
        areaHeight = H - 19;
    }
    const int n = int(m_colorCells.size());
    // The width below is divided by the number of cells.
    if (n == 0)
        return;
    // There are n - 1 gaps of 5. For W = 302 and five cells, (302 - 20) / 5 = 56.4 gives 56: the
    // cells start at 0, 61, 122, 183 and 244, and 2 pixels stay free at the right. A row narrower
    // than its gaps gives a negative width, which is clamped below.
    const int cellWidth = int(std::trunc(double(W - (5 * n - 5)) / n));
    int x = 0;
    for (auto* cell : m_colorCells) {
        cell->setGeometry(x, areaY, std::max(0, cellWidth), std::max(0, areaHeight));
        x += cellWidth + 5;
    }
}
