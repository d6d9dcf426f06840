/*
 * Looks the title up in the "core" bundle on each call; all other behaviour is inherited.
 */
#include "app/panels/AlignLettersToObjectObjectToolsModeContentView.h"

#include "platform/foundation/Bundle.h"

std::string AlignLettersToObjectObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_AlignLettersToObjectObjectToolsModeContentView_Title", "");
}
