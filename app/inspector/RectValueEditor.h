#pragma once

// A rectangle in four fields (x, y, width, height), formatted by its usage without conversion;
// a missing value reads as the zero rectangle. The fields follow the target except while the
// user types in them.

#include "app/inspector/NumberFieldsValueEditor.h"

class RectValueEditor : public NumberFieldsValueEditor {
public:
    RectValueEditor() : NumberFieldsValueEditor({"XField", "YField", "WidthField", "HeightField"}) {}

    std::string type() const override { return "Rect"; }

    PropertyEditorViewTextField* xField() const { return field(0); }
    PropertyEditorViewTextField* yField() const { return field(1); }
    PropertyEditorViewTextField* widthField() const { return field(2); }
    PropertyEditorViewTextField* heightField() const { return field(3); }

protected:
    std::optional<std::vector<double>> componentsOfTarget() const override;
    ValueAndChange valueAndChangeForComponents(std::span<const float> components) const override;
};
