#pragma once

// Typing a colour into a colour picker as a person does: a click on the number at the right of
// the red, green and blue sliders of the picker's chooser, the value typed, Return. Shared by the
// tests of every window that opens a colour picker.

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace colorpickertest {

inline void typeComponentIntoSlider(ColorPickerColorChooserColorSliderView* slider, int value)
{
    ASSERT_TRUE(slider);
    const QPointF number = slider->widgetPointForPoint(platform::Point(slider->width() - 14, slider->height() / 2.0));
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, number.toPoint());
    QLineEdit* field = slider->numericValueTextField();
    ASSERT_TRUE(field) << "a click on the number opens its field";
    field->selectAll();
    QTest::keyClicks(field, QString::number(value));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
}

inline void typeColourIntoChooser(ColorPickerColorChooserView* chooser, const QColor& colour)
{
    ASSERT_TRUE(chooser);
    typeComponentIntoSlider(chooser->redSlider(), colour.red());
    typeComponentIntoSlider(chooser->greenSlider(), colour.green());
    typeComponentIntoSlider(chooser->blueSlider(), colour.blue());
}

// Into the fixed colour section's chooser of an open floating picker.
inline void typeColourIntoPicker(ColorPickerWidget* picker, const QColor& colour)
{
    ASSERT_TRUE(picker && picker->isOpen() && picker->colorPickerView());
    ColorPickerView* view = picker->colorPickerView();
    if (view->selectedSection() != 0 && view->segmentButton(0))
        QTest::mouseClick(view->segmentButton(0), Qt::LeftButton);
    typeColourIntoChooser(view->colorChooserView(), colour);
}

} // namespace colorpickertest
