#pragma once

// A three-component vector (x, y, z) in three fields. The usage sets only the number of
// fraction digits (no conversion, no unit). Each edit writes a new vector of the editor's value
// class and hands the other selected objects the change as a vector. The fields follow the
// target (an undo, another editor) except while the user types in them.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <array>
#include <memory>

class HVVectorValue;
class PropertyEditorViewTextField;

class VectorValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Vector"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewTextField* xField() const { return m_fields[0]; }
    PropertyEditorViewTextField* yField() const { return m_fields[1]; }
    PropertyEditorViewTextField* zField() const { return m_fields[2]; }
    void controlTextDidChange();

protected:
    // A new value of the class this editor writes.
    virtual std::shared_ptr<HVVectorValue> makeValue(float x, float y, float z) const;

private:
    std::array<PropertyEditorViewTextField*, 3> m_fields{};
    bool m_controlTextIsChanging = false;
};
