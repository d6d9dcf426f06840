#pragma once

// The shared-style chooser of the styles panel: a pop-up whose items carry what they stand for
// (no shared style, several styles, a shared style, or the make-shared command) and which
// tells its panel just before its list opens, so the items get their images then.

#include "app/color/LatePopupComboBox.h"

#include <functional>
#include <memory>
#include <vector>

class MNFilterCollection;

class StylesContentViewSharedFilterCollectionPopUpButton : public LatePopupComboBox {
public:
    // What an item stands for.
    struct Item {
        enum class Kind { NoSharedFilterCollection, Multiple, SharedFilterCollection, CopyAsShared, Separator };
        Kind kind = Kind::NoSharedFilterCollection;
        std::shared_ptr<MNFilterCollection> filterCollection;
        bool hasImage = false;
    };

    using LatePopupComboBox::LatePopupComboBox;

    // Replaces every item (separators included) at once; nothing is chosen.
    void setItems(const std::vector<std::pair<QString, Item>>& items);
    const std::vector<Item>& items() const { return m_items; }
    Item* itemAt(int index);
    const Item* itemAt(int index) const;
    int indexOfItemKind(Item::Kind kind) const;
    int indexOfFilterCollection(const MNFilterCollection* collection) const;

    // Called before the list opens.
    void setWillPopUpHandler(std::function<void()> handler) { m_willPopUp = std::move(handler); }
    void showPopup() override;
    int popUpCount() const { return m_popUps; }

private:
    std::vector<Item> m_items;
    std::function<void()> m_willPopUp;
    int m_popUps = 0;
};
