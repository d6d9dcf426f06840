/*
 * Shows a group of properties as a titled box with a complete property editor view nested inside
 * it. The inner view edits the same values target as the owner, so values need no copying between
 * the levels; this editor passes descriptions and further targets inward, and changes, size
 * requests and continuous edits outward. Heights are worked out from the inside: the inner view's
 * need for the content width, then the box around it. The description must be stored before the
 * inner view is rebuilt, because the inner rows are read from it.
 */
#include "app/inspector/GroupValueEditor.h"

#include "app/inspector/GroupView.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

namespace Keys = MNPropertyDescriptionKeys;
using platform::ValueArray;

// Read from the stored description on each call, so an update has to reach the base class first.
ValueArray GroupValueEditor::innerDescriptions() const
{
    return PropertyDescription::descriptionList(
        PropertyDescription::value(valueDescription(), Keys::kGroupValueDescriptionProperties));
}

void GroupValueEditor::buildContent()
{
    BaseValueEditor::buildContent();
    PropertyEditorView* owner = propertyEditorView();
    // The box takes the owner's level and the inner view the next one. In an outermost view of
    // level 0 the box has 0 and its inner view 1; a group nested in that has 1 and 2. Without an
    // owner, counting starts at 0.
    const std::int64_t level = owner ? owner->groupingLevel() : 0;
    m_groupView = new GroupView(this);
    m_groupView->setObjectName("GroupView");
    m_groupView->initWithFrameAndDelegateAndGroupLevel(platform::Rect(0, 0, width(), height()), this, level);
    m_groupView->setTitle(PropertyDescription::stringOrEmpty(valueDescription(), Keys::kTitle));
    m_groupView->show();

    auto* inner = new PropertyEditorView(m_groupView->viewForSubviews());
    inner->setObjectName("GroupPropertyEditorView");
    // Frame, target and list are provisional: the rows arrive with the rebuild below and the size
    // with the group view's layout.
    inner->initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManagerAndGroupingLevel(
        platform::Rect(0, 0, 300, 500), nullptr, ValueArray(),
        PropertyDescription::keySet(valueDescription(), Keys::kGroupPropertyGroupKeysToDisplay),
        owner ? owner->measurementUnitManager() : nullptr, level + 1);
    inner->setAnimationsEnabled(true);
    inner->setLeftAndRightSpacing(kDefaultInnerLeftAndRightSpacing);
    inner->setTopSpacing(kDefaultInnerTopSpacing);
    inner->setBottomSpacing(kDefaultInnerBottomSpacing);
    // Spacings from the description replace the defaults and lose their fraction: 7.9 becomes 7.
    // One number serves both top and bottom.
    if (auto spacing = PropertyDescription::number(valueDescription(), Keys::kInnerLeftAndRightSpacing))
        inner->setLeftAndRightSpacing(int(static_cast<float>(*spacing)));
    if (auto spacing = PropertyDescription::number(valueDescription(), Keys::kInnerTopAndBottomSpacing)) {
        inner->setTopSpacing(int(static_cast<float>(*spacing)));
        inner->setBottomSpacing(int(static_cast<float>(*spacing)));
    }
    // Stored before the next call, which returns at once while this member is null.
    m_subPropertyEditorView = inner;
    updateAdditionalValueTargetsInSubPropertyEditorView();
    inner->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(innerDescriptions(),
                                                                      owner ? owner->valuesTarget() : nullptr, false);
    // The delegate is set after the first fill, so that this editor hears nothing of changes
    // announced while it is still being built.
    inner->setDelegate(this);
    inner->show();
}

// Lets an edit inside the group reach the other selected objects as well. Objects and description
// lists run in parallel: with two further objects, the group is looked up by its identifier in
// lists[0] and lists[1], giving two inner lists in the same order.
void GroupValueEditor::updateAdditionalValueTargetsInSubPropertyEditorView()
{
    if (!m_subPropertyEditorView)
        return;
    PropertyEditorView* owner = propertyEditorView();
    const std::optional<std::string> identifier = PropertyDescription::string(valueDescription(), Keys::kIdentifier);
    // Without an identifier the matching group of another object cannot be found, so earlier
    // targets are cleared instead of being left in place.
    if (!owner || owner->additionalValueTargets().empty() || !identifier) {
        m_subPropertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties({}, {});
        return;
    }
    const auto& objects = owner->additionalValueTargets();
    const auto& lists = owner->additionalValueDescriptionDictionaries();
    PropertyEditorView::DescriptionLists innerLists;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A missing list counts as an object without the group, which keeps the index within
        // range.
        const platform::ValueDictionary* group =
            i < lists.size() ? PropertyDescription::firstEntryWithIdentifier(lists[i], *identifier) : nullptr;
        if (!group) {
            // One object without the group: the edits inside stay with the first object.
            m_subPropertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties({}, {});
            return;
        }
        innerLists.push_back(PropertyDescription::descriptionList(
            PropertyDescription::value(*group, Keys::kGroupValueDescriptionProperties)));
    }
    m_subPropertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties(objects, std::move(innerLists));
}

// The inner view is kept and refilled. Further targets are replaced before the rebuild, so that
// the new rows are not built against those of the previous selection.
void GroupValueEditor::updateWithNewValueDescription(const platform::ValueDictionary& description)
{
    BaseValueEditor::updateWithNewValueDescription(description);
    if (!m_subPropertyEditorView)
        return;
    if (m_groupView)
        m_groupView->setTitle(PropertyDescription::stringOrEmpty(description, Keys::kTitle));
    updateAdditionalValueTargetsInSubPropertyEditorView();
    PropertyEditorView* owner = propertyEditorView();
    m_subPropertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
        innerDescriptions(), owner ? owner->valuesTarget() : nullptr, false);
}

std::int64_t GroupValueEditor::requiredHeightForWidth(double width) const
{
    // Before the content is built and after teardown there is nothing to measure.
    if (!m_groupView || !m_subPropertyEditorView)
        return 0;
    // The box uses up part of the width, so the inner view is measured at what remains; measuring
    // at the full width could give too small a height where text wraps.
    const double contentWidth = m_groupView->availableContentWidthForGroupViewWidth(width);
    return static_cast<std::int64_t>(
        m_groupView->groupViewHeightForContentHeight(double(m_subPropertyEditorView->requiredHeightForWidth(contentWidth))));
}

void GroupValueEditor::layoutContent()
{
    BaseValueEditor::layoutContent();
    if (!m_groupView)
        return;
    // Qt sends no resize event when the geometry stays the same, so the group view is told
    // directly; otherwise its content would not be laid out again.
    if (m_groupView->geometry() == rect())
        m_groupView->frameDidChange();
    else
        m_groupView->setGeometry(rect());
}

void GroupValueEditor::layoutContentForGroupView(GroupView& groupView)
{
    // The inner view is a child of this area, so the area's own rect, starting at 0, 0, fills it
    // completely.
    if (m_subPropertyEditorView)
        m_subPropertyEditorView->setGeometry(groupView.viewForSubviews()->rect());
}

void GroupValueEditor::valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string& key)
{
    // Changes inside a group are not reported outward as the owner's own rows; only as changes
    // inside a group, for hosts that record every edit.
    valueInGroupOfPropertyEditorViewDidChangeForKey(key);
}

// The inner view's own rows are reported through here too, so the owner gets them by the same
// call, with the key unchanged.
void GroupValueEditor::valueInGroupOfPropertyEditorViewDidChangeForKey(const std::string& key)
{
    if (PropertyEditorView* owner = propertyEditorView())
        owner->callDelegateForChangedPropertyInGroup(key);
}

void GroupValueEditor::frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool animated)
{
    // A taller inner view makes this row taller, so the owner must be asked to make room; the
    // animation wish is passed on as it came.
    if (PropertyEditorView* owner = propertyEditorView())
        owner->callDelegateBecausePropertyEditorViewFrameHasToChange(animated);
}

// Unlike plain value changes, the start and end of a continuous change use the owner's ordinary
// calls, without a sign that they come from a group.
void GroupValueEditor::propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key)
{
    if (PropertyEditorView* owner = propertyEditorView())
        owner->callDelegateForBeginContinousChangeOfProperty(key);
}

// Closes what the begin call opened, under the same key, so both have to be forwarded alike.
void GroupValueEditor::propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key)
{
    if (PropertyEditorView* owner = propertyEditorView())
        owner->callDelegateForEndContinousChangeOfProperty(key);
}

// Goes from the inside out: the nested editor, the box that contains it, then the base class. The
// cleared pointers make later layout, measuring and update calls skip the inner views.
void GroupValueEditor::teardown()
{
    if (m_subPropertyEditorView) {
        m_subPropertyEditorView->teardown();
        m_subPropertyEditorView = nullptr;
    }
    if (m_groupView) {
        m_groupView->teardown();
        m_groupView = nullptr;
    }
    BaseValueEditor::teardown();
}
