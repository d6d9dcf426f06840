/*
 * Converts in both directions over one list of ranges, scanning it in the order added and
 * interpolating inside the first match. Where two ranges share an end, the earlier one decides.
 */
#include "core/helpers/SliderValueMapper.h"

#include "core/helpers/HelperLog.h"

namespace {

// A range of zero width maps its single input to its start rather than to 0/0.
double interpolate(double input, double fromIn, double toIn, double fromOut, double toOut)
{
    if (toIn == fromIn)
        return fromOut;
    // For a slider range 0 to 50 mapped to values 100 to 200, an input of 25 gives 100 + 100 * 25
    // / 50 = 150.
    return fromOut + (toOut - fromOut) * (input - fromIn) / (toIn - fromIn);
}

} // namespace

void SliderValueMapper::addSliderRangeFromSliderValueToSliderValueToValueFromToValue(double fromSliderValue,
                                                                                    double toSliderValue,
                                                                                    double fromValue, double toValue)
{
    m_rangeDictionaries.push_back(Range{fromSliderValue, toSliderValue, fromValue, toValue});
}

double SliderValueMapper::convertSliderValueToValue(double sliderValue) const
{
    for (const Range& range : m_rangeDictionaries) {
        if (range.fromSliderValue <= sliderValue && sliderValue <= range.toSliderValue)
            return interpolate(sliderValue, range.fromSliderValue, range.toSliderValue, range.fromValue, range.toValue);
    }
    HelperLog::systemLog("Slider Value Mapper out of range");
    return 0;
}

double SliderValueMapper::convertValueToSliderValue(double value) const
{
    for (const Range& range : m_rangeDictionaries) {
        // The match needs fromValue to be no greater than toValue, so a range with falling values
        // is found only from the slider side.
        if (range.fromValue <= value && value <= range.toValue)
            return interpolate(value, range.fromValue, range.toValue, range.fromSliderValue, range.toSliderValue);
    }
    HelperLog::systemLog("Slider Value Mapper out of range");
    return 0;
}
