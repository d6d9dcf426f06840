/*
 * Checks the base drawing context from two sides: its state after initialisation and teardown, and
 * the route its rect fill and rect outline take to the path operations. A recording subclass
 * overrides the two path operations, so a base rect operation called on it ends in one of those
 * overrides, which notes the path's bounds mapped through the transform in force at that moment.
 * The second test compares each note with the requested rect mapped through the starting
 * transform, and checks that this transform is back afterwards.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::AffineTransform;
using platform::Point;
using platform::Rect;

// Records where each fill and stroke of the base rect operations would land.
class RecordingContext : public MNBaseDrawingContext
{
public:
    struct Call
    {
        bool stroke;
        Rect rectInCanvas; // the unit square under the transform at the time of the call
        // Left at 0 for fills, so it carries meaning only when `stroke` is true.
        double width;
        std::int32_t blendMode;
    };
    std::vector<Call> calls;

    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::Color&, double,
        std::int32_t blendMode) override
    {
        // The transform has to be read during the call: the rect operation changes it only for the
        // length of the path operation and has put the old one back when it returns.
        calls.push_back(
            {false, platform::rectApplyTransform(path->boundsOfPath(), transform()), 0, blendMode});
    }
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double width, const platform::Color&, double,
        std::int32_t blendMode) override
    {
        calls.push_back(
            {true, platform::rectApplyTransform(path->boundsOfPath(), transform()), width, blendMode});
    }
};

} // namespace

TEST(BaseDrawingContext, InitialiserAndTeardown)
{
    auto provider = MNDrawingContextProvider::create();
    auto context = std::make_shared<MNBaseDrawingContext>();
    context->initWithContextProviderAndWidthAndHeightAndContentsScale(provider, 30, 20, 2.0);
    EXPECT_EQ(context->contextProvider(), provider);
    EXPECT_EQ(context->width(), 30);
    EXPECT_EQ(context->height(), 20);
    EXPECT_EQ(context->contentsScale(), 2.0);
    EXPECT_TRUE(context->transform().isIdentity());
    EXPECT_EQ(context->type(), 0);
    EXPECT_FALSE(context->contextNeedsOverdrawForAdjacentPaths());
    EXPECT_EQ(context->overdrawSizeForCurrentTransform(), 0.0);
    EXPECT_EQ(context->commandBufferToUseForImageFilterOperations(), nullptr);
    context->teardown();
    EXPECT_EQ(context->contextProvider(), nullptr);
    EXPECT_EQ(context->width(), 0);
    EXPECT_EQ(context->height(), 0);
}

TEST(BaseDrawingContext, RectFillsAndOutlinesGoThroughTheUnitSquareAndRestoreTheTransform)
{
    RecordingContext context;
    // Different offsets and scales on the two axes let swapped axes or a lost translation show up
    // in the comparison.
    const AffineTransform start = platform::transformScale(platform::transformMakeTranslation(5, 7), 2, 3);
    context.setTransform(start);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        Rect rect;
        bool drawn;
        Rect expected; // in the space after `start`
    };
    // A zero or NaN side must reach no path operation, while a negative side still draws: x 10
    // with width -4 covers 6 to 10, hence the expected x 6 and width 4.
    const Case cases[] = {
        {Rect(1, 2, 10, 4), true, Rect(1, 2, 10, 4)},
        {Rect(1, 2, 0, 4), false, {}},
        {Rect(1, 2, 10, 0), false, {}},
        {Rect(1, 2, nan, 4), false, {}},
        {Rect(1, 2, 10, nan), false, {}},
        {Rect(10, 2, -4, 3), true, Rect(6, 2, 4, 3)}, // drawn through a mirroring scale
    };
    for (const Case& c : cases) {
        for (bool stroke : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << platform::stringFromRect(c.rect) << (stroke ? " stroke" : " fill"));
            context.calls.clear();
            if (stroke)
                context
                    .strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                        c.rect, 1.5, platform::Color::black(), 1, 3);
            else
                context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                    c.rect, platform::Color::black(), 1, 3);
            // Checked ahead of the early `continue`, so the transform is also confirmed for rects
            // that draw nothing.
            EXPECT_EQ(context.transform(), start);
            ASSERT_EQ(context.calls.size(), c.drawn ? 1u : 0u);
            if (!c.drawn)
                continue;
            const Rect expected = platform::rectApplyTransform(c.expected, start);
            const Rect& got = context.calls[0].rectInCanvas;
            // The rect is rebuilt by scaling a unit square, which can disturb the last digits, so
            // the comparison allows a tiny tolerance.
            EXPECT_NEAR(got.origin.x, expected.origin.x, 1e-9);
            EXPECT_NEAR(got.origin.y, expected.origin.y, 1e-9);
            EXPECT_NEAR(got.size.width, expected.size.width, 1e-9);
            EXPECT_NEAR(got.size.height, expected.size.height, 1e-9);
            EXPECT_EQ(context.calls[0].stroke, stroke);
            EXPECT_EQ(context.calls[0].blendMode, 3);
            if (stroke) {
                EXPECT_EQ(context.calls[0].width, 1.5); // passed on unchanged
            }
        }
    }
}
