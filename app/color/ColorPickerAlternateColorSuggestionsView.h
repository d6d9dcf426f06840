#pragma once

// The page of alternate colour palettes that slides in over the picker: a reference-colour menu,
// a close button and a scrolling list of named palettes around the reference colour, one row of
// colour cells each. A click on a cell hands its colour to the picker and marks it in every
// palette holding an equal colour; a double click also makes it the reference, and the palettes
// are made anew around it. Coordinates are Qt's (y down), as the page's layout is written.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ColorPickerAlternateColorSuggestionsResultView;
class ColorPickerAlternateColorSuggestionsResultViewColorCell;
class ColorPickerAlternateColorSuggestionsViewDelegate;
class MNAlternateColorSuggestionsGenerator;
class MNAlternateColorSuggestionsGeneratorResult;
class MNColor;
class MNColorsContainer;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

class ColorPickerAlternateColorSuggestionsView : public QWidget {
public:
    ColorPickerAlternateColorSuggestionsView(QWidget* parent, ColorPickerAlternateColorSuggestionsViewDelegate* delegate);
    ~ColorPickerAlternateColorSuggestionsView() override;

    // The colour becomes the reference of the palettes and the last selected colour.
    void setColorAndColorsContainer(const std::shared_ptr<MNColor>& color,
                                    const std::shared_ptr<MNColorsContainer>& colorsContainer);
    std::shared_ptr<MNColor> color() const;
    const std::shared_ptr<MNColor>& lastSelectedColor() const { return m_lastSelectedColor; }
    const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& alternateColorSuggestionsGenerator() const
    {
        return m_alternateColorSuggestionsGenerator;
    }

    void close();
    void didClickOnCellClickCount(ColorPickerAlternateColorSuggestionsResultViewColorCell& cell, int clickCount);
    // The reference-colour menu's item at the index chosen.
    void selectOtherColorFromMenu(int index);

    void updateResultViews();
    ColorPickerAlternateColorSuggestionsResultView* findOrCreateResultViewForResult(
        const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result);
    void updateColorsPopupMenu();
    void frameDidChange();
    void teardown();

    QLabel* referenceColorLabel() const { return m_referenceColorLabel; }
    QComboBox* colorsPopupButton() const { return m_colorsPopupButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QFrame* separatorBox() const { return m_separatorBox; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QWidget* scrollViewDocumentView() const { return m_scrollViewDocumentView; }
    const std::vector<ColorPickerAlternateColorSuggestionsResultView*>& resultViews() const { return m_resultViews; }
    // The colours the menu offers after its first item, in order.
    const std::vector<std::shared_ptr<MNColor>>& menuColors() const { return m_menuColors; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class GeneratorDelegate;

    void lastSelectedColorDidChange();

    std::shared_ptr<MNAlternateColorSuggestionsGenerator> m_alternateColorSuggestionsGenerator;
    std::shared_ptr<GeneratorDelegate> m_generatorDelegate;
    ColorPickerAlternateColorSuggestionsViewDelegate* m_delegate = nullptr; // the picker, our parent
    std::shared_ptr<MNColor> m_lastSelectedColor;
    QLabel* m_referenceColorLabel = nullptr;
    QComboBox* m_colorsPopupButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QFrame* m_separatorBox = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_scrollViewDocumentView = nullptr;
    std::vector<ColorPickerAlternateColorSuggestionsResultView*> m_resultViews;
    std::vector<std::shared_ptr<MNColor>> m_menuColors;
    bool m_tornDown = false;
};
