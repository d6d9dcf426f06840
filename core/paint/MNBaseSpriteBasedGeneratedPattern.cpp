/*
 * Paints a pattern of many sprites by drawing them into a layer of its own, blurring that layer
 * and drawing it through the mask. Edits go through the setters, whose change notice leads to
 * refreshRenderValues; this builds a fresh, range-limited snapshot that a render takes once and
 * keeps to its end. Sprite positions, angles and sizes come from the render's random sequence, so
 * the order in which numbers are taken is part of the picture. The subclass supplies the sprite
 * itself through the begin, draw and end hooks, and its aspect ratio for the grid.
 */
#include "core/paint/MNBaseSpriteBasedGeneratedPattern.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGeneratedPatternThreads.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using O = MNBaseSpriteBasedGeneratedPattern;

const platform::ClassInfo& MNBaseSpriteBasedGeneratedPattern::classInfo()
{
    // The last three properties have no setter: they are derived from the modes, and the mode
    // setters announce their changes.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNBaseSpriteBasedGeneratedPattern", MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("positionsMode", &O::positionsMode, &O::setPositionsMode)
            .property("blur", &O::blur, &O::setBlur)
            .property("rotation", &O::rotation, &O::setRotation)
            .property("size", &O::size, &O::setSize)
            .property("sizeVariation", &O::sizeVariation, &O::setSizeVariation)
            .property("pathMode", &O::pathMode, &O::setPathMode)
            .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
            .property("count", &O::count, &O::setCount)
            .property("spacing", &O::spacing, &O::setSpacing)
            .property("backgroundColorHandle", &O::backgroundColorHandle, &O::setBackgroundColorHandle)
            .property("isInStrokePathMode", &O::isInStrokePathMode)
            .property("isInGridPositionMode", &O::isInGridPositionMode)
            .property("isInRandomPositionMode", &O::isInRandomPositionMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseSpriteBasedGeneratedPattern)

void MNBaseSpriteBasedGeneratedPattern::initDefaults()
{
    // Swapped in directly, so making the default registers no undo and sends no change notice. It
    // must precede the base call, which refreshes the snapshot and reads this colour.
    swapColorHandle(m_backgroundColorHandle, newColorHandle(platform::Color::rgb(0, 0, 0, 1)));
    MNBaseGeneratedPattern::initDefaults();
}

// --- Setters ---------------------------------------------------------------------------------------

void MNBaseSpriteBasedGeneratedPattern::setPositionsMode(std::int32_t mode)
{
    if (mode == m_positionsMode)
        return;
    // Captures the old mode before the store. Undo runs through this same setter, so it announces
    // the change and refreshes the snapshot like an edit.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old = m_positionsMode](O& o) { o.setPositionsMode(old); });
    // Told in this order: random, grid before; grid, random after.
    platform::ChangeAnnouncement random(this, "isInRandomPositionMode");
    // Both announcements last until the function returns, so their closing reports follow the
    // store and the change notice, when the derived properties already give the new answer.
    platform::ChangeAnnouncement grid(this, "isInGridPositionMode");
    m_positionsMode = mode;
    postGeneratedPatternChangedNotification();
}

void MNBaseSpriteBasedGeneratedPattern::setPathMode(std::int32_t mode)
{
    if (mode == m_pathMode)
        return;
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old = m_pathMode](O& o) { o.setPathMode(old); });
    // The mode itself goes unreported here; what is announced is the derived property that enables
    // the line width row.
    platform::ChangeAnnouncement stroke(this, "isInStrokePathMode");
    m_pathMode = mode;
    postGeneratedPatternChangedNotification();
}

// Like the other number setters, this stores what it is given, even outside the editor's range.
// Limits are applied to archived values on reading and to render values in fillSpriteValues.
void MNBaseSpriteBasedGeneratedPattern::setBlur(float blur) { changeNumber(m_blur, blur, "blur", &O::setBlur); }
void MNBaseSpriteBasedGeneratedPattern::setRotation(float rotation) { changeNumber(m_rotation, rotation, "rotation", &O::setRotation); }
void MNBaseSpriteBasedGeneratedPattern::setSize(float size) { changeNumber(m_size, size, "size", &O::setSize); }
void MNBaseSpriteBasedGeneratedPattern::setSizeVariation(float variation)
{
    changeNumber(m_sizeVariation, variation, "sizeVariation", &O::setSizeVariation);
}
void MNBaseSpriteBasedGeneratedPattern::setStrokeLineWidth(float width)
{
    changeNumber(m_strokeLineWidth, width, "strokeLineWidth", &O::setStrokeLineWidth);
}
// The reports carry the count as a float, while the field and the undo step keep the exact 64-bit
// integer.
void MNBaseSpriteBasedGeneratedPattern::setCount(std::int64_t count) { changeNumber(m_count, count, "count", &O::setCount); }
void MNBaseSpriteBasedGeneratedPattern::setSpacing(float spacing) { changeNumber(m_spacing, spacing, "spacing", &O::setSpacing); }

void MNBaseSpriteBasedGeneratedPattern::setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_backgroundColorHandle, handle, &O::setBackgroundColorHandle);
}

// --- Descriptions and stored values ------------------------------------------------------------------

std::vector<MNBaseGeneratedPattern::StoredValue> MNBaseSpriteBasedGeneratedPattern::storedValues() const
{
    using Type = StoredValue::Type;
    // The inherited values come first and the order below is the archive order. The ranges also
    // serve the sliders that are described without limits of their own. Rotation and line width
    // have no range here, so fillSpriteValues has to deal with values that are not finite.
    auto values = MNBaseGeneratedPattern::storedValues();
    values.insert(values.end(), {
                                    {"size", "size", Type::Float, 5, 100},
                                    {"sizeVariation", "sizeVariation", Type::Float, 0, 1},
                                    {"rotation", "rotation"},
                                    {"strokeLineWidth", "strokeLineWidth"},
                                    {"blur", "blur", Type::Float, 0, kMaximumBlur},
                                    {"count", "count", Type::Int64, 1, float(kMaximumCount)},
                                    {"pathMode", "pathMode", Type::Int32},
                                    {"positionsMode", "positionsMode", Type::Int32},
                                    {"spacing", "spacing", Type::Float, 0.25f, 3},
                                    {"backgroundColorHandle", "backgroundColor", Type::ColorHandle},
                                });
    return values;
}

platform::ValueArray MNBaseSpriteBasedGeneratedPattern::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    // Returns the bare dictionary rather than a finished row, so that a caller can still add
    // entries, as the path mode does with its icons.
    const auto popUp = [&](std::string_view key, std::string_view textKey, std::vector<std::string_view> titleKeys) {
        platform::ValueArray titles;
        for (const auto titleKey : titleKeys)
            titles.emplace_back(localized(titleKey));
        return platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
            {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
            {Keys::kValueTargetKey, std::string(key)},
            {Keys::kTextDescription, localized(textKey)},
            {Keys::kPopUpMenuTitles, platform::Value(std::move(titles))},
        };
    };
    // Adds the name of the property that switches the row on, working on a copy of the dictionary.
    // A row that is no dictionary passes through unchanged.
    const auto enabledBy = [](platform::Value row, const char* key) {
        if (auto* dictionary = row.asDictionary()) {
            platform::ValueDictionary copy = *dictionary;
            copy[Keys::kValueEnabledKey] = key;
            return platform::Value(std::move(copy));
        }
        return row;
    };
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.emplace_back(popUp("positionsMode", "_Positions", {"_Random", "_Grid"}));
    rows.push_back(enabledBy(sliderDescription("count", "_Count"), "isInRandomPositionMode"));
    rows.push_back(enabledBy(sliderDescription("spacing", "_Spacing"), "isInGridPositionMode"));
    rows.push_back(sliderDescription("size", "_Size"));
    rows.push_back(sliderDescription("sizeVariation", "_SizeVariation"));
    // Needs explicit limits because the stored rotation is unbounded; the line width below does
    // too.
    rows.push_back(sliderDescription("rotation", "_Rotation", 0, 1));
    auto mode = popUp("pathMode", "_PathMode", {"_PathMode_Fill", "_PathMode_Stroke"});
    mode[Keys::kPopUpMenuIconImages] = platform::Value(platform::ValueArray{"PathModeFill", "PathModeStroke"});
    rows.emplace_back(std::move(mode));
    rows.push_back(enabledBy(sliderDescription("strokeLineWidth", "_LineWidth", 0.1f, 50), "isInStrokePathMode"));
    rows.push_back(sliderDescription("blur", "_BlurRadius"));
    rows.push_back(colorDescription("backgroundColorHandle", "_BackgroundColor"));
    return rows;
}

// --- Rendering -------------------------------------------------------------------------------------

void MNBaseSpriteBasedGeneratedPattern::fillSpriteValues(SpriteValues& v) const
{
    // Not above 0 stays 0 (draws nothing); anything else is held within the editor's range.
    const auto positiveWithin = [](float value, float minimum, float maximum) {
        // With the limits 5 and 100, a size of 3 becomes 5 and 150 becomes 100, while 0, -2 and
        // NaN all become 0.
        return value > 0 ? clamped(value, minimum, maximum) : 0.0f;
    };
    v.positionsMode = m_positionsMode;
    v.blur = clamped(m_blur, 0, kMaximumBlur);
    v.rotation = std::isfinite(m_rotation) ? m_rotation : 0.0f;
    v.size = positiveWithin(m_size, 5, 100);
    v.sizeVariation = clamped(m_sizeVariation, 0, 1);
    v.pathMode = m_pathMode;
    v.strokeLineWidth = std::isfinite(m_strokeLineWidth) ? m_strokeLineWidth : 0.0f;
    // Only the upper end is held: a count of zero or less passes through and makes the random loop
    // run no turns.
    v.count = m_count < kMaximumCount ? m_count : kMaximumCount;
    v.spacing = positiveWithin(m_spacing, 0.25f, 3);
    v.background = colorOf(m_backgroundColorHandle);
}

void MNBaseSpriteBasedGeneratedPattern::refreshRenderValues()
{
    // A new object is filled completely before it is published, because a render on another thread
    // may still be reading the previous one.
    auto values = newSpriteValues();
    fillSpriteValues(*values);
    m_spriteValues.set(std::move(values));
}

void MNBaseSpriteBasedGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    // Has to run before any random number is taken, since it restarts the sequence that makes
    // repeated renders agree.
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    // Holding this pointer keeps one set of values alive for the whole render, even if an edit
    // replaces the snapshot meanwhile.
    const auto values = m_spriteValues.get();
    if (!values)
        return;
    // The layer extends past the padded rect by the margin on each side. A blur of 3.7 gives whole
    // 3 and margin 6, so a padded width of 100 makes a layer 112 wide.
    const double whole = std::floor(double(values->blur));
    const double margin = 2 * whole;
    const double width = std::trunc(p.size.width + 4 * whole);
    const double height = std::trunc(p.size.height + 4 * whole);
    std::shared_ptr<MNImageDescriptor> layer;
    // A NaN fails these comparisons as well, leaving no layer. The upper bound keeps the casts to
    // integers within range.
    if (width >= 1 && height >= 1 && width <= 1e9 && height <= 1e9) {
        // An opaque background replaces every pixel of the layer: its bytes need no clearing
        // first (a cleared picture of this size is a pass over 16 MB on this thread). The
        // descriptor takes the bytes over and frees them.
        void* bytes = nullptr;
        const bool opaqueBackground = values->background && values->background->toGenericRGB().components[3] >= 1;
        // The buffer is sized at 4 bytes per pixel, so gray contexts are left out, and the limit
        // keeps the multiplication from overflowing. If malloc fails, bytes stays null, the same
        // argument as for a background that is not opaque.
        if (opaqueBackground && context.colorSpace() != platform::ColorSpace::Gray &&
            width * height <= double(std::numeric_limits<std::size_t>::max() / 8))
            bytes = std::malloc(std::size_t(width) * std::size_t(height) * 4);
        layer = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            std::int64_t(width), std::int64_t(height), bytes, context.colorSpace(), false);
    }
    platform::GraphicsContext* sprites = layer ? layer->beginAccessingCGContext() : nullptr;
    if (sprites) {
        // The sprites are many small fills: they draw on every core, with the bytes of drawing
        // them one after another.
        sprites->beginSpreadingWork(generatedPatternLoopOnEveryCore());
        if (values->background) {
            // Covers the margins too. This is required when the bytes came from malloc, as they
            // start out with undefined content.
            sprites->setFillColor(*values->background);
            sprites->fillRect(platform::Rect(0, 0, width, height));
        }
        // Refers to the caller's render context rather than a copy, so the sprites continue the
        // sequence restarted above.
        SpriteRender state{render, *values, std::nullopt};
        drawSpritesInContext(*sprites, zoomFactor, m, margin, state);
        // The spread work has to end before access to the context does, and both before the blur
        // and the image read the layer.
        sprites->endSpreadingWork();
        layer->endAccessingCGContext();
        // Uses the unrounded blur, in pixels: zoom 2 and blur 3.5 give a radius of 7. A radius of
        // 0 skips the blur.
        const double radius = double(zoomFactor) * double(values->blur);
        if (radius > 0 && std::isfinite(radius))
            layer->useMetalToBlurWithRadiusWithCommandBuffer(radius, nullptr);
    }
    const platform::Image image = layer ? layer->createCGImageRef() : platform::Image();
    // Also reached when the size was refused or no layer could be made, so an empty padded rect
    // ends here with a log line.
    if (image.isNull()) {
        HelperLog::systemLog("Tried to draw into context and could not recover");
    } else {
        // Places the layer so that its margins fall outside the padded rect: with origin 10, width
        // 100 and margin 6 it is drawn from 4 to 116. The mask still covers only the padded rect.
        drawImageInRectClippedToMaskOverRect(context, image,
                                             platform::Rect(p.origin.x - margin, p.origin.y - margin,
                                                            p.size.width + 2 * margin, p.size.height + 2 * margin),
                                             mask, p);
    }
    // Comes last because the image drawn above was obtained from this layer.
    if (layer)
        layer->teardown();
}

void MNBaseSpriteBasedGeneratedPattern::drawSpritesInContext(platform::GraphicsContext& layer, float z,
                                                             const platform::Rect& m, double margin,
                                                             SpriteRender& state) const
{
    const SpriteValues& v = state.values;
    // Runs before the aspect ratio and the sprites, so random numbers a kind uses for its
    // preparation come first in the sequence.
    beginDrawingSprites(state);
    const auto sprite = [&](float x, float y) {
        // Two numbers are taken for every sprite, even when rotation or variation is 0, so
        // changing those settings does not shift the numbers used here for later sprites.
        const float r3 = randomNumber(state.random);
        const float r4 = randomNumber(state.random);
        // Maps 0 ... 1 to a turn in either direction: rotation 0.25 gives angles from -π/4 to π/4.
        const float angle = float(double(v.rotation) * double(2.0f * r3 - 1.0f) * M_PI);
        // The variation spreads evenly around the size: 40 with variation 0.5 gives 30 to 50.
        const float size = v.size + (0.5f - r4) * v.size * v.sizeVariation;
        // The sprite hook may move, scale and turn the context; restoring it keeps the next
        // sprite's point in layer coordinates.
        layer.saveGState();
        drawSpriteInContextAtPointWithRotationAndSizeAndZoomFactor(state, layer, platform::Point(x, y), angle, size * z, z);
        layer.restoreGState();
    };
    const bool drawable = z > 0 && std::isfinite(z) && v.size > 0 && m.size.width > 0 && m.size.height > 0;
    if (drawable && v.positionsMode == kPositionsModeGrid) {
        const float aspect = aspectSpriteRatio(state);
        // The size is half a sprite's width, so it is doubled: zoom 2, size 10 and spacing 1.5
        // give a column step of 60. With aspect 0.5 the row step is 30.
        const float column = ((z + z) * v.size) * v.spacing;
        const float row = ((aspect * z) * 2.0f * v.size) * v.spacing;
        // The grid runs on by one unvaried sprite width past the right and top edges, without the
        // spacing factor.
        const float reach = (z + z) * v.size;
        const float left = float(m.origin.x + margin);
        const float bottom = float(m.origin.y + margin);
        const float right = float(m.origin.x + m.size.width + reach + margin);
        const float top = float(m.origin.y + m.size.height + reach + margin);
        // Estimates the sprite count from above before drawing: a span of 240 with step 60 counts
        // as 5 columns, though 4 are drawn. A grid over the limit is left out entirely rather than
        // cut short.
        if (isUsableStep(column) && isUsableStep(row) && std::isfinite(right) && std::isfinite(top) &&
            (std::ceil((double(right) - left) / column) + 1) * (std::ceil((double(top) - bottom) / row) + 1) <=
                double(kMaximumSprites)) {
            for (float y = bottom; y < top; y += row) {
                for (float x = left; x < right; x += column) {
                    sprite(x, y);
                    if (x + column == x)
                        break; // too small a step to advance
                }
                // Rows need the same stop: at y = 16777216 a step of 0.5 is lost in float
                // rounding, and the loop would not end.
                if (y + row == y)
                    break;
            }
        }
    } else if (drawable && v.positionsMode == kPositionsModeRandom) {
        // Each turn takes x, y, angle and size in that order. With the same seed, a higher count
        // therefore adds sprites after the existing ones without moving them.
        for (std::int64_t i = 0; i < v.count; ++i) {
            // With mask origin 10, width 200 and margin 6, x falls between 16 and 216; sprites
            // near the edge may reach beyond it.
            const float x = float(double(randomNumber(state.random)) * m.size.width + (m.origin.x + margin));
            const float y = float(double(randomNumber(state.random)) * m.size.height + (m.origin.y + margin));
            sprite(x, y);
        }
    }
    // Reached even when nothing was drawable, so each begin call is matched by an end.
    endDrawingSprites(state);
}
