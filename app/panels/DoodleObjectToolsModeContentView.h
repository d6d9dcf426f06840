#pragma once

// The doodle panel, in the inspector's place while the canvas doodles (tools mode 10): the base's
// tools row and tool settings, a Done that leaves the mode (asking first about the objects the
// doodle was started from), a Discard that leaves without objects (asking first when something
// was drawn), one undo step per continuous value change, and a placeholder when no layer can be
// drawn on.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

#include <memory>

class MNDoodleController;
class MNDoodleControllerDelegate;

class DoodleObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "DoodleObjectToolsModeContentView";
    static constexpr const char* kContinuousChangeUndoLabel = "DoodleObjectToolsModeContentViewContinousGroup";

    explicit DoodleObjectToolsModeContentView(ContainerView& containerView);
    ~DoodleObjectToolsModeContentView() override;

    const std::shared_ptr<MNDoodleController>& doodleController() const { return m_doodleController; }

    // --- Framework hooks
    void teardown() override;
    std::string displayName() const override;
    bool shouldShowDoneButtonWhenPresentedAsRolloverContentView() const override;
    ButtonBarItemList topButtonBarItems() const override;
    std::optional<std::string> placeholderString() const override;
    void rolloverDoneButtonClicked() override;
    void discard();

    // --- Property editor delegate
    void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) override;
    void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) override;

private:
    class ControllerDelegate;
    void leaveMode();

    std::shared_ptr<MNDoodleController> m_doodleController;
    std::shared_ptr<ControllerDelegate> m_controllerDelegate;
    bool m_panelTornDown = false;
};
