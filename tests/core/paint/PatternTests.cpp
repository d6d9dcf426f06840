// Image patterns: the preset folder and its default, which files load, what documents store and
// read back (the preset name confined to the preset folder, undecodable bytes), copying, and the
// tiled drawing (scalings, phase with the context's translation, colour modifiers, several
// threads drawing a pattern whose tile is still to be loaded).

#include "core/paint/MNPattern.h"

#include "core/render/MNColorModifier.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::Image;
using platform::Rect;
using platform::Size;

namespace {

namespace fs = std::filesystem;

// A w x h tile: left half red, right half blue, top row green (so both axes show), opaque.
Image markedTile(int width, int height)
{
    // The bytes are packed without row padding, so pixel (x, y) starts at (y * width + x) * 4. For
    // a 10 x 10 tile, pixel (3, 2) starts at byte 92.
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * width + x) * 4; // B G R A, top row first
            const bool green = y == 0;
            // Integer division puts the odd column on the right: a width of 5 gives two red
            // columns and three blue ones.
            const bool left = x < width / 2;
            p[0] = green ? 0 : (left ? 0 : 255);
            p[1] = green ? 255 : 0;
            p[2] = green ? 0 : (left ? 255 : 0);
            p[3] = 255;
        }
    return Image::createBGRAFromBytes(bytes.data(), width, height);
}

// B, G, R, A of the pixel at (x, y), y counted from the bottom row.
std::array<int, 4> pixelAt(const Image& image, int x, int y)
{
    // The conversion fixes the byte order before any byte is read, whatever layout the image came
    // in. The row is then turned round: with a height of 10, y = 3 is stored row 6.
    const Image bgra = image.convertedToBGRA();
    const std::uint8_t* p = bgra.data() + std::size_t(bgra.height() - 1 - y) * bgra.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The limits leave room for some blending at tile edges, but a mix of half red and half blue is
// neither.
bool isRed(const std::array<int, 4>& p) { return p[2] > 200 && p[0] < 50 && p[1] < 50; }
bool isBlue(const std::array<int, 4>& p) { return p[0] > 200 && p[2] < 50 && p[1] < 50; }

// A folder that lives as long as the object. Tests that draw from a file keep it in scope until
// the tile has been loaded.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "mondrel-pattern-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string. The result
        // points into that string and is copied into path before the string goes away.
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder()
    {
        // Passing an error_code keeps remove_all from reporting filesystem errors by exception,
        // which must not leave a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (fs::path(path) / name).string(); }
    void writePNG(const std::string& name, const Image& image) const
    {
        // ASSERT returns from this helper only. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(file(name), image));
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        ASSERT_TRUE(platform::FileSystem::writeFile(file(name), bytes));
    }
    std::string path;
};

std::vector<std::uint8_t> archived(const std::shared_ptr<MNPattern>& pattern)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(pattern)));
    // A failure is recorded without stopping, and the caller gets an empty vector.
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

std::shared_ptr<MNPattern> unarchived(const std::vector<std::uint8_t>& bytes)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNPattern"});
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    // Null comes back when reading failed and also when the root object is not an MNPattern, so
    // callers assert the result before using it.
    return read ? read->objectAs<MNPattern>() : nullptr;
}

// An archive of a pattern written by hand: the keys given, nothing else.
std::vector<std::uint8_t> archiveWithKeys(const std::function<void(platform::KeyedArchiver&)>& write)
{
    // Replaces only the encoding. It registers no class of its own, so the object still reports
    // the class of MNPattern and the result can be read back as one.
    class Handwritten : public MNPattern {
    public:
        std::function<void(platform::KeyedArchiver&)> write;
        void encodeWithCoder(platform::KeyedArchiver& coder) const override { write(coder); }
    };
    auto pattern = std::make_shared<Handwritten>();
    // Must be set before archiving, because calling an empty std::function throws
    // std::bad_function_call.
    pattern->write = write;
    return archived(pattern);
}

Image drawn(const MNPattern& pattern, Size size, double xScaling, double yScaling, Size phase,
            const MNColorModifierList& modifiers = {}, platform::Point translation = {0, 0})
{
    auto context = platform::GraphicsContext::createBitmap(size);
    context->translateCTM(translation.x, translation.y);
    // The rectangle is moved back by the translation, so the area covered on the bitmap stays the
    // same. With a translation of 3 and a width of 30 it runs from -3 to 27, which is 0 to 30 on
    // the bitmap.
    pattern.drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        Rect(-translation.x, -translation.y, size.width, size.height), *context, xScaling, yScaling, phase, modifiers);
    return context->makeImageCopy();
}

// Swaps red and blue.
class SwapRedAndBlue : public MNColorModifier {
public:
    void colorModifyRedGreenBlueAlpha(double* red, double*, double* blue, double*) const override { std::swap(*red, *blue); }
    // A constant is enough here, since this modifier has no state that could change its result.
    std::int64_t changeMagicNumberForCaches() const override { return 1; }
};

} // namespace

// --- Presets ---------------------------------------------------------------------------------------

TEST(PatternPresets, TheDefaultIsTheFileNamedDefaultWithAnyExtensionElseTheLastListed)
{
    struct Case {
        std::vector<std::string> files;
        std::string expected; // "" for none
    };
    const std::vector<Case> cases = {
        {{"Alpha.png", "Default.jpg", "Zeta.png"}, "Default.jpg"},
        {{"Default.png", "Middle.png"}, "Default.png"},
        {{"Beta.png", "Alpha.png", "Gamma.png"}, "Gamma.png"}, // listed sorted by name
        {{}, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a new folder, so files from one case cannot affect the choice in the
        // next.
        TemporaryFolder folder;
        // PNG bytes are written under every name, also under "Default.jpg". That file is still
        // chosen, so the choice goes by name and does not depend on the content.
        for (const auto& name : c.files)
            folder.writePNG(name, markedTile(4, 4));
        const auto found = MNPattern::defaultPatternInFolder(folder.path);
        if (c.expected.empty()) {
            EXPECT_FALSE(found);
            EXPECT_FALSE(MNPattern::anyPatternInFolder(folder.path));
            EXPECT_TRUE(MNPattern::allPatternPresetsInFolder(folder.path).empty());
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(found->identifier(), c.expected);
        EXPECT_EQ(found->patternImagePath(), folder.file(c.expected));
        EXPECT_TRUE(MNPattern::anyPatternInFolder(folder.path));
    }
    // A folder that does not exist gives an empty list, just as an empty folder does.
    EXPECT_TRUE(MNPattern::allPatternPresetsInFolder("/nonexistent-pattern-folder").empty());
}

TEST(PatternPresets, TheShippedFolderHasADefaultTileThatLoads)
{
    const auto presets = MNPattern::allPatternPresets();
    ASSERT_GE(presets.size(), 2u);
    // Starts at 1 to compare neighbours; the check for two presets above makes sure there is at
    // least one pair. Strictly less also rules out two presets with the same name.
    for (std::size_t i = 1; i < presets.size(); ++i)
        EXPECT_LT(presets[i - 1]->identifier(), presets[i]->identifier()) << "sorted by name";
    const auto preset = MNPattern::defaultPattern();
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->identifier(), "Default.png");
    // A size above zero also shows that the file could be decoded, because a pattern without an
    // image reports 0 x 0.
    const Size size = preset->patternSize();
    EXPECT_GT(size.width, 0);
    EXPECT_LE(size.width, 256);
    EXPECT_LE(size.height, 256);
}

TEST(PatternFiles, PngAndJpegLoadInAnyCaseOtherExtensionsDoNot)
{
    TemporaryFolder folder;
    const Image tile = markedTile(8, 8);
    const auto png = platform::ImageEncoder::pngData(tile);
    const auto jpeg = platform::ImageEncoder::jpegData(tile);
    // Both encodings must exist before the table below takes pointers to their bytes.
    ASSERT_TRUE(png && jpeg);
    struct Case {
        std::string name;
        const std::vector<std::uint8_t>* bytes;
        bool loads;
    };
    // The files named f.gif and g hold good PNG bytes, so only their names can be the reason they
    // do not load. For h.png the extension is accepted but the content does not match it.
    const std::vector<Case> cases = {
        {"a.png", &*png, true},   {"b.PNG", &*png, true},    {"c.jpg", &*jpeg, true},
        {"d.jpeg", &*jpeg, true}, {"e.JPEG", &*jpeg, true},  {"f.gif", &*png, false},
        {"g", &*png, false},      {"h.png", &*jpeg, false}, // JPEG bytes under a PNG name
    };
    for (const auto& c : cases) {
        folder.writeBytes(c.name, *c.bytes);
        // A pattern object comes back even when the file cannot be used. The failure shows only as
        // a null image and a width of 0.
        const auto pattern = MNPattern::initWithPatternImageURL(folder.file(c.name));
        EXPECT_EQ(!pattern->patternImage().isNull(), c.loads) << c.name;
        EXPECT_EQ(pattern->patternSize().width, c.loads ? 8 : 0) << c.name;
    }
    EXPECT_TRUE(MNPattern::initWithPatternImageURL(folder.file("missing.png"))->patternImage().isNull());
}

// --- Archive ---------------------------------------------------------------------------------------

TEST(PatternArchive, APresetWritesItsNameAnOutsideFileItsPixelsAndBothReadBackTheSameTile)
{
    const auto preset = MNPattern::defaultPattern();
    ASSERT_TRUE(preset);
    const auto presetBytes = archived(preset);
    const auto readPreset = unarchived(presetBytes);
    ASSERT_TRUE(readPreset);
    EXPECT_EQ(readPreset->patternImagePath(), preset->patternImagePath());
    EXPECT_EQ(readPreset->identifier(), "Default.png");

    // The same tile copied outside the bundle travels as PNG bytes.
    TemporaryFolder folder;
    // Copying the file keeps the pixels identical, so any difference in the drawings at the end
    // would come from the way the two patterns were stored.
    fs::copy_file(preset->patternImagePath(), folder.file("Mine.png"));
    const auto outside = MNPattern::initWithPatternImageURL(folder.file("Mine.png"));
    const auto outsideBytes = archived(outside);
    // The preset stores little more than a name, while the outside file carries its image, so its
    // archive must be larger.
    EXPECT_GT(outsideBytes.size(), presetBytes.size());
    const auto readOutside = unarchived(outsideBytes);
    ASSERT_TRUE(readOutside);
    // The pixels came from the archive, so there is no file to name. The identifier is still
    // carried over.
    EXPECT_TRUE(readOutside->patternImagePath().empty());
    EXPECT_EQ(readOutside->identifier(), outside->identifier());

    const Image a = drawn(*readPreset, Size(100, 100), 1, 1, Size(0, 0));
    const Image b = drawn(*readOutside, Size(100, 100), 1, 1, Size(0, 0));
    ASSERT_FALSE(a.isNull());
    // Every seventh pixel in both directions gives 15 x 15 = 225 samples, enough to cover the
    // whole area without comparing all 10000.
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(pixelAt(a, x, y), pixelAt(b, x, y)) << x << ", " << y;
}

TEST(PatternArchive, APresetNameThatLeavesTheFolderReadsAsAMissingPreset)
{
    TemporaryFolder folder;
    folder.writePNG("secret.png", markedTile(4, 4));
    // folder.file() gives an absolute path, so its leading slash follows the last ".." directly.
    // The file really exists, so a null image cannot be explained by a missing file.
    const std::string escape = "../../../../../../../../.." + folder.file("secret.png");
    for (const std::string& name : {escape, folder.file("secret.png"), std::string(".."), std::string(".hidden.png"),
                                   std::string("sub/Default.png"), std::string("NoSuchPreset.png"), std::string()}) {
        const auto pattern = unarchived(archiveWithKeys([&](platform::KeyedArchiver& coder) {
            coder.encodeString(name, "patternPresetName");
        }));
        // The pattern object itself must still be read. A name that is not accepted costs the
        // image, not the whole archive.
        ASSERT_TRUE(pattern) << name;
        EXPECT_TRUE(pattern->patternImage().isNull()) << name;
        EXPECT_EQ(pattern->patternSize(), Size(0, 0)) << name;
    }
    // Default.png was never written to this folder, yet its path is returned: the function judges
    // the name and does not look for the file.
    EXPECT_EQ(MNPattern::presetPathForNameInFolder("Default.png", folder.path), folder.file("Default.png"));
    EXPECT_TRUE(MNPattern::presetPathForNameInFolder("../Default.png", folder.path).empty());
}

TEST(PatternArchive, BadOrMissingBytesGiveAPatternWithoutImageThatDrawsNothing)
{
    const auto garbage = unarchived(archiveWithKeys([](platform::KeyedArchiver& coder) {
        const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 1, 2, 3};
        coder.encodeBytes(bytes, "patternData");
    }));
    const auto empty = unarchived(archiveWithKeys([](platform::KeyedArchiver&) {}));
    // Undecodable bytes and no bytes at all must end in the same state, so both go through the
    // same checks.
    for (const auto& pattern : {garbage, empty}) {
        ASSERT_TRUE(pattern);
        EXPECT_TRUE(pattern->identifier().empty()) << "no identifier is made while reading";
        EXPECT_EQ(pattern->patternSize(), Size(0, 0));
        // The thumbnail keeps its 128 x 128 size without an image and is then transparent, so a
        // caller gets an image here and not a null one.
        const Image thumbnail = pattern->thumbnail();
        ASSERT_EQ(thumbnail.width(), 128);
        ASSERT_EQ(thumbnail.height(), 128);
        EXPECT_EQ(pixelAt(thumbnail, 64, 64)[3], 0);
        EXPECT_EQ(pixelAt(drawn(*pattern, Size(10, 10), 1, 1, Size(0, 0)), 5, 5)[3], 0);
        // A pattern without image writes no pixels, and reads back as one without image.
        const auto again = unarchived(archived(pattern));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->patternImage().isNull());
    }
}

TEST(PatternCopy, ACopyOfADecodedPatternNotYetDrawnKeepsTheImageAndGetsItsOwnIdentifier)
{
    const auto original = MNPattern::initWithPatternImage(markedTile(6, 4));
    const auto decoded = unarchived(archived(original));
    ASSERT_TRUE(decoded);
    // The copy is taken before anything asks the decoded pattern for its size or image. Asking
    // first could load the image and hide a copy that loses bytes not yet decoded.
    const auto copy = platform::copyAs<MNPattern>(decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->patternSize(), Size(6, 4));
    // The source is asked as well, since copying must not take the image away from it.
    EXPECT_EQ(decoded->patternSize(), Size(6, 4));
    EXPECT_NE(copy->identifier(), decoded->identifier());
    EXPECT_FALSE(copy->identifier().empty());

    // A copy of an unloaded file pattern takes the path.
    const auto preset = MNPattern::defaultPattern();
    // Nothing has asked the preset for its image yet, so the path is what the copy has to carry.
    const auto presetCopy = platform::copyAs<MNPattern>(preset);
    EXPECT_EQ(presetCopy->patternImagePath(), preset->patternImagePath());
    EXPECT_NE(presetCopy->identifier(), preset->identifier());
}

// --- Tiled drawing ---------------------------------------------------------------------------------

TEST(PatternTiling, ScalingStretchesTheTilesAndThePhaseShiftsThemWithTheContextTranslation)
{
    // A 10 x 10 tile: red left half, blue right half (the green top row is ignored here).
    const auto pattern = MNPattern::initWithPatternImage(markedTile(10, 10));
    // At scaling 2 the red half is 10 pixels wide: red at x 2 and 8, blue at 12 and 18, red at 22.
    const Image wide = drawn(*pattern, Size(60, 20), 2, 0.5, Size(0, 0));
    // Row 1 is used because it lies below the green rows, so only the left and right halves show.
    for (int x : {2, 8, 22})
        EXPECT_TRUE(isRed(pixelAt(wide, x, 1))) << x;
    for (int x : {12, 18, 32})
        EXPECT_TRUE(isBlue(pixelAt(wide, x, 1))) << x;
    // At height scaling 0.5 a tile is 5 pixels high: its green top row shows in rows 4 and 9
    // (at scaling 1 row 4 would be plain red), and not in between.
    EXPECT_GT(pixelAt(wide, 2, 4)[1], 60);
    // At half height two tile rows share one pixel row, so the green can be mixed with the red
    // below it. An even mix is about 127, hence a limit of 60 and not one near 255.
    EXPECT_GT(pixelAt(wide, 2, 9)[1], 60);
    EXPECT_LT(pixelAt(wide, 2, 2)[1], 30);

    // Phase 5 at scaling 1 moves the red half to x 5 ... 9.
    const Image shifted = drawn(*pattern, Size(30, 10), 1, 1, Size(5, 0));
    // With a phase of 5 the pixels 0 to 4 belong to the tile before, whose right half is blue.
    EXPECT_TRUE(isBlue(pixelAt(shifted, 2, 3)));
    EXPECT_TRUE(isRed(pixelAt(shifted, 7, 3)));
    // The context's own translation adds to the phase: translation 3 and phase 2 equal phase 5.
    const Image translated = drawn(*pattern, Size(30, 10), 1, 1, Size(2, 0), {}, platform::Point(3, 0));
    // The whole row is compared, so a shift of even one pixel would show at the borders between
    // red and blue.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(pixelAt(translated, x, 3), pixelAt(shifted, x, 3)) << x;
}

TEST(PatternTiling, ColourModifiersRecolourTheTilesNotTheStoredImage)
{
    const auto pattern = MNPattern::initWithPatternImage(markedTile(10, 10));
    const Image swapped = drawn(*pattern, Size(20, 10), 1, 1, Size(0, 0), {std::make_shared<SwapRedAndBlue>()});
    EXPECT_TRUE(isBlue(pixelAt(swapped, 2, 3))) << "the red half drawn blue";
    EXPECT_TRUE(isRed(pixelAt(swapped, 7, 3)));
    // The plain drawing comes after the modified one on purpose: a recoloured tile kept from the
    // first call would show up here.
    const Image plain = drawn(*pattern, Size(20, 10), 1, 1, Size(0, 0));
    EXPECT_TRUE(isRed(pixelAt(plain, 2, 3))) << "the pattern keeps its image";
}

TEST(PatternTiling, ThreadsDrawingAPatternWhoseTileIsNotLoadedYetGetEqualPixels)
{
    TemporaryFolder folder;
    folder.writePNG("tile.png", markedTile(16, 16));
    for (int round = 0; round < 4; ++round) {
        // Each round needs a new pattern, because after the first drawing the tile is loaded and
        // the threads would no longer meet while loading it.
        const auto pattern = MNPattern::initWithPatternImageURL(folder.file("tile.png"));
        // The vector has its full size before the threads start and is not resized, so each thread
        // writes its own element without a lock. The index is captured by value because the loop
        // goes on changing it.
        std::vector<Image> images(6);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < images.size(); ++i)
            threads.emplace_back([&, i] { images[i] = drawn(*pattern, Size(40, 40), 1.5, 1.5, Size(3, 1)); });
        // Joining comes before the images are read, and before the pattern and the vector that the
        // threads use by reference go out of scope.
        for (auto& thread : threads)
            thread.join();
        for (std::size_t i = 1; i < images.size(); ++i)
            for (int y = 0; y < 40; y += 3)
                for (int x = 0; x < 40; x += 3)
                    ASSERT_EQ(pixelAt(images[i], x, y), pixelAt(images[0], x, y));
        // Six empty images would also be equal, so one pixel is checked for a tile colour. At
        // scaling 1.5 and phase (3, 1), x = 6 falls on tile column (6 - 3) / 1.5 = 2, well below
        // the green top row.
        EXPECT_TRUE(isRed(pixelAt(images[0], 6, 6)) || isBlue(pixelAt(images[0], 6, 6)));
    }
}
