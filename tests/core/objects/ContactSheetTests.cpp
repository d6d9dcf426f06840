// One picture of the objects that show more than an outline, drawn together through the
// compositor for a person to look at (mondrel-contact-sheet.png): image modes, a PDF
// page, instances (stretched, turned, of an instance), an embedded document with background
// and clip, and one lens flare per layer kind.

#include "ObjectsTestSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNLenseFlareStreakLayer.h"
#include "core/objects/MNPDFObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <array>

using platform::AffineTransform;
using platform::Rect;
using platform::Size;

namespace {

// Four quarters: blue, green / red, yellow (top row first).
platform::Image quarters(int width, int height)
{
    std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bgra.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            p[0] = !bottom && !right ? 255 : 0;
            p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bgra.data(), width, height);
}

std::vector<std::uint8_t> pdfPage()
{
    auto context = platform::GraphicsContext::createPDF(Rect(0, 0, 200, 100));
    context->setFillColor(platform::Color::rgb(0.95, 0.95, 0.9));
    context->fillRect(Rect(0, 0, 200, 100));
    context->setFillColor(platform::Color::rgb(0.1, 0.3, 0.8));
    context->fillRect(Rect(20, 20, 60, 60));
    context->setFillColor(platform::Color::rgb(0.9, 0.2, 0.2));
    context->fillRect(Rect(110, 30, 70, 20));
    context->close();
    return context->outputData();
}

void fill(const std::shared_ptr<MNBaseObject>& object, platform::Color color)
{
    auto filter = MNFillWithColorFilter::initForCopyOrDecoder();
    filter->setColor(color);
    auto filters = object->filterCollection()->filters();
    filters.push_back(filter);
    object->filterCollection()->setFilters(filters);
}

class ContactSheet : public objectstest::Canvas {
protected:
    template <class T>
    std::shared_ptr<T> placed(Rect frame)
    {
        auto object = make<T>();
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        return object;
    }
};

} // namespace

TEST_F(ContactSheet, EveryKindOnOnePicture)
{
    canvas->setSizeWithoutMovingObjects(Size(660, 420));
    canvas->setBackgroundColor(platform::Color::rgb(0.92, 0.92, 0.92));
    // Top row (y 290 ... 410): image stretched with round corners, fit, fill with inverted
    // corners, and the PDF page.
    auto stretched = placed<MNImageObject>(Rect(10, 290, 150, 120));
    stretched->setImageRef(quarters(120, 80));
    stretched->setEdgeMode(MNImageObject::EdgeModeRound);
    auto fitted = placed<MNImageObject>(Rect(170, 290, 120, 120));
    fitted->setImageRef(quarters(120, 80));
    fitted->setScaleMode(MNImageObject::ScaleModeFit);
    auto filled = placed<MNImageObject>(Rect(300, 290, 120, 120));
    filled->setImageRef(quarters(120, 80));
    filled->setScaleMode(MNImageObject::ScaleModeFillFit);
    filled->setEdgeMode(MNImageObject::EdgeModeInvertedRound);
    auto pdf = placed<MNPDFObject>(Rect(430, 300, 220, 110));
    pdf->setPdfData(pdfPage());

    // Middle row (y 150 ... 280): a root ellipse, a stretched instance, a turned one, an
    // instance of an instance; an embedded document with background, clipped.
    auto root = placed<MNEllipseObject>(Rect(10, 160, 80, 60));
    fill(root, platform::Color::rgb(0.85, 0.1, 0.1));
    auto wide = placed<MNInstanceObject>(Rect(100, 170, 120, 40));
    wide->setRootObjectOfInstance(root);
    auto turned = placed<MNInstanceObject>(Rect(230, 160, 80, 60));
    turned->setRootObjectOfInstance(root);
    fill(turned, platform::Color::rgb(0.1, 0.2, 0.85)); // its own style over the copy
    turned->setMaskTransform(platform::transformConcat(
        turned->maskTransform(), platform::transformConcat(platform::transformMakeTranslation(-270, -190),
                                                           platform::transformConcat(platform::transformMakeRotation(0.6),
                                                                                     platform::transformMakeTranslation(270, 190)))));
    auto second = placed<MNInstanceObject>(Rect(320, 150, 50, 120));
    second->setRootObjectOfInstance(wide);
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto shown = document->primaryObjectsContainer();
    shown->setSizeWithoutMovingObjects(Size(200, 100));
    shown->setBackgroundColor(platform::Color::rgb(0.8, 0.85, 1.0));
    auto square = std::make_shared<MNRectObject>();
    square->initWithObjectsContainerAndUniqueIdentifierIfAvailable(shown, std::nullopt);
    square->setMaskTransform(AffineTransform(60, 0, 0, 60, -20, -20));
    shown->addObject(square);
    fill(square, platform::Color::rgb(0.95, 0.6, 0.1));
    auto disc = std::make_shared<MNEllipseObject>();
    disc->initWithObjectsContainerAndUniqueIdentifierIfAvailable(shown, std::nullopt);
    disc->setMaskTransform(AffineTransform(80, 0, 0, 80, 150, 60));
    shown->addObject(disc);
    fill(disc, platform::Color::rgb(0.1, 0.6, 0.2));
    auto embedded = placed<MNEmbeddedDocumentObject>(Rect(400, 160, 240, 120));
    embedded->setEmbeddedDocument(document);
    embedded->setShowBackgroundColorFromEmbeddedDocument(true);
    embedded->setClipToObjectsContainerSizeOfEmbeddedDocument(true);

    // Bottom row (y 10 ... 140): one lens flare per layer kind.
    const std::int32_t kinds[4] = {MNLenseFlareStreakLayer::GodRay, MNLenseFlareStreakLayer::SplittedGodRay,
                                   MNLenseFlareStreakLayer::Ellipse, MNLenseFlareStreakLayer::SplittedEllipse};
    for (int i = 0; i < 4; ++i) {
        auto flare = placed<MNLenseFlareObject>(Rect(10 + 160 * i, 10, 130, 130));
        flare->setRandomSeed(77);
        const auto& layer = flare->streakLayers()[0];
        layer->setType(kinds[i]);
        layer->setStreakCount(i < 2 ? 12 : 6);
        layer->setStreakThickness(i < 2 ? 0.4 : 0.5);
        layer->setStreakAlpha(0.9);
    }

    auto composite = MNCompositor::
        imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, 1.0, 1.0, true, false, std::nullopt);
    ASSERT_TRUE(composite);
    const platform::Image image = composite->createCGImageRef();
    ASSERT_TRUE(image);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-contact-sheet.png"), image));
    auto at = [&](double x, double y) {
        const auto* p = image.data() + std::size_t(image.height() - 1 - int(y)) * image.bytesPerRow() + std::size_t(x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_GT(at(50, 400)[0], 180);   // the stretched image's blue quarter, top left
    EXPECT_GT(at(60, 320)[2], 180);   // its red quarter, bottom left
    EXPECT_GT(at(480, 350)[0], 150);  // the PDF page's blue square
    EXPECT_GT(at(160, 190)[2], 180);  // the stretched instance, red like its root
    EXPECT_GT(at(270, 190)[0], 180);  // the turned one, blue by its own style
    EXPECT_GT(at(480, 200)[0], 220);  // the embedded background, light blue
    EXPECT_GT(at(75, 75)[2], 150);    // the first flare's bright centre
    document->teardown();
}
