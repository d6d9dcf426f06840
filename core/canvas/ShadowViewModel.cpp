/*
 * Turns type, direction, opacity and window state into a description of either a gradient or an
 * image layer. The setters all lead to updateAnimated, which rebuilds that description, so the
 * optional layers show the state as of the last update.
 */
#include "core/canvas/ShadowViewModel.h"

#include <fmt/format.h>

namespace {

const char* directionWord(std::int32_t direction)
{
    switch (direction) {
    case 0:
        return "Top";
    case 1:
        return "Bottom";
    case 2:
        return "Left";
    case 3:
        return "Right";
    default:
        return nullptr;
    }
}

} // namespace

// Type 2 with direction 0 gives "PartialTopShadow50". An unknown type or direction gives an empty
// string.
std::string ShadowViewModel::imageNameForTypeAndDirection(std::int32_t type, std::int32_t direction)
{
    const char* word = directionWord(direction);
    const char* strength = type == 1 ? "20" : type == 2 ? "50" : type == 3 ? "100" : nullptr;
    if (!word || !strength)
        return {};
    return fmt::format("Partial{}Shadow{}", word, strength);
}

void ShadowViewModel::setType(std::int32_t type)
{
    if (type == m_type)
        return;
    m_type = type;
    updateAnimated(true);
}

void ShadowViewModel::setDirection(std::int32_t direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    updateAnimated(true);
}

void ShadowViewModel::setShadowOpacity(double opacity)
{
    if (opacity == m_shadowOpacity)
        return;
    m_shadowOpacity = opacity;
    updateAnimated(true);
}

// Unlike the other setters, it updates even when the value is unchanged.
void ShadowViewModel::setWindowIsMain(bool isMain)
{
    m_windowIsMain = isMain;
    updateAnimated(false);
}

double ShadowViewModel::effectiveOpacity() const
{
    // An opacity of 0.5 becomes 0.15 in a window that is not main.
    return m_windowIsMain ? m_shadowOpacity : m_shadowOpacity * kInactiveWindowOpacityFactor;
}

// At most one layer is left set: type 0 fills the gradient, types 1 to 3 the image, and other
// types clear both.
void ShadowViewModel::updateAnimated(bool animated)
{
    const double opacity = effectiveOpacity();
    // The first update has no earlier look to animate from, so its duration is 0 even if animation
    // was asked for.
    m_lastUpdateAnimationDuration = animated && !m_isFirstUpdate ? m_animationDuration : 0.0;
    if (m_type == 0) {
        // Starting from the previous gradient lets an unknown direction keep its points.
        GradientLayer gradient = m_gradientLayer.value_or(GradientLayer{});
        gradient.startColor = platform::Color::rgb(0, 0, 0, static_cast<float>(opacity));
        gradient.endColor = platform::Color::rgb(0, 0, 0, 0);
        switch (m_direction) {
        case 0:
            // The start point is the dark end; the colour fades to full transparency at the end
            // point.
            gradient.startPoint = {0, 0};
            gradient.endPoint = {0, 1};
            break;
        case 1:
            gradient.startPoint = {0, 1};
            gradient.endPoint = {0, 0};
            break;
        case 2:
            gradient.startPoint = {0, 0};
            gradient.endPoint = {1, 0};
            break;
        case 3:
            gradient.startPoint = {1, 0};
            gradient.endPoint = {0, 0};
            break;
        default:
            break; // other directions keep the points they had
        }
        m_gradientLayer = gradient;
    } else {
        m_gradientLayer.reset();
    }
    if (m_type >= 1 && m_type <= 3) {
        ImageLayer image = m_imageLayer.value_or(ImageLayer{});
        // An unknown direction keeps the previous image name, which is empty for a new layer.
        if (m_direction >= 0 && m_direction <= 3)
            image.imageName = imageNameForTypeAndDirection(m_type, m_direction);
        image.opacity = opacity;
        m_imageLayer = image;
    } else {
        m_imageLayer.reset();
    }
    m_isFirstUpdate = false;
    ++m_updateCount;
}
