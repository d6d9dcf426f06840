#pragma once

// The styles panel as the inspector hosts it: the rows sit directly in the panel (the inspector
// scrolls its whole column) on the opaque background of controls.

#include "app/panels/StylesContentView.h"

class EmbeddedNonScrollingStylesContentView : public StylesContentView {
public:
    static constexpr const char* kClassName = "EmbeddedNonScrollingStylesContentView";

    using StylesContentView::StylesContentView;

    bool embedFiltersAndDistortersInScrollView() const override { return false; }
    std::optional<QColor> principalBackgroundColor() const override;
};
