#pragma once

// The grid of colour-design suggestions: one tile per suggestion in equal columns as wide as
// the enclosing scroll area allows around the proposed tile width, rows as tall as their
// tallest tile. A new set of suggestions pops in; every preview renders in parallel, one job
// per tile on the worker pool while the main thread waits (the jobs use only their own tile's
// compositor and cache, so the wait cannot deadlock). While a palette colour is dragged the
// grid re-renders live as long as a pass stays within 0.2 s; after a slower pass it dims the
// tiles and waits for the drag to end, then renders once at full quality.
//
// The grid's coordinates run downwards (it is the scroll area's content).

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ColorSuggestionsSheetSuggestionsCollectionViewDelegate;
class ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView;
class MNObjectsContainerColorDesignSuggestion;

class ColorSuggestionsSheetSuggestionsCollectionView : public QWidget {
public:
    using SuggestionList = std::vector<std::shared_ptr<MNObjectsContainerColorDesignSuggestion>>;
    using Tile = ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView;
    // Seconds on a steady clock; tests replace it.
    using Clock = std::function<double()>;

    static constexpr double kLiveRenderLimit = 0.2;
    static constexpr std::int64_t kDefaultProposedSuggestionViewWidth = 400;

    explicit ColorSuggestionsSheetSuggestionsCollectionView(QWidget* parent = nullptr);
    ~ColorSuggestionsSheetSuggestionsCollectionView() override;

    const SuggestionList& suggestions() const { return m_suggestions; }
    void setSuggestions(const SuggestionList& suggestions);
    // The same, popping in after the first render.
    void setSuggestionsAndAnimate(const SuggestionList& suggestions);
    const std::vector<Tile*>& suggestionViews() const { return m_suggestionViews; }

    std::int64_t proposedSuggestionViewWidth() const { return m_proposedSuggestionViewWidth; }
    void setProposedSuggestionViewWidth(std::int64_t width);

    bool isCurrentlyChangingSuggestions() const { return m_isCurrentlyChangingSuggestions; }
    void willBeginToChangeSuggestions();
    void didEndToChangeSuggestions();
    bool preventLiveUpdatesDuringChanges() const { return m_preventLiveUpdatesDuringChanges; }
    bool isFirstRender() const { return m_isFirstRender; }

    void rebuild();
    void layoutViewsAndAddPopInAnimation(bool animate);
    void renderSuggestionViewsWithLiveChangesIfFastEnough(bool live);
    // Lays out for the scroll area's current width.
    void frameDidChange();

    ColorSuggestionsSheetSuggestionsCollectionViewDelegate* delegate() const { return m_delegate; }
    // Not owned; cleared before it goes.
    void setDelegate(ColorSuggestionsSheetSuggestionsCollectionViewDelegate* delegate) { m_delegate = delegate; }

    // --- For tests and benchmarks
    void setClock(Clock clock);
    int renderPassCount() const { return m_renderPassCount; }
    // The pop-in animations running now.
    int runningPopInAnimationCount() const;
    // Column count and width for a visible width and a proposed width: at least one column.
    static std::pair<std::int64_t, std::int64_t> columnsAndColumnWidthForVisibleWidth(double visibleWidth,
                                                                                     std::int64_t proposedWidth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPopInAnimationToTileAtIndexOfCount(Tile* tile, std::size_t index, std::size_t count);
    void removeTiles();
    void watchScrollArea();

    SuggestionList m_suggestions;
    std::vector<Tile*> m_suggestionViews;
    std::int64_t m_proposedSuggestionViewWidth = kDefaultProposedSuggestionViewWidth;
    bool m_isCurrentlyChangingSuggestions = false;
    bool m_preventLiveUpdatesDuringChanges = false;
    bool m_isFirstRender = true;
    ColorSuggestionsSheetSuggestionsCollectionViewDelegate* m_delegate = nullptr;
    Clock m_clock;
    int m_renderPassCount = 0;
    std::vector<QPointer<QVariantAnimation>> m_popInAnimations;
    QPointer<QWidget> m_watchedViewport;
    bool m_isLayingOut = false;
};
