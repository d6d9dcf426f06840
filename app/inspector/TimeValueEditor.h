#pragma once

// A time in seconds, shown and typed as "mm:ss:SSS" (minutes within the hour, seconds,
// milliseconds; whole hours are not shown). Writes 32-bit floats. The field follows the target
// except while the user types in it.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <optional>
#include <string>
#include <string_view>

class PropertyEditorViewTextField;

class TimeValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 24;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Number"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    PropertyEditorViewTextField* stringField() const { return m_stringField; }
    void controlTextDidChange();

    // 75.5 gives "01:15:500"; a value that is no finite number, or below 0, gives "00:00:000".
    static std::string stringForSeconds(double seconds);
    // "02:03:250" gives 123.25; the fraction after the second colon reads as a decimal fraction
    // of a second ("5" is 0.5). Nothing for text of another form or seconds from 60 on.
    static std::optional<double> secondsForString(std::string_view text);

private:
    PropertyEditorViewTextField* m_stringField = nullptr;
    bool m_controlTextIsChanging = false;
};
