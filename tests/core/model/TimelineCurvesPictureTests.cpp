// A picture of the timeline's curves, to look at: the four easing curves from 0 to 1, and a
// point moving through four keyframes along splines of tension 0 and 1.

#include "core/model/MNObjectsTimelineProperty.h"
#include "core/model/MNObjectsTimelinePropertyChange.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Change = MNObjectsTimelinePropertyChange;

// Only the bitmap, the keyframe hits at tension 0 and the PNG write are asserted. The shape of the
// curves is left to the eye.
TEST(TimelineCurvesPicture, EasingCurvesAndSplinesOfTensionZeroAndOne)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(860, 420));
    ASSERT_TRUE(context);
    context->setFillColor(platform::Color::white());
    context->fillRect(platform::Rect(0, 0, 860, 420));

    // Left: the easing curves, strength along x, eased value along y, in a 360 square.
    const platform::Rect box(30, 30, 360, 360);
    context->setStrokeColor(platform::Color::rgb(0.8, 0.8, 0.8));
    context->setLineWidth(1);
    context->strokeRect(box);
    const platform::Color easingColours[] = {platform::Color::black(), platform::Color::rgb(0.85, 0.1, 0.1),
                                             platform::Color::rgb(0.1, 0.3, 0.9), platform::Color::rgb(0.1, 0.65, 0.2)};
    // The curve number also indexes easingColours, so the constants must run from 0 to 3 without a
    // gap. A further curve needs a further colour.
    for (std::int32_t curve = Change::Linear; curve <= Change::EaseInOut; ++curve) {
        platform::MutablePath path;
        for (int i = 0; i <= 200; ++i) {
            // The float divisor keeps this from being an integer division, and the ends come out
            // as exactly 0 and 1. For i = 50, s is 0.25, which the linear curve places at (120,
            // 120) in the box.
            const float s = i / 200.0f;
            const float v = Change::interpolateFloat1AndFloat2WithStrengthAndInterpolation(0, 1, s, curve);
            // The eased value is added to the origin without flipping, so 0 lies on the box's edge
            // at y = 30 and 1 on the edge at y = 390.
            const platform::Point p(box.origin.x + s * box.size.width, box.origin.y + v * box.size.height);
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        context->setStrokeColor(easingColours[curve]);
        context->setLineWidth(3);
        context->strokePath(path.path());
    }

    // Right: a point animated through four keyframes; the path it takes with each tension.
    const std::vector<platform::Point> keys{{470, 60}, {560, 340}, {700, 90}, {820, 330}};
    const platform::Color splineColours[] = {platform::Color::rgb(0.95, 0.55, 0.05), platform::Color::rgb(0.55, 0.2, 0.75)};
    for (int t = 0; t < 2; ++t) {
        // Each tension gets a property of its own, so keyframes of the first pass cannot mix with
        // those of the second. It has neither object nor manager, and is only asked for values.
        auto property = MNObjectsTimelineProperty::create(nullptr, "position", nullptr);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            auto change = Change::create(property);
            // Keyframes sit at times 0, 1, 2 and 3, which is why the sampling below spans three
            // units.
            change->setTime(static_cast<float>(k));
            change->setValue(platform::Value(keys[k]));
            // Even easing in time leaves the spline as the only source of the bends.
            change->setInterpolation(Change::Linear);
            change->setValueInterpolation(Change::Spline);
            change->setValueInterpolationTension(static_cast<float>(t));
            property->addChange(change);
        }
        platform::MutablePath path;
        for (int i = 0; i <= 300; ++i) {
            // Multiplying first keeps the arithmetic in floats and lands on the keyframes: i = 100
            // gives time 1 and i = 300 gives time 3. The dereference relies on each keyframe
            // holding a point.
            const platform::Point p = *property->valueForTime(3.0f * i / 300).asPoint();
            i == 0 ? path.moveTo(p) : path.lineTo(p);
        }
        context->setStrokeColor(splineColours[t]);
        context->setLineWidth(3);
        context->strokePath(path.path());
        // The tension-0 curve passes through every keyframe.
        if (t == 0) {
            // Compared without tolerance, so the property must give back the stored point itself
            // at a keyframe's time.
            for (std::size_t k = 0; k < keys.size(); ++k)
                EXPECT_EQ(*property->valueForTime(static_cast<float>(k)).asPoint(), keys[k]);
        }
    }
    context->setFillColor(platform::Color::black());
    // Drawn last so the dots lie on top of both splines, each centred on its keyframe with a
    // radius of 5.
    for (const auto& p : keys)
        context->fillEllipseInRect(platform::Rect(p.x - 5, p.y - 5, 10, 10));

    const auto written = platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("timeline-curves.png"), context->takeImage());
    EXPECT_TRUE(written);
}

} // namespace
