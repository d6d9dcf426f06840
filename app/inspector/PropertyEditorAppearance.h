#pragma once

// Fonts and colours of the property editor. Sizes are in points, which are logical pixels here;
// colours come from the appearance helper for the general tint and the window's active state.

#include "platform/graphics/Color.h"

#include <QColor>
#include <QFont>

class QWidget;

class PropertyEditorAppearance {
public:
    // The system font at the size (fractions kept: the labels use 10.5).
    static QFont systemFontOfSize(double size, QFont::Weight weight = QFont::Normal);
    static QColor qColor(const platform::Color& color, double alphaFactor = 1.0);
    static platform::Color platformColor(const QColor& color);

    static bool windowIsActive(const QWidget* widget);
    static QColor vibrantLabelColor();
    static QColor vibrantSecondaryLabelColor();
    static QColor opaqueLabelColor();
    static QColor textFieldAdditionalInformationLabelColor();
    static QColor opaqueBackgroundColorForTextFields(bool active);
    static QColor opaqueBackgroundColorForControls(bool active);
    static QColor invertedOpaqueBackgroundColor(double alpha);
    static QColor transparentHeaderGradientStartColor(bool active);
    static QColor transparentHeaderGradientEndColor(bool active);
    static QColor accentColor();
    // 1 dark, other values light.
    static int generalTint();
};
