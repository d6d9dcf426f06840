#pragma once

// The label an object carries, chosen from a pop-up of its canvas's labels: "No Label", the
// labels with their swatches, and an item that asks the window to open the labels sheet. The
// pop-up follows the canvas's labels while it is shown (a new label adds an item, a renamed
// one is retitled). The menu of labels is also the labels submenu of the canvas context menu.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <memory>
#include <vector>

class MNLabel;
class MNObjectsContainer;
class PropertyEditorViewPopUpButton;
class QMenu;

class AssignedLabelValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 40;
    // The item that opens the labels sheet.
    static constexpr int kEditLabelsTag = 1;

    // A new menu the caller owns: the no-label item (no represented object), then, when the
    // canvas has labels, a separator and one item per label (the label as represented object).
    static QMenu* labelsMenuInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "AssignedLabel"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewPopUpButton* popUpButton() const { return m_popUpButton; }
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // The pop-up's frame (bottom-up, editor coordinates).
    platform::Rect popUpFrame() const;
    void rebuildMenu();
    // The user chose the item at the pop-up's current index.
    void popUpChanged();
    int menuRebuildCount() const { return m_menuRebuilds; }

private:
    struct Item {
        bool isSeparator = false;
        bool isEditItem = false;
        std::shared_ptr<MNLabel> label;
    };
    void stopObservingLabels();
    void selectItemForTargetValue();

    PropertyEditorViewPopUpButton* m_popUpButton = nullptr;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::vector<std::shared_ptr<MNLabel>> m_observedLabels;
    std::vector<Item> m_items;
    // Observation owner of the canvas's and the labels' observations.
    std::shared_ptr<int> m_labelsObservation;
    int m_menuRebuilds = 0;
};
