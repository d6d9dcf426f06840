#include "core/showroom/MNShowroomUIController.h"

#include "core/model/MNDocument.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomSupport.h"
#include "core/showroom/MNShowroomUndoHistory.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>

std::shared_ptr<MNShowroomUIController> MNShowroomUIController::initWithDocumentAndDelegate(
    const std::shared_ptr<MNDocument>& document, MNShowroomUIControllerDelegate* delegate,
    std::shared_ptr<platform::scene3d::SceneRenderer> renderer)
{
    auto made = std::make_shared<MNShowroomUIController>();
    made->m_delegate = delegate;
    made->m_showroomView = MNShowroomView::create(std::move(renderer));
    made->m_showroomController = MNShowroomController::initWithDocumentAndShowroomView(document, made->m_showroomView);
    made->m_showroomController->addDelegate(made);
    const auto identifiers = MNShowroomController::availableShowroomSceneIdentifiers();
    // A kept state naming a scene this showroom lacks (a damaged document, or one from another
    // pack) opens the first scene, as if nothing had been kept: the sheet always shows a scene.
    const auto* state = document && document->showroomSaveState() ? &*document->showroomSaveState() : nullptr;
    const auto kept = state ? MNShowroomSupport::string(*state, "sceneIdentifier") : std::nullopt;
    if (state && kept && std::find(identifiers.begin(), identifiers.end(), *kept) != identifiers.end()) {
        made->m_showroomController->restoreFromSaveState(*state);
    } else {
        made->m_showroomController->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(
            identifiers.empty() ? std::nullopt : std::optional<std::string>(identifiers.front()), true, nullptr);
    }
    // The showroom as it opened is where the visit's history begins.
    made->m_undoHistory = MNShowroomUndoHistory::create(made->m_showroomController);
    made->m_undoHistory->start();
    return made;
}

void MNShowroomUIController::saveStateToDocument()
{
    if (m_showroomController && m_showroomController->document())
        m_showroomController->document()->setShowroomSaveState(m_showroomController->saveState());
}

platform::ValueArray MNShowroomUIController::propertyEditDictionaries()
{
    return m_showroomController ? m_showroomController->propertyEditDictionaries() : platform::ValueArray{};
}

void MNShowroomUIController::teardown()
{
    m_delegate = nullptr;
    if (m_undoHistory)
        m_undoHistory->teardown();
    m_showroomView.reset();
    if (m_showroomController) {
        auto controller = m_showroomController;
        m_showroomController.reset();
        controller->teardown();
    }
}

void MNShowroomUIController::configurationChangedForShowroomController(MNShowroomController&)
{
    // A swap (scene, lighting, point of view, product) rebuilds the editors, and the editor that
    // made it may be gone before it reports: the change itself finishes the step. What opening
    // or an undo changes compares equal to the history's state and records nothing.
    if (m_undoHistory)
        m_undoHistory->noteEdit({});
    if (m_delegate)
        m_delegate->propertyEditorDictionariesDidChangeForShowroomUIController(*this);
}

void MNShowroomUIController::keptStateChangedForShowroomController(MNShowroomController&)
{
    // Only the logo's canvas reports so (its chooser tells the editors' host nothing).
    if (m_undoHistory)
        m_undoHistory->noteEdit(MNShowroomSupport::localized("_MNShowroomUIController_ObjectsContainer"));
}

void MNShowroomUIController::askToShow()
{
    if (m_toldToShow)
        return;
    m_toldToShow = true;
    if (m_delegate)
        m_delegate->showroomUIControllerWantsToShowProgressIndicator(*this);
}

void MNShowroomUIController::showroomControllerWillSwitchScene(MNShowroomController&)
{
    askToShow();
}

void MNShowroomUIController::showroomControllerWillRenderSceneToImage(MNShowroomController&)
{
    askToShow();
}

void MNShowroomUIController::showroomControllerSceneViewDidRenderScene(MNShowroomController&)
{
    if (!m_toldToShow)
        return;
    m_toldToShow = false;
    std::weak_ptr<MNShowroomUIController> weak = shared_from_this();
    platform::DispatchQueue::main().after(0.1, [weak] {
        if (auto self = weak.lock(); self && self->m_delegate)
            self->m_delegate->showroomUIControllerWantsToHideProgressIndicator(*self);
    });
}

void MNShowroomUIController::showroomControllerDidRenderSceneToImage(MNShowroomController&)
{
    if (!m_toldToShow)
        return;
    if (m_delegate)
        m_delegate->showroomUIControllerWantsToHideProgressIndicator(*this);
    m_toldToShow = false;
}
