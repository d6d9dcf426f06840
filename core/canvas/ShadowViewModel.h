#pragma once

// What a shadow view shows, apart from the widget that paints it: a soft edge shadow as a
// gradient (type 0) or as one of the pre-drawn "Partial<Direction>Shadow<20|50|100>" images
// (types 1 to 3), dimmed to 30 % while its window is not the main window. Every update says
// whether it is animated (never the first one, never a window-state change) and how long.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class ShadowViewModel
{
public:
    static constexpr double kInactiveWindowOpacityFactor = 0.3;

    struct GradientLayer {
        platform::Color startColor;
        platform::Color endColor;
        // Unit coordinates of the layer, y up.
        platform::Point startPoint;
        platform::Point endPoint;
    };
    struct ImageLayer {
        // Empty while the direction has no image.
        std::string imageName;
        double opacity = 1.0;
    };

    std::int32_t type() const { return m_type; }
    std::int32_t direction() const { return m_direction; }
    double shadowOpacity() const { return m_shadowOpacity; }
    double animationDuration() const { return m_animationDuration; }
    // Each setter updates with animation, but only for a different value.
    void setType(std::int32_t type);
    void setDirection(std::int32_t direction);
    void setShadowOpacity(double opacity);
    void setAnimationDuration(double duration) { m_animationDuration = duration; }

    // The window became or stopped being the main window (or the view moved into a window):
    // updates without animation.
    void setWindowIsMain(bool isMain);
    bool windowIsMain() const { return m_windowIsMain; }

    void updateAnimated(bool animated);

    // What is shown after the last update.
    const std::optional<GradientLayer>& gradientLayer() const { return m_gradientLayer; }
    const std::optional<ImageLayer>& imageLayer() const { return m_imageLayer; }
    double effectiveOpacity() const;
    // Duration of the last update's animation; 0 when it was not animated.
    double lastUpdateAnimationDuration() const { return m_lastUpdateAnimationDuration; }
    int updateCount() const { return m_updateCount; }

    static std::string imageNameForTypeAndDirection(std::int32_t type, std::int32_t direction);

private:
    std::int32_t m_type = 0;
    std::int32_t m_direction = 0;
    double m_shadowOpacity = 1.0;
    double m_animationDuration = 0.5;
    bool m_isFirstUpdate = true;
    bool m_windowIsMain = false;
    std::optional<GradientLayer> m_gradientLayer;
    std::optional<ImageLayer> m_imageLayer;
    double m_lastUpdateAnimationDuration = 0;
    int m_updateCount = 0;
};
