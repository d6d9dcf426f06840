/*
 * Gives the panel the opaque control background matching the active state of its window.
 */
#include "app/panels/EmbeddedNonScrollingStylesContentView.h"

#include "app/color/PanelAppearance.h"

std::optional<QColor> EmbeddedNonScrollingStylesContentView::principalBackgroundColor() const
{
    return PanelAppearance::opaqueBackgroundColorForControls(PanelAppearance::windowIsInActiveState(this));
}
