#pragma once

// One slider of the colour chooser: a rounded track filled with a gradient from its minimum to
// its maximum colour (over a checkerboard when either end is translucent), a round marker, a
// label at the left and, on horizontal sliders, the value from 0 to 255 at the right, which a
// click turns into a field to type a number into.
//
// Rectangles are y-up in the slider's own coordinates. A typed number changes the value without
// the begin and end actions; text that is not a number counts as 0, and numbers outside 0 ... 255
// end at 0 or 1.

#include "platform/graphics/Geometry.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>



class ColorPickerColorChooserColorSliderView : public QWidget {
public:
    using Action = std::function<void(ColorPickerColorChooserColorSliderView*)>;

    // The begin and end actions may be empty.
    ColorPickerColorChooserColorSliderView(QWidget* parent, bool isHorizontal, Action action, Action beginAction,
                                           Action endAction);
    ~ColorPickerColorChooserColorSliderView() override;

    // The frame in its parent, y-up.
    void setFrame(const platform::Rect& frame);

    bool isHorizontal() const { return m_isHorizontal; }
    float value() const { return m_value; }
    void setValue(float value);
    void setMaxRAndMaxGAndMaxBAndMaxAAndMinRAndMinGAndMinBAndMinA(float maxR, float maxG, float maxB, float maxA,
                                                                  float minR, float minG, float minB, float minA);
    float maxA() const { return m_maxA; }
    float minA() const { return m_minA; }
    // Whether the track is drawn over a checkerboard (either end translucent).
    bool drawsCheckerboard() const { return m_maxA != 1.0f || m_minA != 1.0f; }
    const std::string& label() const { return m_label; }
    void setLabel(const std::string& label);
    int labelSpacing() const { return m_labelSpacing; }
    void setLabelSpacing(int spacing);

    // The area that takes presses: on horizontal sliders the track's columns, else everything.
    platform::Rect rectForMarker() const;
    platform::Rect trackRect() const;
    platform::Point markerCenter() const;

    // The value at P (y-up), then the action.
    void setNewValueWithPointFromEventAndIsMouseDown(platform::Point point, bool isMouseDown);

    void addNumericTextField();
    void forceRemoveNumericTextField();
    QLineEdit* numericValueTextField() const { return m_numericValueTextField; }
    bool mouseIsDown() const { return m_mouseIsDown; }

    // The widget point of a y-up point and back.
    QPointF widgetPointForPoint(platform::Point point) const { return QPointF(point.x, height() - point.y); }
    platform::Point pointForWidgetPoint(QPointF point) const { return platform::Point(point.x(), height() - point.y()); }

    // The leading integer of the text, as a typed number is read (0 when there is none).
    static int integerValueOfText(const std::string& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void numericTextDidChange(const QString& text);

    bool m_isHorizontal = true;
    Action m_action;
    Action m_beginAction;
    Action m_endAction;
    float m_value = 0;
    float m_maxR = 1, m_maxG = 1, m_maxB = 1, m_maxA = 1;
    float m_minR = 0, m_minG = 0, m_minB = 0, m_minA = 1;
    std::string m_label;
    int m_labelSpacing = 0;
    QPointer<QLineEdit> m_numericValueTextField;
    bool m_numericTextFieldIsChanging = false;
    bool m_mouseIsDown = false;
};
