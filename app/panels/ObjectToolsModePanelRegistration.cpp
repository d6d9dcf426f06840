/*
 * Gives the panel registry one factory per tools-mode panel, so a panel is built only when its
 * factory runs. The template turns a panel type into its class name and constructor call, which
 * leaves the list in registerClasses as the place to add a type. Calling it again changes nothing,
 * because names already present are skipped.
 */
#include "app/panels/ObjectToolsModePanelRegistration.h"

#include "app/panels/AlignLettersToObjectObjectToolsModeContentView.h"
#include "app/panels/DoodleLayersObjectToolsModeContentView.h"
#include "app/panels/DoodleObjectToolsModeContentView.h"
#include "app/panels/EditFreeformGradientObjectToolsModeContentView.h"
#include "app/panels/EditGradientObjectToolsModeContentView.h"
#include "app/panels/EditPathObjectToolsModeContentView.h"
#include "app/panels/EditPatternObjectToolsModeContentView.h"
#include "app/panels/EditTextContainerFontObjectToolsModeContentView.h"
#include "app/panels/EditTextContainerObjectToolsModeContentView.h"
#include "app/panels/FreeformDistorterObjectToolsModeContentView.h"
#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentView.h"
#include "app/panels/SelectClipartObjectToolsModeContentView.h"

namespace ObjectToolsModePanelRegistration {

namespace {

// Most are made only for a tools mode, never as a docked panel of their own; a panel that a
// window of its own shows (the clipart chooser of the template window) may be added.
template <class Panel> void registerPanel(bool addedByContainers = false)
{
    // The check goes by name, not by type: another class registered under the same name also keeps
    // its factory.
    if (BaseContainerContentView::isContentViewClassRegistered(Panel::kClassName))
        return;
    // The lambda captures nothing, so it can be kept after this call returns; the container
    // reaches the panel's constructor when the factory runs.
    BaseContainerContentView::registerContentViewClass(
        Panel::kClassName, [](ContainerView& container) -> BaseContainerContentView* { return new Panel(container); },
        addedByContainers);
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
    registerPanel<EditPatternObjectToolsModeContentView>();
    registerPanel<SelectClipartObjectToolsModeContentView>(true);
    registerPanel<EditTextContainerObjectToolsModeContentView>();
    registerPanel<EditTextContainerFontObjectToolsModeContentView>();
    registerPanel<DoodleObjectToolsModeContentView>();
    registerPanel<DoodleLayersObjectToolsModeContentView>();
}

} // namespace ObjectToolsModePanelRegistration
