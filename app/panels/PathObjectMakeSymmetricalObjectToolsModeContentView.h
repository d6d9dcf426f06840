#pragma once

// The make-symmetrical panel (tools mode 1): the list of the path's runs at the top (the chosen
// run is mirrored), the adaptor's editors under it (the mirror ray's ends, joining with the
// mirrored run), and Apply and Cancel in the top bar. Apply adds the mirror image to the path
// and ends the mode; Cancel (the Done item renamed) ends it and leaves the path as it was.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor;
class PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList;

class PathObjectMakeSymmetricalObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "PathObjectMakeSymmetricalObjectToolsModeContentView";

    explicit PathObjectMakeSymmetricalObjectToolsModeContentView(ContainerView& containerView);
    ~PathObjectMakeSymmetricalObjectToolsModeContentView() override;

    const std::shared_ptr<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>& adaptor() const { return m_adaptor; }
    PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList* runsList() const { return m_runsList; }

    void teardown() override;
    void apply();
    std::string displayName() const override;
    void createSubviews() override;
    void frameDidChange() override;
    bool needsOwnCustomSpaceForContentViews() const override { return true; }
    bool propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews() const override { return false; }
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects,
                                            const std::shared_ptr<MNObjectsContainer>& container) override;
    ButtonBarItemList topButtonBarItems() const override;

private:
    std::shared_ptr<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor> m_adaptor;
    PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList* m_runsList = nullptr;
    bool m_panelTornDown = false;
};
