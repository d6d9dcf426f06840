// A folder of one PNG per layer: file names and numbers, sizes read back by ImageMagick, hidden
// planes, names that are never paths, a folder that cannot be made, and the files stacked in
// name order against our PNG export of the canvas.

#include "ExportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPNGLayersExportControllerJob.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace exporttest;

namespace {

// An empty canvas of the given size. Tests add their own shapes to it, so they know exactly which
// layer files to expect.
std::shared_ptr<MNDocument> documentOfSize(platform::Size size)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    return document;
}

// Runs the job; answers the names of the files in the result folder, sorted.
std::vector<std::string> exportFiles(const std::shared_ptr<MNDocument>& document,
                                     const std::shared_ptr<MNPNGLayersExportControllerJob>& job)
{
    // exportJob does not copy to a final location by default, so the files are read from the job's
    // temporary one.
    const RunResult result = exportJob(document, job);
    EXPECT_FALSE(result.error) << (result.error ? result.error->description() : "");
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and the caller's comparison then fails with a readable message.
    for (const auto& entry : fs::directory_iterator(job->temporaryURLToSaveExecuteWithDocumentResultTo(), error))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. As the numbers are padded to four digits, sorting by
    // text is also sorting by layer number up to 9999.
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a job's result folder at the end of the scope, also when an ASSERT leaves the test
// early. It does not create the folder, so it can be declared before the export runs.
struct Folder {
    explicit Folder(std::string path) : path(std::move(path)) {}
    ~Folder()
    {
        // The overload with an error code does not throw for a failed removal, which matters in a
        // destructor. A folder that was never made is no error either.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (fs::path(path) / name).string(); }
    std::string path;
};

// Source-over of straight colours, the way a person stacks layers in an image editor.
void stackOver(std::vector<std::array<double, 4>>& into, const platform::Image& layer, int width, int height)
{
    // Pixels outside either the canvas or the layer are skipped: a layer larger than the canvas is
    // cropped, and a smaller one leaves the rest of the stack as it was. The vector must hold
    // width * height entries, top row first.
    for (int y = 0; y < height && y < layer.height(); ++y)
        for (int x = 0; x < width && x < layer.width(); ++x) {
            const Pixel p = pixelAt(layer, x, y);
            auto& d = into[std::size_t(y * width + x)];
            const double a = p.a / 255.0;
            // A layer pixel of alpha 0.6 over a stack of alpha 0.5 gives 0.6 + 0.5 * 0.4 = 0.8.
            const double outA = a + d[3] * (1 - a);
            for (int c = 0; c < 3; ++c) {
                const double s = (c == 0 ? p.r : c == 1 ? p.g : p.b) / 255.0;
                // Both colours are weighted by their alpha, and dividing by the new alpha makes
                // the sum straight again. Half-transparent red over opaque white gives green (0 *
                // 0.5 + 1 * 1 * 0.5) / 1 = 0.5. Where both are fully transparent the division
                // would be 0 / 0, hence the test.
                d[std::size_t(c)] = outA > 0 ? (s * a + d[std::size_t(c)] * d[3] * (1 - a)) / outA : 0;
            }
            // Stored last, because the colour loop above still needs the old alpha of the stack.
            d[3] = outA;
        }
}

} // namespace

TEST(PNGLayersExport, FilesAreNumberedInZOrderAfterTheBackgroundAndNamedAfterTheirObjects)
{
    auto document = documentOfSize({120, 80});
    auto canvas = document->primaryObjectsContainer();
    auto rect = shape<MNRectObject>(canvas, platform::Rect(10, 10, 40, 30), platform::Color::rgb(1, 0, 0));
    // Slash and colon cannot stay in the file name; each is expected to come out as a space.
    rect->setUserName(std::string("A/B:C"));
    shape<MNEllipseObject>(canvas, platform::Rect(40, 20, 50, 50), platform::Color::rgb(0, 0, 1));
    auto hidden = shape<MNStarObject>(canvas, platform::Rect(60, 5, 40, 40), platform::Color::rgb(0, 1, 0));
    hidden->setEnabled(false);

    auto transparent = MNPNGLayersExportControllerJob::create();
    // With mode 0 there is no background file, so the first object gets number 1. The ellipse has
    // no user name and is named after its kind.
    transparent->setBackgroundColorMode(0);
    Folder first(transparent->temporaryURLToSaveExecuteWithDocumentResultTo());
    EXPECT_EQ(exportFiles(document, transparent),
              (std::vector<std::string>{"Layer 0001 (A B C).png", "Layer 0002 (Ellipse).png"}))
        << "hidden planes give no file";

    auto withColour = MNPNGLayersExportControllerJob::create();
    // With a custom background colour the background becomes Layer 0001, without a name in
    // parentheses, and moves each object up by one number.
    withColour->setBackgroundColorMode(2);
    withColour->setPlatformCustomBackgroundColor(platform::Color::rgb(0.5, 0.5, 0.5));
    Folder second(withColour->temporaryURLToSaveExecuteWithDocumentResultTo());
    EXPECT_EQ(exportFiles(document, withColour),
              (std::vector<std::string>{"Layer 0001.png", "Layer 0002 (A B C).png", "Layer 0003 (Ellipse).png"}));
    const platform::Image background = HVImageHelper::createImageRefFromFile(second.file("Layer 0001.png"));
    ASSERT_FALSE(background.isNull());
    // 0.5 * 255 is 127.5, so the tolerance of 1 accepts rounding either way. The alpha needs its
    // own check, because near() compares only the three colours.
    EXPECT_TRUE(near(pixelAt(background, 60, 40), 128, 128, 128, 1));
    EXPECT_EQ(pixelAt(background, 60, 40).a, 255);
    const auto id = identify(second.file("Layer 0002 (A B C).png"));
    ASSERT_TRUE(id);
    // PNG stores whole pixels per metre: 72 dpi is about 2834.6, stored as 2835, which reads back
    // as about 72.009.
    EXPECT_NEAR(id->xResolution, 72, 0.05) << "72 dpi (stored per metre)";

    // The folder is the result: its size is the sum of its files.
    EXPECT_GT(withColour->byteSizeOfTemporaryResult(), 0);
    EXPECT_FALSE(withColour->resultPathExtension());
    document->teardown();
}

TEST(PNGLayersExport, NamesNeverLeaveTheFolder)
{
    // Names a rectangle that belongs to no canvas, as layer 3, so the naming rule is tested
    // without running an export.
    const auto named = [](const std::string& userName) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        rect->setUserName(userName);
        return MNPNGLayersExportControllerJob::fileNameForLayerNumberAndObject(3, rect);
    };
    EXPECT_EQ(named("A/B:C"), "Layer 0003 (A B C)");
    // The dots may stay: once the slashes are spaces, the whole text is a single file name and no
    // longer a step to a parent folder.
    EXPECT_EQ(named("../../etc/passwd"), "Layer 0003 (.. .. etc passwd)");
    EXPECT_EQ(named("line\nbreak"), "Layer 0003 (line break)");
    EXPECT_EQ(named(""), "Layer 0003 (Rectangle)") << "no name: the kind of object";
    // Four digits are the least, not the most, so a larger number is written in full. A null
    // object leaves the parentheses empty.
    EXPECT_EQ(MNPNGLayersExportControllerJob::fileNameForLayerNumberAndObject(12345, nullptr), "Layer 12345 ()");
    // A long name in two-byte characters is cut between characters.
    std::string umlauts;
    // Each round adds one character of two UTF-8 bytes, 300 bytes in all. The expected name keeps
    // 200 of them, which is 100 whole characters.
    for (int i = 0; i < 150; ++i)
        umlauts += "\xC3\xA4";
    const std::string cut = named(umlauts);
    EXPECT_EQ(cut, "Layer 0003 (" + umlauts.substr(0, 200) + ")");

    // Everything lands inside the result folder.
    auto document = documentOfSize({40, 40});
    auto rect = shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(5, 5, 10, 10), platform::Color::rgb(1, 0, 0));
    rect->setUserName(std::string("../escape"));
    auto job = MNPNGLayersExportControllerJob::create();
    job->setBackgroundColorMode(0);
    Folder result(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    EXPECT_EQ(exportFiles(document, job), std::vector<std::string>{"Layer 0001 (.. escape).png"});
    // Looks beside the result folder for the part of the name that follows the slash.
    EXPECT_FALSE(fs::exists(fs::path(result.path).parent_path() / "escape).png"));
    document->teardown();
}

TEST(PNGLayersExport, TheBackgroundIsTheCanvasRoundedDownAndPlanesRoundedUp)
{
    // The odd size makes the two roundings visible: 101 * 1.5 = 151.5, which is 151 for the
    // background and 152 for the plane.
    auto document = documentOfSize({101, 101});
    // The canvas needs a colour of its own here, as the job keeps its default background mode and
    // the test counts on a background file.
    document->primaryObjectsContainer()->setBackgroundColor(platform::Color::rgb(1, 1, 1));
    shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(10, 10, 50, 50), platform::Color::rgb(1, 0, 0));
    // The expected sizes are the same in both rounds, so a content scale that leaked into the
    // pixel size would show at 2.
    for (double contentScale : {1.0, 2.0}) {
        SCOPED_TRACE(contentScale);
        auto job = MNPNGLayersExportControllerJob::create();
        job->setZoomFactor(1.5);
        job->setAdditionalContentScaleFactor(contentScale);
        Folder folder(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        const auto files = exportFiles(document, job);
        ASSERT_EQ(files.size(), 2u);
        // The names are sorted, so the background with number 1 comes first and the rectangle
        // second.
        const auto background = identify(folder.file(files[0]));
        const auto plane = identify(folder.file(files[1]));
        ASSERT_TRUE(background && plane);
        EXPECT_EQ(background->width, 151);
        EXPECT_EQ(background->height, 151);
        EXPECT_EQ(plane->width, 152) << "the additional scale sharpens effects, not the size";
        EXPECT_EQ(plane->height, 152);
    }
    document->teardown();
}

TEST(PNGLayersExport, TooLargeAndAFolderThatCannotBeMadeAreErrors)
{
    // At a zoom of 2 the canvas is 40000 pixels wide, and 80000 with the content scale counted in.
    auto huge = documentOfSize({20000, 100});
    auto job = MNPNGLayersExportControllerJob::create();
    job->setZoomFactor(2);
    job->setAdditionalContentScaleFactor(2);
    RunResult result = exportJob(huge, job);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeError);
    // A refused export must not leave a folder behind.
    EXPECT_FALSE(fs::exists(job->temporaryURLToSaveExecuteWithDocumentResultTo()));
    huge->teardown();

    // The job's temporary folder is to lie in a folder that has become a plain file by the time
    // the job runs: nothing can be made there (whoever runs the test).
    TemporaryFolder folder;
    const std::string blocker = folder.file("place");
    fs::create_directories(blocker);
    const char* before = std::getenv("TMPDIR");
    // The text is copied because the pointer from getenv may no longer be valid after setenv.
    // Later on, the pointer itself serves only to tell whether the variable was set at all.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", blocker.c_str(), 1);
    // The job settles its temporary location when it is created, so TMPDIR has to point to the
    // blocker only during this call and is put back right after it, before other code can pick it
    // up.
    auto blocked = MNPNGLayersExportControllerJob::create();
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // Makes sure that the redirection worked. Otherwise the export would run in the usual
    // temporary folder and the test would prove nothing.
    ASSERT_EQ(fs::path(blocked->temporaryURLToSaveExecuteWithDocumentResultTo()).parent_path(), fs::path(blocker));
    // The folder gives way to a plain file of the same name. No directory can be made below a
    // file, even by a user whom permissions do not stop.
    fs::remove_all(blocker);
    writeBytes(blocker, "x");
    auto document = sceneDocument(platform::Size(40, 30));
    result = exportJob(document, blocked);
    ASSERT_TRUE(result.error) << "not success without files";
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    document->teardown();
}

// Stacking the files in name order gives back the PNG export of the canvas.
TEST(PNGLayersExport, TheFilesStackedInNameOrderAreThePicture)
{
    auto document = documentOfSize({200, 120});
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0.95, 0.93, 0.85));
    shape<MNRectObject>(canvas, platform::Rect(10, 10, 100, 70), platform::Color::rgb(0.86, 0.2, 0.2));
    // An alpha of 0.6 over the rectangle makes the result depend on both the stacking order and
    // the blending; opaque shapes alone would test less.
    shape<MNEllipseObject>(canvas, platform::Rect(60, 30, 90, 80), platform::Color::rgb(0.2, 0.45, 0.95, 0.6));
    shape<MNStarObject>(canvas, platform::Rect(120, 10, 70, 70), platform::Color::rgb(0.1, 0.65, 0.25));

    auto job = MNPNGLayersExportControllerJob::create();
    Folder folder(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const auto files = exportFiles(document, job);
    // The background and three shapes.
    ASSERT_EQ(files.size(), 4u);
    // Starts fully transparent, so the first file, the background, goes in unchanged.
    std::vector<std::array<double, 4>> stacked(200 * 120, {0, 0, 0, 0});
    for (const auto& name : files)
        stackOver(stacked, HVImageHelper::createImageRefFromFile(folder.file(name)), 200, 120);

    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    const platform::Image ours = HVImageHelper::createImageRefFromFile(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    // The result is a single file, so it is removed here by hand once the image has been read.
    fs::remove(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_EQ(ours.width(), 200);
    ASSERT_EQ(ours.height(), 120);
    int far = 0;
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const auto& s = stacked[std::size_t(y * 200 + x)];
            const Pixel p = pixelAt(ours, x, y);
            // The stack holds straight colours from 0 to 1, as pixelAt gives straight values, so
            // both sides compare directly. Alpha is left out, as the opaque background covers the
            // canvas.
            const int r = int(std::lround(s[0] * 255)), g = int(std::lround(s[1] * 255)), b = int(std::lround(s[2] * 255));
            // The worst channel decides. A difference of up to 3 is allowed, since each layer was
            // rounded to 8 bits before stacking, while the direct export blends in its own way.
            if (std::max({std::abs(p.r - r), std::abs(p.g - g), std::abs(p.b - b)}) > 3)
                ++far;
            // Blue comes first, as createBGRAFromBytes expects; the picture is written as opaque.
            for (int v : {b, g, r, 255})
                picture.push_back(std::uint8_t(v));
        }
    // 24000 / 200 = 120, so fewer than 120 pixels, half a percent of the picture, may be further
    // off.
    EXPECT_LT(far, 200 * 120 / 200);
    if (const char* pictures = mondrel::test::keptPicturesFolder()) {
        fs::create_directories(pictures);
        const auto data = HVImageHelper::pngDataFromCGImageRef(platform::Image::createBGRAFromBytes(picture.data(), 200, 120));
        platform::FileSystem::writeFile((fs::path(pictures) / "layers-stacked.png").string(), data);
    }
    document->teardown();
}

// The scene's layers stacked, written when MONDREL_TEST_PICTURES names a folder.
TEST(PNGLayersExport, WritePicturesToLookAtWhenAsked)
{
    // Into MONDREL_TEST_PICTURES when a person asked to keep them, else this process's own folder.
    const char* pictures = mondrel::test::picturesFolder().c_str();
    auto document = sceneDocument();
    auto job = MNPNGLayersExportControllerJob::create();
    Folder folder(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const auto files = exportFiles(document, job);
    // One entry for each pixel of the scene's default canvas of 400 x 250; the sizes given to
    // stackOver below must agree with it.
    std::vector<std::array<double, 4>> stacked(400 * 250, {0, 0, 0, 0});
    for (const auto& name : files)
        stackOver(stacked, HVImageHelper::createImageRefFromFile(folder.file(name)), 400, 250);
    // Unlike the picture in the test above, this one keeps its alpha, so the straight colours are
    // multiplied by it first: full red at alpha 0.5 is stored as 128. pixelAt undoes the same step
    // when reading.
    std::vector<std::uint8_t> picture;
    for (const auto& s : stacked)
        for (double v : {s[2] * s[3], s[1] * s[3], s[0] * s[3], s[3]})
            picture.push_back(std::uint8_t(std::lround(v * 255)));
    fs::create_directories(pictures);
    const auto data = HVImageHelper::pngDataFromCGImageRef(platform::Image::createBGRAFromBytes(picture.data(), 400, 250));
    EXPECT_TRUE(platform::FileSystem::writeFile((fs::path(pictures) / "scene-layers-stacked.png").string(), data));
    // Has to happen before the Folder object removes the originals at the end of the test.
    // Overwriting lets a second run write into the same kept folder.
    fs::copy(folder.path, fs::path(pictures) / "scene-layers", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    document->teardown();
}
