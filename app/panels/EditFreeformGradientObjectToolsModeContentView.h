#pragma once

// The freeform gradient panel (tools mode 3): the base's tools row (move and the three insert
// tools), the geometry list under it and the editors of the selected points under the list.
// The list follows the adaptor's "selectedHandles" and the document's changes once per pass of
// the run loop.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

class EditFreeformGradientObjectToolsModeContentViewGeometryList;
class MNFreeformGradientSingleObjectToolsModeAdaptor;

class EditFreeformGradientObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "EditFreeformGradientObjectToolsModeContentView";

    explicit EditFreeformGradientObjectToolsModeContentView(ContainerView& containerView);
    ~EditFreeformGradientObjectToolsModeContentView() override;

    const std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor>& gradientSingleObjectToolsModeAdaptor() const
    {
        return m_adaptor;
    }
    EditFreeformGradientObjectToolsModeContentViewGeometryList* geometryList() const { return m_geometryList; }

    void teardown() override;
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects,
                                            const std::shared_ptr<MNObjectsContainer>& container) override;
    std::string displayName() const override;
    QSizeF minimumSize() const override { return QSizeF(200, 500); }
    void createSubviews() override;
    void frameDidChange() override;
    bool needsOwnCustomSpaceForContentViews() const override { return true; }
    bool propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews() const override { return false; }
    std::int64_t minimumHeightOfPropertyViewForTotalHeightWhenUsingOwnCustomSpace(std::int64_t freeHeight) const override;
    // Runs a refresh of the list that announcements asked for, now.
    void flushPendingListUpdate();

private:
    void scheduleListUpdate();

    std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor> m_adaptor;
    EditFreeformGradientObjectToolsModeContentViewGeometryList* m_geometryList = nullptr;
    std::shared_ptr<int> m_handlesOwner;
    platform::ObservationToken m_handlesObservation;
    QTimer* m_listTimer = nullptr;
    bool m_panelTornDown = false;
};
