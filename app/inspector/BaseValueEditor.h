#pragma once

// The base of every value editor: a widget that holds one property description, one values
// target and a weak link back to the property editor view that made it. It observes the edited
// key path ("ValueTargetKey") and the enabling key path ("ValueEnabledKey") on the target and
// answers the hooks through which the view builds, measures, lays out, enables and focuses it.
//
// Editors never open undo groups: each write goes through key-value coding into a model
// setter, which registers its own undo step. A key path the target does not know is logged
// once and the editor edits nothing (its reads answer null, its writes do nothing).
//
// Editors are made by class name: registerValueEditorClass adds a kind (the inspector adds its
// chooser editors); the kinds of the basic editors are registered on first use.
//
// Controls are placed bottom-up inside the editor (y grows upward) through flipRect.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Object;
}
class PropertyEditorView;

class BaseValueEditor : public QWidget {
public:
    using Factory = std::function<BaseValueEditor*()>;
    using BeepHandler = std::function<void()>;

    BaseValueEditor();
    ~BaseValueEditor() override;

    // --- Kinds by name
    // Registering a name again replaces it.
    static void registerValueEditorClass(const std::string& className, Factory factory);
    static void unregisterValueEditorClass(const std::string& className);
    static bool isValueEditorClassRegistered(const std::string& className);
    // A new editor of the kind, not yet initialised; null for an unknown name.
    static BaseValueEditor* makeValueEditorOfClass(const std::string& className);
    // The name the editor was made under.
    const std::string& className() const { return m_className; }
    void setClassName(std::string name) { m_className = std::move(name); }

    // Stores the view (weakly), the values target (the description's "ValueTarget", else the
    // view's values target) and the description; observes "ValueEnabledKey" (and evaluates it
    // at once) and "ValueTargetKey".
    virtual void initWithPropertyEditorViewAndValueDescription(PropertyEditorView* view,
                                                               const platform::ValueDictionary& description);

    // --- Hooks, called by the property editor view
    // Stops observing and drops description, target and view; each override releases its
    // controls and then calls this. Idempotent.
    virtual void teardown();
    virtual void buildContent() {}
    // Evaluates "ValueEnabledKey" once more, after the controls exist.
    virtual void buildContentDidComplete();
    // Shows the target's current value; the base does nothing.
    virtual void valueInTargetDidChange() {}
    // Stores a copy of the description, then refreshes.
    virtual void updateWithNewValueDescription(const platform::ValueDictionary& description);
    virtual std::string type() const { return std::string(); }
    // Whole points at the given width.
    virtual std::int64_t requiredHeightForWidth(double width) const;
    // 16 when the description asks for additional spacing, else 0.
    virtual double ySpacingToPreviousElement() const;
    virtual double ySpacingToNextElement() const { return 0; }
    virtual float leftAndRightSpacingFactor() const { return 1.0f; }
    virtual void layoutContent() {}
    virtual void setEnable(bool enabled);
    virtual QWidget* controlForFirstResponder() const { return nullptr; }
    virtual QWidget* controlForKeyViewChain() const { return nullptr; }
    virtual void propertyEditorViewDidBecomeVisible() {}

    // --- State
    const platform::ValueDictionary& valueDescription() const { return m_valueDescription; }
    const std::shared_ptr<platform::Object>& valuesTarget() const { return m_valuesTarget; }
    PropertyEditorView* propertyEditorView() const;
    bool hasJustBeenCreatedAndNeverAligned() const { return m_hasJustBeenCreatedAndNeverAligned; }
    void setHasJustBeenCreatedAndNeverAligned(bool flag) { m_hasJustBeenCreatedAndNeverAligned = flag; }
    // The last state "ValueEnabledKey" gave (true without one).
    bool isEnabledByValueEnabledKey() const { return m_enabledByKey; }
    bool isTornDown() const { return m_tornDown; }

    // "ValueTargetKey", empty without one.
    const std::string& valueTargetKey() const { return m_valueTargetKey; }
    // Whether there is a "ValueTargetKey" the target knows.
    bool hasUsableValueTargetKey() const { return m_valueTargetKeyIsUsable; }
    // The value at the key path; null when there is none or the key is not usable.
    platform::Value targetValue() const;
    // Writes at the key path; false (and nothing written) when the key is not usable.
    bool setTargetValue(const platform::Value& value);
    // The common editing steps: writes the value, then the other selected objects take the
    // value (or the change) and the view's delegate hears of it. Nothing happens after a write
    // that did not take (a key the target does not know, a value it refuses).
    void writeValueAndCompleteCommonEditingSteps(const platform::Value& value,
                                                 const std::optional<platform::Value>& change,
                                                 bool handToAdditionalValueTargets = true, bool tellDelegate = true);

    // --- Measurement units and numbers (BaseValueEditor_MeasurementUnitConversion.cpp)
    // Converts in place: "Position" and "Scale" two values, "Length" one; any other usage, none,
    // or no manager leaves them unchanged.
    void convertUnitsToDisplayValueWithUsageIdentifier(bool toDisplay, double* values, std::string_view usage) const;
    void convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(double* values, std::string_view usage) const;
    void convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(double* values, std::string_view usage) const;
    // With a unit usage, a manager and onlyInteger off, the unit's formatter; otherwise the
    // user's locale with at most 0 (onlyInteger) or 2 fraction digits. "-0" shows "0"; a
    // value that is no finite number shows "0".
    std::string formatNumberForDisplayWithUsageIdentifierOnlyInteger(double value, std::string_view usage,
                                                                     bool onlyInteger) const;
    // The number the text reads as with the same formatter; nothing for text that is no finite
    // number.
    std::optional<double> interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(std::string_view text,
                                                                                  std::string_view usage,
                                                                                  bool onlyInteger) const;
    // The same, answering the largest finite double for text that is no number.
    double interpretDoubleFromDisplayWithUsageIdentifierOnlyInteger(std::string_view text, std::string_view usage,
                                                                    bool onlyInteger) const;
    // The unit's abbreviation for "Position", "Scale" and "Length"; nothing for other usages.
    std::optional<std::string> abbreviatedMeasurementUnitForUsageIdentifier(std::string_view usage) const;
    // The description's "UsageIdentifier", empty without one.
    std::string usageIdentifier() const;

    // The system beep for text that does not read; a test may install a handler instead.
    static void beep();
    static BeepHandler setBeepHandler(BeepHandler handler);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Controls are placed by layoutContent and never size themselves when first shown.
    void childEvent(QChildEvent* event) override;
    // Bottom-up frame of a control inside this editor (height H) as a widget rectangle.
    QRect widgetRectForFrame(const platform::Rect& frame) const;
    // The label column of this editor's width: the view's 35 % column (0 without view).
    virtual std::int64_t textDescriptionWidthForWidth(double width) const;

private:
    void observeValueKeys();
    void valueEnabledKeyDidChange();
    void stopObserving();

    std::string m_className;
    QPointer<PropertyEditorView> m_propertyEditorView;
    platform::ValueDictionary m_valueDescription;
    std::shared_ptr<platform::Object> m_valuesTarget;
    std::string m_valueTargetKey;
    std::string m_valueEnabledKey;
    bool m_valueTargetKeyIsUsable = false;
    bool m_valueEnabledKeyIsUsable = false;
    bool m_enabledByKey = true;
    bool m_hasJustBeenCreatedAndNeverAligned = false;
    bool m_tornDown = false;
    // Observation owner: the target's observers hold it weakly, so no callback reaches an
    // editor after teardown or destruction.
    std::shared_ptr<int> m_observationOwner;
};
