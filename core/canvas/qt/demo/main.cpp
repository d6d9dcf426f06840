// A window with an accelerated view scrolled into content larger than itself: a checkerboard
// canvas background, an image layer, a layer of shapes drawn through the accelerated context and
// a text layer. With a file name it saves a picture of the window's screen area and quits.
//
//   mondrel-canvas-demo [picture.png]

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewImageCGContextDrawLayer.h"
#include "core/canvas/MNAcceleratedContextViewImageLayer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNAcceleratedContextViewWidget.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/qt/QtRunLoopDriver.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

// Larger than the 640 by 480 window in both directions, so the view can scroll both ways.
constexpr platform::Size kContentSize(1600, 1200);

// The view used by the demo; it differs from its base only in declaring that it scrolls.
class DemoView : public MNAcceleratedContextView
{
public:
    bool supportsScrolling() const override { return true; }
};

// The canvas: a translucent page colour over the appearance's checkerboard.
class CheckerboardLayer : public MNAcceleratedContextViewImageCGContextDrawLayer
{
public:
    void drawContentInCGContextWithContentsScale(platform::GraphicsContext& context, double) override
    {
        // The colour's alpha of 0.35 is what lets the pattern show through the blend.
        const auto fill = MNAppearanceHelper::sharedAppearanceHelper()->canvasBackgroundColorWithPatternBlendedWithColor(
            platform::Color::rgb(0.55, 0.75, 0.95, 0.35));
        fill.applyAsFillInContext(context);
        // Starts at the origin and not at the frame's own position, since the drawing is in the
        // layer's coordinates. The size comes from the frame, so the frame must be set before the
        // content is drawn.
        context.fillRect(platform::Rect({0, 0}, frame().size));
    }
};

// What lies behind the canvas: the view is opaque, so its bottom layer covers every pixel.
class BehindCanvasLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visible) override
    {
        // Fills just the visible part, which is enough because the layer is drawn again for what
        // is visible.
        if (context)
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                visible, MNAppearanceHelper::sharedAppearanceHelper()->backgroundColorBehindCanvas(), 1.0, 17);
    }
};

// Shapes drawn straight through the accelerated context every frame.
class ShapesLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&) override
    {
        if (!context)
            return;
        // Lays 24 stars out in 6 columns and 4 rows. Star 8 is in column 2, row 1, so its cell
        // starts at x 60 + 2 * 220 = 500 and y 60 + 230 = 290.
        for (int i = 0; i < 24; ++i) {
            const double x = 60 + (i % 6) * 220;
            const double y = 60 + (i / 6) * 230;
            platform::MutablePath star;
            // Ten corners, 36 degrees apart, alternate between radius 90 and 40, which makes a
            // five-pointed star. The first is an outer corner at 90 degrees.
            for (int k = 0; k < 10; ++k) {
                const double angle = M_PI / 2 + k * M_PI / 5;
                const double radius = k % 2 ? 40 : 90;
                // Adding 90, the outer radius, to the cell's corner keeps the star inside a square
                // of 180, so neighbours in a row are at least 40 apart.
                const platform::Point p(x + 90 + radius * std::cos(angle), y + 90 + radius * std::sin(angle));
                k ? star.lineTo(p) : star.moveTo(p);
            }
            star.close();
            // The hue goes once round the colour circle in steps of 1/24. It stops short of 1,
            // which would be the same red as 0.
            const auto color = platform::Color::hsb(i / 24.0, 0.7, 0.9, 0.9);
            auto path = MNPathDescriptor::create(star.path());
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, color, 1.0, 0);
            // Stroked after the fill, so the inner half of the outline is not covered by it.
            context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                path, 3.0, platform::Color::rgb(0.1, 0.1, 0.2, 1), 1.0, 0);
        }
    }
};

// Builds the image layer's test picture in memory: 16 coloured bands with a translucent white
// ellipse on top. Without a drawing context the descriptor is returned undrawn.
std::shared_ptr<MNImageDescriptor> makePicture(platform::Size size)
{
    auto image = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        static_cast<std::int64_t>(size.width), static_cast<std::int64_t>(size.height), nullptr, std::nullopt, false);
    if (platform::GraphicsContext* context = image->beginAccessingCGContext()) {
        for (int band = 0; band < 16; ++band) {
            context->setFillColor(platform::Color::hsb(band / 16.0, 0.5, 1.0, 1.0));
            // Bands of a 360 high picture are 22.5 high, so their edges fall between pixels. The
            // extra 1 makes each band reach under the next, which leaves no seam.
            context->fillRect(platform::Rect(0, band * size.height / 16, size.width, size.height / 16 + 1));
        }
        context->setFillColor(platform::Color::rgb(1, 1, 1, 0.85));
        context->fillEllipseInRect(platform::Rect(size.width * 0.25, size.height * 0.2, size.width * 0.5, size.height * 0.6));
    }
    image->endAccessingCGContext();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::QtRunLoopDriver::installOnMainRunLoop();
    // Needs the QApplication made above, because the platform object reads the application palette
    // and installs its event filter in its constructor.
    MNAppearanceHelper::sharedAppearanceHelper()->setPlatform(std::make_shared<MNQtAppearancePlatform>());

    auto view = std::make_shared<DemoView>();
    view->initWithFrame(platform::Size(640, 480));
    const auto root = view->rootLayer();

    auto behind = std::make_shared<BehindCanvasLayer>();
    behind->initWithView(view);
    behind->setFrame(platform::Rect({0, 0}, kContentSize));
    // The z orders used here run from -200 for this layer through -100 for the canvas to 1, 2 and
    // 3 for picture, shapes and text.
    behind->setZOrder(-200);
    root->addSubLayer(behind);

    // The canvas gets its frame and content further down, once the widget exists and the
    // scrollable size is set.
    auto canvas = std::make_shared<CheckerboardLayer>();
    canvas->initWithView(view);
    canvas->setZOrder(-100);
    root->addSubLayer(canvas);

    auto picture = std::make_shared<MNAcceleratedContextViewImageLayer>();
    picture->initWithView(view);
    picture->setImageDescriptor(makePicture(platform::Size(480, 360)));
    picture->setInterpolates(true);
    picture->setFrame(platform::Rect(380, 520, 480, 360));
    picture->setZOrder(1);
    root->addSubLayer(picture);

    auto shapes = std::make_shared<ShapesLayer>();
    shapes->initWithView(view);
    shapes->setFrame(platform::Rect({0, 0}, kContentSize));
    shapes->setZOrder(2);
    root->addSubLayer(shapes);

    auto text = std::make_shared<MNAcceleratedContextViewTextLayer>();
    text->initWithView(view);
    text->beginChangingProperties();
    text->setString(u"Layers larger than the view, drawn on demand");
    text->setFont(HVFontsHelper::defaultBoldPlattformFontOfSize(36));
    text->setColor(platform::Color::rgb(0.1, 0.1, 0.25, 1));
    text->setFrame(platform::Rect(250, 470, 1000, 60));
    text->endChangingProperties();
    text->setZOrder(3);
    root->addSubLayer(text);

    // Declared after the QApplication, so it is destroyed before it, as Qt requires of widgets.
    MNAcceleratedContextViewWidget widget(view);
    widget.setWindowTitle("Accelerated view");
    widget.resize(640, 480);
    // Starts away from all edges: 300 + 640 = 940 of 1600 across and 280 + 480 = 760 of 1200 in
    // height.
    view->setScrollOffsetAndScrollableSize(platform::Point(300, 280), kContentSize);
    canvas->setFrame(platform::Rect({0, 0}, kContentSize));
    // Has to come after setFrame(), because the layer's drawing fills the size of its frame.
    canvas->regenerateImageDescriptorAndDrawContent();
    widget.show();

    // Without a file name the demo runs until it is closed.
    if (argc < 2)
        return application.exec();
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The delay gives the window time to appear and paint. Capturing locals by reference works
    // because main() stays in exec() below until the lambda has run.
    QTimer::singleShot(400, &widget, [&] {
        // The scrollers fade 0.6 s after the last change: show them for the picture.
        view->setScrollOffsetAndScrollableSize(platform::Point(320, 300), kContentSize);
        // Handles the repaint that the new offset asks for before the screen is read.
        QApplication::processEvents();
        // The picture is taken from the screen the window is on; the primary screen stands in if
        // there is no window handle.
        QScreen* screen = widget.windowHandle() ? widget.windowHandle()->screen() : QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(widget.winId());
        // The exit code tells a calling script whether the picture was written, and the exec()
        // below returns it.
        application.exit(shot.save(output) ? 0 : 1);
    });
    return application.exec();
}
