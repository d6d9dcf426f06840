/*
 * Ties the panel to the doodle controller that the base supplies as the edited object. Controller
 * callbacks come in through a small delegate and go out as change notices for the placeholder and
 * the top bar, whose getters read the controller afresh. Done turns the layers into objects and
 * Discard skips that step, and both end in leaveMode(). The controller pointer is null after
 * teardown or when the edited object is something else, so the methods that use it check it first.
 */
#include "app/panels/DoodleObjectToolsModeContentView.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/panels/ButtonBarItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/doodle/MNDoodleController.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "platform/foundation/Bundle.h"

#include <QPointer>

namespace {

// Falls back to the key itself when the bundle isn't found, so a missing bundle shows up as raw
// keys in the panel.
std::string coreString(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

std::string appString(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

} // namespace

// Held by shared pointer, so it can outlive the panel. The QPointer turns null when the panel is
// destroyed, and a late callback then does nothing.
class DoodleObjectToolsModeContentView::ControllerDelegate : public MNDoodleControllerDelegate {
public:
    explicit ControllerDelegate(DoodleObjectToolsModeContentView* panel) : m_panel(panel) {}
    // Both arguments are ignored: a change to any layer, live or finished, may alter whether a
    // placeholder is due.
    void layerHasBeenChangedIsCurrentlyDoingLiveUpdates(const MNDoodleControllerLayerPointer&, bool) override
    {
        if (m_panel)
            m_panel->didChangeValueForKey("placeholderString");
    }
    // topButtonBarItems() leaves Discard out while this state is on, so a flip of the state
    // changes its result.
    void didChangeIsInInProgressBrushToShowInPostAlteringMode(MNDoodleController&) override
    {
        if (m_panel)
            m_panel->didChangeValueForKey("topButtonBarItems");
    }

private:
    QPointer<DoodleObjectToolsModeContentView> m_panel;
};

DoodleObjectToolsModeContentView::DoodleObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView)
{
    m_doodleController = std::dynamic_pointer_cast<MNDoodleController>(objectForSingleObjectToolsMode());
    m_controllerDelegate = std::make_shared<ControllerDelegate>(this);
    if (m_doodleController)
        m_doodleController->addDelegate(m_controllerDelegate);
}

DoodleObjectToolsModeContentView::~DoodleObjectToolsModeContentView()
{
    // Named with its class because virtual dispatch in a destructor stops at this class anyway. If
    // teardown() ran before, the flag skips this class's part and only the base's teardown runs
    // again.
    DoodleObjectToolsModeContentView::teardown();
}

void DoodleObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        // The delegate has to be removed before the reset below, which drops the pointer needed to
        // reach the controller.
        if (m_doodleController)
            m_doodleController->removeDelegate(m_controllerDelegate);
        m_doodleController.reset();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string DoodleObjectToolsModeContentView::displayName() const
{
    return coreString("_Toolbar_Doodle");
}

bool DoodleObjectToolsModeContentView::shouldShowDoneButtonWhenPresentedAsRolloverContentView() const
{
    // Without a controller Done stays visible, and clicking it just leaves the mode.
    return !m_doodleController || !m_doodleController->isInInProgressBrushToShowInPostAlteringMode();
}

ButtonBarItemList DoodleObjectToolsModeContentView::topButtonBarItems() const
{
    ButtonBarItemList items = BaseEditObjectToolsModeContainerContentView::topButtonBarItems();
    // While the in-progress brush is shown, the bar has the base's items alone.
    if (m_doodleController && m_doodleController->isInInProgressBrushToShowInPostAlteringMode())
        return items;
    auto discardItem = ButtonBarItem::initWithIdentifier("DiscardButton");
    discardItem->setAlignment(2);
    discardItem->setBorder(3);
    discardItem->setTitle(appString("_BaseContainerContentView_DiscardButton"));
    // The click comes later, when the panel may be gone, hence the guarded pointer. The cast is
    // needed because this getter is const and discard() isn't.
    QPointer<DoodleObjectToolsModeContentView> self(const_cast<DoodleObjectToolsModeContentView*>(this));
    discardItem->setMouseUpAction([self](ButtonBarItemView&) {
        if (self)
            self->discard();
    });
    items.push_back(discardItem);
    return items;
}

std::optional<std::string> DoodleObjectToolsModeContentView::placeholderString() const
{
    return m_doodleController ? m_doodleController->localizedPlaceholderStringForNoSelectedLayer() : std::nullopt;
}

void DoodleObjectToolsModeContentView::leaveMode()
{
    // Calls the base's version by name. A plain call would land in the override below, which
    // itself ends in leaveMode(), and the two would call each other without end.
    BaseEditObjectToolsModeContainerContentView::rolloverDoneButtonClicked();
}

void DoodleObjectToolsModeContentView::rolloverDoneButtonClicked()
{
    if (!m_doodleController)
        return leaveMode();
    // With no old objects there is nothing to ask, so the layers are converted with both flags off
    // and the mode ends at once.
    if (!m_doodleController->hasAnyOldObjectsToRemoveOrTransferStyles()) {
        m_doodleController->createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(
            false, false);
        return leaveMode();
    }
    AlertRequest request;
    request.messageText = coreString("_DoodleObjectToolsModeContentView_DeleteOldObjectsMessage");
    request.informativeText = coreString("_DoodleObjectToolsModeContentView_DeleteOldObjectsInformative");
    request.buttons = {appString("_Common_Keep"), appString("_Common_Delete"), appString("_Common_Cancel")};
    request.window = window();
    QPointer<DoodleObjectToolsModeContentView> self(this);
    // Answers follow the button order. Keep, the first, converts with (true, false); Delete, the
    // second, with (true, true); Cancel, the third, returns and the mode goes on. The controller
    // is checked again because teardown() may have reset it while the alert was open.
    ApplicationAlert::runAlert(request, [self](int answer) {
        if (!self || !self->m_doodleController || answer == ApplicationAlert::kThirdButtonReturn)
            return;
        self->m_doodleController
            ->createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(
                true, answer == ApplicationAlert::kSecondButtonReturn);
        self->leaveMode();
    });
}

void DoodleObjectToolsModeContentView::discard()
{
    // Empty layers lose nothing, so the mode ends without a question.
    if (!m_doodleController || !m_doodleController->anyLayerHasAnyContent())
        return leaveMode();
    AlertRequest request;
    request.messageText = coreString("_DoodleObjectToolsModeContentView_DiscardAlertMessage");
    request.informativeText = coreString("_DoodleObjectToolsModeContentView_DiscardAlertInformative");
    request.buttons = {appString("_Common_Cancel"), appString("_Common_Discard")};
    request.window = window();
    QPointer<DoodleObjectToolsModeContentView> self(this);
    ApplicationAlert::runAlert(request, [self](int answer) {
        // Here Cancel is the first button and Discard the second, unlike the alert for Done, where
        // Cancel is third. Reordering the list above means changing this test too. The layers are
        // never converted on this path.
        if (self && answer == ApplicationAlert::kSecondButtonReturn)
            self->leaveMode();
    });
}

void DoodleObjectToolsModeContentView::propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string&)
{
    // The key is ignored, so a continuous change of any property uses the same label. The matching
    // end call below must pass that label as well, or the group opened here isn't the one it
    // names.
    if (m_doodleController && m_doodleController->undoManager())
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(m_doodleController->undoManager(),
                                                                         kContinuousChangeUndoLabel);
}

void DoodleObjectToolsModeContentView::propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string&)
{
    if (m_doodleController && m_doodleController->undoManager())
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(m_doodleController->undoManager(),
                                                                       kContinuousChangeUndoLabel);
}
