// The PDF object: aspect from the first page, bitmaps at the asked size, kept bytes through
// save, copy, export and undo, hostile bytes, and a rendering through the compositor written
// for a person to look at (mondrel-pdf-object-1x.png and -2x.png).

#include "ObjectsTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/objects/MNPDFObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/PdfDocument.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <array>
#include <filesystem>
#include <fstream>

using platform::AffineTransform;
using platform::Rect;
using platform::Size;
namespace fs = std::filesystem;

namespace {

// A page of the size: left half red, right half blue, a white square in the lower left corner.
std::vector<std::uint8_t> pdfPage(Size size)
{
    auto context = platform::GraphicsContext::createPDF(Rect(0, 0, size.width, size.height));
    context->setFillColor(platform::Color::rgb(1, 0, 0));
    context->fillRect(Rect(0, 0, size.width / 2, size.height));
    context->setFillColor(platform::Color::rgb(0, 0, 1));
    context->fillRect(Rect(size.width / 2, 0, size.width / 2, size.height));
    context->setFillColor(platform::Color::rgb(1, 1, 1));
    context->fillRect(Rect(0, 0, size.height / 4, size.height / 4));
    context->close();
    return context->outputData();
}

class PdfObjects : public objectstest::Canvas {
protected:
    std::shared_ptr<MNPDFObject> pdfObject(const std::vector<std::uint8_t>& bytes, Rect frame = Rect(0, 0, 200, 100))
    {
        auto object = make<MNPDFObject>();
        object->setPdfData(bytes);
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        return object;
    }
};

} // namespace

TEST_F(PdfObjects, TheFirstPageGivesTheAspectAndFillsABitmapOfTheAskedSize)
{
    auto object = pdfObject(pdfPage(Size(200, 100)));
    EXPECT_FLOAT_EQ(object->proposedAspectRatio(), 2.0f);
    // The bitmap is asked at device resolution.
    const Size asked =
        object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt, 2.0, nullptr);
    EXPECT_DOUBLE_EQ(asked.width, 400);
    EXPECT_DOUBLE_EQ(asked.height, 200);
    auto bitmap = object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        asked, std::nullopt, "", nullptr, nullptr);
    ASSERT_TRUE(bitmap);
    const platform::Image image = bitmap->createCGImageRef();
    EXPECT_EQ(image.width(), 400);
    EXPECT_EQ(image.height(), 200);
    const auto* top = image.data();
    const auto* bottomRight = image.data() + std::size_t(199) * image.bytesPerRow() + 399 * 4;
    EXPECT_EQ(top[3], 255);
    EXPECT_EQ(bottomRight[3], 255);

    // 100.2 x 50.7 points give a bitmap of 101 x 51 pixels.
    auto odd = object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        Size(100.2, 50.7), std::nullopt, "", nullptr, nullptr);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->createCGImageRef().width(), 101);
    EXPECT_EQ(odd->createCGImageRef().height(), 51);
}

TEST_F(PdfObjects, BytesAreKeptThroughSaveCopyExportAndUndo)
{
    const auto first = pdfPage(Size(200, 100));
    const auto second = pdfPage(Size(50, 100));
    auto object = pdfObject(first);

    auto copied = std::dynamic_pointer_cast<MNPDFObject>(object->copy());
    EXPECT_EQ(copied->pdfData(), object->pdfData()); // shared, not duplicated

    // Saved in a document and read back twice: the same bytes each time.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->addObject(copied);
    auto saved = MNDocument::archiveDocument(document);
    ASSERT_TRUE(saved);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*saved));
    ASSERT_TRUE(reopened);
    auto reread = std::dynamic_pointer_cast<MNPDFObject>(reopened->primaryObjectsContainer()->objects().at(0));
    ASSERT_TRUE(reread && reread->pdfData());
    EXPECT_EQ(*reread->pdfData(), first);
    auto savedAgain = MNDocument::archiveDocument(reopened);
    auto again = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*savedAgain));
    EXPECT_EQ(*std::dynamic_pointer_cast<MNPDFObject>(again->primaryObjectsContainer()->objects().at(0))->pdfData(), first);
    for (const auto& d : {document, reopened, again})
        d->teardown();

    EXPECT_TRUE(object->canExportContentsAsFile());
    EXPECT_EQ(object->fileSuffixForExportContents(), "pdf");
    const std::string path = mondrel::test::scratchPath("mondrel-pdf-object-export.pdf");
    ASSERT_TRUE(object->exportContentsToURL(path));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), first);

    object->setPdfData(second);
    EXPECT_FLOAT_EQ(object->proposedAspectRatio(), 0.5f);
    undo->undo();
    EXPECT_EQ(*object->pdfData(), first);
    EXPECT_FLOAT_EQ(object->proposedAspectRatio(), 2.0f);

    // No bytes: nothing to export, a null value in the archive.
    auto empty = make<MNPDFObject>(false);
    EXPECT_FALSE(empty->canExportContentsAsFile());
    EXPECT_FALSE(objectstest::roundTrip(empty)->pdfData());
}

TEST_F(PdfObjects, HostileBytesDrawNothingKeepTheBytesAndProposeTheSquare)
{
    const auto good = pdfPage(Size(200, 100));
    const std::string garbage = "%PDF-1.7 and then nothing that makes sense";
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"garbage", std::vector<std::uint8_t>(garbage.begin(), garbage.end())},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 3))},
        {"one byte", {0x25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = pdfObject(c.bytes);
        EXPECT_FALSE(object->pdfDocumentRef());
        ASSERT_TRUE(object->pdfLoadingError());
        EXPECT_EQ(object->pdfLoadingError()->domain, platform::PdfDocument::kErrorDomain);
        EXPECT_FLOAT_EQ(object->proposedAspectRatio(), 1.0f);
        auto bitmap = object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
            Size(40, 20), std::nullopt, "", nullptr, nullptr);
        ASSERT_TRUE(bitmap);
        const platform::Image image = bitmap->createCGImageRef();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += image.data()[std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4 + 3] != 0;
        EXPECT_EQ(opaque, 0);
        // The failure is remembered for these bytes, and the bytes go back into the file.
        EXPECT_EQ(object->pdfLoadingError(), object->pdfLoadingError());
        auto reread = objectstest::roundTrip(std::dynamic_pointer_cast<MNPDFObject>(object->copy()));
        ASSERT_TRUE(reread && reread->pdfData());
        EXPECT_EQ(*reread->pdfData(), c.bytes);
    }
    // Asking for a bitmap beyond any context gives none rather than a huge allocation.
    auto object = pdfObject(good);
    EXPECT_FALSE(object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        Size(1e6, 10), std::nullopt, "", nullptr, nullptr));
}

TEST_F(PdfObjects, RendersSharpThroughTheCompositorAtEveryScale)
{
    pdfObject(pdfPage(Size(200, 100)), Rect(10, 10, 200, 100));
    // Stretched: the page drawn into a tall box.
    pdfObject(pdfPage(Size(200, 100)), Rect(230, 10, 60, 120));
    canvas->setSizeWithoutMovingObjects(Size(300, 140));
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto compositor = MNCompositor::create(canvas, nullptr, 2);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(scale);
        auto composite = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
        compositor->teardown();
        ASSERT_TRUE(composite);
        const platform::Image image = composite->createCGImageRef();
        ASSERT_EQ(image.width(), int(300 * scale));
        const std::string name = mondrel::test::picturePath("mondrel-pdf-object-") + std::to_string(int(scale)) + "x.png";
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(name, image));
        // BGRA at a canvas point (y up).
        auto at = [&](double x, double y) {
            const auto* p = image.data() + std::size_t(image.height() - 1 - int(y * scale)) * image.bytesPerRow() +
                            std::size_t(x * scale) * 4;
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_GT(at(80, 80)[2], 200);  // red left half
        EXPECT_LT(at(80, 80)[0], 60);
        EXPECT_GT(at(180, 80)[0], 200); // blue right half
        EXPECT_GT(at(15, 15)[1], 200);  // white square at the lower left of the page
        EXPECT_LT(at(5, 5)[3], 40);     // outside the object
        EXPECT_GT(at(250, 100)[2], 200); // the stretched page, red left
        EXPECT_GT(at(280, 100)[0], 200); // and blue right
    }
}
