#pragma once

// The palette row of the colour-design suggestions sheet: one tile per adjustable colour of a
// design, most used first, centred when they fit and scrolling sideways when they do not. Each
// new list rebuilds the tiles, which fade in. The tiles report the colour picker's begin,
// change and end to the sheet through the palette.
//
// Frames follow the palette's y-up layout; the scroll area draws the Qt scroll bar, which takes
// room along the bottom (the legacy style) unless the style's scroll bars overlay the content.

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class ColorSuggestionsSheetColorPaletteView;
class ColorSuggestionsSheetColorPaletteViewAdjustableColorView;
class MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;

// What the palette tells the sheet about a colour edit in one of its pickers.
class ColorSuggestionsSheetColorPaletteViewListener {
public:
    virtual ~ColorSuggestionsSheetColorPaletteViewListener() = default;
    virtual void paletteViewWillBeginChangingColor(ColorSuggestionsSheetColorPaletteView& view) = 0;
    virtual void paletteViewChangedColor(ColorSuggestionsSheetColorPaletteView& view) = 0;
    virtual void paletteViewDidEndChangingColor(ColorSuggestionsSheetColorPaletteView& view) = 0;
};

class ColorSuggestionsSheetColorPaletteView : public QWidget {
public:
    using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;
    using AdjustableColorList = std::vector<std::shared_ptr<AdjustableColor>>;
    using Tile = ColorSuggestionsSheetColorPaletteViewAdjustableColorView;

    static constexpr std::int64_t kDefaultTileWidth = 100;
    static constexpr int kLegacyScrollerHeight = 14;

    explicit ColorSuggestionsSheetColorPaletteView(QWidget* parent = nullptr);
    ~ColorSuggestionsSheetColorPaletteView() override;

    const AdjustableColorList& adjustableColors() const { return m_adjustableColors; }
    // Stores the list and rebuilds the tiles.
    void setAdjustableColors(const AdjustableColorList& colors);
    // The sheet (not owned; cleared before it goes).
    ColorSuggestionsSheetColorPaletteViewListener* colorSuggestionsSheet() const { return m_colorSuggestionsSheet; }
    void setColorSuggestionsSheet(ColorSuggestionsSheetColorPaletteViewListener* sheet) { m_colorSuggestionsSheet = sheet; }

    std::int64_t adjustableColorViewsDefaultWidth() const { return m_adjustableColorViewsDefaultWidth; }
    std::int64_t requiredWidthForAdjustableColorViews() const;
    void layoutViews();
    void rebuild();
    const std::vector<Tile*>& adjustableColorViews() const { return m_adjustableColorViews; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QWidget* contentView() const { return m_contentView; }

    // Whether the scroll bar takes room under the tiles; the style decides unless a test does.
    bool usesLegacyScrollers() const;
    void setUsesLegacyScrollersForTesting(bool legacy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeTiles();

    ColorSuggestionsSheetColorPaletteViewListener* m_colorSuggestionsSheet = nullptr;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_contentView;
    std::int64_t m_adjustableColorViewsDefaultWidth = kDefaultTileWidth;
    std::vector<Tile*> m_adjustableColorViews;
    AdjustableColorList m_adjustableColors;
    int m_legacyScrollersOverride = -1;
};
