// The image object: its measured numbers, placement and corner clipping, the archive that keeps
// the bytes it was read from, undo of its setters, bad image bytes, and a rendering through the
// compositor written for a person to look at (mondrel-image-object-1x.png and -2x.png).

#include "ObjectsTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using platform::AffineTransform;
using platform::Rect;
using platform::Size;
namespace fs = std::filesystem;

// A w x h picture: a colour per quadrant (so placement shows), alpha everywhere `alpha`.
platform::Image picture(int w, int h, std::uint8_t alpha = 255)
{
    std::vector<std::uint8_t> bytes(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &bytes[(std::size_t(y) * w + x) * 4];
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const std::uint8_t r = right ? 230 : 40, g = bottom ? 200 : 60, b = right != bottom ? 40 : 220;
            p[0] = std::uint8_t(b * alpha / 255);
            p[1] = std::uint8_t(g * alpha / 255);
            p[2] = std::uint8_t(r * alpha / 255);
            p[3] = alpha;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), w, h);
}

platform::ValueData archived(const std::shared_ptr<platform::Object>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    EXPECT_TRUE(bytes.ok());
    return bytes ? *bytes : platform::ValueData();
}

// Writes base keys plus whatever the test adds, read back as an image object.
class KeysWriter : public MNImageObject {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info = platform::ClassBuilder<KeysWriter>("MNTestKeysWriter_MNImageObject",
                                                                                    MNImageObject::classInfo())
                                                      .supportsSecureCoding()
                                                      .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Once read back it is an ordinary image object.
        if (!write)
            return MNImageObject::encodeWithCoder(coder);
        MNBaseAffineTransformRectObject::encodeWithCoder(coder);
        write(coder);
    }
};

std::shared_ptr<MNImageObject> readFromKeys(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeysWriter>();
    writer->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    writer->write = std::move(write);
    return objectstest::roundTrip<MNImageObject>(writer);
}

std::optional<platform::ValueData> bytesOf(const platform::ValueData& archive, const char* key)
{
    // Read back through an image object: the kept bytes are what the file held.
    auto read = platform::KeyedUnarchiver::unarchivedObject(archive, {"MNImageObject", "MNTestKeysWriter_MNImageObject"});
    if (!read)
        return std::nullopt;
    auto image = read->objectAs<MNImageObject>();
    if (!image)
        return std::nullopt;
    return std::string_view(key) == "imageData" ? image->imageData() : image->maskImageData();
}

// A PNG that announces a width x height picture and holds no pixel data (a correct header).
platform::ValueData pngHeaderAnnouncing(std::uint32_t width, std::uint32_t height)
{
    auto crc = [](const std::uint8_t* p, std::size_t n) {
        std::uint32_t c = 0xffffffffu;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    auto be = [](platform::ValueData& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(std::uint8_t(v >> shift));
    };
    platform::ValueData out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    platform::ValueData chunk{'I', 'H', 'D', 'R'};
    be(chunk, width);
    be(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    be(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    be(out, crc(chunk.data(), chunk.size()));
    return out;
}

class ImageObjects : public objectstest::Canvas {
protected:
    std::shared_ptr<MNImageObject> imageObject(const platform::Image& image, Rect frame = Rect(0, 0, 200, 100))
    {
        auto object = make<MNImageObject>();
        object->setImageRef(image);
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        return object;
    }
};

} // namespace

TEST_F(ImageObjects, SizeStringFollowsTheEnhancedImageAndUndoBringsItBack)
{
    auto object = imageObject(picture(640, 480));
    EXPECT_EQ(object->realImageSizeString(), "640 x 480");
    object->setEnhancedImageRef(picture(1280, 960));
    EXPECT_EQ(object->realImageSizeString(), "1280 x 960");
    EXPECT_EQ(object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt, 2.0,
                                                                                                           nullptr),
              Size(1280, 960));
    // The proposed aspect and maximum scale stay those of the image itself.
    EXPECT_FLOAT_EQ(object->proposedAspectRatio(), 640.0f / 480.0f);
    EXPECT_EQ(object->proposedMaximumScale(), Size(640, 480));
    undo->undo();
    EXPECT_EQ(object->realImageSizeString(), "640 x 480");
    object->setScaleToImageSize();
    EXPECT_EQ(object->scale(), Size(640, 480));
}

TEST_F(ImageObjects, AbsentKeysKeepTheCreationValues)
{
    auto bare = readFromKeys([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->imageRefIsOpaque());
    EXPECT_FLOAT_EQ(bare->edgeRelativeRadius(), 0.25f);
    EXPECT_EQ(bare->scaleMode(), 0);
    EXPECT_EQ(bare->edgeMode(), 0);
    EXPECT_FALSE(bare->imageRef());
    EXPECT_FALSE(bare->imageData());
    EXPECT_FALSE(bare->canExportContentsAsFile());

    auto hostile = readFromKeys([](platform::KeyedArchiver& c) {
        c.encodeFloat(std::nanf(""), "edgeRelativeRadius");
        c.encodeInt32(99, "edgeMode");
        c.encodeInt32(-3, "scaleMode");
    });
    ASSERT_TRUE(hostile);
    EXPECT_FLOAT_EQ(hostile->edgeRelativeRadius(), 0.25f);
    hostile->setImageRef(picture(20, 10));
    // Unknown corner styles and placements draw the bitmap without a clip and without a crash.
    std::shared_ptr<MNPathDescriptor> clip;
    EXPECT_TRUE(hostile->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        Size(20, 10), std::nullopt, "", nullptr, &clip));
    EXPECT_FALSE(clip);
}

TEST_F(ImageObjects, SavingAgainWritesTheKeptBytesUnchanged)
{
    const auto png = HVImageHelper::pngDataFromCGImageRef(picture(32, 16, 200));
    const auto maskPng = HVImageHelper::pngDataFromCGImageRef(picture(32, 16));
    auto first = readFromKeys([&](platform::KeyedArchiver& c) {
        c.encodeBytes(png, "imageData");
        c.encodeBytes(maskPng, "maskImageData");
        c.encodeBool(false, "isOpaque");
    });
    ASSERT_TRUE(first);
    // Saved twice without a reader in between: the bytes go back as they came.
    const auto once = archived(first);
    auto second = objectstest::roundTrip<MNImageObject>(first);
    const auto twice = archived(second);
    EXPECT_EQ(bytesOf(once, "imageData"), png);
    EXPECT_EQ(bytesOf(twice, "imageData"), png);
    EXPECT_EQ(bytesOf(twice, "maskImageData"), maskPng);
    EXPECT_FALSE(second->imageRefIsOpaque());
    EXPECT_EQ(second->realImageSizeString(), "32 x 16");
    // Decoding keeps the bytes too.
    EXPECT_EQ(bytesOf(archived(second), "imageData"), png);

    // A replaced image and a copy write the encoding of their pixels.
    auto copy = std::dynamic_pointer_cast<MNImageObject>(second->copy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->imageData());
    EXPECT_FALSE(copy->imageRefIsOpaque());
    const auto copied = bytesOf(archived(copy), "imageData");
    ASSERT_TRUE(copied);
    EXPECT_EQ(HVImageHelper::createImageRefFromPNGData(*copied).width(), 32);
    second->setImageRef(picture(8, 8));
    const auto replaced = bytesOf(archived(second), "imageData");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(HVImageHelper::createImageRefFromPNGData(*replaced).width(), 8);
    // With a mask held the opacity is not measured: the mask may cut holes.
    EXPECT_FALSE(second->imageRefIsOpaque());
}

TEST_F(ImageObjects, BrokenImageBytesGiveAnEmptyImageAndAreKept)
{
    auto png = HVImageHelper::pngDataFromCGImageRef(picture(64, 64));
    const std::vector<std::pair<const char*, platform::ValueData>> cases = {
        {"truncated", platform::ValueData(png.begin(), png.begin() + png.size() / 2)},
        {"garbage", platform::ValueData{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"empty", platform::ValueData{}},
        // Beyond the decoder's budget: refused from the header, before any pixel memory.
        {"too wide", pngHeaderAnnouncing(70000, 10)},
        {"too many pixels", pngHeaderAnnouncing(40000, 40000)},
    };
    for (const auto& entry : cases) {
        // Plain references rather than a structured binding, which Clang 14 cannot capture in
        // the lambda below.
        const char* const name = entry.first;
        const platform::ValueData& bytes = entry.second;
        SCOPED_TRACE(name);
        auto object = readFromKeys([&](platform::KeyedArchiver& c) {
            c.encodeBytes(bytes, "imageData");
            c.encodeBytes(bytes, "maskImageData");
            c.encodeInt32(MNImageObject::EdgeModeRound, "edgeMode");
        });
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->imageRef());
        EXPECT_FALSE(object->imageRef()); // remembered, not decoded per frame
        EXPECT_FALSE(object->maskImageRef());
        EXPECT_EQ(object->realImageSizeString(), "0 x 0");
        EXPECT_FALSE(object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
            Size(64, 64), std::nullopt, "", nullptr, nullptr));
        // Nothing the file held is lost on the next save.
        EXPECT_EQ(bytesOf(archived(object), "imageData"), bytes);
        EXPECT_EQ(bytesOf(archived(object), "maskImageData"), bytes);
        EXPECT_EQ(object->edgeMode(), MNImageObject::EdgeModeRound);
    }
}

TEST_F(ImageObjects, ABrokenImageInADocumentLosesNothingElse)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(rect);
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    auto png = HVImageHelper::pngDataFromCGImageRef(picture(40, 40));
    image->setImageData(platform::ValueData(png.begin(), png.begin() + 60));
    canvas->addObject(image);
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    auto objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNRectObject>(objects[0]));
    auto readImage = std::dynamic_pointer_cast<MNImageObject>(objects[1]);
    ASSERT_TRUE(readImage);
    EXPECT_FALSE(readImage->imageRef());
    EXPECT_EQ(readImage->imageData()->size(), 60u);

    // A seed for the document reader's fuzz target, when asked.
    if (const char* folder = std::getenv("MONDREL_WRITE_DOCUMENT_SEEDS")) {
        fs::create_directories(folder);
        std::ofstream(fs::path(folder) / "broken-image-object.mondrel", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
    document->teardown();
    reopened->teardown();
}

TEST_F(ImageObjects, SettersAreUndoableAndTheSameImageRecordsNothing)
{
    const auto first = picture(10, 10);
    auto object = imageObject(first);
    undo->removeAllActions();
    object->setImageRef(first);
    EXPECT_FALSE(undo->canUndo());

    object->setImageRef(picture(5, 5, 0));
    EXPECT_FALSE(object->imageRefIsOpaque());
    object->setEdgeMode(MNImageObject::EdgeModeStraight);
    object->setEdgeRelativeRadius(0.5f);
    object->setScaleMode(MNImageObject::ScaleModeFit);
    object->setMaskImageRef(picture(5, 5));
    EXPECT_EQ(reports->count("will edgeRelativeRadius"), 1u);
    EXPECT_EQ(reports->count("will edgeMode"), 0u); // the pop-up is not animateable

    for (int i = 0; i < 5; ++i)
        undo->undo();
    EXPECT_EQ(object->imageRef().width(), 10);
    EXPECT_TRUE(object->imageRefIsOpaque());
    EXPECT_FALSE(object->imageData());
    EXPECT_FALSE(object->maskImageRef());
    EXPECT_EQ(object->edgeMode(), 0);
    EXPECT_FLOAT_EQ(object->edgeRelativeRadius(), 0.25f);
    EXPECT_EQ(object->scaleMode(), 0);
}

TEST_F(ImageObjects, ClipPathsFollowPlacementAndCornerStyle)
{
    auto object = imageObject(picture(400, 200), Rect(0, 0, 100, 100));
    struct Case
    {
        std::int32_t scale, edge;
        bool clipped;
        Rect bounds; // in image pixels
    };
    const Case cases[] = {
        {MNImageObject::ScaleModeStretch, MNImageObject::EdgeModeNone, false, {}},
        {MNImageObject::ScaleModeFit, MNImageObject::EdgeModeNone, false, {}},
        // Fill of a square object by a 2:1 picture: the middle square of the picture stays.
        {MNImageObject::ScaleModeFillFit, MNImageObject::EdgeModeNone, true, Rect(100, 0, 200, 200)},
        {MNImageObject::ScaleModeFillFit, MNImageObject::EdgeModeRound, true, Rect(100, 0, 200, 200)},
        // Stretch: the object's rectangle taken into pixels.
        {MNImageObject::ScaleModeStretch, MNImageObject::EdgeModeRound, true, Rect(0, 0, 400, 200)},
        {MNImageObject::ScaleModeFit, MNImageObject::EdgeModeStraight, true, Rect(0, 0, 400, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " edge " << c.edge);
        object->setScaleMode(c.scale);
        object->setEdgeMode(c.edge);
        std::shared_ptr<MNPathDescriptor> clip;
        auto bitmap = object->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
            Size(400, 200), std::nullopt, "", nullptr, &clip);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->size(), Size(400, 200));
        EXPECT_EQ(bool(clip), c.clipped);
        if (clip && clip->pathRef()) {
            const Rect box = clip->pathRef()->pathBoundingBox();
            EXPECT_NEAR(box.origin.x, c.bounds.origin.x, 1e-3);
            EXPECT_NEAR(box.size.width, c.bounds.size.width, 1e-3);
            EXPECT_NEAR(box.size.height, c.bounds.size.height, 1e-3);
        }
    }
    // A relative radius of 1 reaches half the shorter side and no more: the round corners of a
    // square make a circle, whose path stays inside the square.
    object->setScaleMode(MNImageObject::ScaleModeFillFit);
    object->setEdgeMode(MNImageObject::EdgeModeRound);
    object->setEdgeRelativeRadius(1.0f);
    auto circle = object->clipPathForObjectSize(Size(100, 100));
    ASSERT_TRUE(circle);
    EXPECT_FALSE(circle->containsPoint(platform::Point(102, 2)));
    EXPECT_TRUE(circle->containsPoint(platform::Point(200, 100)));
    EXPECT_TRUE(circle->containsPoint(platform::Point(101, 100)));
}

TEST_F(ImageObjects, PresetCategoriesDependOnOpacityAndMask)
{
    auto object = imageObject(picture(4, 4));
    EXPECT_TRUE(object->isCompatibleToFilterPresetCategory("ImageEffects"));
    EXPECT_FALSE(object->isCompatibleToFilterPresetCategory("Shapes"));
    object->setMaskImageRef(picture(4, 4));
    EXPECT_FALSE(object->isCompatibleToFilterPresetCategory("ImageEffects"));
    EXPECT_TRUE(object->isCompatibleToFilterPresetCategory("Shapes"));
    EXPECT_FALSE(MNImageObject::classIsCompatibleToFilterPresetCategory("Backgrounds"));
    EXPECT_TRUE(MNImageObject::classIsCompatibleToFilterPresetCategory("Images"));
    EXPECT_TRUE(object->canExportContentsAsFile());
    const std::string path = mondrel::test::scratchPath("mondrel-image-object-export.png");
    ASSERT_TRUE(object->exportContentsToURL(path));
    EXPECT_GT(fs::file_size(path), 0u);
    fs::remove(path);
}

TEST_F(ImageObjects, InspectorHasTheBorderGroupAndTheImageSections)
{
    auto object = imageObject(picture(4, 4));
    const auto list = object->customPropertyEditDictionaries();
    objectstest::expectEveryTextIsLocalized(list, "image");
    std::vector<std::string> identifiers;
    for (const auto& entry : list)
        if (auto d = entry.asDictionary(); d && d->count("Identifier"))
            identifiers.push_back(*d->at("Identifier").asString());
    const std::vector<std::string> tail(identifiers.end() - 5, identifiers.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Border", "Vectorize", "Mask", "EnhanceImage", "SaveImage"}));
    // The size label and the button end the general group.
    for (const auto& entry : list) {
        auto d = entry.asDictionary();
        if (!d || !d->count("Identifier") || *d->at("Identifier").asString() != "GeneralGroup")
            continue;
        const auto& rows = *d->at("GroupValueDescriptionProperties").asArray();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(*rows[rows.size() - 2].asDictionary()->at("ValueTargetKey").asString(), "realImageSizeString");
        EXPECT_EQ(*rows.back().asDictionary()->at("Action").asString(), "setScaleToImageSize:");
    }
}

TEST_F(ImageObjects, RendersThroughTheCompositorWithRoundCornersAndFill)
{
    // Three objects: stretch with round corners, fit, and fill with inverted round corners.
    auto stretched = imageObject(picture(120, 80), Rect(10, 10, 160, 120));
    stretched->setEdgeMode(MNImageObject::EdgeModeRound);
    stretched->setEdgeRelativeRadius(0.3f);
    auto fitted = imageObject(picture(120, 80), Rect(190, 10, 120, 120));
    fitted->setScaleMode(MNImageObject::ScaleModeFit);
    auto filled = imageObject(picture(120, 80), Rect(330, 10, 120, 120));
    filled->setScaleMode(MNImageObject::ScaleModeFillFit);
    filled->setEdgeMode(MNImageObject::EdgeModeInvertedRound);
    canvas->setSizeWithoutMovingObjects(Size(460, 140));

    // The bitmap is made once at the picture's size; only the mapping follows the scale.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto compositor = MNCompositor::create(canvas, nullptr, 2);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(scale);
        auto composite = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
        compositor->teardown();
        ASSERT_TRUE(composite);
        const platform::Image image = composite->createCGImageRef();
        ASSERT_TRUE(image);
        ASSERT_EQ(image.width(), int(460 * scale));
        const std::string name = mondrel::test::picturePath("mondrel-image-object-") + std::to_string(int(scale)) + "x.png";
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(name, image));

        // BGRA at a canvas point (y up).
        auto at = [&](double x, double y) {
            const auto* p = image.data() + std::size_t(image.height() - 1 - int(y * scale)) * image.bytesPerRow() +
                            std::size_t(x * scale) * 4;
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_GT(at(90, 70)[3], 200);  // inside the stretched picture
        EXPECT_LT(at(12, 12)[3], 40);   // its round corner is cut away
        EXPECT_LT(at(250, 15)[3], 40);  // fit leaves bands above and below a 3:2 picture
        EXPECT_GT(at(250, 70)[3], 200);
        EXPECT_GT(at(390, 70)[3], 200); // fill covers the square
        EXPECT_LT(at(332, 12)[3], 40);  // but its inverted corners are cut
        // Top left of the stretched picture is its first row's left half (blue), bottom right red
        // over green: rows are not flipped.
        EXPECT_GT(at(40, 110)[0], 180);
        EXPECT_GT(at(150, 30)[2], 180);
        EXPECT_GT(at(150, 30)[1], 150);
        // Fit sits in the middle (a band of 20 points below and above), fill shows the
        // picture's middle: blue and red meet at the square's centre line.
        EXPECT_LT(at(250, 28)[3], 40);
        EXPECT_GT(at(250, 32)[3], 200);
        EXPECT_LT(at(250, 112)[3], 40);
        EXPECT_GT(at(385, 100)[0], 180); // blue left of the centre line
        EXPECT_GT(at(395, 100)[2], 180); // red right of it
    }
}
