#pragma once

// The bar under the preset window's canvas that holds Create, Discard and Reset: half-white on
// the light tint, half-black on the dark one, with a separator line along its top edge.

#include <QWidget>

class ConfigurableObjectsContainerPresetWindowControllerBottomBar : public QWidget {
public:
    explicit ConfigurableObjectsContainerPresetWindowControllerBottomBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
