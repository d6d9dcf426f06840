#pragma once

// The freeform distorter panel (tools mode 9): the editors of the four corner offsets and their
// Reset button under the panel's title.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class FreeformDistorterObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "FreeformDistorterObjectToolsModeContentView";
    using BaseEditObjectToolsModeContainerContentView::BaseEditObjectToolsModeContainerContentView;

    std::string displayName() const override;
};
