#include "app/panels/ObjectToolsModePanelRegistration.h"

#include "app/panels/AlignLettersToObjectObjectToolsModeContentView.h"
#include "app/panels/EditFreeformGradientObjectToolsModeContentView.h"
#include "app/panels/EditGradientObjectToolsModeContentView.h"
#include "app/panels/EditPathObjectToolsModeContentView.h"
#include "app/panels/EditTextContainerFontObjectToolsModeContentView.h"
#include "app/panels/EditTextContainerObjectToolsModeContentView.h"
#include "app/panels/FreeformDistorterObjectToolsModeContentView.h"
#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentView.h"

namespace ObjectToolsModePanelRegistration {

namespace {

template <class Panel> void registerPanel()
{
    if (BaseContainerContentView::isContentViewClassRegistered(Panel::kClassName))
        return;
    BaseContainerContentView::registerContentViewClass(
        Panel::kClassName, [](ContainerView& container) -> BaseContainerContentView* { return new Panel(container); },
        // Made only for a tools mode, never as a docked panel of its own.
        false);
}

} // namespace

void registerClasses()
{
    registerPanel<EditPathObjectToolsModeContentView>();
    registerPanel<PathObjectMakeSymmetricalObjectToolsModeContentView>();
    registerPanel<EditGradientObjectToolsModeContentView>();
    registerPanel<EditFreeformGradientObjectToolsModeContentView>();
    registerPanel<AlignLettersToObjectObjectToolsModeContentView>();
    registerPanel<FreeformDistorterObjectToolsModeContentView>();
    registerPanel<EditTextContainerObjectToolsModeContentView>();
    registerPanel<EditTextContainerFontObjectToolsModeContentView>();
}

} // namespace ObjectToolsModePanelRegistration
