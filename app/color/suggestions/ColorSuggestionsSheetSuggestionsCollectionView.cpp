/*
 * Lays out suggestion tiles in a grid of equal columns inside a scroll area, renders their preview
 * images as a batch of jobs and pops them in on the first render. A new list flows through
 * rebuild() to the layout, and the layout starts a render pass when some tile's frame changed; the
 * first render in turn calls the layout again, this time with the animation. The grid takes its
 * width from the scroll area's viewport, whose resizes it watches through an event filter. Live
 * renders switch themselves off after a slow pass until a pass that is not live runs.
 */
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"

#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"

#include <QEasingCurve>
#include <QEvent>
#include <QScrollArea>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool animationsAreOn()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

// The grid's scroll area, when it is one's content.
QScrollArea* enclosingScrollArea(const QWidget* widget)
{
    // The content widget's parent is the viewport, so the walk has to go past it to reach the
    // area. A grid nested deeper inside the area's content gets null, because it is not the widget
    // the area scrolls.
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area->widget() == widget ? area : nullptr;
    return nullptr;
}

} // namespace

ColorSuggestionsSheetSuggestionsCollectionView::ColorSuggestionsSheetSuggestionsCollectionView(QWidget* parent)
    : QWidget(parent), m_clock(steadySeconds)
{
    m_isFirstRender = true;
}

ColorSuggestionsSheetSuggestionsCollectionView::~ColorSuggestionsSheetSuggestionsCollectionView()
{
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_delegate = nullptr;
    removeTiles();
}

void ColorSuggestionsSheetSuggestionsCollectionView::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadySeconds);
}

void ColorSuggestionsSheetSuggestionsCollectionView::watchScrollArea()
{
    // Looked up on each layout, because the grid may be put into a scroll area, or moved to
    // another, after construction.
    QScrollArea* area = enclosingScrollArea(this);
    QWidget* viewport = area ? area->viewport() : nullptr;
    if (viewport == m_watchedViewport)
        return;
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_watchedViewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

bool ColorSuggestionsSheetSuggestionsCollectionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedViewport && event->type() == QEvent::Resize)
        frameDidChange();
    return QWidget::eventFilter(watched, event);
}

void ColorSuggestionsSheetSuggestionsCollectionView::frameDidChange()
{
    layoutViewsAndAddPopInAnimation(false);
}

// --- Suggestions --------------------------------------------------------------------------------

void ColorSuggestionsSheetSuggestionsCollectionView::setSuggestions(const SuggestionList& suggestions)
{
    m_suggestions = suggestions;
    rebuild();
}

void ColorSuggestionsSheetSuggestionsCollectionView::setSuggestionsAndAnimate(const SuggestionList& suggestions)
{
    // Raised before the list is set, because the rebuild can render straight away and uses up the
    // flag there.
    m_isFirstRender = true;
    setSuggestions(suggestions);
}

void ColorSuggestionsSheetSuggestionsCollectionView::setProposedSuggestionViewWidth(std::int64_t width)
{
    if (width == m_proposedSuggestionViewWidth)
        return;
    m_proposedSuggestionViewWidth = width;
    layoutViewsAndAddPopInAnimation(false);
}

void ColorSuggestionsSheetSuggestionsCollectionView::willBeginToChangeSuggestions()
{
    m_isCurrentlyChangingSuggestions = true;
}

void ColorSuggestionsSheetSuggestionsCollectionView::didEndToChangeSuggestions()
{
    m_isCurrentlyChangingSuggestions = false;
    // Not live, so it runs even after a slow live pass, brings the previews up to date and lets
    // live updates resume.
    renderSuggestionViewsWithLiveChangesIfFastEnough(false);
}

void ColorSuggestionsSheetSuggestionsCollectionView::removeTiles()
{
    for (auto* tile : m_suggestionViews) {
        tile->teardown();
        tile->hide();
        tile->setParent(nullptr);
        // After the events already queued for it (a click may be on its way out of it).
        tile->deleteLater();
    }
    m_suggestionViews.clear();
    m_popInAnimations.clear();
}

void ColorSuggestionsSheetSuggestionsCollectionView::rebuild()
{
    removeTiles();
    for (const auto& suggestion : m_suggestions) {
        auto* tile = new Tile(this);
        tile->initWithFrameAndSuggestionAndCollectionView(QRect(0, 0, 100, 100), suggestion, this);
        tile->show();
        m_suggestionViews.push_back(tile);
    }
    layoutViewsAndAddPopInAnimation(false);
}

// --- Layout -------------------------------------------------------------------------------------

std::pair<std::int64_t, std::int64_t> ColorSuggestionsSheetSuggestionsCollectionView::columnsAndColumnWidthForVisibleWidth(
    double visibleWidth, std::int64_t proposedWidth)
{
    // Rounding the count up makes columns narrower than proposed rather than wider: 500 at a
    // proposed 150 gives ceil(3.33) = 4 columns of 125. A proposal of 0 or less counts as 1, and a
    // visible width of 0 gives one column of width 0.
    const double W = std::max(0.0, visibleWidth);
    const double proposed = double(std::max<std::int64_t>(1, proposedWidth));
    // At least one column, however narrow the view.
    const auto columns = std::max<std::int64_t>(1, std::int64_t(std::ceil(float(W / proposed))));
    const auto width = std::int64_t(std::floor(float(W / double(columns))));
    return {columns, width};
}

void ColorSuggestionsSheetSuggestionsCollectionView::layoutViewsAndAddPopInAnimation(bool animate)
{
    // Setting the grid's size can show or hide a scroll bar, which resizes the viewport and leads
    // back here through eventFilter(). Such a nested call is dropped.
    if (m_isLayingOut)
        return;
    watchScrollArea();
    QScrollArea* area = enclosingScrollArea(this);
    const double W = area ? area->viewport()->width() : 0.0;
    m_isLayingOut = true;
    if (m_suggestionViews.empty()) {
        setGeometry(0, 0, std::max(0, int(W) - 2), 0);
        m_isLayingOut = false;
        return;
    }
    const auto [columns, u] = columnsAndColumnWidthForVisibleWidth(W, m_proposedSuggestionViewWidth);
    (void)columns;
    std::int64_t x = 0, y = 0, rowHeight = 0;
    bool changed = false;
    const std::size_t n = m_suggestionViews.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tile* tile = m_suggestionViews[i];
        const std::int64_t h = tile->requiredHeightForWidth(u);
        const QRect frame{int(x), int(y), int(u), int(h)};
        if (tile->geometry() != frame) {
            tile->setGeometry(frame);
            changed = true;
        }
        if (animate)
            addPopInAnimationToTileAtIndexOfCount(tile, i, n);
        rowHeight = std::max(rowHeight, h);
        // The next tile would end at x + 2 * u. With W = 500 and u = 125, the tile after x = 250
        // ends at exactly 500 and still fits; the one after x = 375 would end at 625, so a new row
        // starts.
        if (double(x + 2 * u) > W) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        } else {
            x += u;
        }
    }
    // After a full last row y already includes its height and rowHeight is 0, so it is not counted
    // twice.
    setGeometry(0, 0, std::max(0, int(W) - 2), int(y + rowHeight));
    // Cleared before rendering, since the first render calls this method again and would be turned
    // away by the guard.
    m_isLayingOut = false;
    if (changed)
        renderSuggestionViewsWithLiveChangesIfFastEnough(false);
}

void ColorSuggestionsSheetSuggestionsCollectionView::addPopInAnimationToTileAtIndexOfCount(Tile* tile, std::size_t index,
                                                                                         std::size_t count)
{
    if (!animationsAreOn()) {
        tile->setPopInScale(1.0);
        tile->setPopInOpacity(1.0);
        return;
    }
    // Grows from its centre with a small overshoot, staggered by position, while it fades in.
    auto* scale = new QVariantAnimation(tile);
    scale->setKeyValueAt(0.0, 0.01);
    scale->setKeyValueAt(0.8, 1.05);
    scale->setKeyValueAt(1.0, 1.0);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    scale->setEasingCurve(easeOut);
    // The tiles start together and differ in duration: four tiles take 0.625, 0.75, 0.875 and 1
    // second, so a later tile settles later and the last takes 1 second whatever the count.
    const float seconds = float(index + 1) * 0.5f / float(count) + 0.5f;
    scale->setDuration(int(std::lround(seconds * 1000.0f)));
    QPointer<Tile> guarded(tile);
    QObject::connect(scale, &QVariantAnimation::valueChanged, tile, [guarded](const QVariant& value) {
        if (guarded)
            guarded->setPopInScale(value.toDouble());
    });
    QObject::connect(scale, &QVariantAnimation::finished, tile, [guarded] {
        if (guarded)
            guarded->setPopInScale(1.0);
    });
    auto* fade = new QVariantAnimation(tile);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(300);
    QObject::connect(fade, &QVariantAnimation::valueChanged, tile, [guarded](const QVariant& value) {
        if (guarded)
            guarded->setPopInOpacity(value.toDouble());
    });
    // Applied before the animations start, so that the tile does not flash at full size.
    tile->setPopInScale(0.01);
    tile->setPopInOpacity(0.0);
    m_popInAnimations.emplace_back(scale);
    m_popInAnimations.emplace_back(fade);
    scale->start(QAbstractAnimation::DeleteWhenStopped);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

int ColorSuggestionsSheetSuggestionsCollectionView::runningPopInAnimationCount() const
{
    int running = 0;
    for (const auto& animation : m_popInAnimations)
        if (animation && animation->state() == QAbstractAnimation::Running)
            ++running;
    return running;
}

// --- Rendering ----------------------------------------------------------------------------------

void ColorSuggestionsSheetSuggestionsCollectionView::renderSuggestionViewsWithLiveChangesIfFastEnough(bool live)
{
    // A slow live pass sets this flag, and live calls stop here while it is set, so it takes a
    // pass that is not live to clear it.
    if (live && m_preventLiveUpdatesDuringChanges)
        return;
    const double start = m_clock();
    std::vector<platform::Rect> rects;
    rects.reserve(m_suggestionViews.size());
    // Widget state is read here on the calling thread, before the jobs run, so each job is handed
    // a finished rectangle.
    for (Tile* tile : m_suggestionViews) {
        tile->updateBackingScaleFactor();
        rects.push_back(tile->rectForPreviewImage());
    }
    // The jobs refer to these locals, so apply() has to finish them all before it returns.
    const std::vector<Tile*> tiles = m_suggestionViews;
    // Each job touches its own tile only.
    platform::Dispatch::apply(tiles.size(), [&tiles, &rects](std::size_t i) {
        tiles[i]->renderAndCacheImageWithResolutionFactorWithRectForPreviewImage(1.0f, rects[i]);
    });
    ++m_renderPassCount;
    m_preventLiveUpdatesDuringChanges = live && (m_clock() - start) > kLiveRenderLimit;
    for (Tile* tile : m_suggestionViews) {
        tile->setLiveUpdatesDisabled(m_preventLiveUpdatesDuringChanges);
        tile->update();
    }
    if (m_isFirstRender) {
        // When a layout led here the frames are already set, so this second one finds nothing
        // changed and starts no further render; it just adds the pop-in.
        layoutViewsAndAddPopInAnimation(true);
        m_isFirstRender = false;
    }
}
