#pragma once

// The add-filter bar at the top of the styles panel: one button per principal filter category
// (fill, border, shadow, glow, effect, generator, distorter) that offers a filter for the
// selection. A press on a button opens the filter picker for that category's classes, attached
// to the button. Hidden when nothing can be added.
// Main thread only; top-down coordinates.

#include "core/model/MNBaseFilter.h"
#include "platform/foundation/ObserverToken.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class FilterSelectWidget;
class StylesContentView;
class StylesContentViewAddFiltersViewButton;

class StylesContentViewAddFiltersView : public QWidget {
public:
    StylesContentViewAddFiltersView(QWidget* parent, StylesContentView& stylesContentView);
    // The catalogue finds filter classes by name, so each must have been reached once before a
    // bar, picker or menu asks for them; start-up calls this with the panels.
    static void registerAddableFilterClasses();
    ~StylesContentViewAddFiltersView() override;

    bool hasSeparatorAtTop() const { return m_hasSeparatorAtTop; }
    void setHasSeparatorAtTop(bool flag);

    void appearanceChanged();
    // Closes open floating widgets and opens the picker for the classes next to the button.
    std::shared_ptr<FilterSelectWidget> openFilterDistorterWidgetForFilterClassesWithSender(
        const MNBaseFilter::FilterClassList& classes, StylesContentViewAddFiltersViewButton& sender);
    void addFilterButtonClicked(StylesContentViewAddFiltersViewButton& sender);
    // Called by the panel on every rebuild.
    void selectedObjectsDidChange();
    void updateButtons();
    void alignButtons();
    // The frames of n buttons sharing a bar of that size equally, left to right.
    static std::vector<QRect> buttonFramesForCountInSize(std::size_t count, QSize size);

    const std::vector<StylesContentViewAddFiltersViewButton*>& buttons() const { return m_buttons; }
    const std::map<std::int32_t, MNBaseFilter::FilterClassList>& principalFilterCategoryToFilterClassesMap() const
    {
        return m_map;
    }
    // The button of the category, or null.
    StylesContentViewAddFiltersViewButton* buttonForCategory(std::int32_t category) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StylesContentView& m_stylesContentView;
    std::vector<StylesContentViewAddFiltersViewButton*> m_buttons;
    std::map<std::int32_t, MNBaseFilter::FilterClassList> m_map;
    bool m_hasSeparatorAtTop = false;
    platform::ObserverToken m_tintObserver;
};
