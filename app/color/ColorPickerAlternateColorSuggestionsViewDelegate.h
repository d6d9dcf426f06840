#pragma once

// Who an alternate palettes page hands its chosen colours to, and who closes it: the picker.

#include <memory>

class ColorPickerAlternateColorSuggestionsView;
class MNColor;

class ColorPickerAlternateColorSuggestionsViewDelegate {
public:
    virtual ~ColorPickerAlternateColorSuggestionsViewDelegate() = default;
    virtual void colorPickerAlternateColorSuggestionsViewDidSelectColor(ColorPickerAlternateColorSuggestionsView& view,
                                                                        const std::shared_ptr<MNColor>& color) = 0;
    virtual void colorPickerAlternateColorSuggestionsViewWantsToClose(ColorPickerAlternateColorSuggestionsView& view) = 0;
};
