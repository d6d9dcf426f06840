#pragma once

// A point (or a pair of extents kept as a size, such as a scale) in two fields, converted to the
// document's unit by its usage ("Position" or "Scale"); written back in the kind the property holds.
// Hands the other selected objects the change of both coordinates in canvas units.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class PropertyEditorViewTextField;

class PointValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Point"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewTextField* xField() const { return m_xField; }
    PropertyEditorViewTextField* yField() const { return m_yField; }
    void controlTextDidChange();
    void controlTextDidEndEditing();

private:
    PropertyEditorViewTextField* m_xField = nullptr;
    PropertyEditorViewTextField* m_yField = nullptr;
    bool m_controlTextIsChanging = false;
};
