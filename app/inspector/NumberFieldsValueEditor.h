#pragma once

// A value of several numbers in as many fields side by side in the value column, each formatted
// by the usage without conversion. Each edit writes the value the fields now read and hands the
// other selected objects the change; a field that does not read beeps and writes nothing. The
// fields follow the target (an undo, another editor) except while the user types in them.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include "platform/foundation/Value.h"

#include <optional>
#include <span>
#include <vector>

class PropertyEditorViewTextField;

class NumberFieldsValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::int64_t requiredHeightForWidth(double width) const override;
    void controlTextDidChange();

protected:
    // One field a name, left to right.
    explicit NumberFieldsValueEditor(std::vector<const char*> fieldNames);
    PropertyEditorViewTextField* field(std::size_t index) const { return m_fields[index]; }

    // The numbers the fields show for the target's value; none leaves them as they are.
    virtual std::optional<std::vector<double>> componentsOfTarget() const = 0;
    struct ValueAndChange {
        platform::Value value;
        platform::Value change;
    };
    // The value the fields' numbers make, and how it differs from the target's.
    virtual ValueAndChange valueAndChangeForComponents(std::span<const float> components) const = 0;

private:
    std::vector<const char*> m_fieldNames;
    std::vector<PropertyEditorViewTextField*> m_fields;
    bool m_controlTextIsChanging = false;
};
