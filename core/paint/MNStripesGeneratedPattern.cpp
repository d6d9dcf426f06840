/*
 * Fills a mask with a background colour and evenly spaced parallel stripes turned about the mask's
 * centre. Setters pass changes through the base's change helpers. refreshRenderValues gathers the
 * numbers and resolved colours into one snapshot, and the render method works from that snapshot
 * and not from the members. Until a first snapshot is set, the render method adds nothing to what
 * the base does.
 */
#include "core/paint/MNStripesGeneratedPattern.h"

#include "core/paint/MNColorHandle.h"
#include "core/paint/MNPatternLineOffsets.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNStripesGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNStripesGeneratedPattern>("MNStripesGeneratedPattern", MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("stripesSize", &MNStripesGeneratedPattern::stripesSize, &MNStripesGeneratedPattern::setStripesSize)
            .property("stripesSpacing", &MNStripesGeneratedPattern::stripesSpacing, &MNStripesGeneratedPattern::setStripesSpacing)
            .property("stripesRotation", &MNStripesGeneratedPattern::stripesRotation,
                      &MNStripesGeneratedPattern::setStripesRotation)
            .property("stripesColorHandle", &MNStripesGeneratedPattern::stripesColorHandle,
                      &MNStripesGeneratedPattern::setStripesColorHandle)
            .property("backgroundColorHandle", &MNStripesGeneratedPattern::backgroundColorHandle,
                      &MNStripesGeneratedPattern::setBackgroundColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStripesGeneratedPattern)

void MNStripesGeneratedPattern::initDefaults()
{
    swapColorHandle(m_stripesColorHandle, newColorHandle(platform::Color::rgb(1, 1, 1, 1)));
    swapColorHandle(m_backgroundColorHandle, newColorHandle(platform::Color::rgb(0, double(0.1f), 0.25, 1)));
    MNBaseGeneratedPattern::initDefaults();
}

void MNStripesGeneratedPattern::setStripesSize(float size)
{
    changeNumber(m_stripesSize, size, "stripesSize", &MNStripesGeneratedPattern::setStripesSize);
}

void MNStripesGeneratedPattern::setStripesSpacing(float spacing)
{
    changeNumber(m_stripesSpacing, spacing, "stripesSpacing", &MNStripesGeneratedPattern::setStripesSpacing);
}

void MNStripesGeneratedPattern::setStripesRotation(float rotation)
{
    changeNumber(m_stripesRotation, rotation, "stripesRotation", &MNStripesGeneratedPattern::setStripesRotation);
}

void MNStripesGeneratedPattern::setStripesColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_stripesColorHandle, handle, &MNStripesGeneratedPattern::setStripesColorHandle);
}

void MNStripesGeneratedPattern::setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    changeColorHandle(m_backgroundColorHandle, handle, &MNStripesGeneratedPattern::setBackgroundColorHandle);
}

platform::ValueArray MNStripesGeneratedPattern::propertyEditDictionaries() const
{
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("stripesSize", "_Size", 0.1f, 50.0f));
    rows.push_back(sliderDescription("stripesSpacing", "_Spacing", 0.1f, 100.0f));
    rows.push_back(sliderDescription("stripesRotation", "_Rotation", 0.0f, 360.0f));
    rows.push_back(colorDescription("stripesColorHandle", "_StripesColor"));
    rows.push_back(colorDescription("backgroundColorHandle", "_BackgroundColor"));
    return rows;
}

void MNStripesGeneratedPattern::refreshRenderValues()
{
    // A new constant object is built and swapped in whole, so a render that already holds the
    // former one goes on with matching numbers and colours.
    m_values.set(std::make_shared<const Values>(
        Values{m_stripesSize, m_stripesSpacing, m_stripesRotation, colorOf(m_stripesColorHandle), colorOf(m_backgroundColorHandle)}));
}

void MNStripesGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    const auto values = m_values.get();
    if (!values)
        return;
    // Holds the clip and the rotation to this call; both ways out below restore it.
    context.saveGState();
    clipToMaskOverRect(context, mask, p);
    if (values->background)
        fillRectsWithColor(context, {platform::Rect(0, 0, p.size.width, p.size.height)}, values->background);
    // At zoom 2 a size of 20 and a spacing of 20 give stripes 40 wide that repeat every 80.
    const float width = values->size * zoomFactor;
    const float step = (values->spacing + values->size) * zoomFactor;
    // An empty mask rect or a step that cannot be used leaves the background alone, without
    // stripes.
    if (m.size.width > 0 && m.size.height > 0 && isUsableStep(step) && std::isfinite(width)) {
        // A square that covers the mask rect whatever the angle.
        float side = float(1.5 * m.size.width);
        // The larger of the two sides counts: a mask of 200 by 100 gives 300 against 150. The
        // factor 1.5 is above the square root of 2, so even a square mask, whose diagonal is about
        // 1.41 times its side, stays covered at any angle.
        if (1.5 * m.size.height > side)
            side = float(1.5 * m.size.height);
        const float half = side * 0.5f;
        const double x0 = m.size.width * 0.5 + m.origin.x - half;
        const double y0 = m.size.height * 0.5 + m.origin.y - half;
        const double cx = x0 + side / 2.0;
        const double cy = y0 + side / 2.0;
        // Asks for the stripe count before any are made: a side of 300 and a step of 80 give 4 + 1
        // = 5. A refusal keeps the background, and the saved state has to be restored before
        // leaving.
        if (!render.allowsRectFills(std::ceil(side / step) + 1)) {
            context.restoreGState();
            return;
        }
        // Moving the centre to the origin, turning and moving back keeps the mask's centre fixed.
        context.translateCTM(cx, cy);
        // The factor is one 360th, so 45 degrees become an eighth of a turn, then pi / 4 radians.
        context.rotateCTM(double(values->rotation * 0.0027777778f) * 2 * M_PI);
        context.translateCTM(-cx, -cy);
        std::vector<platform::Rect> stripes;
        // Each stripe starts at an offset in the unturned square and runs its full height; the
        // rotation set above tilts them all.
        for (const float x : patternLineOffsets(x0, x0 + side, step, render))
            stripes.emplace_back(x, y0, width, side);
        fillRectsWithColor(context, stripes, values->stripes);
    }
    context.restoreGState();
}

// --- Archive and copy ------------------------------------------------------------------------------

std::vector<MNBaseGeneratedPattern::StoredValue> MNStripesGeneratedPattern::storedValues() const
{
    // A colour is listed under two different names, the property's and a shorter one without
    // Handle, while the numbers use one name for both.
    return {{"stripesSpacing", "stripesSpacing"},
            {"stripesSize", "stripesSize"},
            {"stripesRotation", "stripesRotation"},
            {"stripesColorHandle", "stripesColor", StoredValue::Type::ColorHandle},
            {"backgroundColorHandle", "backgroundColor", StoredValue::Type::ColorHandle}};
}
