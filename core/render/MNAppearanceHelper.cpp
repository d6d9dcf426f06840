/*
 * Decides whether the interface is dark or light and derives the interface colours, gradients and
 * icon tints from that one value. A change of the stored setting or of the system's look ends in
 * updateAppearanceFromPrefs, which applies the setting to the platform, stores the tint and, if
 * asked, posts the notification. The colour methods keep nothing: they read the tint on each call,
 * so a redraw after the notification picks up the new look. A flag held during the update stops
 * the helper from reacting to changes that it causes itself.
 */
#include "core/render/MNAppearanceHelper.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGradientsHelper.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"

// Points at the class constant instead of repeating the text, so both spellings of the name cannot
// drift apart.
const char* const MNAppearanceHelper_GeneralTintDidChangeNotificationName =
    MNAppearanceHelper::kGeneralTintDidChangeNotificationName;
const char* const MNAppearanceHelper_UserDefaults_GeneralTintKey = "MNAppearanceHelper_UserDefaults_GeneralTintKey";

namespace {

using platform::Color;

Color grey(double g)
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(static_cast<float>(g), static_cast<float>(g),
                                                            static_cast<float>(g), 1.0f);
}
Color rgba(double r, double g, double b, double a)
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(static_cast<float>(r), static_cast<float>(g),
                                                            static_cast<float>(b), static_cast<float>(a));
}
Color whiteAt(double a)
{
    return rgba(1, 1, 1, a);
}
Color blackAt(double a)
{
    return rgba(0, 0, 0, a);
}
Color whiteLevel(double level)
{
    return Color::gray(level, 1.0);
}
Color withAlpha(const Color& color, double alpha)
{
    return HVColorHelper::platformColorWithAlpha(color, static_cast<float>(alpha));
}

// The system's own adaptive colours, as this look shows them.
Color systemLabel(bool dark)
{
    return dark ? rgba(1, 1, 1, 0.85) : rgba(0, 0, 0, 0.85);
}
Color systemSecondaryLabel(bool dark)
{
    return dark ? rgba(1, 1, 1, 0.55) : rgba(0, 0, 0, 0.5);
}
Color systemTertiaryLabel(bool dark)
{
    return dark ? rgba(1, 1, 1, 0.25) : rgba(0, 0, 0, 0.26);
}
// A fixed blue that depends neither on the tint nor on an accent colour chosen in the system.
Color controlAccent()
{
    return rgba(0.0, 0.478, 1.0, 1.0);
}

// Fills vertically, from start at the rectangle's minimum y to end at its maximum y. Without a
// current context, or for an empty rectangle, nothing is drawn.
void fillGradientInRect(const platform::Rect& rect, const Color& start, const Color& end)
{
    platform::GraphicsContext* context = HVContextHelper::currentPlatformContext();
    if (!context || platform::rectIsEmpty(rect))
        return;
    context->saveGState();
    // The gradient is given just two points on the left edge, so the clip is what confines it to
    // the rectangle. The save and restore around it keep the clip from affecting later drawing.
    context->clipToRect(rect);
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformStartColorAndPlattformEndColorInContext(
        platform::Point(rect.origin.x, platform::rectMinY(rect)), platform::Point(rect.origin.x, platform::rectMaxY(rect)),
        start, end, *context);
    context->restoreGState();
}

} // namespace

void MNCanvasBackgroundFill::applyAsFillInContext(platform::GraphicsContext& context) const
{
    // The pattern wins when present, because its cell already includes the colour painted over the
    // checkerboard.
    if (pattern)
        context.setFillPattern(*pattern);
    else
        context.setFillColor(color);
}

// The local static is initialised once, even when several threads ask first. The constructor runs
// inside that initialisation, so nothing it calls may come back here; its recompute posts no
// notification, which keeps observers that ask for the shared helper out of it.
std::shared_ptr<MNAppearanceHelper> MNAppearanceHelper::sharedAppearanceHelper()
{
    static const std::shared_ptr<MNAppearanceHelper> shared =
        std::make_shared<MNAppearanceHelper>(std::make_shared<MNInMemoryAppearancePlatform>());
    return shared;
}

MNAppearanceHelper::MNAppearanceHelper(std::shared_ptr<MNAppearancePlatform> platform)
{
    // The callback captures the bare this pointer, so the token has to be removed before the
    // helper goes away.
    m_settingObserver = platform::UserDefaults::standard().addObserverForKey(
        MNAppearanceHelper_UserDefaults_GeneralTintKey, [this](const platform::Value&) {
            // A write to the setting that arrives in the middle of an update is ignored and does
            // not start a nested one.
            if (!m_isCurrentlyUpdatingAppearance)
                updateAppearanceFromPrefs(true);
        });
    setPlatform(std::move(platform));
}

// Both callbacks hold a raw pointer to this object. The platform is shared and may outlive the
// helper, so its handler has to be cleared as well as the setting observer.
MNAppearanceHelper::~MNAppearanceHelper()
{
    m_settingObserver.remove();
    if (m_platform)
        m_platform->setEffectiveAppearanceChangeHandler(nullptr);
}

// A null platform is accepted: a stored 1 or 2 still sets the tint, while following the system
// then gives light.
void MNAppearanceHelper::setPlatform(std::shared_ptr<MNAppearancePlatform> platform)
{
    // Detach from the old platform first; if someone else still holds it, it could otherwise keep
    // calling into this helper.
    if (m_platform)
        m_platform->setEffectiveAppearanceChangeHandler(nullptr);
    m_platform = std::move(platform);
    // Installed before the recompute below, whose flag makes effectiveAppearanceDidChange drop any
    // echo of applying the setting.
    if (m_platform)
        m_platform->setEffectiveAppearanceChangeHandler([this] { effectiveAppearanceDidChange(); });
    updateAppearanceFromPrefs(false);
}

void MNAppearanceHelper::effectiveAppearanceDidChange()
{
    // Applying the setting changes the effective look itself: that echo is not a change.
    if (m_isCurrentlyUpdatingAppearance)
        return;
    // Posts even when the setting forces a look and the tint therefore stays the same, so
    // observers must tolerate a notification without a change.
    updateAppearanceFromPrefs(true);
}

// Reduces the stored number to 0, 1 or 2. A stored 3 or -1 comes back as 0 and so follows the
// system, while 2 comes back unchanged.
std::int64_t MNAppearanceHelper::storedTintSetting()
{
    const std::int64_t value = platform::UserDefaults::standard().integerForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
    // Only 1 and 2 force a look; anything else follows the system so that every colour exists.
    return value == kGeneralTintDark || value == kGeneralTintLight ? value : 0;
}

void MNAppearanceHelper::updateAppearanceFromPrefs(bool postNotification)
{
    // A plain bool, unlike the atomic tint, so updates have to stay on the main thread. It remains
    // set until after the notification, and both change callbacks check it.
    m_isCurrentlyUpdatingAppearance = true;
    m_generalTint.store(kGeneralTintLight);
    const std::int64_t value = storedTintSetting();
    if (value != 0) {
        // The narrowing cast cannot lose anything, since the value is 1 or 2 in this branch.
        m_generalTint.store(static_cast<std::int32_t>(value));
        if (m_platform)
            m_platform->setApplicationAppearanceIsDark(value == kGeneralTintDark);
    } else {
        // Drop any forced look before asking for the effective one. In the other order, going from
        // forced dark back to the system could read the forced look as if it were the system's.
        if (m_platform)
            m_platform->setApplicationAppearanceIsDark(std::nullopt);
        const bool dark = m_platform && m_platform->effectiveAppearanceIsDark();
        m_generalTint.store(dark ? kGeneralTintDark : kGeneralTintLight);
    }
    // Comes after the tint is stored, so observers that fetch colours in their callback get the
    // new ones. The flag is still set here, so a look change made by an observer during the post
    // does not start another update.
    if (postNotification)
        platform::NotificationCenter::defaultCenter().post(MNAppearanceHelper_GeneralTintDidChangeNotificationName);
    m_isCurrentlyUpdatingAppearance = false;
}

// --- Label colours

Color MNAppearanceHelper::vibrantLabelColor() const { return systemLabel(dark()); }
Color MNAppearanceHelper::vibrantSecondaryLabelColor() const { return systemSecondaryLabel(dark()); }
Color MNAppearanceHelper::vibrantTertiaryLabelColor() const { return systemTertiaryLabel(dark()); }
Color MNAppearanceHelper::opaqueLabelColor() const { return pick(grey(1.0), grey(0.0)); }
Color MNAppearanceHelper::opaqueSecondaryLabelColor() const { return pick(grey(0.75), grey(0.25)); }
Color MNAppearanceHelper::opaqueTertiaryLabelColor() const { return pick(grey(0.6), grey(0.4)); }
// Light text in both looks: white at 0.85 alpha in dark, full white in light.
Color MNAppearanceHelper::labelColorOnSelection() const { return pick(vibrantLabelColor(), Color::white()); }
Color MNAppearanceHelper::secondaryLabelColorOnSelection() const
{
    return pick(withAlpha(Color::white(), 0.75), Color::white());
}
Color MNAppearanceHelper::textFieldAdditionalInformationLabelColor() const
{
    return pick(withAlpha(Color::white(), 0.3), withAlpha(Color::black(), 0.3));
}
Color MNAppearanceHelper::listViewsSeparatorColor() const { return withAlpha(vibrantLabelColor(), 0.1); }
Color MNAppearanceHelper::placeholderBorderColor() const { return withAlpha(vibrantLabelColor(), 0.2); }
Color MNAppearanceHelper::accentColor() const { return controlAccent(); }

// --- Canvas, artwork and handles

Color MNAppearanceHelper::rulerColor() const { return pick(grey(0.65), grey(0.5)); }
Color MNAppearanceHelper::backgroundColorBehindCanvas() const { return pick(grey(0.0), grey(1.0)); }
Color MNAppearanceHelper::canvasBackgroundPatternColor1() const
{
    return generalTint() == kGeneralTintLight ? rgba(0.85, 0.85, 0.85, 0.8) : rgba(0.4, 0.4, 0.4, 0.8);
}
Color MNAppearanceHelper::canvasBackgroundPatternColor2() const
{
    return generalTint() == kGeneralTintLight ? rgba(0.85, 0.85, 0.85, 0.6) : rgba(0.4, 0.4, 0.4, 0.6);
}
Color MNAppearanceHelper::defaultSelectionColor() const { return rgba(0.4, 0.7, 1.0, 0.75); }
Color MNAppearanceHelper::lineArtworkColor() const { return pick(grey(1.0), grey(0.0)); }
Color MNAppearanceHelper::lineArtworkBackgroundColor() const { return pick(grey(0.0), grey(1.0)); }
Color MNAppearanceHelper::normalHandleColor() const { return pick(rgba(0.7, 0.9, 1.0, 1), rgba(0.3, 0.5, 0.7, 1)); }
Color MNAppearanceHelper::selectedHandleColor() const { return pick(rgba(1, 1, 1, 1), rgba(0.1, 0.2, 0.4, 1)); }
Color MNAppearanceHelper::emphasizedHandleColor() const { return pick(rgba(1.0, 0.3, 0.0, 1), rgba(1.0, 0.2, 0.0, 1)); }
Color MNAppearanceHelper::secondaryHandleColor() const { return pick(rgba(0.5, 0.8, 0.9, 1), rgba(0.2, 0.3, 0.5, 1)); }
// The two border colours ignore the tint, unlike the handle colours above.
Color MNAppearanceHelper::coloredHandleBorderColor() const { return rgba(1, 1, 1, 1); }
Color MNAppearanceHelper::coloredHandleBorderContrastColor() const { return rgba(0, 0, 0, 1); }

// --- Backgrounds and borders

Color MNAppearanceHelper::opaqueBackgroundColor() const { return pick(grey(0.0), grey(1.0)); }
Color MNAppearanceHelper::invertedOpaqueBackgroundColor() const { return pick(grey(1.0), grey(0.0)); }
// Blends from the background towards its opposite, so one fraction serves both looks: it lightens
// black in dark and darkens white in light.
Color MNAppearanceHelper::opaqueBackgroundColorShiftedToInvertedBackgroundColorByFactor(double fraction) const
{
    return HVColorHelper::plattformColorBlendedWithColorWithFraction(opaqueBackgroundColor(),
                                                                     invertedOpaqueBackgroundColor(),
                                                                     static_cast<float>(fraction));
}
Color MNAppearanceHelper::contentBorderSeparatorColor() const { return pick(grey(0.9), grey(0.7)); }
Color MNAppearanceHelper::selectedContentBorderSeparatorColor() const { return pick(grey(1.0), grey(0.3)); }
Color MNAppearanceHelper::separatedRegionTransparentBackgroundColor() const { return blackAt(0.05); }
Color MNAppearanceHelper::opaqueBackgroundColorForControls(bool active) const
{
    return dark() ? grey(active ? 0.075 : 0.025) : grey(active ? 0.95 : 0.975);
}
Color MNAppearanceHelper::opaqueBackgroundColorForControlsAlternate(bool active) const
{
    return dark() ? grey(active ? 0.25 : 0.1) : grey(active ? 0.875 : 0.95);
}
Color MNAppearanceHelper::opaqueBackgroundColorForTextFields(bool active) const
{
    return dark() ? grey(active ? 0.2 : 0.1) : grey(active ? 0.875 : 0.925);
}
// Translucent white in dark and translucent black in light, so the result depends on what has been
// drawn beneath. Use the opaque variants where nothing has been painted yet.
Color MNAppearanceHelper::emphasizedBackgroundColor(bool active) const
{
    return dark() ? whiteAt(active ? 0.075 : 0.05) : blackAt(active ? 0.075 : 0.05);
}
Color MNAppearanceHelper::emphasizedHoveredBackgroundColor(bool active) const
{
    return dark() ? whiteAt(active ? 0.125 : 0.1) : blackAt(active ? 0.075 : 0.05);
}
Color MNAppearanceHelper::emphasizedBackgroundColorForLabels() const { return emphasizedBackgroundColor(true); }
Color MNAppearanceHelper::emphasizedOpaqueBackgroundColor(bool active) const
{
    return dark() ? grey(active ? 0.2 : 0.1) : grey(active ? 0.95 : 0.975);
}
Color MNAppearanceHelper::emphasizedOpaqueHoveredBackgroundColor(bool active) const
{
    return dark() ? grey(active ? 0.3 : 0.15) : grey(active ? 0.9 : 0.95);
}
Color MNAppearanceHelper::emphasizedOpaqueBackgroundColorForLabels() const { return pick(grey(0.1), grey(0.875)); }
Color MNAppearanceHelper::backgroundSeparatorColor(bool active) const
{
    return dark() ? whiteAt(active ? 0.4 : 0.3) : blackAt(active ? 0.225 : 0.15);
}
Color MNAppearanceHelper::secondLevelBackgroundSeparatorColor(bool active) const
{
    return dark() ? whiteAt(active ? 0.125 : 0.075) : blackAt(active ? 0.1 : 0.075);
}
Color MNAppearanceHelper::opaqueBackgroundSeparatorColor(bool active) const
{
    return dark() ? (active ? grey(0.15) : rgba(0.1, 0.1, 0.075, 1)) : grey(active ? 0.75 : 0.85);
}

// --- Header and selection gradients

Color MNAppearanceHelper::opaqueHeaderGradientStartColor(bool main) const
{
    return dark() ? grey(main ? 0.35 : 0.25) : grey(main ? 0.875 : 0.925);
}
Color MNAppearanceHelper::opaqueHeaderGradientEndColor(bool main) const
{
    return dark() ? grey(main ? 0.3 : 0.2) : grey(main ? 0.85 : 0.9);
}
Color MNAppearanceHelper::transparentHeaderGradientStartColor(bool main) const
{
    return dark() ? whiteAt(main ? 0.12 : 0.09) : blackAt(main ? 0.06 : 0.04);
}
Color MNAppearanceHelper::transparentHeaderGradientEndColor(bool main) const
{
    return dark() ? whiteAt(main ? 0.14 : 0.11) : blackAt(main ? 0.08 : 0.06);
}
Color MNAppearanceHelper::selectionStartColor(bool main) const
{
    if (main)
        return controlAccent();
    return whiteLevel(dark() ? 0.3 : 0.8);
}
// In the main window the end is the accent colour with a 0.05 share of black. Elsewhere it equals
// the start colour, so the selection gradient turns into a flat grey; change both methods together
// to keep it flat.
Color MNAppearanceHelper::selectionEndColor(bool main) const
{
    if (main)
        return HVColorHelper::plattformColorBlendedWithColorWithFraction(controlAccent(), Color::black(), 0.05f);
    return whiteLevel(dark() ? 0.3 : 0.8);
}

void MNAppearanceHelper::drawOpaqueHeaderGradientInRectIsMainWindow(const platform::Rect& rect, bool main) const
{
    // Alpha is pinned to 1 at both ends, so the header covers what is beneath it whatever alpha
    // the two colours carry.
    fillGradientInRect(rect, withAlpha(opaqueHeaderGradientStartColor(main), 1.0),
                       withAlpha(opaqueHeaderGradientEndColor(main), 1.0));
}

void MNAppearanceHelper::drawTransparentHeaderGradientInRectIsMainWindow(const platform::Rect& rect, bool main) const
{
    fillGradientInRect(rect, transparentHeaderGradientStartColor(main), transparentHeaderGradientEndColor(main));
}

void MNAppearanceHelper::drawSelectionGradientInRectWithOpacityIsMainWindow(const platform::Rect& rect, double opacity,
                                                                           bool main) const
{
    // Both ends get the same opacity, so the selection is equally translucent over its whole
    // height.
    fillGradientInRect(rect, withAlpha(selectionStartColor(main), opacity), withAlpha(selectionEndColor(main), opacity));
}

// --- Checkerboard and tints

MNCanvasBackgroundFill MNAppearanceHelper::canvasBackgroundColorWithPatternBlendedWithColor(const Color& color) const
{
    MNCanvasBackgroundFill fill{color, std::nullopt};
    // An opaque colour would hide the checkerboard completely, so the plain fill is enough. The
    // comparison is exact: an alpha of 0.99 already gets the pattern.
    if (color.alpha() == 1.0)
        return fill;
    platform::TiledPattern pattern;
    pattern.cellSize = platform::Size(kCheckerboardCellSize, kCheckerboardCellSize);
    // Steps equal to the cell size make the tiles meet without gaps or overlap.
    pattern.xStep = kCheckerboardCellSize;
    pattern.yStep = kCheckerboardCellSize;
    const double half = kCheckerboardCellSize / 2;
    // The cell reads the shared helper's look when it is drawn, as every canvas layer does.
    pattern.drawCell = [color, half](platform::GraphicsContext& context) {
        // Asking the shared helper here, and not capturing this, lets the fill outlive the helper
        // that made it. The colour and the half size are captured by value for the same reason:
        // the closure runs after this method has returned.
        const auto shared = MNAppearanceHelper::sharedAppearanceHelper();
        context.setFillColor(shared->canvasBackgroundPatternColor1());
        // With a half size of 25, the first colour fills the squares at (0, 0) and (25, 25), and
        // the second fills those at (25, 0) and (0, 25).
        context.fillRect(platform::Rect(0, 0, half, half));
        context.fillRect(platform::Rect(half, half, half, half));
        context.setFillColor(shared->canvasBackgroundPatternColor2());
        context.fillRect(platform::Rect(half, 0, half, half));
        context.fillRect(platform::Rect(0, half, half, half));
        context.setBlendMode(platform::BlendMode::Normal);
        context.setFillColor(color);
        // Painted last over the full 50 by 50 cell, so the checks show through according to the
        // colour's alpha.
        context.fillRect(platform::Rect(0, 0, 2 * half, 2 * half));
    };
    fill.pattern = std::move(pattern);
    return fill;
}

platform::Image MNAppearanceHelper::tintCGImageAccordingToGeneralTint(const platform::Image& mask) const
{
    if (mask.isNull())
        return {};
    // Uses the line artwork colour, so icons come out white in dark and black in light. The tint
    // is fixed in the returned image, so callers that keep it have to make it again after a tint
    // change.
    return HVImageHelper::colorizeMaskWithPlattformColor(mask, lineArtworkColor());
}

PlatformImage MNAppearanceHelper::tintPlatformImageAccordingToGeneralTint(const PlatformImage& image) const
{
    if (image.isNull())
        return {};
    const platform::Image tinted = tintCGImageAccordingToGeneralTint(HVImageHelper::imageRefFromPlattformImage(image));
    // Covers a failure in either earlier step: a null bitmap passes through the tinting as null,
    // and the caller receives a null image.
    return tinted.isNull() ? PlatformImage() : HVImageHelper::platformImageFromCGImage(tinted);
}
