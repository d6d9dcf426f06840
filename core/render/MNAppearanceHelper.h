#pragma once

// The process-wide theming object: whether the interface is light or dark (the general tint,
// 1 dark, 2 light) and every custom colour, gradient and icon tint views, canvas layers and
// widgets draw with. They ask it each time they draw and redraw on
// MNAppearanceHelper_GeneralTintDidChangeNotificationName.
//
// The setting MNAppearanceHelper_UserDefaults_GeneralTintKey is only read: 0 or absent follows
// the system, 1 forces dark, 2 forces light. Any other stored value follows the system too
// (every colour below then still has a value).
//
// Colours are made anew on every call. generalTint and the colours may be read from rendering
// threads; recomputing and the notification happen on the main thread.

#include "core/render/MNAppearancePlatform.h"
#include "core/helpers/PlatformImage.h"

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TiledPattern.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class GraphicsContext;
}

extern const char* const MNAppearanceHelper_GeneralTintDidChangeNotificationName;
extern const char* const MNAppearanceHelper_UserDefaults_GeneralTintKey;

// A canvas colour as a fill: the colour itself, or for a translucent colour a 50-point
// checkerboard cell with the colour over it.
struct MNCanvasBackgroundFill {
    platform::Color color;
    std::optional<platform::TiledPattern> pattern;
    // Sets the context's fill to it.
    void applyAsFillInContext(platform::GraphicsContext& context) const;
};

class MNAppearanceHelper
{
public:
    static constexpr std::int32_t kGeneralTintDark = 1;
    static constexpr std::int32_t kGeneralTintLight = 2;
    static constexpr double kCheckerboardCellSize = 50.0;
    // The text of MNAppearanceHelper_GeneralTintDidChangeNotificationName, for observers that
    // want it as a constant expression.
    static constexpr const char* kGeneralTintDidChangeNotificationName =
        "MNAppearanceHelper_GeneralTintDidChangeNotificationName";

    // Made on first use with the in-memory platform; lives until the process ends.
    static std::shared_ptr<MNAppearanceHelper> sharedAppearanceHelper();

    explicit MNAppearanceHelper(std::shared_ptr<MNAppearancePlatform> platform);
    ~MNAppearanceHelper();
    MNAppearanceHelper(const MNAppearanceHelper&) = delete;
    MNAppearanceHelper& operator=(const MNAppearanceHelper&) = delete;

    // The window system's side (the Qt application installs its own); recomputes without
    // posting.
    void setPlatform(std::shared_ptr<MNAppearancePlatform> platform);
    const std::shared_ptr<MNAppearancePlatform>& platform() const { return m_platform; }

    std::int32_t generalTint() const { return m_generalTint.load(std::memory_order_relaxed); }
    bool isDarkAppearance() const { return generalTint() == kGeneralTintDark; }
    // The effective look matching the tint (true: dark).
    bool appearanceForGeneralTintIsDark() const { return isDarkAppearance(); }
    bool isCurrentlyUpdatingAppearance() const { return m_isCurrentlyUpdatingAppearance; }
    // Reads the setting again, applies it and posts the notification when asked.
    void updateAppearanceFromPrefs(bool postNotification);

    // --- Label colours
    platform::Color vibrantLabelColor() const;
    platform::Color vibrantSecondaryLabelColor() const;
    platform::Color vibrantTertiaryLabelColor() const;
    platform::Color opaqueLabelColor() const;
    platform::Color opaqueSecondaryLabelColor() const;
    platform::Color opaqueTertiaryLabelColor() const;
    platform::Color labelColorOnSelection() const;
    platform::Color secondaryLabelColorOnSelection() const;
    platform::Color textFieldAdditionalInformationLabelColor() const;
    platform::Color listViewsSeparatorColor() const;
    platform::Color placeholderBorderColor() const;
    platform::Color accentColor() const;

    // --- Canvas, artwork and handles
    platform::Color rulerColor() const;
    platform::Color backgroundColorBehindCanvas() const;
    platform::Color canvasBackgroundPatternColor1() const;
    platform::Color canvasBackgroundPatternColor2() const;
    platform::Color defaultSelectionColor() const;
    platform::Color lineArtworkColor() const;
    platform::Color lineArtworkBackgroundColor() const;
    platform::Color normalHandleColor() const;
    platform::Color selectedHandleColor() const;
    platform::Color emphasizedHandleColor() const;
    platform::Color secondaryHandleColor() const;
    platform::Color coloredHandleBorderColor() const;
    platform::Color coloredHandleBorderContrastColor() const;

    // --- Backgrounds and borders (flag: the drawing window is active)
    platform::Color opaqueBackgroundColor() const;
    platform::Color invertedOpaqueBackgroundColor() const;
    platform::Color opaqueBackgroundColorShiftedToInvertedBackgroundColorByFactor(double fraction) const;
    platform::Color contentBorderSeparatorColor() const;
    platform::Color selectedContentBorderSeparatorColor() const;
    platform::Color separatedRegionTransparentBackgroundColor() const;
    platform::Color opaqueBackgroundColorForControls(bool active) const;
    platform::Color opaqueBackgroundColorForControlsAlternate(bool active) const;
    platform::Color opaqueBackgroundColorForTextFields(bool active) const;
    platform::Color emphasizedBackgroundColor(bool active) const;
    platform::Color emphasizedHoveredBackgroundColor(bool active) const;
    platform::Color emphasizedBackgroundColorForLabels() const;
    platform::Color emphasizedOpaqueBackgroundColor(bool active) const;
    platform::Color emphasizedOpaqueHoveredBackgroundColor(bool active) const;
    platform::Color emphasizedOpaqueBackgroundColorForLabels() const;
    platform::Color backgroundSeparatorColor(bool active) const;
    platform::Color secondLevelBackgroundSeparatorColor(bool active) const;
    platform::Color opaqueBackgroundSeparatorColor(bool active) const;

    // --- Header and selection gradients (flag: the drawing window is the main window)
    platform::Color opaqueHeaderGradientStartColor(bool isMainWindow) const;
    platform::Color opaqueHeaderGradientEndColor(bool isMainWindow) const;
    platform::Color transparentHeaderGradientStartColor(bool isMainWindow) const;
    platform::Color transparentHeaderGradientEndColor(bool isMainWindow) const;
    platform::Color selectionStartColor(bool isMainWindow) const;
    platform::Color selectionEndColor(bool isMainWindow) const;
    // Fill the rectangle in the current platform context, bottom to top.
    void drawOpaqueHeaderGradientInRectIsMainWindow(const platform::Rect& rect, bool isMainWindow) const;
    void drawTransparentHeaderGradientInRectIsMainWindow(const platform::Rect& rect, bool isMainWindow) const;
    void drawSelectionGradientInRectWithOpacityIsMainWindow(const platform::Rect& rect, double opacity,
                                                            bool isMainWindow) const;

    // --- Canvas checkerboard and icon tints
    MNCanvasBackgroundFill canvasBackgroundColorWithPatternBlendedWithColor(const platform::Color& color) const;
    // The mask's shape filled with lineArtworkColor; the null image for a null mask.
    platform::Image tintCGImageAccordingToGeneralTint(const platform::Image& mask) const;
    // The same for a platform image (one bitmap representation); null for null.
    PlatformImage tintPlatformImageAccordingToGeneralTint(const PlatformImage& image) const;

private:
    bool dark() const { return isDarkAppearance(); }
    platform::Color pick(const platform::Color& darkColor, const platform::Color& lightColor) const
    {
        return dark() ? darkColor : lightColor;
    }
    void effectiveAppearanceDidChange();
    static std::int64_t storedTintSetting();

    std::shared_ptr<MNAppearancePlatform> m_platform;
    std::atomic<std::int32_t> m_generalTint{kGeneralTintLight};
    bool m_isCurrentlyUpdatingAppearance = false;
    platform::ObserverToken m_settingObserver;
};
