/*
 * Builds a row of tiles from a list of colours and places them inside a horizontally scrolling
 * content widget. A new list goes through rebuild(), which discards the old tiles, creates sorted
 * new ones and ends in layoutViews(); a resize or a change of scroller style goes to layoutViews()
 * alone. layoutViews() reads the scroll area's geometry, so that geometry has to be set before it
 * runs. The tiles keep a pointer back to this widget and use it to reach the listener for colour
 * edits.
 */
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"

#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteViewAdjustableColorView.h"
#include "core/model/MNPreferenceController.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

ColorSuggestionsSheetColorPaletteView::ColorSuggestionsSheetColorPaletteView(QWidget* parent) : QWidget(parent)
{
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName("paletteScrollView");
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same height that layoutViews() takes off the content when the bar needs room of its own.
    m_scrollView->horizontalScrollBar()->setFixedHeight(kLegacyScrollerHeight);
    // No background of its own: the palette's shade shows through.
    m_scrollView->setStyleSheet("QScrollArea { background: transparent; }");
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_contentView = new QWidget;
    m_contentView->setObjectName("paletteContentView");
    m_contentView->setAutoFillBackground(false);
    m_scrollView->setWidget(m_contentView);
    // QScrollArea::setWidget() turns autoFillBackground on, so it has to be turned off again after
    // that call or the content would hide the shade behind it.
    m_contentView->setAutoFillBackground(false);
    m_scrollView->setGeometry(rect());
}

ColorSuggestionsSheetColorPaletteView::~ColorSuggestionsSheetColorPaletteView()
{
    m_colorSuggestionsSheet = nullptr;
}

bool ColorSuggestionsSheetColorPaletteView::usesLegacyScrollers() const
{
    // Negative means no override, so the style is asked; 0 and 1 are the two forced answers.
    if (m_legacyScrollersOverride >= 0)
        return m_legacyScrollersOverride == 1;
    return !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_scrollView);
}

void ColorSuggestionsSheetColorPaletteView::setUsesLegacyScrollersForTesting(bool legacy)
{
    m_legacyScrollersOverride = legacy ? 1 : 0;
    layoutViews();
}

void ColorSuggestionsSheetColorPaletteView::setAdjustableColors(const AdjustableColorList& colors)
{
    m_adjustableColors = colors;
    rebuild();
}

std::int64_t ColorSuggestionsSheetColorPaletteView::requiredWidthForAdjustableColorViews() const
{
    const auto n = std::int64_t(m_adjustableColorViews.size());
    // Three tiles need 3 * 100 + 10 * 2 = 320. With no tiles the result is -10, so it is not a
    // usable width by itself.
    return n * m_adjustableColorViewsDefaultWidth + 10 * (n - 1);
}

void ColorSuggestionsSheetColorPaletteView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scrollView)
        m_scrollView->setGeometry(rect());
    layoutViews();
}

void ColorSuggestionsSheetColorPaletteView::layoutViews()
{
    if (!m_scrollView || !m_contentView)
        return;
    const std::int64_t a = requiredWidthForAdjustableColorViews();
    const QRect S = m_scrollView->geometry();
    // At least 8 points are kept on either side. For a = 320, a 400 wide area gives content 400
    // and x = 200 - 160 = 40; a 300 wide area gives content 336 and x = 168 - 160 = 8.
    const std::int64_t contentWidth = a + 16 >= S.width() ? a + 16 : std::int64_t(S.width());
    const int contentHeight = usesLegacyScrollers() ? S.height() - kLegacyScrollerHeight : S.height();
    m_contentView->setGeometry(0, 0, int(contentWidth), std::max(0, contentHeight));
    // Centred when they fit; 8 points from the left edge when they scroll.
    std::int64_t x = contentWidth / 2 - a / 2;
    for (Tile* tile : m_adjustableColorViews) {
        // The frames are y-up: 10 points above the bottom, 20 shorter than the content.
        const int height = std::max(0, m_contentView->height() - 20);
        tile->setGeometry(int(x), m_contentView->height() - 10 - height, int(m_adjustableColorViewsDefaultWidth), height);
        x += m_adjustableColorViewsDefaultWidth + 10;
    }
}

void ColorSuggestionsSheetColorPaletteView::removeTiles()
{
    for (Tile* tile : m_adjustableColorViews) {
        tile->hide();
        // Detached at once, so the content view no longer owns the tile; deletion waits for the
        // event loop, so a tile still handling an event is not destroyed under it.
        tile->setParent(nullptr);
        tile->deleteLater();
    }
    m_adjustableColorViews.clear();
}

void ColorSuggestionsSheetColorPaletteView::rebuild()
{
    removeTiles();
    // Sorted as a copy, so adjustableColors() keeps the caller's order. A null entry counts as
    // usage 0, and equal counts keep their given order.
    AdjustableColorList sorted = m_adjustableColors;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return (a ? a->usageCount() : 0) > (b ? b->usageCount() : 0);
    });
    const bool animate = MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
    for (const auto& color : sorted) {
        auto* tile = new Tile(m_contentView);
        tile->initWithFrameAndAdjustableColorAndColorSuggestionsSheetColorPaletteView(
            QRect(0, 0, int(m_adjustableColorViewsDefaultWidth), 50), color, this);
        tile->show();
        m_adjustableColorViews.push_back(tile);
        if (animate) {
            auto* fade = new QVariantAnimation(tile);
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            fade->setDuration(1500);
            QPointer<Tile> guarded(tile);
            QObject::connect(fade, &QVariantAnimation::valueChanged, tile, [guarded](const QVariant& value) {
                if (guarded)
                    guarded->setFadeInOpacity(value.toDouble());
            });
            // Before start(), so that the tile is not painted at full opacity first. The animation
            // is the tile's child and goes with it if the tile is removed midway.
            tile->setFadeInOpacity(0.0);
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    layoutViews();
}

void ColorSuggestionsSheetColorPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF B(rect());
    painter.fillRect(B, QColor(0, 0, 0, int(std::lround(0.25 * 255))));
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(0.25 * 255))), 1));
    painter.drawLine(QPointF(B.left(), B.top() + 0.5), QPointF(B.right() + 1, B.top() + 0.5));
    painter.drawLine(QPointF(B.left(), B.bottom() + 0.5), QPointF(B.right() + 1, B.bottom() + 0.5));
}
