/*
 * Builds the pop-up and the lab button and keeps the pop-up in step with the panel's categories.
 * When the panel's list changes, the bar copies it, refills the menu from the copy and then
 * selects the shown category; when the shown category alone changes, just the selection moves. A
 * choice by the user travels the other way, as an index into that copy. Once teardown has cleared
 * the panel pointer, these calls return without doing anything.
 */
#include "app/panels/StylePresetsContentViewPresetCategoryView.h"

#include "app/color/LatePopupComboBox.h"
#include "app/panels/ButtonBarItem.h"
#include "app/panels/StylePresetsContentView.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>

#include <algorithm>

namespace {

QPixmap labIcon()
{
    const auto bundle = platform::Bundle::named("app");
    QPixmap icon(QString::fromStdString(bundle->pathForImageResource("StylePresets", true)));
    // The ratio makes a larger image come out 16 points wide: a 32-pixel icon gets 32 / 16.0 = 2.
    // An image of 16 pixels or less keeps its ratio.
    if (!icon.isNull() && icon.width() > 16)
        icon.setDevicePixelRatio(icon.width() / 16.0);
    if (icon.isNull())
        icon = QPixmap(QString::fromStdString(bundle->pathForImageResource("StylePresets")));
    return icon;
}

} // namespace

StylePresetsContentViewPresetCategoryView::StylePresetsContentViewPresetCategoryView(const QRect& frame,
                                                                                     StylePresetsContentView& panel,
                                                                                     QWidget* parent)
    : ButtonBar(parent), m_stylePresetsContentView(&panel)
{
    setObjectName("StylePresetsCategoryBar");
    setGeometry(frame);
    setDrawsTopSeparator(true);
    setBackgroundMode(2);
    m_observersAdded = true;

    m_categoriesPopupButton = new LatePopupComboBox(this);
    m_categoriesPopupButton->setObjectName("categoriesPopupButton");
    m_categoriesPopupButton->setFixedSize(kPopUpWidth, kPopUpHeight);
    QFont font = m_categoriesPopupButton->font();
    font.setPixelSize(11);
    m_categoriesPopupButton->setFont(font);
    QObject::connect(m_categoriesPopupButton, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { categoriesPopupDidChange(); });

    auto lab = ButtonBarItem::initWithIdentifier("presetsLabButton");
    lab->setAlignment(2);
    lab->setIcon(labIcon());
    lab->setTitle(platform::Bundle::named("app")->localizedStringForKey("_StylePresetsContentView_OpenPresetsLab"));
    // The action is stored in the bar item, so it holds a guarded pointer and does nothing once
    // the bar is destroyed.
    QPointer<StylePresetsContentViewPresetCategoryView> self(this);
    lab->setMouseUpAction([self](ButtonBarItemView&) {
        if (self)
            self->openPresetsLab();
    });
    auto popUp = ButtonBarItem::initWithIdentifier("categoriesPopupButton");
    popUp->setAlignment(0);
    popUp->setCustomView(m_categoriesPopupButton);
    // Equal minimum and maximum widths keep the bar from stretching or squeezing the pop-up.
    popUp->setMinWidth(kPopUpWidth);
    popUp->setMaxWidth(kPopUpWidth);
    setItemsAndRebuildWithoutDelay({lab, popUp});
}

StylePresetsContentViewPresetCategoryView::~StylePresetsContentViewPresetCategoryView()
{
    teardown();
}

void StylePresetsContentViewPresetCategoryView::teardown()
{
    m_observersAdded = false;
    m_stylePresetsContentView = nullptr;
    m_shownCategories.clear();
    ButtonBar::teardown();
}

void StylePresetsContentViewPresetCategoryView::categoriesPopupDidChange()
{
    const int index = m_categoriesPopupButton ? m_categoriesPopupButton->currentIndex() : -1;
    // The menu and m_shownCategories are filled together, so the index fits both; -1 (nothing
    // selected) and an index past the list are dropped before the conversion to an unsigned type.
    if (!m_stylePresetsContentView || index < 0 || std::size_t(index) >= m_shownCategories.size())
        return;
    m_stylePresetsContentView->setCurrentFilterPresetCategory(m_shownCategories[std::size_t(index)]);
}

void StylePresetsContentViewPresetCategoryView::openPresetsLab()
{
    if (m_stylePresetsContentView)
        m_stylePresetsContentView->openPresetsLab();
}

void StylePresetsContentViewPresetCategoryView::filterPresetCategoriesDidChange()
{
    if (!m_observersAdded || !m_stylePresetsContentView || !m_categoriesPopupButton)
        return;
    const auto& categories = m_stylePresetsContentView->filterPresetCategories();
    // An empty list leaves the menu as it is: the bar is hidden then.
    if (categories.empty())
        return;
    // Copied rather than referred to, so that the menu's indexes keep their meaning when the panel
    // replaces its own list.
    m_shownCategories = categories;
    // Clearing and adding items moves the combo box's current index; with signals blocked,
    // listeners don't see these passing states.
    m_categoriesPopupButton->blockSignals(true);
    m_categoriesPopupButton->clear();
    for (const auto& category : m_shownCategories)
        m_categoriesPopupButton->addItem(QString::fromStdString(category->name));
    m_categoriesPopupButton->blockSignals(false);
    currentFilterPresetCategoryDidChange();
}

void StylePresetsContentViewPresetCategoryView::currentFilterPresetCategoryDidChange()
{
    if (!m_observersAdded || !m_stylePresetsContentView || !m_categoriesPopupButton)
        return;
    const auto& current = m_stylePresetsContentView->currentFilterPresetCategory();
    // Categories are compared by pointer, not by name: an equal category in another instance isn't
    // found, and the pop-up then shows no selection (-1).
    const auto found = std::find(m_shownCategories.begin(), m_shownCategories.end(), current);
    m_categoriesPopupButton->blockSignals(true);
    m_categoriesPopupButton->setCurrentIndex(found == m_shownCategories.end() ? -1 : int(found - m_shownCategories.begin()));
    m_categoriesPopupButton->blockSignals(false);
}
