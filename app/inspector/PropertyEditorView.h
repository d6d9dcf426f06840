#pragma once

// The generic property editor: a values target and a property description list become a
// column of value editors, one per shown description, made by class name (see
// BaseValueEditor::registerValueEditorClass), sorted by "Order" (larger first, stable),
// stacked with fixed spacings, animated when asked, chained for the keyboard focus. Every edit
// is repeated on the other selected objects and reported to the delegate.
//
// Hosts (the inspector, group editors, panels and sheets) create it, hand it the other
// selected objects and their lists before each rebuild, set its height from
// requiredHeightForWidth, and call teardown before they drop it. Editors with an "Identifier"
// survive a rebuild and receive the new description; the others are made anew.
//
// The view is top-down like Qt (y grows downward); the editors lay their controls out bottom-up
// and convert through flipRect.

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAdditionalValueTargets.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Object;
}
class BaseValueEditor;
class MNMeasurementUnitManager;
class PropertyEditorViewDelegateProtocol;
class PropertyEditorViewUnitObserver;

class PropertyEditorView : public QWidget {
public:
    using KeySet = PropertyDescription::KeySet;
    using ObjectList = PropertyEditorAdditionalValueTargets::ObjectList;
    using DescriptionLists = PropertyEditorAdditionalValueTargets::DescriptionLists;

    static constexpr int kDefaultSpacing = 6;
    static constexpr int kDefaultInterEditorSpacing = 2;
    // Added above an editor whose description asks for it.
    static constexpr int kAdditionalSpacingToPrevious = 16;
    static constexpr int kBuildAnimationMilliseconds = 150;
    static constexpr int kLayoutAnimationMilliseconds = 500;

    explicit PropertyEditorView(QWidget* parent = nullptr);
    ~PropertyEditorView() override;

    // A new view, initialised (see the initialiser below); its parent owns it.
    static PropertyEditorView* create(QWidget* parent, const std::shared_ptr<platform::Object>& valuesTarget,
                                      const platform::ValueArray& descriptions,
                                      const std::optional<KeySet>& propertyGroupKeysToDisplay,
                                      const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager,
                                      std::int64_t groupingLevel = 0);

    // Takes the frame 0, 0, 300, 500 whatever the frame given (owners set it afterwards), joins
    // the unit manager's delegates, sets the spacings (6, 6, 6 and 2 between editors) and builds
    // the editors, not animated.
    void initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManagerAndGroupingLevel(
        const platform::Rect& frame, const std::shared_ptr<platform::Object>& valuesTarget,
        const platform::ValueArray& descriptions, const std::optional<KeySet>& propertyGroupKeysToDisplay,
        const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager, std::int64_t groupingLevel);
    void initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManager(
        const platform::Rect& frame, const std::shared_ptr<platform::Object>& valuesTarget,
        const platform::ValueArray& descriptions, const std::optional<KeySet>& propertyGroupKeysToDisplay,
        const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager);

    // Stores the target and a copy of the list and builds. An empty list removes every editor.
    void rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(const platform::ValueArray& descriptions,
                                                                    const std::shared_ptr<platform::Object>& valuesTarget,
                                                                    bool animated);
    // The other selected objects and, index-aligned, one description list each; used by the
    // next edits and by the group editors of the next build. Hosts set them before a rebuild.
    void setAdditionalValueTargetsAndValueDescriptionProperties(ObjectList objects, DescriptionLists lists);
    // Repeats an edit on the other selected objects (none: nothing).
    void changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValue(const std::string& key,
                                                                         const platform::Value& value,
                                                                         const std::optional<platform::Value>& change);
    // The same with a suffix for entries that name no key path of their own (colour handles).
    void changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValueAndKeyPathSuffix(
        const std::string& key, const platform::Value& value, const std::optional<platform::Value>& change,
        const std::string& keyPathSuffixWithoutOwnKeyPath);

    void callDelegateForChangedProperty(const std::string& key);
    void callDelegateForChangedPropertyInGroup(const std::string& key);
    void callDelegateForBeginContinousChangeOfProperty(const std::string& key);
    void callDelegateForEndContinousChangeOfProperty(const std::string& key);
    // Lays the editors out (animated when asked), then tells the delegate.
    void callDelegateBecausePropertyEditorViewFrameHasToChange(bool animated);

    // Whole points: the spacings, every editor at width - 2 x left and right spacing, and the
    // spacing between them.
    std::int64_t requiredHeightForWidth(double width) const;
    // The label column: 35 % of the width, cut to a whole number.
    std::int64_t textDescriptionWidthForWidth(std::int64_t width) const;

    void setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager);
    // The document's unit changed: every number is shown again in the new unit.
    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager);
    void propertyEditorViewDidBecomeVisible();
    // The first editor in display order with a focus control takes the keyboard focus and
    // selects its text.
    void makeValueEditorsFirstResponder();
    void frameDidChange();
    // Stops observing, tears every editor down and drops the target, the lists and the manager.
    // Idempotent; the view is not used afterwards.
    void teardown();

    // --- Accessors
    const std::shared_ptr<platform::Object>& valuesTarget() const { return m_valuesTarget; }
    const platform::ValueArray& valuesDescriptionDictionaries() const { return m_valuesDescriptionDictionaries; }
    // In display order after each build.
    const std::vector<BaseValueEditor*>& valueEditors() const { return m_valueEditors; }
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    std::int64_t groupingLevel() const { return m_groupingLevel; }
    const std::optional<KeySet>& propertyGroupKeysToDisplay() const { return m_propertyGroupKeysToDisplay; }
    const ObjectList& additionalValueTargets() const { return m_additionalValueTargets; }
    const DescriptionLists& additionalValueDescriptionDictionaries() const
    {
        return m_additionalValueDescriptionDictionaries;
    }
    // The setters only store: the next layout uses the new values.
    int topSpacing() const { return m_topSpacing; }
    void setTopSpacing(int spacing) { m_topSpacing = spacing; }
    int bottomSpacing() const { return m_bottomSpacing; }
    void setBottomSpacing(int spacing) { m_bottomSpacing = spacing; }
    int leftAndRightSpacing() const { return m_leftAndRightSpacing; }
    void setLeftAndRightSpacing(int spacing) { m_leftAndRightSpacing = spacing; }
    int interEditorSpacing() const { return m_interEditorSpacing; }
    void setInterEditorSpacing(int spacing) { m_interEditorSpacing = spacing; }
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
    // Not owned; the host clears it before it goes.
    PropertyEditorViewDelegateProtocol* delegate() const { return m_delegate; }
    void setDelegate(PropertyEditorViewDelegateProtocol* delegate) { m_delegate = delegate; }
    bool isTornDown() const { return m_tornDown; }

    // How many editors the builds made and how many they reused, for tests and benchmarks.
    std::int64_t numberOfCreatedEditors() const { return m_createdEditors; }
    std::int64_t numberOfReusedEditors() const { return m_reusedEditors; }

    // Whether animations run at all: the core preference "MNAnimateGUI".
    static bool animationPreferenceIsOn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildEditorsAnimated(bool animated);
    void layoutEditorsAnimated(bool animated);
    void removeEditor(BaseValueEditor* editor);

    std::shared_ptr<platform::Object> m_valuesTarget;
    platform::ValueArray m_valuesDescriptionDictionaries;
    std::vector<BaseValueEditor*> m_valueEditors;
    int m_topSpacing = 0;
    int m_bottomSpacing = 0;
    int m_leftAndRightSpacing = 0;
    int m_interEditorSpacing = 0;
    std::int64_t m_groupingLevel = 0;
    bool m_animationsEnabled = false;
    std::optional<KeySet> m_propertyGroupKeysToDisplay;
    PropertyEditorViewDelegateProtocol* m_delegate = nullptr;
    ObjectList m_additionalValueTargets;
    DescriptionLists m_additionalValueDescriptionDictionaries;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    // The view's place among the manager's delegates (the manager keeps its delegates alive,
    // so it holds this small forwarder rather than the widget).
    std::shared_ptr<PropertyEditorViewUnitObserver> m_unitObserver;
    bool m_tornDown = false;
    bool m_isLayingOut = false;
    std::int64_t m_createdEditors = 0;
    std::int64_t m_reusedEditors = 0;
};
