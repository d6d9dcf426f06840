#pragma once

// The letter-alignment panel (tools mode 7): the editors of the text's alignment to another
// object (the object, position and alignment settings) under the panel's title.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class AlignLettersToObjectObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "AlignLettersToObjectObjectToolsModeContentView";
    using BaseEditObjectToolsModeContainerContentView::BaseEditObjectToolsModeContainerContentView;

    std::string displayName() const override;
};
