// A document of shapes saved, reopened and rendered by a compositor at contents scale 1 and 2,
// compared with kept pictures. Set MONDREL_WRITE_COMPOSITOR_FIXTURES=1 to write the pictures
// again after a deliberate change of the drawing.

#include "CompositorSceneDocument.h"

#include "core/model/MNDocument.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include "support/SourceTree.h"
#include "tests/support/TestOutput.h"

using namespace compositortest;
using platform::Color;
using platform::Rect;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<MNDocument> savedAndReopened(const std::shared_ptr<MNDocument>& document)
{
    const fs::path folder = fs::temp_directory_path() / ("compositor-document-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "scene.mondrel").string();
    auto written = MNDocument::writeDocumentToPath(document, path);
    EXPECT_TRUE(written) << written.error().description();
    auto read = MNDocument::readDocumentFromPath(path);
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    fs::remove_all(folder);
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, double scale)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setContentsScale(scale);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

// Share of pixels whose channels all lie within `tolerance` of the other picture's.
double matchingShare(const platform::Image& a, const platform::Image& b, int tolerance)
{
    if (a.width() != b.width() || a.height() != b.height())
        return 0;
    std::size_t matching = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = a.data() + std::size_t(y) * a.bytesPerRow();
        const auto* rowB = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width(); ++x) {
            bool same = true;
            for (int c = 0; c < 4; ++c)
                same = same && std::abs(int(rowA[x * 4 + c]) - int(rowB[x * 4 + c])) <= tolerance;
            matching += same;
        }
    }
    return double(matching) / double(std::size_t(a.width()) * std::size_t(a.height()));
}

// BGRA of one pixel at a canvas point (y up, the first stored row is the top) at the scale.
std::array<int, 4> pixelAt(const platform::Image& image, double x, double y, double scale)
{
    const int px = int(x * scale);
    const int py = image.height() - 1 - int(y * scale);
    const auto* p = image.data() + std::size_t(py) * image.bytesPerRow() + std::size_t(px) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(CompositorDocument, ASavedDocumentOfShapesRendersTheSameAfterReopeningAtBothScales)
{
    auto original = sceneDocument();
    auto reopened = savedAndReopened(original);
    ASSERT_TRUE(reopened);
    auto canvas = reopened->primaryObjectsContainer();
    ASSERT_EQ(canvas->objects().size(), original->primaryObjectsContainer()->objects().size());

    const bool writeFixtures = std::getenv("MONDREL_WRITE_COMPOSITOR_FIXTURES") != nullptr;
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const auto image = render(canvas, scale);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), int(320 * scale));
        EXPECT_EQ(image.height(), int(200 * scale));
        const std::string name = "compositor-scene-" + std::to_string(int(scale)) + "x.png";
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-") + name, image));

        // The original and the reopened document draw alike.
        const auto fromOriginal = render(original->primaryObjectsContainer(), scale);
        EXPECT_GE(matchingShare(image, fromOriginal, 0), 0.9999);

        // Where things are: the background, the red rectangle, the hole of the subtracted
        // circle showing the background, the square around it.
        const auto background = pixelAt(image, 310, 5, scale);
        EXPECT_NEAR(background[2], 245, 3); // red of (0.96, 0.94, 0.88)
        const auto red = pixelAt(image, 30, 30, scale);
        EXPECT_GT(red[2], 200);
        EXPECT_LT(red[1], 80);
        EXPECT_EQ(pixelAt(image, 160, 145, scale), background);
        const auto square = pixelAt(image, 125, 180, scale);
        EXPECT_LT(square[2], 60);

        const fs::path fixture = fs::path(MONDREL_FIXTURES_DIR) / "render" / name;
        if (writeFixtures) {
            fs::create_directories(fixture.parent_path());
            ASSERT_TRUE(platform::ImageEncoder::writePNGFile(fixture.string(), image));
            continue;
        }
        auto kept = platform::ImageDecoder::decodeFile(fixture.string());
        ASSERT_TRUE(kept) << "missing fixture " << fixture;
        // Anti-aliased edges may differ slightly between drawing back ends.
        EXPECT_GE(matchingShare(image, kept->image, 6), 0.995) << fixture;
    }
}
