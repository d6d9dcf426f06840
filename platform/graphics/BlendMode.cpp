/*
 * Turns stored numbers into blend modes and blend modes into cairo operators, and tells which
 * modes reach beyond the drawn shape. The functions are plain lookups without state. The
 * enumerators run from 0 to 27 without gaps, which is what lets a single range check stand before
 * the cast.
 */
#include "platform/graphics/BlendMode.h"

#include "platform/graphics/GraphicsContextImpl.h"

namespace platform {

// The check works on the full 64-bit number, before narrowing: 4294967297 would shrink to 1 and
// pass as Multiply, but here it gives Normal, as do -1 and 28. A mode added at the end needs the
// upper limit raised too.
BlendMode blendModeFromNumber(std::int64_t number)
{
    if (number < 0 || number > 27) {
        return BlendMode::Normal;
    }
    return static_cast<BlendMode>(number);
}

// With these modes a transparent source still alters the destination: SourceIn yields source times
// destination alpha, so an empty source pixel clears what was there.
bool blendModeIsUnbounded(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Copy:
    case BlendMode::SourceIn:
    case BlendMode::SourceOut:
    case BlendMode::DestinationIn:
    case BlendMode::DestinationAtop:
        return true;
    default:
        return false;
    }
}

cairo_operator_t cairoOperatorForBlendMode(BlendMode mode)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points at a
    // mode added later.
    switch (mode) {
    case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
    case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
    // cairo has no plus-darker; darken is the nearest bounded operator.
    case BlendMode::PlusDarker: return CAIRO_OPERATOR_DARKEN;
    // ADD sums and stops at full intensity: 0.7 and 0.6 give 1.
    case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value that has no enumerator, such as a bare cast of 28.
    return CAIRO_OPERATOR_OVER;
}

} // namespace platform
