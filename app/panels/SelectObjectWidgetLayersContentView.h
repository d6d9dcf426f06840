#pragma once

// The layers tree inside the object chooser: only the objects the chooser offers (and the
// canvases and groups on the way to them), always expanded, no buttons, no reordering. A click
// on an object or group row picks that object and commits the chooser; canvas rows do nothing.

#include "app/panels/LayersContentView.h"

#include <memory>
#include <unordered_set>

class SelectObjectWidget;

class SelectObjectWidgetLayersContentView : public LayersContentView {
public:
    static constexpr const char* kClassName = "SelectObjectWidgetLayersContentView";
    // Registers the class and hands the chooser its factory of trees.
    static void registerClass();

    using LayersContentView::LayersContentView;
    SelectObjectWidget* selectObjectWidget() const { return m_selectObjectWidget; }
    void setSelectObjectWidget(SelectObjectWidget* widget);

    const std::unordered_set<const platform::Object*>* onlyDisplayObjects() const override { return &m_objectsToSelect; }
    bool allowsReordering() const override { return false; }
    bool groupsAreForceExpanded() const override { return true; }
    bool showButtonsInRows() const override { return false; }
    void rowHasBeenClicked(LayersContentViewBaseRowView& row, int clickCount, Qt::KeyboardModifiers modifiers) override;

private:
    SelectObjectWidget* m_selectObjectWidget = nullptr;
    std::unordered_set<const platform::Object*> m_objectsToSelect;
};
