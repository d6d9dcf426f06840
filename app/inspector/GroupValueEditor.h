#pragma once

// A titled frame around a nested property editor view one grouping level deeper, built from the
// description's "GroupValueDescriptionProperties" over the owning view's values target. The
// other selected objects reach the inner view only when every one of them has a group with the
// same "Identifier". Edits inside the group are repeated on those objects but are not reported
// to the outer view's delegate; size changes and continuous changes are passed on.

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/GroupViewDelegate.h"
#include "app/inspector/PropertyEditorViewDelegateProtocol.h"

class GroupView;
class PropertyEditorView;

class GroupValueEditor : public BaseValueEditor,
                         public GroupViewDelegate,
                         public PropertyEditorViewDelegateProtocol {
public:
    static constexpr int kDefaultInnerLeftAndRightSpacing = 10;
    static constexpr int kDefaultInnerTopSpacing = 6;
    static constexpr int kDefaultInnerBottomSpacing = 10;

    void buildContent() override;
    void layoutContent() override;
    void updateWithNewValueDescription(const platform::ValueDictionary& description) override;
    void teardown() override;
    std::string type() const override { return "Group"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    GroupView* groupView() const { return m_groupView; }
    PropertyEditorView* subPropertyEditorView() const { return m_subPropertyEditorView; }
    void updateAdditionalValueTargetsInSubPropertyEditorView();

    // GroupViewDelegate
    void layoutContentForGroupView(GroupView& groupView) override;
    // PropertyEditorViewDelegateProtocol (of the inner view)
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView& view, const std::string& key) override;
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView& view, bool animated) override;
    void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) override;
    void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) override;
    void valueInGroupOfPropertyEditorViewDidChangeForKey(const std::string& key) override;

private:
    platform::ValueArray innerDescriptions() const;

    GroupView* m_groupView = nullptr;
    PropertyEditorView* m_subPropertyEditorView = nullptr;
};
