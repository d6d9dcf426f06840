/*
 * Turns typed text into a bounded dash length, and copies a dash with its count cut to the largest
 * offered.
 */
#include "app/sheets/EditLineDashSheetValueRules.h"

#include "core/helpers/MNLineDashDescriptor.h"
#include "core/model/MNMeasurementUnitManager.h"

#include <cmath>

double EditLineDashSheetValueRules::dashValueForTypedText(std::string_view text)
{
    const auto number = MNMeasurementUnitManager::NumberFormatter{}.numberFromString(text);
    // NaN needs its own test, as it compares false with both limits and would pass through. 0.5
    // gives 1, 20000 gives 10000.
    if (!number || std::isnan(*number) || *number < kSmallestValue)
        return kSmallestValue;
    return *number > kLargestValue ? kLargestValue : *number;
}

std::shared_ptr<MNLineDashDescriptor>
EditLineDashSheetValueRules::editableCopyOfDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    if (!descriptor)
        return nullptr;
    auto copy = platform::copyAs<MNLineDashDescriptor>(descriptor);
    // A dash of 12 values keeps 8; the cut is made on the copy, so the object's own dash stays
    // whole.
    if (copy && copy->dashLengthsCount() > largestOfferedCount())
        copy->setDashLengthsCount(largestOfferedCount());
    return copy;
}
