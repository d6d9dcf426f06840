// Work a context spreads over threads between beginSpreadingWork and endSpreadingWork gives the
// bytes of doing it on one: fills gathered and drawn together (on threads, or in an order the
// loop chooses) those of the same fills drawn one after another, with whatever else is drawn
// between them in its place; an image drawn through a mask in rows those of the whole.

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr int kSide = 96;

// Runs the calls last to first on this thread: a fill drawn before one it shares pixels with
// shows at once.
GraphicsContext::ParallelLoop backwards(int& calls)
{
    return [&calls](std::size_t count, const std::function<void(std::size_t)>& body) {
        ++calls;
        for (std::size_t i = count; i-- > 0;)
            body(i);
    };
}

// Runs the calls on four threads at once.
GraphicsContext::ParallelLoop onThreads(int& calls)
{
    return [&calls](std::size_t count, const std::function<void(std::size_t)>& body) {
        ++calls;
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < count; i = next++)
                    body(i);
            });
        for (auto& thread : threads)
            thread.join();
    };
}

Path star(double radius, int points)
{
    MutablePath p;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points;
        const double r = i % 2 ? radius * 0.45 : radius;
        const Point at(r * std::cos(angle), r * std::sin(angle));
        if (i == 0)
            p.moveTo(at);
        else
            p.lineTo(at);
    }
    p.close();
    return p.path();
}

// What may stand between the fills.
enum class Between { Nothing, Stroke, Image, Clip, Shadow, Layer, Read, Blend };

struct Scene {
    int fills = 60;
    bool flipped = false;
    Between between = Between::Nothing;
};

// Stars, rings (even-odd) and ellipses of translucent colours, turned and scaled, many
// overlapping, some reaching past the picture; anti-aliasing off for some.
void drawScene(GraphicsContext& c, const Scene& scene)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    c.setFillColor(Color::rgb(0.9, 0.9, 0.8, 1));
    c.fillRect(Rect(0, 0, kSide, kSide));
    for (int i = 0; i < scene.fills; ++i) {
        if (i == scene.fills / 2) {
            switch (scene.between) {
            case Between::Nothing: break;
            case Between::Stroke:
                c.setStrokeColor(Color::rgb(0.1, 0.2, 0.9, 0.7));
                c.setLineWidth(3);
                c.strokePath(Path::fromEllipseInRect(Rect(10, 12, 70, 60)));
                break;
            case Between::Image: {
                std::vector<std::uint8_t> grey(16 * 16);
                for (std::size_t k = 0; k < grey.size(); ++k)
                    grey[k] = std::uint8_t(k * 7);
                c.drawImage(Rect(30, 30, 32, 32), Image::createGrayFromBytes(grey.data(), 16, 16));
                break;
            }
            case Between::Clip: c.clipToRect(Rect(20.5, 10, 50, 60)); break;
            case Between::Shadow: c.setShadow(Size(3, -2), 2, Color::rgb(0, 0, 0, 0.5)); break;
            case Between::Layer:
                c.setAlpha(0.5);
                c.beginTransparencyLayer();
                c.setAlpha(1);
                break;
            case Between::Read: EXPECT_NE(c.data(), nullptr); break;
            case Between::Blend: c.setBlendMode(BlendMode::Multiply); break;
            }
        }
        c.saveGState();
        c.translateCTM(next() * (kSide + 20) - 10, next() * (kSide + 20) - 10);
        c.rotateCTM(next() * 6.28);
        c.scaleCTM(0.5 + next(), 0.5 + next());
        c.setFillColor(Color::rgb(next(), next(), next(), 0.3 + 0.7 * next()));
        c.setShouldAntialias(i % 7 != 3);
        const int kind = i % 3;
        if (kind == 0) {
            c.fillPath(star(8 + 10 * next(), 5 + i % 4));
        } else if (kind == 1) {
            MutablePath ring;
            ring.addEllipseInRect(Rect(-10, -10, 20, 20));
            ring.addEllipseInRect(Rect(-5, -5, 10, 10));
            c.fillPath(ring.path(), FillRule::EvenOdd);
        } else {
            c.fillEllipseInRect(Rect(-6, -9, 12 + 6 * next(), 18));
        }
        c.restoreGState();
    }
    if (scene.between == Between::Layer)
        c.endTransparencyLayer();
}

std::vector<std::uint8_t> bytesOf(GraphicsContext& c)
{
    const std::uint8_t* d = c.data();
    return std::vector<std::uint8_t>(d, d + c.bytesPerRow() * std::size_t(c.height()));
}

std::vector<std::uint8_t> oneAfterAnother(const Scene& scene)
{
    auto c = GraphicsContext::createBitmap(Size(kSide, kSide), scene.flipped);
    drawScene(*c, scene);
    return bytesOf(*c);
}

std::vector<std::uint8_t> inTurn(const Scene& scene, const GraphicsContext::ParallelLoop& loop)
{
    auto c = GraphicsContext::createBitmap(Size(kSide, kSide), scene.flipped);
    c->beginSpreadingWork(loop);
    drawScene(*c, scene);
    c->endSpreadingWork();
    return bytesOf(*c);
}

std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t count = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        count += a[i] != b[i];
    return count;
}

} // namespace

TEST(SpreadingWork, FillsGiveTheBytesOfTheFillsDrawnOneAfterAnother)
{
    struct Case {
        const char* what;
        Scene scene;
        bool spreads; // enough gathered fills for the loop to be used
    };
    const Case cases[] = {
        {"many overlapping fills", {200, false, Between::Nothing}, true},
        {"in a flipped context", {120, true, Between::Nothing}, true},
        {"a stroke between them", {120, false, Between::Stroke}, true},
        {"an image between them", {120, false, Between::Image}, true},
        {"clipped from half-way (the rest drawn as always)", {120, false, Between::Clip}, true},
        {"shadowed from half-way", {120, false, Between::Shadow}, true},
        {"in a transparency layer from half-way", {120, false, Between::Layer}, true},
        {"the pixels read half-way", {120, false, Between::Read}, true},
        {"another blend mode from half-way", {120, false, Between::Blend}, true},
        {"too few to spread", {4, false, Between::Nothing}, false},
    };
    for (const Case& c : cases) {
        const auto expected = oneAfterAnother(c.scene);
        int backwardCalls = 0, threadCalls = 0;
        EXPECT_EQ(differing(inTurn(c.scene, backwards(backwardCalls)), expected), 0u) << c.what << ", backwards";
        EXPECT_EQ(differing(inTurn(c.scene, onThreads(threadCalls)), expected), 0u) << c.what << ", on threads";
        EXPECT_EQ(backwardCalls > 0, c.spreads) << c.what;
        EXPECT_EQ(threadCalls > 0, c.spreads) << c.what;
        // Not a blank or untouched picture.
        Scene background = c.scene;
        background.fills = 0;
        EXPECT_GT(differing(expected, oneAfterAnother(background)), 100u) << c.what;
    }
}

TEST(SpreadingWork, FillsReachTheCallersBytesWhenTheContextEndsWithoutEndingThem)
{
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4, 0);
    int calls = 0;
    {
        auto c = GraphicsContext::createBitmapWithBytes(bytes.data(), Size(kSide, kSide));
        c->beginSpreadingWork(backwards(calls));
        drawScene(*c, Scene{});
    }
    EXPECT_EQ(differing(bytes, oneAfterAnother(Scene{})), 0u);
    EXPECT_GT(calls, 0);
}

TEST(SpreadingWork, FillsInAGreyBitmapDrawAsAlways)
{
    const auto draw = [](bool gathering) {
        auto c = GraphicsContext::createBitmap(Size(kSide, kSide), false, ColorSpace::Gray, false);
        int calls = 0;
        if (gathering)
            c->beginSpreadingWork(backwards(calls));
        drawScene(*c, Scene{});
        c->endSpreadingWork();
        EXPECT_EQ(calls, 0);
        return bytesOf(*c);
    };
    EXPECT_EQ(differing(draw(true), draw(false)), 0u);
}

namespace {

constexpr int kPicture = 530;


// Coverage from the alpha of a colour picture, or the grey of a grey one.
Image coverage(bool grey)
{
    if (grey) {
        std::vector<std::uint8_t> bytes(std::size_t(kPicture) * kPicture);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t((i * 11 + i / kPicture * 5) % 256);
        return Image::createGrayFromBytes(bytes.data(), kPicture, kPicture);
    }
    return graphics_test::patchworkImage(kPicture, kPicture);
}

struct MaskedDraw {
    const char* what;
    Rect rect;
    Size image; // the image's own size: where it is the rect's, it lands unscaled
    AffineTransform ctm;
    bool grey;
    bool clipPath; // an extra clip that is no set of whole-pixel rects
    bool inRows;   // whether it can go in rows
};

std::vector<std::uint8_t> maskedDraw(const MaskedDraw& d, const GraphicsContext::ParallelLoop& loop)
{
    auto c = GraphicsContext::createBitmap(Size(kPicture, kPicture));
    c->setFillColor(Color::rgb(0.2, 0.6, 0.9, 0.5));
    c->fillRect(Rect(0, 0, kPicture, kPicture));
    if (loop)
        c->beginSpreadingWork(loop);
    c->saveGState();
    c->clipToMask(Rect(0, 0, kPicture, kPicture), coverage(d.grey));
    c->clipToRect(Rect(7, 3, 500, 515));
    if (d.clipPath)
        c->clipToPath(Path::fromEllipseInRect(Rect(0, 0, 520, 500)));
    c->concatCTM(d.ctm);
    c->drawImage(d.rect, graphics_test::patchworkImage(int(d.image.width), int(d.image.height)));
    c->restoreGState();
    if (loop)
        c->endSpreadingWork();
    return bytesOf(*c);
}

} // namespace

TEST(SpreadingWork, AnImageThroughAMaskInRowsGivesTheBytesOfTheWhole)
{
    const AffineTransform none = AffineTransform::identity();
    const Size image(400, 450);
    const MaskedDraw cases[] = {
        {"whole pixels, unscaled", Rect(3, 5, 400, 450), image, none, false, false, true},
        {"reaching past the picture", Rect(-40, 170, 400, 450), image, none, false, false, true},
        {"moved by whole pixels", Rect(0, 0, 400, 450), image, AffineTransform(1, 0, 0, 1, 60, 20), false, false, true},
        {"through a grey mask", Rect(3, 5, 400, 450), image, none, true, false, true},
        {"clipped to an ellipse too", Rect(3, 5, 400, 450), image, none, false, true, false},
        {"half a pixel off", Rect(3.5, 5, 400, 450), image, none, false, false, false},
        {"scaled", Rect(2, 2, 500, 480), image, none, false, false, false},
    };
    for (const MaskedDraw& d : cases) {
        const auto whole = maskedDraw(d, nullptr);
        int backwardCalls = 0, threadCalls = 0;
        EXPECT_EQ(differing(maskedDraw(d, backwards(backwardCalls)), whole), 0u) << d.what << ", backwards";
        EXPECT_EQ(differing(maskedDraw(d, onThreads(threadCalls)), whole), 0u) << d.what << ", on threads";
        // The mask is made in rows in every case; the image goes in rows only where it can.
        EXPECT_EQ(backwardCalls, d.inRows ? 2 : 1) << d.what;
        EXPECT_EQ(threadCalls, d.inRows ? 2 : 1) << d.what;
        // The image did change the picture.
        EXPECT_GT(differing(whole, maskedDraw(MaskedDraw{d.what, Rect(0, 0, 0, 0), image, none, d.grey, false, false}, nullptr)),
                  10000u)
            << d.what;
    }
}
