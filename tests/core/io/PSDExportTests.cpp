// Layered PSD export: PackBits, the file's structure read back byte by byte (layers, names,
// blend keys, pixels, the pad byte, sizes), the size refusals, and the file opened by programs
// we did not write (ImageMagick's identify, Pillow).

#include "ExportTestSupport.h"
#include "PSDTestReader.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/objects/MNImageObject.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace exporttest;

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

std::vector<std::int8_t> signedHeaders(const std::vector<std::uint8_t>& packed)
{
    std::vector<std::int8_t> out;
    for (auto b : packed)
        out.push_back(std::int8_t(b));
    return out;
}

std::shared_ptr<MNDocument> documentOfSize(platform::Size size)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    return document;
}

// Runs the job and reads its file back; the file is removed.
std::optional<psdtest::File> exportAndRead(const std::shared_ptr<MNDocument>& document,
                                           const std::shared_ptr<MNPSDExportControllerJob>& job,
                                           std::vector<std::uint8_t>* raw = nullptr)
{
    const RunResult result = exportJob(document, job);
    EXPECT_FALSE(result.error) << (result.error ? result.error->description() : "");
    auto data = readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    if (raw)
        *raw = data;
    std::string why;
    auto file = psdtest::read(data, &why);
    EXPECT_TRUE(file) << "the file does not read back: " << why;
    return file;
}

// R, G, B, A of a layer's pixel (x from the left, y from the top).
std::array<int, 4> layerPixel(const psdtest::Layer& layer, std::size_t x, std::size_t y)
{
    const std::size_t w = layer.right - layer.left;
    return {layer.channels[0][y * w + x], layer.channels[1][y * w + x], layer.channels[2][y * w + x],
            layer.channels[3][y * w + x]};
}

// A picture object showing the pixels (straight R G B A, rows top first) one point per pixel at
// the canvas origin.
std::shared_ptr<MNImageObject> pictureOf(const std::shared_ptr<MNObjectsContainer>& canvas, int width, int height,
                                         const std::vector<std::array<int, 4>>& pixels)
{
    std::vector<std::uint8_t> bgra;
    for (const auto& p : pixels) {
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[2]), std::uint8_t(p[3])));
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[1]), std::uint8_t(p[3])));
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[0]), std::uint8_t(p[3])));
        bgra.push_back(std::uint8_t(p[3]));
    }
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    image->setImageRef(platform::Image::createBGRAFromBytes(bgra.data(), width, height));
    image->setMaskTransform(platform::transformMakeScale(width, height));
    canvas->addObject(image);
    return image;
}

// What Pillow (Debian's python3-pil) says of a file: its size, mode, layer names, and the merged
// picture saved as a PNG.
std::string pillowReport(const std::string& psd, const std::string& png)
{
    const std::string script = R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
image.load()
print("size", image.size[0], image.size[1], image.mode)
image.save(sys.argv[2])
for layer in image.layers:
    print("layer", layer[0])
)";
    TemporaryFolder scripts;
    writeBytes(scripts.file("report.py"), script);
    return commandOutput(std::string(mondrel::test::kPython3) + " " + quoted(scripts.file("report.py")) + " " + quoted(psd) + " " + quoted(png) +
                         " 2>&1");
}

} // namespace

TEST(PSDExport, PackBitsRunsAndLiteralsAsTheFormatWantsThem)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
        std::vector<std::int8_t> headers; // the packed bytes read as signed
    };
    const std::vector<std::uint8_t> equal300(300, 7);
    const Case cases[] = {
        {"empty row", {}, {}},
        {"one byte", bytes({9}), {0, 9}},
        {"two equal bytes stay a literal", bytes({4, 4}), {1, 4, 4}},
        {"1 2 2 3 is one literal", bytes({1, 2, 2, 3}), {3, 1, 2, 2, 3}},
        {"1 2 2 2 3", bytes({1, 2, 2, 2, 3}), {0, 1, -2, 2, 0, 3}},
        {"300 equal bytes", equal300, {-127, 7, -127, 7, -43, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = MNPSDExportControllerJob::rlePackBitsInData(c.input.data(), c.input.size());
        EXPECT_EQ(signedHeaders(packed), c.headers);
        const auto unpacked = psdtest::unpackBits(packed.data(), packed.size());
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(*unpacked, c.input);
    }
    // Long literals are cut at 128 bytes, and nothing is ever larger than the worst case.
    std::mt19937 random(7);
    for (std::size_t length : {1u, 127u, 128u, 129u, 1000u, 30000u}) {
        std::vector<std::uint8_t> row(length);
        for (auto& b : row)
            b = std::uint8_t(random() % 3 == 0 ? 0 : random());
        const auto packed = MNPSDExportControllerJob::rlePackBitsInData(row.data(), row.size());
        EXPECT_LE(packed.size(), length + (length + 127) / 128);
        EXPECT_EQ(psdtest::unpackBits(packed.data(), packed.size()), row) << length;
        for (std::size_t i = 0; i < packed.size();) {
            const auto header = std::int8_t(packed[i]);
            ASSERT_NE(header, -128);
            i += header >= 0 ? std::size_t(header) + 2 : 2;
        }
    }
}

TEST(PSDExport, ChannelsAreUnpremultipliedClampedAndZeroWhereTransparent)
{
    // B G R A, premultiplied; the second pixel's colour exceeds its alpha (damaged bytes).
    const std::uint8_t pixels[] = {30, 20, 10, 255, 200, 100, 50, 40, 9, 9, 9, 0, 0, 0, 64, 128};
    const platform::Image image = platform::Image::createBGRAFromBytes(pixels, 4, 1);
    const auto blocks = MNPSDExportControllerJob::rleChannelBlocksForImage(image, 4, 1);
    std::vector<std::vector<std::uint8_t>> channels;
    for (const auto& block : blocks) {
        ASSERT_GE(block.size(), 4u);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[1], 1) << "PackBits";
        const std::size_t length = std::size_t(block[2]) << 8 | block[3];
        ASSERT_EQ(block.size(), 4 + length);
        channels.push_back(*psdtest::unpackBits(block.data() + 4, length));
    }
    EXPECT_EQ(channels[0], bytes({10, 255, 0, 127}));
    EXPECT_EQ(channels[1], bytes({20, 255, 0, 0}));
    EXPECT_EQ(channels[2], bytes({30, 255, 0, 0}));
    EXPECT_EQ(channels[3], bytes({255, 40, 0, 128}));
    // A picture a fraction of a pixel larger than the layer gives its bottom-left part.
    const std::uint8_t tall[] = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    const auto cropped = MNPSDExportControllerJob::rleChannelBlocksForImage(platform::Image::createBGRAFromBytes(tall, 2, 2), 1, 1);
    EXPECT_EQ(*psdtest::unpackBits(cropped[0].data() + 4, cropped[0].size() - 4), bytes({3}));
}

TEST(PSDExport, OneLayerPerVisiblePlaneOverAnOptionalBackgroundLayer)
{
    auto document = sceneDocument(platform::Size(200, 125));
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0.2, 0.4, 0.6));
    // The scene: background object, rectangle, ellipse (multiply), group at half opacity, a square,
    // a square drawn plus-lighter: six visible planes.
    struct Case {
        std::int32_t backgroundMode;
        bool backgroundObjects;
        std::vector<std::string> names;
        std::vector<std::string> blendKeys;
    };
    const Case cases[] = {
        {0, true, {"Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}, {"norm", "norm", "mul ", "norm", "norm", "norm"}},
        {1, true, {"", "Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"},
         {"norm", "norm", "norm", "mul ", "norm", "norm", "norm"}},
        {0, false, {"Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}, {"norm", "mul ", "norm", "norm", "norm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backgroundMode << " " << c.backgroundObjects);
        auto job = MNPSDExportControllerJob::create();
        job->setBackgroundColorMode(c.backgroundMode);
        job->setShowBackgroundObjects(c.backgroundObjects);
        const auto file = exportAndRead(document, job);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->version, 1);
        EXPECT_EQ(file->channelCount, 4);
        EXPECT_EQ(file->depth, 8);
        EXPECT_EQ(file->colorMode, 3);
        EXPECT_EQ(file->width, 200u);
        EXPECT_EQ(file->height, 125u);
        std::vector<std::string> names, keys;
        for (const auto& layer : file->layers) {
            names.push_back(layer.name);
            keys.push_back(layer.blendKey);
            EXPECT_EQ(layer.opacity, 255);
            EXPECT_EQ(layer.top, 0u);
            EXPECT_EQ(layer.left, 0u);
            EXPECT_EQ(layer.bottom, 125u);
            EXPECT_EQ(layer.right, 200u);
            ASSERT_EQ(layer.channelInfo.size(), 4u);
            EXPECT_EQ(layer.channelInfo[0].first, 0);
            EXPECT_EQ(layer.channelInfo[1].first, 1);
            EXPECT_EQ(layer.channelInfo[2].first, 2);
            EXPECT_EQ(layer.channelInfo[3].first, -1);
            const std::size_t nameBlock = (1 + layer.name.size() + 3) / 4 * 4;
            EXPECT_EQ(layer.extraDataLength, nameBlock + 32);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(keys, c.blendKeys) << "plus-lighter has no key of its own: normal";
        if (c.backgroundMode == 1) {
            EXPECT_EQ(layerPixel(file->layers[0], 3, 3), (std::array<int, 4>{51, 102, 153, 255}));
            EXPECT_EQ(layerPixel(file->layers[1], 100, 60)[3], 255) << "the background object covers the canvas";
        }
        // The red rectangle's layer: its colour where it is, nothing at all elsewhere.
        const auto at = std::find(names.begin(), names.end(), "Rectangle") - names.begin();
        const auto& rectangle = file->layers[std::size_t(at)];
        const auto inside = layerPixel(rectangle, 40, 85);
        EXPECT_NEAR(inside[0], 219, 2);
        EXPECT_NEAR(inside[1], 51, 2);
        EXPECT_EQ(inside[3], 255);
        EXPECT_EQ(layerPixel(rectangle, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    }
    document->teardown();
}

TEST(PSDExport, LayerPixelsAreStraightColoursWithTheirOwnTransparency)
{
    auto document = documentOfSize({4, 2});
    auto canvas = document->primaryObjectsContainer();
    pictureOf(canvas, 4, 2,
              {{10, 20, 30, 255}, {200, 100, 50, 255}, {90, 90, 90, 0}, {255, 0, 0, 128},
               {40, 40, 40, 255}, {40, 40, 40, 255}, {40, 40, 40, 255}, {40, 40, 40, 255}});
    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->layers.size(), 1u);
    const auto& layer = file->layers[0];
    EXPECT_EQ(layerPixel(layer, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(layerPixel(layer, 1, 0), (std::array<int, 4>{200, 100, 50, 255}));
    EXPECT_EQ(layerPixel(layer, 2, 0), (std::array<int, 4>{0, 0, 0, 0})) << "clear pixels are zero in every channel";
    EXPECT_EQ(layerPixel(layer, 3, 0), (std::array<int, 4>{255, 0, 0, 128}));
    EXPECT_EQ(layerPixel(layer, 2, 1), (std::array<int, 4>{40, 40, 40, 255}));
    // The merged picture holds the same straight colours.
    ASSERT_EQ(file->merged.size(), 4u);
    EXPECT_EQ(file->merged[0][1], 200);
    EXPECT_EQ(file->merged[3][2], 0);
    EXPECT_EQ(file->merged[3][3], 128);
    EXPECT_EQ(file->merged[0][3], 255);
    document->teardown();
}

TEST(PSDExport, AnOddLengthOfRecordsAndChannelsIsPaddedAndCounted)
{
    // One layer of 4 x 1 pixels: a red row of four different values packs into 5 bytes, the
    // other channels into 2, so records and channel data have an odd length.
    for (bool odd : {true, false}) {
        SCOPED_TRACE(odd);
        auto document = documentOfSize({4, 1});
        pictureOf(document->primaryObjectsContainer(), 4, 1,
                  odd ? std::vector<std::array<int, 4>>{{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}}
                      : std::vector<std::array<int, 4>>(4, {10, 0, 0, 255}));
        auto job = MNPSDExportControllerJob::create();
        job->setBackgroundColorMode(0);
        const auto file = exportAndRead(document, job);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->padded, odd);
        EXPECT_EQ(file->layerInfoLength % 2, 0u);
        EXPECT_EQ(file->sectionLength, file->layerInfoLength + 8);
        document->teardown();
    }
}

TEST(PSDExport, LayerNamesFollowTheGroupsAndAreCutToASCII)
{
    auto document = documentOfSize({60, 60});
    auto canvas = document->primaryObjectsContainer();
    auto outer = MNGroupObject::create(canvas);
    auto inner = MNGroupObject::create(canvas);
    inner->setUserName(std::string("Logo"));
    auto star = shape<MNStarObject>(canvas, platform::Rect(5, 5, 40, 40), platform::Color::rgb(1, 0, 0), false);
    star->setUserName(std::string("Star"));
    inner->addSubObject(star);
    outer->addSubObject(inner);
    canvas->addObject(outer);
    EXPECT_EQ(MNPSDExportControllerJob::layerNameForObject(star), "Star <- Logo <- Group");
    star->setUserName(std::nullopt);
    EXPECT_EQ(MNPSDExportControllerJob::layerNameForObject(star), "Star <- Logo <- Group") << "the kind when there is no name";

    const auto stored = [](const std::string& name) {
        const auto block = MNPSDExportControllerJob::pascalLayerNameBytes(name);
        EXPECT_EQ(block.size() % 4, 0u);
        return std::string(block.begin() + 1, block.begin() + 1 + block[0]);
    };
    EXPECT_EQ(stored(""), "");
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("").size(), 4u);
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("abc").size(), 4u);
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("abcd").size(), 8u);
    EXPECT_EQ(stored("Caf\xC3\xA9 \xE2\x98\x95"), "Caf? ?") << "one ? per character";
    EXPECT_EQ(stored("tab\there"), "tab?here");
    EXPECT_EQ(stored(std::string(300, 'x')), std::string(240, 'x'));

    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    star->setUserName(std::string("St\xC3\xA4r"));
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->layers.size(), 1u) << "a group without combine mode adds no plane of its own";
    EXPECT_EQ(file->layers[0].name, "St?r <- Logo <- Group");
    document->teardown();
}

TEST(PSDExport, SizesFollowTheZoomAndVersionOneRefusesMoreThan30000Pixels)
{
    // 101 x 101 points at zoom 1.5: 151 x 151 pixels (151.5 rounded down) in the header, every
    // layer and the merged picture.
    auto document = documentOfSize({101, 101});
    shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(0, 0, 50, 50), platform::Color::rgb(1, 0, 0));
    auto job = MNPSDExportControllerJob::create();
    job->setZoomFactor(1.5);
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 151u);
    EXPECT_EQ(file->height, 151u);
    for (const auto& layer : file->layers) {
        EXPECT_EQ(layer.right, 151u);
        EXPECT_EQ(layer.bottom, 151u);
    }
    // The rectangle lies at the bottom left: its layer is red there (its middle, 25 points from
    // the corner, is pixel 37 from the left and the bottom) and clear at the top right.
    const auto& rectangle = file->layers.back();
    EXPECT_EQ(layerPixel(rectangle, 37, 150 - 37), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(layerPixel(rectangle, 150, 0)[3], 0);
    document->teardown();

    // The format's own limit: 30000 pixels a side ("Export" 1501, no file); exactly 30000 is fine.
    struct Case {
        platform::Size canvas;
        double zoom;
        bool refused;
    };
    for (const Case& c : {Case{{30001, 10}, 1, true}, Case{{10, 15001}, 2, true}, Case{{30000, 10}, 1, false},
                          Case{{40000, 10}, 1, true}}) {
        SCOPED_TRACE(c.canvas.width);
        auto large = documentOfSize(c.canvas);
        auto sized = MNPSDExportControllerJob::create();
        sized->setZoomFactor(c.zoom);
        const RunResult result = exportJob(large, sized);
        const std::string path = sized->temporaryURLToSaveExecuteWithDocumentResultTo();
        EXPECT_EQ(bool(result.error), c.refused);
        if (c.refused) {
            EXPECT_EQ(result.error->domain, "Export");
            EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeError);
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_TRUE(fs::exists(path));
        }
        fs::remove(path);
        large->teardown();
    }
}

TEST(PSDExport, AFileThatCannotBeWrittenIsAnError)
{
    auto document = sceneDocument(platform::Size(60, 40));
    auto job = MNPSDExportControllerJob::create();
    fs::create_directories(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const RunResult result = exportJob(document, job);
    fs::remove_all(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    document->teardown();
}

// ImageMagick lists the merged picture and every layer with its size; Pillow opens the file,
// names the layers and gives a merged picture equal to our PNG export.
TEST(PSDExport, ProgramsWeDidNotWriteReadTheFile)
{
    TemporaryFolder folder;
    auto document = sceneDocument(platform::Size(240, 150));
    document->primaryObjectsContainer()->setBackgroundColor(platform::Color::rgb(0.9, 0.95, 1.0));
    auto job = MNPSDExportControllerJob::create();
    const RunResult result = exportJob(document, job);
    ASSERT_FALSE(result.error);
    const std::string psd = folder.file("scene.psd");
    fs::rename(job->temporaryURLToSaveExecuteWithDocumentResultTo(), psd);

    std::istringstream lines(commandOutput(std::string(mondrel::test::kIdentify) + " -format '%w %h\\n' " + quoted(psd) + " 2>/dev/null"));
    std::vector<std::string> sizes;
    for (std::string line; std::getline(lines, line);)
        sizes.push_back(line);
    // The merged picture, then the background colour layer and the six plane layers.
    ASSERT_EQ(sizes.size(), 8u) << commandOutput(std::string(mondrel::test::kIdentify) + " " + quoted(psd) + " 2>&1");
    for (const auto& size : sizes)
        EXPECT_EQ(size, "240 150");

    const std::string merged = folder.file("merged.png");
    const std::string report = pillowReport(psd, merged);
    EXPECT_NE(report.find("size 240 150 RGBA"), std::string::npos) << report;
    std::vector<std::string> names;
    std::istringstream reportLines(report);
    for (std::string line; std::getline(reportLines, line);)
        if (line.rfind("layer ", 0) == 0)
            names.push_back(line.substr(6));
    EXPECT_EQ(names, (std::vector<std::string>{"", "Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}))
        << report;

    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    const platform::Image ours = HVImageHelper::createImageRefFromFile(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    const platform::Image theirs = HVImageHelper::createImageRefFromFile(merged);
    ASSERT_FALSE(theirs.isNull()) << report;
    ASSERT_EQ(theirs.width(), ours.width());
    ASSERT_EQ(theirs.height(), ours.height());
    int far = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const Pixel p = pixelAt(ours, x, y);
            const Pixel q = pixelAt(theirs, x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)}) > 3)
                ++far;
        }
    EXPECT_LT(far, ours.width() * ours.height() / 200);
    if (const char* pictures = mondrel::test::keptPicturesFolder()) {
        fs::create_directories(pictures);
        fs::copy_file(merged, fs::path(pictures) / "scene-psd-merged-by-pillow.png", fs::copy_options::overwrite_existing);
        fs::copy_file(psd, fs::path(pictures) / "scene.psd", fs::copy_options::overwrite_existing);
    }
    document->teardown();
}
