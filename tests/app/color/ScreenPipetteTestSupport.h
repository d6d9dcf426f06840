#pragma once

// A pipette delegate that keeps every colour it is given, for the pipette's tests on any display.

#include "app/color/ColorPickerScreenPixelPickerController.h"

#include <array>
#include <vector>

namespace colortest {

class RecordingPipetteDelegate : public ColorPickerScreenPixelPickerControllerDelegate {
public:
    void colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(ColorPickerScreenPixelPickerController&, float r,
                                                                         float g, float b) override
    {
        picks.push_back({r, g, b});
    }
    std::vector<std::array<float, 3>> picks;
};

} // namespace colortest
