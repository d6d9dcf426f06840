#pragma once

// What the line dash sheet offers and accepts, without widgets: the counts of its pop-up and
// how a typed value becomes a dash length.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class MNLineDashDescriptor;

class EditLineDashSheetValueRules {
public:
    // The pop-up's counts; 0 is no dash. Eight values fit on the sheet's one row of fields.
    static constexpr std::array<std::int64_t, 9> kOfferedCounts{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr double kSmallestValue = 1;
    // A longer dash than any canvas could show; without it a typed 1e300 would reach the dasher.
    static constexpr double kLargestValue = 10000;

    static std::int64_t largestOfferedCount() { return kOfferedCounts.back(); }
    // The length a field's text gives: its number, 1 for text that is no number or below 1
    // (empty text included), 10,000 above that.
    static double dashValueForTypedText(std::string_view text);
    // The sheet's own copy of an object's dash: none without one, and a dash with more values
    // than the pop-up offers keeps only that many.
    static std::shared_ptr<MNLineDashDescriptor> editableCopyOfDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
};
