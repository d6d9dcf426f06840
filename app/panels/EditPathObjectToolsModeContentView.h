#pragma once

// The path-points panel (tools mode 0): the base's tools row with the path tools, the editors
// of the selected points and the path's tool actions, under the panel's title. It is never
// lower than 550 points, so the ten tools and eight actions keep room for the editors.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class EditPathObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "EditPathObjectToolsModeContentView";
    using BaseEditObjectToolsModeContainerContentView::BaseEditObjectToolsModeContainerContentView;

    std::string displayName() const override;
    QSizeF minimumSize() const override;
};
