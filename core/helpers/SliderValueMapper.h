#pragma once

// Piecewise-linear mapping between a slider position and a value (the zoom slider).

#include <vector>

class SliderValueMapper {
public:
    struct Range {
        double fromSliderValue = 0;
        double toSliderValue = 0;
        double fromValue = 0;
        double toValue = 0;
    };

    void addSliderRangeFromSliderValueToSliderValueToValueFromToValue(double fromSliderValue, double toSliderValue,
                                                                     double fromValue, double toValue);
    // The first range (in the order added) that holds the input, both ends included; 0 and a
    // log line when none does.
    double convertSliderValueToValue(double sliderValue) const;
    double convertValueToSliderValue(double value) const;
    void teardown() { m_rangeDictionaries.clear(); }

    const std::vector<Range>& rangeDictionaries() const { return m_rangeDictionaries; }

private:
    std::vector<Range> m_rangeDictionaries;
};
