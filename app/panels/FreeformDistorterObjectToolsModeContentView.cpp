/*
 * Gives the freeform distorter panel its localized title from the core bundle; the base class does
 * the rest.
 */
#include "app/panels/FreeformDistorterObjectToolsModeContentView.h"

#include "platform/foundation/Bundle.h"

std::string FreeformDistorterObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_FreeformDistorterObjectToolsModeContentView_Title", "");
}
