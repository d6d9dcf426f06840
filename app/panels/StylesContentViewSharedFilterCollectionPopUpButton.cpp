/*
 * Keeps one record per row of the combo box, separators included, so that a single index finds
 * both the row and what it stands for. Lookups by kind or style return such an index, or -1 when
 * there is none. The match holds as long as rows are changed through setItems alone.
 */
#include "app/panels/StylesContentViewSharedFilterCollectionPopUpButton.h"

#include <QSignalBlocker>

void StylesContentViewSharedFilterCollectionPopUpButton::setItems(const std::vector<std::pair<QString, Item>>& items)
{
    // Clearing and refilling would otherwise announce index changes for a list that is half built.
    const QSignalBlocker blocker(this);
    clear();
    m_items.clear();
    for (const auto& [title, item] : items) {
        if (item.kind == Item::Kind::Separator)
            insertSeparator(count());
        else
            addItem(title);
        m_items.push_back(item);
    }
}

StylesContentViewSharedFilterCollectionPopUpButton::Item* StylesContentViewSharedFilterCollectionPopUpButton::itemAt(int index)
{
    return index >= 0 && std::size_t(index) < m_items.size() ? &m_items[std::size_t(index)] : nullptr;
}

const StylesContentViewSharedFilterCollectionPopUpButton::Item*
StylesContentViewSharedFilterCollectionPopUpButton::itemAt(int index) const
{
    return index >= 0 && std::size_t(index) < m_items.size() ? &m_items[std::size_t(index)] : nullptr;
}

int StylesContentViewSharedFilterCollectionPopUpButton::indexOfItemKind(Item::Kind kind) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].kind == kind)
            return int(i);
    return -1;
}

int StylesContentViewSharedFilterCollectionPopUpButton::indexOfFilterCollection(const MNFilterCollection* collection) const
{
    // Styles are compared by identity. The kind test keeps a null argument from matching the other
    // items, whose style is null.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].kind == Item::Kind::SharedFilterCollection && m_items[i].filterCollection.get() == collection)
            return int(i);
    return -1;
}

void StylesContentViewSharedFilterCollectionPopUpButton::showPopup()
{
    ++m_popUps;
    if (m_willPopUp)
        m_willPopUp();
    LatePopupComboBox::showPopup();
}
