#pragma once

// The bar under the style presets grid: the pop-up of the categories that suit the selection on
// the left, the presets lab button on the right. It follows the panel's category list and shown
// category (the panel tells it of every change) and hands a choice in the pop-up back to it.

#include "app/panels/ButtonBar.h"
#include "core/filters/MNStylePreset.h"

#include <QPointer>

#include <memory>

class QComboBox;
class StylePresetsContentView;

class StylePresetsContentViewPresetCategoryView : public ButtonBar {
public:
    static constexpr int kPopUpWidth = 130;
    static constexpr int kPopUpHeight = 24;

    StylePresetsContentViewPresetCategoryView(const QRect& frame, StylePresetsContentView& panel, QWidget* parent);
    ~StylePresetsContentViewPresetCategoryView() override;

    QComboBox* categoriesPopupButton() const { return m_categoriesPopupButton; }
    StylePresetsContentView* stylePresetsContentView() const { return m_stylePresetsContentView; }
    bool observersAdded() const { return m_observersAdded; }

    // The pop-up's action: the panel shows the chosen category.
    void categoriesPopupDidChange();
    void openPresetsLab();
    // What the panel tells the bar, in place of observing its two properties.
    void filterPresetCategoriesDidChange();
    void currentFilterPresetCategoryDidChange();
    void teardown();

private:
    QPointer<StylePresetsContentView> m_stylePresetsContentView;
    QComboBox* m_categoriesPopupButton = nullptr;
    // The list the pop-up's items point into, by index.
    MNStylePresetCategoryList m_shownCategories;
    bool m_observersAdded = false;
};
