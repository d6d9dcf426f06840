#pragma once

// Minimal form until the colour-picker work lands: the floating picker for one colour handle.
// It shows the handle's colour; choosing colours comes with the colour-design work.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <memory>

class MNColorHandle;
class MNColorsContainer;

class ColorPickerWidget : public BaseFloatingWidget {
public:
    void initWithColorHandleAndColorsContainer(const std::shared_ptr<MNColorHandle>& colorHandle,
                                               const std::shared_ptr<MNColorsContainer>& colorsContainer);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }

protected:
    QWidget* createContentView(QWidget* parent) override;

private:
    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
};
