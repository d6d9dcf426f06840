#pragma once

// A rectangle in four fields (x, y, width, height), formatted by its usage without conversion;
// a missing value reads as the zero rectangle. The fields follow the target except while the
// user types in them.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <array>

class PropertyEditorViewTextField;

class RectValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 26;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Rect"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    PropertyEditorViewTextField* xField() const { return m_fields[0]; }
    PropertyEditorViewTextField* yField() const { return m_fields[1]; }
    PropertyEditorViewTextField* widthField() const { return m_fields[2]; }
    PropertyEditorViewTextField* heightField() const { return m_fields[3]; }
    void controlTextDidChange();

private:
    std::array<PropertyEditorViewTextField*, 4> m_fields{};
    bool m_controlTextIsChanging = false;
};
