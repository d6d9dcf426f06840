#pragma once

// What a window that containers observe answers when a rollover panel does not fit into its
// container: a target view already placed over the window.

class BaseContainerContentView;
class ContainerView;
class ContainerViewRolloverTargetView;

class ContainerViewRolloverTargetProvider {
public:
    virtual ~ContainerViewRolloverTargetProvider() = default;
    virtual ContainerViewRolloverTargetView*
    rolloverTargetViewForContainerViewAndContentView(ContainerView& containerView,
                                                     BaseContainerContentView* contentView) = 0;
};
