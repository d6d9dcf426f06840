#pragma once

// Conversions between colour models. Plain exported functions with unmangled names: the
// application's colour picker imports the first two by name. Inputs first, then the three
// output places in the model's order.

extern "C" {

// Hue, saturation, value (0 ... 1, the hue wraps) to red, green, blue.
void convertHSVtoRGB(double hue, double saturation, double value, double* red, double* green, double* blue);
// Red, green, blue (0 ... 1) to hue, saturation, value (0 ... 1).
void convertRGBtoHSV(double red, double green, double blue, double* hue, double* saturation, double* value);
// sRGB (0 ... 1) to CIE XYZ with the D65 white, Y from 0 to 100.
void convertRGBtoXYZ(float red, float green, float blue, float* x, float* y, float* z);
// CIE XYZ (Y 0 ... 100, D65 white) to CIE L*a*b*.
void convertXYZtoLAB(float x, float y, float z, float* l, float* a, float* b);
// sRGB (0 ... 1) to CIE L*a*b*.
void convertRGBtoLAB(float red, float green, float blue, float* l, float* a, float* b);
}
