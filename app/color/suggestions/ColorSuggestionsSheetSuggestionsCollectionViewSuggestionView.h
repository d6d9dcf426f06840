#pragma once

// One tile of the suggestions grid: a rendered preview of its suggestion's canvas inside a
// 12-point margin and, under the mouse, a frame, the label, the suggestion's colours and a
// button that opens the suggestion as a new document. A click on the button (drawn or not)
// asks for the document, a click elsewhere on the tile refines the suggestion.
//
// The tile owns a compositor for its suggestion's canvas (no automatic rebuilds: it rebuilds
// when it renders). Rendering may run on any thread, one job per tile; the cached preview is
// swapped under the tile's lock, and drawing takes the same lock, so drawing never sees a
// half-replaced image. Rects are in the tile's y-up coordinates, as the layout is specified.

#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class ColorSuggestionsSheetSuggestionsCollectionView;
class MNCompositor;
class MNObjectsContainerColorDesignSuggestion;

class ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView : public QWidget {
public:
    static constexpr double kPreviewMargin = 12;
    static constexpr double kButtonFontSize = 10;
    static constexpr double kLabelFontSize = 12;

    explicit ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView(QWidget* parent = nullptr);
    ~ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView() override;

    void initWithFrameAndSuggestionAndCollectionView(const QRect& frame,
                                                     const std::shared_ptr<MNObjectsContainerColorDesignSuggestion>& suggestion,
                                                     ColorSuggestionsSheetSuggestionsCollectionView* collectionView);
    // Releases the compositor and the cached preview; harmless twice.
    void teardown();

    const std::shared_ptr<MNObjectsContainerColorDesignSuggestion>& suggestion() const { return m_suggestion; }
    ColorSuggestionsSheetSuggestionsCollectionView* collectionView() const { return m_collectionView; }
    bool liveUpdatesDisabled() const { return m_liveUpdatesDisabled; }
    void setLiveUpdatesDisabled(bool disabled) { m_liveUpdatesDisabled = disabled; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    float backingScaleFactor() const { return m_backingScaleFactor; }
    // Read from the window on the main thread before a render pass.
    void updateBackingScaleFactor();

    // --- Geometry (y-up tile coordinates)
    platform::Rect rectForPreviewImage() const;
    platform::Rect rectForCreateDocumentButton() const;
    // The preview keeps the canvas's aspect ratio inside the margin; a canvas without width or
    // height gives a square tile.
    std::int64_t requiredHeightForWidth(std::int64_t width) const;
    // Where the colours of the hover band go under a preview drawn in `preview`: as many as fit.
    static std::vector<platform::Rect> colorSwatchRectsInPreviewRectForColorCount(const platform::Rect& preview,
                                                                                  std::size_t count);
    // A y-up rectangle of the tile in Qt's coordinates, and back.
    QRectF widgetRectForRect(const platform::Rect& rect) const;
    platform::Point pointForWidgetPoint(const QPointF& point) const;

    // --- Rendering; any thread.
    void renderAndCacheImageWithResolutionFactorWithRectForPreviewImage(float factor, const platform::Rect& rect);
    // A copy of the cached preview (null before the first render), taken under the lock.
    QImage cachedImage() const;
    int renderCount() const { return m_renderCount.load(); }

    // --- The pop-in, driven by the grid's animations.
    double popInScale() const { return m_popInScale; }
    void setPopInScale(double scale);
    double popInOpacity() const { return m_popInOpacity; }
    void setPopInOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setMouseIsInside(bool inside);

    ColorSuggestionsSheetSuggestionsCollectionView* m_collectionView = nullptr;
    std::shared_ptr<MNObjectsContainerColorDesignSuggestion> m_suggestion;
    float m_backingScaleFactor = 1.0f;
    std::shared_ptr<MNCompositor> m_suggestionCompositor;
    QImage m_cachedImage;
    mutable std::mutex m_drawLock;
    bool m_liveUpdatesDisabled = false;
    bool m_mouseIsInside = false;
    double m_popInScale = 1.0;
    double m_popInOpacity = 1.0;
    std::atomic<int> m_renderCount{0};
};
