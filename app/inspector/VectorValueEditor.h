#pragma once

// A three-component vector (x, y, z) in three fields. The usage sets only the number of
// fraction digits (no conversion, no unit). Each edit writes a new vector of the editor's value
// class and hands the other selected objects the change as a vector. The fields follow the
// target (an undo, another editor) except while the user types in them.

#include "app/inspector/NumberFieldsValueEditor.h"

#include <memory>

class HVVectorValue;

class VectorValueEditor : public NumberFieldsValueEditor {
public:
    VectorValueEditor() : NumberFieldsValueEditor({"XField", "YField", "ZField"}) {}

    std::string type() const override { return "Vector"; }

    PropertyEditorViewTextField* xField() const { return field(0); }
    PropertyEditorViewTextField* yField() const { return field(1); }
    PropertyEditorViewTextField* zField() const { return field(2); }

protected:
    // A new value of the class this editor writes.
    virtual std::shared_ptr<HVVectorValue> makeValue(float x, float y, float z) const;
    // A target that is no vector leaves the fields as they are.
    std::optional<std::vector<double>> componentsOfTarget() const override;
    ValueAndChange valueAndChangeForComponents(std::span<const float> components) const override;
};
