#pragma once

// One colour of the suggestions sheet's palette: the colour as the design has it on the left,
// on the right the colour it becomes, or a rainbow magic wand while the generator may choose
// it at random. A click opens the colour picker (or, for a colour once randomised and now
// fixed, a menu: randomise again, or choose another colour); a right click randomises at once
// (or, for a colour never randomised, puts the design's colour back).

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class ColorPickerWidget;
class ColorSuggestionsSheetColorPaletteView;
class MNColorHandle;
class MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;

class ColorSuggestionsSheetColorPaletteViewAdjustableColorView : public QWidget {
public:
    using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;

    ColorSuggestionsSheetColorPaletteViewAdjustableColorView(QWidget* parent = nullptr);
    ~ColorSuggestionsSheetColorPaletteViewAdjustableColorView() override;

    void initWithFrameAndAdjustableColorAndColorSuggestionsSheetColorPaletteView(
        const QRect& frame, const std::shared_ptr<AdjustableColor>& color, ColorSuggestionsSheetColorPaletteView* paletteView);

    const std::shared_ptr<AdjustableColor>& adjustableColor() const { return m_adjustableColor; }
    ColorSuggestionsSheetColorPaletteView* paletteView() const { return m_paletteView; }

    // --- Actions
    void randomizeColor();
    void chooseDifferentColor();
    void showColorPicker();

    // --- What the tile hears
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle);
    void colorPickerWillBeginChangingColorHandle();
    void colorPickerDidChangeColorHandle();
    void colorPickerDidEndChangingColorHandle();

    // For tests: the picker this tile opened (while open), its menu (while shown), how often it
    // redrew because its colour changed, and the fade-in's opacity.
    std::shared_ptr<ColorPickerWidget> colorPickerWidget() const { return m_colorPickerWidget.lock(); }
    QMenu* contextMenu() const { return m_contextMenu; }
    int changeRedraws() const { return m_changeRedraws; }
    double fadeInOpacity() const { return m_fadeInOpacity; }
    void setFadeInOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Listener;

    std::shared_ptr<AdjustableColor> m_adjustableColor;
    ColorSuggestionsSheetColorPaletteView* m_paletteView = nullptr;
    std::shared_ptr<Listener> m_listener;
    std::weak_ptr<ColorPickerWidget> m_colorPickerWidget;
    QPointer<QMenu> m_contextMenu;
    int m_changeRedraws = 0;
    double m_fadeInOpacity = 1.0;
};
