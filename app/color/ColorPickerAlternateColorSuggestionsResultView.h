/*
 * Declares a palette row and the colour cells in it. The row shares ownership of its palette
 * result and observes it, while cells point back to the row and the row to the page without owning
 * them. Clicks travel up along those pointers, and colours and selection marks travel down through
 * the row's update(). The teardown methods clear the pointers, after which both classes ignore
 * further input.
 */
#pragma once

// One palette of the alternate palettes page: its name above a row of colour cells. The row
// follows its palette's colours (regenerations refill the same palette) and the page's last
// selected colour, which its cells mark. Coordinates are Qt's (y down).

#include "platform/foundation/KeyValueObserving.h"

#include <QWidget>

#include <memory>
#include <vector>

class ColorPickerAlternateColorSuggestionsResultView;
class ColorPickerAlternateColorSuggestionsView;
class MNAlternateColorSuggestionsGeneratorResult;
class MNColor;
class QLabel;

class ColorPickerAlternateColorSuggestionsResultViewColorCell : public QWidget {
public:
    ColorPickerAlternateColorSuggestionsResultViewColorCell(QWidget* parent,
                                                            ColorPickerAlternateColorSuggestionsResultView* resultView);

    const std::shared_ptr<MNColor>& color() const { return m_color; }
    void setColor(const std::shared_ptr<MNColor>& color);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<MNColor> m_color;
    bool m_selected = false;
    ColorPickerAlternateColorSuggestionsResultView* m_resultView = nullptr; // the parent: not owned
};

class ColorPickerAlternateColorSuggestionsResultView : public QWidget {
public:
    // 17 for the label, 2 for the gap and 28 for the cells.
    static constexpr int kHeightWithName = 47;
    static constexpr int kHeightWithoutName = 28;

    ColorPickerAlternateColorSuggestionsResultView(QWidget* parent,
                                                   const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result,
                                                   ColorPickerAlternateColorSuggestionsView* suggestionsView);
    ~ColorPickerAlternateColorSuggestionsResultView() override;

    // The page finds the row of a palette by this pointer; it is null after teardown.
    const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result() const { return m_result; }
    ColorPickerAlternateColorSuggestionsView* suggestionsView() const { return m_suggestionsView; }
    // Refills the cells and lays them out. It hides QWidget::update(), so on a row this name does
    // not mean a plain repaint.
    void update();
    void frameDidChange();
    // The width has no influence; only the presence of the name label counts.
    int requiredHeightForWidth(int width) const;
    void teardown();

    const std::vector<ColorPickerAlternateColorSuggestionsResultViewColorCell*>& colorCells() const { return m_colorCells; }
    QLabel* nameTextField() const { return m_nameTextField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult> m_result;
    ColorPickerAlternateColorSuggestionsView* m_suggestionsView = nullptr; // owns the row's parent
    // In the order of the palette's colours. Qt's parent link owns the widgets, so a cell dropped
    // from here must also be deleted.
    std::vector<ColorPickerAlternateColorSuggestionsResultViewColorCell*> m_colorCells;
    // Null while the palette has no name.
    QLabel* m_nameTextField = nullptr;
    // Passed as the owner when the observation is registered, and released in teardown after the
    // observer is removed.
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorsObservation;
};
