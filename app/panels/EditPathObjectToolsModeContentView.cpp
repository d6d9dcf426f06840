/*
 * Gives the path-points panel its localized title from the core bundle and sets its minimum
 * height, leaving the minimum width to the base.
 */
#include "app/panels/EditPathObjectToolsModeContentView.h"

#include "platform/foundation/Bundle.h"

std::string EditPathObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_EditPathObjectToolsModeContentView_Title", "");
}

QSizeF EditPathObjectToolsModeContentView::minimumSize() const
{
    return QSizeF(BaseEditObjectToolsModeContainerContentView::minimumSize().width(), 550);
}
