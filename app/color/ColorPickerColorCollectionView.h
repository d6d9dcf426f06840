#pragma once

// A titled row of square colour swatches: the picker shows one with the colours used on the canvas
// and one with the user's colours. A press on a swatch hands its colour (a copy) to the strip's
// action; empty swatches fill the rest of the row and ignore presses. Swatches are made anew for
// every colour list and every size; as many as fit are shown, and always at least one.

#include "platform/foundation/KeyValueObserving.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColorPickerColorCollectionView;
class MNColor;

class ColorPickerColorCollectionViewColorCell : public QWidget {
public:
    // The colour is copied; none makes an empty swatch.
    ColorPickerColorCollectionViewColorCell(ColorPickerColorCollectionView* collectionView,
                                            const std::shared_ptr<MNColor>& color);
    ~ColorPickerColorCollectionViewColorCell() override;

    const std::shared_ptr<MNColor>& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ColorPickerColorCollectionView* m_collectionView = nullptr; // the parent: not owned
    std::shared_ptr<MNColor> m_color;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorHashObservation;
    platform::ObservationToken m_descriptionObservation;
};

class ColorPickerColorCollectionView : public QWidget {
public:
    using Action = std::function<void(ColorPickerColorCollectionView*, const std::shared_ptr<MNColor>&)>;

    ColorPickerColorCollectionView(QWidget* parent, const std::vector<std::shared_ptr<MNColor>>& colors,
                                   const std::string& title);

    // The frame in its parent, y-up.
    void setFrame(const platform::Rect& frame);

    const std::vector<std::shared_ptr<MNColor>>& colors() const { return m_colors; }
    void setColors(const std::vector<std::shared_ptr<MNColor>>& colors);
    const std::string& title() const { return m_title; }
    void setAction(Action action) { m_action = std::move(action); }
    const std::vector<ColorPickerColorCollectionViewColorCell*>& colorCells() const { return m_colorCells; }

    void rebuild();
    // From a swatch with a colour.
    void cellWasPressed(const std::shared_ptr<MNColor>& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::shared_ptr<MNColor>> m_colors;
    std::string m_title;
    std::vector<ColorPickerColorCollectionViewColorCell*> m_colorCells;
    Action m_action;
};
