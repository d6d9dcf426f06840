/*
 * Turns a gradient's steps into linear and radial drawing, a table of premultiplied colour
 * samples, SVG elements, or an image recoloured by brightness. Drawing builds a platform gradient
 * from the modified step colours and goes through drawThroughRoute, which paints straight into the
 * context or by way of a bitmap. The angle entry point works out two points and hands over to the
 * linear one. The sample table is cached per list of modifiers, guarded by m_recordsMutex. The
 * recolouring uses the steps' colours without modifiers and shares out the rows in bands.
 */
#include "core/paint/MNGradient.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGradientsHelper.h"
#include "core/helpers/HVNumberText.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradientStep.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

struct StepColor {
    double r = 0, g = 0, b = 0, a = 0;
};

// A step without a handle or colour counts as transparent black, and so still takes its place
// among the stops. No modifiers are applied here.
StepColor colorOfStep(const MNGradientStep& step)
{
    const auto& handle = step.colorHandle();
    if (!handle || !handle->color())
        return {};
    const auto& color = handle->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// Null means a missing colour, and each caller picks its own replacement: clear for drawing, black
// at zero opacity for SVG.
std::shared_ptr<MNColor> modifiedColorOfStep(const MNGradientStep& step, const MNColorModifierList& modifiers)
{
    const auto& handle = step.colorHandle();
    if (!handle || !handle->color())
        return nullptr;
    return handle->color()->alternateColorByApplyingColorModifiers(modifiers);
}

// The platform gradient of the steps, one per position; none without steps.
std::optional<platform::Gradient> platformGradient(const MNGradient& gradient, const MNColorModifierList& modifiers)
{
    std::vector<platform::Color> colors;
    std::vector<double> locations;
    for (const auto& step : gradient.orderedGradientStepsNotOcuppyingSamePositions()) {
        auto color = modifiedColorOfStep(*step, modifiers);
        // Colours and locations are matched by index, so a missing colour adds a clear entry
        // instead of being skipped.
        colors.push_back(color ? color->createCGColorRef() : platform::Color::clear());
        locations.push_back(step->position());
    }
    if (colors.empty())
        return std::nullopt;
    return platform::Gradient::create(colors, locations);
}

bool isOpaquePlatformGradient(const platform::Gradient& gradient)
{
    // The negated test makes a NaN alpha count as not opaque. A gradient without stops is not
    // opaque either.
    for (const auto& stop : gradient.stops())
        if (!(stop.color.alpha() >= 1))
            return false;
    return !gradient.stops().empty();
}

constexpr unsigned kExtendBothWays = platform::GradientDrawsBeforeStartLocation | platform::GradientDrawsAfterEndLocation;

} // namespace

// --- Drawing -----------------------------------------------------------------------------------

void MNGradient::drawThroughRoute(const platform::Rect& rect, platform::GraphicsContext& context, bool isVector,
                                  platform::BlendMode blendMode,
                                  const std::function<void(platform::GraphicsContext&)>& drawGradient,
                                  bool paintsEveryPixelOpaquely)
{
    // EPS takes the bitmap route whatever the gradient; PDF and other vector output takes it when
    // the gradient is not opaque. Other contexts are drawn to directly, transparent or not.
    bool offscreen = false;
    if (context.kind() == platform::ContextKind::EPS)
        offscreen = true; // PostScript has no transparency
    else if (context.kind() == platform::ContextKind::PDF || isVector)
        offscreen = !isOpaque();

    if (!offscreen) {
        context.saveGState();
        // Atop, an opaque gradient reaching every pixel in full replaces the base's colour and
        // keeps the destination's alpha, which the base does not change (a + a x 254 / 255
        // rounds back to a): the base would change no byte.
        const bool baseIsReplaced = blendMode == platform::BlendMode::SourceAtop && paintsEveryPixelOpaquely &&
                                    context.drawsAtFullCoverage();
        if (blendMode != platform::BlendMode::Normal && blendMode != platform::BlendMode::Copy && !baseIsReplaced) {
            // A nearly invisible base inside the rect gives the blend something to blend with.
            context.setBlendMode(platform::BlendMode::SourceAtop);
            context.setFillColor(platform::Color::rgb(0, 0, 0, 0.003921568859368563));
            // The lock's scope ends with this block, so it covers the base fill and not the
            // gradient drawing below.
            std::lock_guard lock(MNBaseCoreGraphicsDrawingContext::pathFillLock(context));
            context.fillRect(rect);
        }
        context.setBlendMode(blendMode);
        drawGradient(context);
        context.restoreGState();
        return;
    }

    auto bitmap = HVContextHelper::beginCGContextWithSize(rect.size);
    if (!bitmap)
        return;
    // Shifting by minus rect.origin lets drawGradient use the same coordinates on both routes: for
    // a rect at (100, 50), that point lands on the bitmap's (0, 0).
    bitmap->translateCTM(-rect.origin.x, -rect.origin.y);
    // Copy stores the gradient's colour and alpha unblended in the bitmap; blendMode is applied
    // once, when the image is drawn into the real context.
    bitmap->setBlendMode(platform::BlendMode::Copy);
    drawGradient(*bitmap);
    const platform::Image image = HVContextHelper::releaseCGContextAndCreateImage(std::move(bitmap));
    context.saveGState();
    context.setBlendMode(blendMode);
    context.drawImage(rect, image);
    context.restoreGState();
}

void MNGradient::drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
    const platform::Rect& rect, platform::Point start, platform::Point end, platform::GraphicsContext& context,
    bool isVector, platform::BlendMode blendMode, const MNColorModifierList& modifiers)
{
    const auto gradient = platformGradient(*this, modifiers);
    if (!gradient)
        return;
    // Extended both ways, a linear gradient with a direction paints the whole clip.
    const bool everyPixel = start != end && std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) &&
                            std::isfinite(end.y) && isOpaquePlatformGradient(*gradient);
    drawThroughRoute(
        rect, context, isVector, blendMode,
        [&](platform::GraphicsContext& target) { target.drawLinearGradient(*gradient, start, end, kExtendBothWays); },
        everyPixel);
}

void MNGradient::
    drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius,
        platform::GraphicsContext& context, bool isVector, platform::BlendMode blendMode, const platform::Rect& rect,
        const MNColorModifierList& modifiers)
{
    const auto gradient = platformGradient(*this, modifiers);
    if (!gradient)
        return;
    float s = startRadius;
    float e = endRadius;
    // The end radius must exceed the start radius. Radii 30 and 30 become 29 and 30; 0.5 and 0.2,
    // where the end is too small to take 1 from, become 0 and 1.
    if (s >= e) {
        if (e >= 1.0f) {
            s = e - 1.0f;
        } else {
            s = 0.0f;
            e = 1.0f;
        }
    }
    const double dx = startCenter.x - endCenter.x;
    const double dy = startCenter.y - endCenter.y;
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    // The start circle must lie inside the end circle, or the cone between them leaves part
    // of the plane unpainted.
    if (!(e - 0.01f > s + distance) && distance > 0.0f) {
        // Moves the start centre towards the end centre by the excess plus 1 percent, a margin for
        // rounding. With s = 10, e = 20 and distance 15, k is (25 - 19.99) x 1.01, about 5.06; the
        // new distance is about 9.94, and 10 + 9.94 stays under 19.99. The distance > 0 test
        // guards the division by it.
        const float k = (s + distance - (e - 0.01f)) * 1.0099999904632568f;
        startCenter = platform::Point(startCenter.x - (k / distance) * dx, startCenter.y - (k / distance) * dy);
    }
    drawThroughRoute(rect, context, isVector, blendMode, [&](platform::GraphicsContext& target) {
        target.drawRadialGradient(*gradient, startCenter, s, endCenter, e, kExtendBothWays);
    });
}

void MNGradient::drawInRectWithAngleInContextIsVectorWithBlendMode(const platform::Rect& rect, float angle,
                                                                   platform::GraphicsContext& context, bool isVector,
                                                                   platform::BlendMode blendMode)
{
    // Brings the angle into the range from 0 to 360 degrees: 90 gives -90, and adding 360 makes it
    // 270, about 4.71 radians. The addition is needed because fmod keeps the sign of its input. An
    // infinite or NaN angle is taken as 0.
    float degrees = angle - 180.0f;
    if (std::isfinite(degrees)) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
    } else {
        degrees = 0.0f;
    }
    const double radians = static_cast<double>(degrees * 0.0027777778f) * 2.0 * std::numbers::pi;
    drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        rect, startPointForDrawingGradientInRectWithAngle(rect, radians),
        stopPointForDrawingGradientInRectWithAngle(rect, radians), context, isVector, blendMode, {});
}

platform::Point MNGradient::startPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle)
{
    return HVGradientsHelper::startPointForDrawingGradientInRectWithAngle(rect, angle);
}

platform::Point MNGradient::stopPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle)
{
    return HVGradientsHelper::stopPointForDrawingGradientInRectWithAngle(rect, angle);
}

platform::Point MNGradient::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
    platform::Point direction1, platform::Point location1, platform::Point direction2, platform::Point location2)
{
    return HVGradientsHelper::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        direction1, location1, direction2, location2);
}

// --- GPU sample record -------------------------------------------------------------------------

std::shared_ptr<const MNGradientColorsStruct>
MNGradient::gradientColorsStructPremultipliedWithColorModifiers(bool, const MNColorModifierList& modifiers) const
{
    // The key is the ordered list of (modifier identity, settings number): reordered filters
    // or equal sums of different settings get records of their own.
    RecordKey key;
    // Null modifiers are left out, so a list with a null in it shares the record of the same list
    // without it. The key says nothing of the steps: a record is right as long as the steps and
    // their colours stay the same.
    key.reserve(modifiers.size());
    for (const auto& modifier : modifiers)
        if (modifier)
            key.emplace_back(reinterpret_cast<std::uintptr_t>(modifier.get()), modifier->changeMagicNumberForCaches());
    {
        std::lock_guard lock(m_recordsMutex);
        if (auto it = m_keyToCachedColorArraysMap.find(key); it != m_keyToCachedColorArraysMap.end())
            return it->second;
    }

    // The record is built outside the lock so that other threads can look up records meanwhile;
    // two threads may then build the same one.
    const StepList steps = orderedGradientSteps();
    std::vector<float> positions;
    std::vector<StepColor> colors;
    for (const auto& step : steps) {
        StepColor c = colorOfStep(*step);
        for (const auto& modifier : modifiers)
            if (modifier)
                modifier->colorModifyRedGreenBlueAlpha(&c.r, &c.g, &c.b, &c.a);
        positions.push_back(step->position());
        colors.push_back(c);
    }

    auto record = std::make_shared<MNGradientColorsStruct>();
    // With no steps the sampling loop does not run and the samples stay zero.
    std::memset(record.get(), 0, sizeof(MNGradientColorsStruct));
    record->numberOfSamples = MNGradientColorsStruct::kNumberOfSamples;
    const std::size_t count = steps.size();
    std::size_t t = 0;
    for (int j = 0; j < MNGradientColorsStruct::kNumberOfSamples && count > 0; ++j) {
        // u starts at 0 and rises by 1/245 per sample. Since it never falls, t need not go back:
        // it stops at the first step whose position is not below u, and one pass over the steps
        // serves all samples.
        const double u = j * 0.004081632653061225;
        while (t < count && u > positions[t])
            ++t;
        StepColor c;
        if (t == 0) {
            c = colors.front();
        } else if (t == count) {
            c = colors.back();
        } else {
            // Here positions[t - 1] < u <= positions[t], so the divisor is above zero even where
            // steps share a position. With two steps at 0.2 and 0.8, sample 100 has u of about
            // 0.408 and f of about 0.347.
            const double f = (u - positions[t - 1]) / static_cast<float>(positions[t] - positions[t - 1]);
            const StepColor& lo = colors[t - 1];
            const StepColor& hi = colors[t];
            c = {lo.r * (1 - f) + hi.r * f, lo.g * (1 - f) + hi.g * f, lo.b * (1 - f) + hi.b * f, lo.a * (1 - f) + hi.a * f};
        }
        float* sample = record->samples[j];
        sample[0] = static_cast<float>(c.r);
        sample[1] = static_cast<float>(c.g);
        sample[2] = static_cast<float>(c.b);
        sample[3] = static_cast<float>(c.a);
        // Interpolation runs on colours not yet multiplied by alpha; the multiplication comes
        // after it and needs sample[3] to be stored already.
        sample[0] *= sample[3];
        sample[1] *= sample[3];
        sample[2] *= sample[3];
    }

    std::lock_guard lock(m_recordsMutex);
    // A full map is emptied as a whole. Records already handed out live on through their callers'
    // shared_ptr.
    if (m_keyToCachedColorArraysMap.size() >= kMaximumCachedRecords)
        m_keyToCachedColorArraysMap.clear();
    // If another thread has stored this key meanwhile, emplace keeps that record and this call
    // returns it.
    auto [it, inserted] = m_keyToCachedColorArraysMap.emplace(std::move(key), std::move(record));
    return it->second;
}

// --- SVG ---------------------------------------------------------------------------------------

namespace {

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

} // namespace

void MNGradient::addStopsOfSVGElement(_xmlNode* element, float startDeltaOffset, const MNColorModifierList& modifiers) const
{
    for (const auto& step : orderedGradientSteps()) {
        float p = step->position();
        // Squeezes 0..1 into startDeltaOffset..1. With an offset of 0.25 a step at 0.5 moves to
        // 0.625, written as 62% because the cast drops the fraction.
        if (startDeltaOffset != 0.0f)
            p = p * (1.0f - startDeltaOffset) + startDeltaOffset;
        const int percent = static_cast<int>(p * 100.0f);
        auto color = modifiedColorOfStep(*step, modifiers);
        const std::string hex = color ? color->hexadecimalColorString() : std::string("#000000");
        const double alpha = color ? color->a() : 0.0;
        xmlNodePtr stop = xmlNewChild(element, nullptr, xml("stop"), nullptr);
        std::string offset;
        HVNumberText::appendInteger(offset, percent);
        offset += '%';
        std::string style = "stop-color:" + hex + ";stop-opacity:";
        HVNumberText::appendSixDecimals(style, alpha);
        xmlNewProp(stop, xml("offset"), xml(offset.c_str()));
        xmlNewProp(stop, xml("style"), xml(style.c_str()));
    }
}

_xmlNode* MNGradient::linearSVGGradientXMLDefsWithIDAndX1StringAndY1StringAndX2StringAndY2StringWithColorModifiers(
    const std::string& identifier, const std::string& x1, const std::string& y1, const std::string& x2,
    const std::string& y2, const MNColorModifierList& modifiers) const
{
    // The new node has no parent or document. The caller owns it and must link it into a tree or
    // free it with xmlFreeNode; the same holds for the radial element below.
    xmlNodePtr element = xmlNewNode(nullptr, xml("linearGradient"));
    xmlNewProp(element, xml("id"), xml(identifier.c_str()));
    xmlNewProp(element, xml("x1"), xml(x1.c_str()));
    xmlNewProp(element, xml("x2"), xml(x2.c_str()));
    xmlNewProp(element, xml("y1"), xml(y1.c_str()));
    xmlNewProp(element, xml("y2"), xml(y2.c_str()));
    // No gradientUnits is written, so SVG's default objectBoundingBox applies and the coordinates
    // are relative to the painted shape. The radial element uses user space instead.
    addStopsOfSVGElement(element, 0.0f, modifiers);
    return element;
}

_xmlNode* MNGradient::
    radialSVGGradientXMLDefsWithIDAndCXStringAndCYStringAndRStringAndFXStringAndFYStringAndStartDeltaOffsetForStepsWithColorModifiers(
        const std::string& identifier, const std::string& cx, const std::string& cy, const std::string& r,
        const std::string& fx, const std::string& fy, float startDeltaOffset, const MNColorModifierList& modifiers) const
{
    xmlNodePtr element = xmlNewNode(nullptr, xml("radialGradient"));
    xmlNewProp(element, xml("id"), xml(identifier.c_str()));
    xmlNewProp(element, xml("cx"), xml(cx.c_str()));
    xmlNewProp(element, xml("cy"), xml(cy.c_str()));
    xmlNewProp(element, xml("r"), xml(r.c_str()));
    xmlNewProp(element, xml("fx"), xml(fx.c_str()));
    xmlNewProp(element, xml("fy"), xml(fy.c_str()));
    xmlNewProp(element, xml("gradientUnits"), xml("userSpaceOnUse"));
    // SVG paints the area before the first stop in that stop's colour, so a positive offset leaves
    // a plain area around the focal point, as a start radius would.
    addStopsOfSVGElement(element, startDeltaOffset, modifiers);
    return element;
}

// --- Gradient map ------------------------------------------------------------------------------

platform::Image MNGradient::applyToImage(const platform::Image& image) const
{
    const StepList steps = orderedGradientSteps();
    if (steps.size() < 2 || image.isNull())
        return platform::Image();
    struct Stop {
        float position, r, g, b, a;
    };
    std::vector<Stop> stops;
    for (const auto& step : steps) {
        const StepColor c = colorOfStep(*step);
        stops.push_back({step->position(), static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                         static_cast<float>(c.a)});
    }
    // Any input layout is brought to ours first: rows of exactly 4 x width bytes, B G R A.
    const platform::Image input = image.convertedToBGRA();
    if (input.isNull())
        return platform::Image();
    const int width = input.width();
    const int height = input.height();
    const std::uint8_t* source = input.data();
    const std::size_t sourceRow = input.bytesPerRow();

    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(
        platform::Size(width, height), nullptr, std::nullopt, false);
    if (!context)
        return platform::Image();
    std::uint8_t* output = context->data();
    const std::size_t outputRow = context->bytesPerRow();
    // Work items are bands of whole rows: a worker walks its pixels in memory order and writes
    // no cache line another worker writes (one column per item touched every line of the
    // picture from every worker).
    constexpr int kBandRows = 32;
    // Rounds up so that a short last band is counted: 100 rows give (100 + 31) / 32 = 4 bands, the
    // last with rows 96 to 99.
    const std::size_t bands = static_cast<std::size_t>((height + kBandRows - 1) / kBandRows);
    // The lambda refers to locals of this method, so the bands must be finished before the image
    // is made below. Each band writes its own rows and just reads the stops, which is why there is
    // no lock.
    platform::Dispatch::apply(bands, [&](std::size_t band) {
        const int firstRow = static_cast<int>(band) * kBandRows;
        const int endRow = std::min(height, firstRow + kBandRows);
        for (int y = firstRow; y < endRow; ++y) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                const std::uint8_t* in = source + static_cast<std::size_t>(y) * sourceRow + x * 4;
                // The weights add up to about 1/255, so the luminance runs from 0 to about 1; a
                // grey of 51 gives about 0.2. The alpha byte in[3] is not read: the output alpha
                // comes from the stops.
                const float luminance = 0.0011725491f * in[2] + 0.002301961f * in[1] + 0.00044705885f * in[0];
                std::size_t upper = 0;
                // Finds the first stop above the luminance. Where stops share a position, the last
                // of them becomes the lower neighbour, so hi.position - lo.position is above zero.
                // For a luminance of 0.2 between stops at 0 and 0.5, f is 0.4.
                while (upper < stops.size() && !(stops[upper].position > luminance))
                    ++upper;
                float r, g, b, a;
                if (upper == stops.size()) {
                    r = stops.back().r, g = stops.back().g, b = stops.back().b, a = stops.back().a;
                } else if (upper == 0) {
                    r = stops[0].r, g = stops[0].g, b = stops[0].b, a = stops[0].a;
                } else {
                    const Stop& lo = stops[upper - 1];
                    const Stop& hi = stops[upper];
                    const float f = (luminance - lo.position) / (hi.position - lo.position);
                    r = lo.r * (1 - f) + hi.r * f;
                    g = lo.g * (1 - f) + hi.g * f;
                    b = lo.b * (1 - f) + hi.b * f;
                    a = lo.a * (1 - f) + hi.a * f;
                }
                // Limits a channel to 0..1 so that the byte casts below stay in range; a NaN fails
                // the first comparison and gives 0.
                auto unit = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
                a = unit(a);
                std::uint8_t* out = output + static_cast<std::size_t>(y) * outputRow + x * 4;
                // The casts cut off the fraction, so an alpha of 0.5 is stored as 127. The colour
                // channels are multiplied by alpha and so do not exceed it.
                out[3] = static_cast<std::uint8_t>(a * 255.0f);
                out[2] = static_cast<std::uint8_t>(unit(r) * a * 255.0f);
                out[1] = static_cast<std::uint8_t>(unit(g) * a * 255.0f);
                out[0] = static_cast<std::uint8_t>(unit(b) * a * 255.0f);
            }
        }
    });
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}
