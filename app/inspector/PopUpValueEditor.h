#pragma once

// A choice from a pop-up menu. Each title makes an item ("---" a separator); the value written is
// the item's represented object when the description gives one (a null entry writes nil), else
// its tag (from "PopUpMenuTags", else its index). An item with an entry in
// "PopUpMenuActionDictionaries" performs a named action of its target instead of writing, and the
// pop-up returns to the target's value. Arrays shorter than the titles count as absent for the
// items they miss.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <QSizeF>

#include <cstdint>
#include <vector>

class PropertyEditorViewPopUpButton;

class PopUpValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 40;
    static constexpr double kIconSize = 14;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "PopUpMenu"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewPopUpButton* popUpButton() const { return m_popUpButton; }
    std::int64_t currentlySelectedTag() const { return m_currentlySelectedTag; }
    const platform::Value& currentlySelectedRepresentedObject() const { return m_currentlySelectedRepresentedObject; }
    // The size in points an item's icon is shown at; empty without icon.
    QSizeF iconSizeAtIndex(int index) const;
    // The pop-up's frame with the room of a bezel around it (bottom-up, editor coordinates); the
    // control sits in it at its natural height.
    platform::Rect popUpFrame() const;

    // The user chose the item at index.
    void popUpChanged();

private:
    struct Item {
        bool isSeparator = false;
        std::int64_t tag = 0;
        bool hasRepresentedObject = false;
        platform::Value representedObject;
        QSizeF iconSize;
    };
    int indexForTargetValue(const platform::Value& value) const;

    PropertyEditorViewPopUpButton* m_popUpButton = nullptr;
    std::vector<Item> m_items;
    std::int64_t m_currentlySelectedTag = 0;
    platform::Value m_currentlySelectedRepresentedObject;
};
