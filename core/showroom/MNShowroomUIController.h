#pragma once

// What the showroom sheet works with: it makes the view and the controller for a document,
// brings back the document's saved showroom (or opens the first scene), turns the controller's
// events into three requests to the sheet (show or hide the progress indicator, rebuild the
// editors) and writes the showroom's state back into the document.

#include "core/showroom/MNShowroomControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/scene3d/SceneRenderer.h"

#include <memory>

class MNDocument;
class MNShowroomController;
class MNShowroomUIController;
class MNShowroomUndoHistory;
class MNShowroomView;

class MNShowroomUIControllerDelegate {
public:
    virtual ~MNShowroomUIControllerDelegate() = default;
    virtual void showroomUIControllerWantsToShowProgressIndicator(MNShowroomUIController&) {}
    virtual void showroomUIControllerWantsToHideProgressIndicator(MNShowroomUIController&) {}
    virtual void propertyEditorDictionariesDidChangeForShowroomUIController(MNShowroomUIController&) {}
};

class MNShowroomUIController : public MNShowroomControllerDelegate,
                               public std::enable_shared_from_this<MNShowroomUIController> {
public:
    // `renderer` draws the showroom: the sheet's 3-D view (its size is the sheet's to set).
    static std::shared_ptr<MNShowroomUIController> initWithDocumentAndDelegate(
        const std::shared_ptr<MNDocument>& document, MNShowroomUIControllerDelegate* delegate,
        std::shared_ptr<platform::scene3d::SceneRenderer> renderer);

    const std::shared_ptr<MNShowroomController>& showroomController() const { return m_showroomController; }
    const std::shared_ptr<MNShowroomView>& showroomView() const { return m_showroomView; }
    // The visit's own undo history: each edit one step, while the showroom is open.
    const std::shared_ptr<MNShowroomUndoHistory>& undoHistory() const { return m_undoHistory; }
    bool delegateHasBeenToldToShowProgressIndicator() const { return m_toldToShow; }

    void saveStateToDocument();
    platform::ValueArray propertyEditDictionaries();
    void teardown();

    void configurationChangedForShowroomController(MNShowroomController&) override;
    void keptStateChangedForShowroomController(MNShowroomController&) override;
    void showroomControllerWillSwitchScene(MNShowroomController&) override;
    void showroomControllerDidSwitchScene(MNShowroomController&) override {}
    void showroomControllerSceneViewDidRenderScene(MNShowroomController&) override;
    void showroomControllerWillRenderSceneToImage(MNShowroomController&) override;
    void showroomControllerDidRenderSceneToImage(MNShowroomController&) override;

private:
    void askToShow();

    MNShowroomUIControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<MNShowroomController> m_showroomController;
    std::shared_ptr<MNShowroomView> m_showroomView;
    std::shared_ptr<MNShowroomUndoHistory> m_undoHistory;
    bool m_toldToShow = false;
};
