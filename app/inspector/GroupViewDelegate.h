#pragma once

class GroupView;

// Told after a group view placed its header and content view, so the owner can lay the
// content out.
class GroupViewDelegate {
public:
    virtual ~GroupViewDelegate() = default;
    virtual void layoutContentForGroupView(GroupView& groupView) {}
};
