/*
 * Supplies fonts and colours to the property editor by translating between platform and Qt types.
 * The named colours are requested from the shared appearance helper on each call and passed
 * through qColor, so nothing is cached here. Callers pass the active state in themselves, and
 * windowIsActive offers a way to obtain it for a widget.
 */
#include "app/inspector/PropertyEditorAppearance.h"

#include "app/color/PanelAppearance.h"
#include "core/render/MNAppearanceHelper.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The shared helper must exist before any named colour or the tint is requested, because the
// pointer is dereferenced unchecked.
const MNAppearanceHelper& helper()
{
    return *MNAppearanceHelper::sharedAppearanceHelper();
}

} // namespace

QFont PropertyEditorAppearance::systemFontOfSize(double size, QFont::Weight weight)
{
    // Starting from the application's font keeps its family and other traits; only size and weight
    // are replaced.
    QFont font = QGuiApplication::font();
    // Size 11 takes this branch and becomes 11 pixels; 10.5 goes to the other one, as setPixelSize
    // takes an int.
    if (size == std::floor(size)) {
        font.setPixelSize(int(size));
    } else {
        // A pixel size is whole; a point size may hold the half, scaled to the screen's dots.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        // A point is 1/72 inch, so 10.5 at 96 dots per inch becomes 7.875 points, which renders at
        // 10.5 pixels again. The fallback to 96 covers a missing screen and avoids dividing by
        // zero.
        font.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 96.0));
    }
    font.setWeight(weight);
    return font;
}

QColor PropertyEditorAppearance::qColor(const platform::Color& color, double alphaFactor)
{
    // Converting first ensures that the components read below are red, green, blue and alpha,
    // whatever colour space came in.
    const platform::Color rgb = color.toGenericRGB();
    // Clamping keeps the channels in the range of ordinary RGB, and QColor turns invalid when
    // alpha leaves 0 to 1. The factor multiplies the colour's own alpha: 0.8 with a factor of 0.5
    // gives 0.4.
    return QColor::fromRgbF(float(std::clamp(rgb.components[0], 0.0, 1.0)),
                            float(std::clamp(rgb.components[1], 0.0, 1.0)),
                            float(std::clamp(rgb.components[2], 0.0, 1.0)),
                            float(std::clamp(rgb.components[3] * alphaFactor, 0.0, 1.0)));
}

platform::Color PropertyEditorAppearance::platformColor(const QColor& color)
{
    // The colour may be held in another model, such as HSV, so it is brought to RGB before its
    // channels are read.
    const QColor rgb = color.toRgb();
    return platform::Color::rgb(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

bool PropertyEditorAppearance::windowIsActive(const QWidget* widget)
{
    return PanelAppearance::windowIsInActiveState(widget);
}

QColor PropertyEditorAppearance::vibrantLabelColor()
{
    return qColor(helper().vibrantLabelColor());
}

QColor PropertyEditorAppearance::vibrantSecondaryLabelColor()
{
    return qColor(helper().vibrantSecondaryLabelColor());
}

QColor PropertyEditorAppearance::opaqueLabelColor()
{
    return qColor(helper().opaqueLabelColor());
}

QColor PropertyEditorAppearance::textFieldAdditionalInformationLabelColor()
{
    return qColor(helper().textFieldAdditionalInformationLabelColor());
}

QColor PropertyEditorAppearance::opaqueBackgroundColorForTextFields(bool active)
{
    return qColor(helper().opaqueBackgroundColorForTextFields(active));
}

QColor PropertyEditorAppearance::opaqueBackgroundColorForControls(bool active)
{
    return qColor(helper().opaqueBackgroundColorForControls(active));
}

QColor PropertyEditorAppearance::invertedOpaqueBackgroundColor(double alpha)
{
    QColor color = qColor(helper().invertedOpaqueBackgroundColor());
    // This replaces the helper's alpha, unlike the factor of qColor, which scales it. No clamping
    // happens here, so alpha must already lie between 0 and 1.
    color.setAlphaF(float(alpha));
    return color;
}

QColor PropertyEditorAppearance::transparentHeaderGradientStartColor(bool active)
{
    return qColor(helper().transparentHeaderGradientStartColor(active));
}

QColor PropertyEditorAppearance::transparentHeaderGradientEndColor(bool active)
{
    return qColor(helper().transparentHeaderGradientEndColor(active));
}

QColor PropertyEditorAppearance::accentColor()
{
    return qColor(helper().accentColor());
}

int PropertyEditorAppearance::generalTint()
{
    return helper().generalTint();
}
