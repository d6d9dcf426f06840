// The movie exporter writes the animation of a canvas as an animated GIF that readers we did not
// write (Pillow, ImageMagick) read back: frame counts and delays for the rates and ranges a
// person may choose, the picture moving from frame to frame, the estimate of the time left,
// cancelling, and the exports refused before anything is written.

#include "AnimatedGifTestSupport.h"

#include "app/sheets/GIFMovieExporterWriter.h"
#include "app/sheets/MovieExporter.h"
#include "platform/foundation/Identifiers.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

class Folder {
public:
    Folder() : m_path(fs::temp_directory_path() / ("mondrel-gif-" + platform::Identifiers::globallyUniqueString()))
    {
        fs::create_directories(m_path);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

struct Reports : MovieExporterDelegate {
    std::vector<std::int64_t> frames;
    std::vector<std::optional<std::string>> etas;
    std::vector<platform::Error> errors;
    std::function<void(MovieExporter&, std::int64_t)> onFrame;
    void movieExporterDidRenderFrameOfTotalFramesAndETATimeString(MovieExporter& exporter, std::int64_t frame, std::int64_t,
                                                                 const std::optional<std::string>& eta) override
    {
        frames.push_back(frame);
        etas.push_back(eta);
        if (onFrame)
            onFrame(exporter, frame);
    }
    void movieExporterDidFailWithError(MovieExporter&, const platform::Error& error) override { errors.push_back(error); }
};

// Keeps every frame as it arrives, before any quantising, and passes it on to the GIF writer.
class KeepingWriter : public GIFMovieExporterWriter {
public:
    std::optional<platform::Error> addFrameWithImageAtTime(const platform::Image& image, float time) override
    {
        images.push_back(image.convertedToBGRA());
        times.push_back(time);
        return GIFMovieExporterWriter::addFrameWithImageAtTime(image, time);
    }
    std::vector<platform::Image> images;
    std::vector<float> times;
};

struct Animated {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    explicit Animated(double side, float seconds = 2) { giftest::animateRedSquare(document, side, seconds); }
    ~Animated() { document->teardown(); }
    std::shared_ptr<MNObjectsContainer> canvas() const { return document->primaryObjectsContainer(); }
};

// The x of the middle of the red pixels on the middle row of a BGRA frame; -1 without any.
double redCentre(const platform::Image& frame)
{
    const int y = frame.height() / 2;
    double sum = 0;
    int count = 0;
    for (int x = 0; x < frame.width(); ++x) {
        const std::uint8_t* p = frame.data() + std::size_t(y) * frame.bytesPerRow() + 4 * std::size_t(x);
        if (p[2] > 200 && p[1] < 60) {
            sum += x;
            ++count;
        }
    }
    return count ? sum / count : -1;
}

} // namespace

TEST(MovieExporter, ACanvasWithoutAnimationIsRefusedWithItsRecoveryText)
{
    auto still = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    const auto error = MovieExporter::canExportMovieForObjectsContainer(*still->primaryObjectsContainer());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "MovieExporter");
    EXPECT_EQ(error->code, 1);
    EXPECT_EQ(error->localizedDescription, "This canvas has no animation to export.");
    EXPECT_NE(error->recoverySuggestion.find("timeline"), std::string::npos) << error->recoverySuggestion;
    still->teardown();
    Animated animated(40);
    EXPECT_FALSE(MovieExporter::canExportMovieForObjectsContainer(*animated.canvas()));
}

// Frame counts, delays and the loop count as Pillow and ImageMagick read them, for the rates and
// ranges the exporter repairs. A delay is 1 / rate rounded to whole hundredths (1/30 s is 3).
TEST(MovieExporter, FrameCountsAndDelaysOfTheWrittenGifFollowTheRepairedRateAndRange)
{
    MONDREL_REQUIRE_TOOL(giftest::pillowIsInstalled(), "Pillow (python3-pil)");
    MONDREL_REQUIRE_TOOL(giftest::identifyIsInstalled(), "ImageMagick's identify (imagemagick)");
    struct Case {
        const char* name;
        double start, end;
        float rate;
        int frames;
        float storedRate;
        double storedEnd;
        int delayMilliseconds;
    };
    const Case cases[] = {
        {"0 to 2 s at 30 fps", 0, 2, 30, 61, 30, 2, 30},
        {"500 fps is written at 200", 0, 0.5, 500, 101, 200, 0.5, 10},
        {"0.5 fps is written at 1", 0, 2, 0.5f, 3, 1, 2, 1000},
        {"start 3, end 1 ends at 4", 3, 1, 30, 31, 30, 4, 30},
        {"1.00 to 1.01 s is one frame", 1.0, 1.01, 30, 1, 30, 1.01, 30},
    };
    Folder folder;
    Animated animated(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
        auto writer = std::make_shared<GIFMovieExporterWriter>();
        exporter->setMovieExporterWriter(writer);
        exporter->setStartTime(c.start);
        exporter->setEndTime(c.end);
        exporter->setFramesPerSecond(c.rate);
        auto reports = std::make_shared<Reports>();
        exporter->setDelegate(reports);
        const std::string path = folder.file(std::string(c.name) + ".gif");
        exporter->exportToPath(path);
        EXPECT_TRUE(reports->errors.empty());
        EXPECT_EQ(exporter->framesPerSecond(), c.storedRate);
        EXPECT_DOUBLE_EQ(exporter->endTime(), c.storedEnd);
        ASSERT_EQ(int(reports->frames.size()), c.frames);
        const auto read = giftest::readWithPillow(path);
        EXPECT_EQ(read.frames, c.frames);
        EXPECT_EQ(read.loop, 1) << "the default loop count";
        EXPECT_EQ(read.width, 40);
        ASSERT_EQ(int(read.durations.size()), c.frames);
        for (int duration : read.durations)
            EXPECT_EQ(duration, c.delayMilliseconds);
        const auto frames = giftest::readWithIdentify(path);
        ASSERT_EQ(int(frames.size()), c.frames);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i][0], c.delayMilliseconds / 10);
            EXPECT_EQ(frames[i][1], int(i));
        }
    }
}

// Each frame moves the copy's timeline to its time, so the square is elsewhere in every frame,
// both before quantising and in the file; the canvas being edited stays at its own time.
TEST(MovieExporter, TheSquareMovesAcrossTheFramesAndTheEditedCanvasStaysPut)
{
    Folder folder;
    Animated animated(100);
    auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
    auto writer = std::make_shared<KeepingWriter>();
    exporter->setMovieExporterWriter(writer);
    const std::string path = folder.file("moving.gif");
    exporter->exportToPath(path);
    ASSERT_EQ(writer->images.size(), 61u);
    EXPECT_FLOAT_EQ(writer->times[0], 0.0f);
    EXPECT_FLOAT_EQ(writer->times[30], 1.0f);
    EXPECT_FLOAT_EQ(writer->times[60], 2.0f);
    const double first = redCentre(writer->images[0]);
    const double middle = redCentre(writer->images[30]);
    const double last = redCentre(writer->images[60]);
    EXPECT_NEAR(first, 10, 1.5);
    EXPECT_NEAR(middle, 50, 1.5);
    EXPECT_NEAR(last, 90, 1.5);
    EXPECT_EQ(animated.canvas()->timelineManager()->currentTime(), 0.0f);
    picturetest::writeForALook(picturetest::sheetOf({writer->images[0], writer->images[30], writer->images[60]},
                                                    picturetest::SheetLayout::SideBySide),
                               mondrel::test::picturePath("mondrel-gif-frames-before-quantising.png"));

    MONDREL_REQUIRE_TOOL(giftest::pillowIsInstalled(), "Pillow (python3-pil)");
    const auto read = giftest::readWithPillow(path, {1, 31, 61}, mondrel::test::picturePath("mondrel-gif-export"));
    ASSERT_EQ(read.redCentres.size(), 61u);
    EXPECT_NEAR(read.redCentres[0], first, 1);
    EXPECT_NEAR(read.redCentres[30], middle, 1);
    EXPECT_NEAR(read.redCentres[60], last, 1);
}

// Zoom and anti-aliasing change the frames' size and edges; a transparent background leaves
// the canvas colour out.
TEST(MovieExporter, ZoomAntiAliasingAndTransparencyApplyToTheFrames)
{
    Animated animated(40);
    struct Case {
        const char* name;
        std::int64_t zoomPercent;
        std::int64_t antiAliasing;
        bool transparent;
        int side;
        int cornerAlpha;
    };
    const Case cases[] = {
        {"100 %", 100, 1, false, 40, 255},
        {"50 %", 50, 1, false, 20, 255},
        {"200 % at 4x", 200, 4, false, 80, 255},
        {"transparent", 100, 2, true, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
        exporter->setZoomFactorInteger(c.zoomPercent);
        exporter->setAntiAliasingFactor(c.antiAliasing);
        exporter->setTransparentBackground(c.transparent);
        const platform::Image frame = exporter->renderFrameAtTime(1).convertedToBGRA();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.width(), c.side);
        EXPECT_EQ(frame.height(), c.side);
        EXPECT_EQ(frame.data()[3], c.cornerAlpha);
    }
}

// From frame 11 on, an estimate of the time left; none for the last two frames.
TEST(MovieExporter, TheTimeLeftIsEstimatedFromFrameElevenButNotForTheLastTwoFrames)
{
    struct Case {
        std::int64_t frame, total;
        double elapsed;
        std::optional<std::string> eta;
    };
    const double seventyFiveLeft = 75.0 * 12 / 49 + 1e-9; // frame 11 of 61: 49 frames left of 12
    const Case cases[] = {
        {10, 61, 100, std::nullopt},
        {11, 61, seventyFiveLeft, "01:15"},
        {30, 61, 31, "00:30"},
        {59, 61, 600, "00:10"},
        {60, 61, 600, std::nullopt},
        {61, 61, 600, std::nullopt},
        {11, 4000, 12, "66:28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(MovieExporter::etaTimeString(c.frame, c.total, c.elapsed), c.eta);
    }
}

// Cancelling ends the export before the next frame and leaves no file (nor anything half
// written beside it); an existing file of that name is only ever replaced by a whole GIF.
TEST(MovieExporter, CancellingLeavesNoFileAndKeepsAFileThatWasThere)
{
    Folder folder;
    Animated animated(40);
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "new file");
        const std::string path = folder.file(existing ? "old.gif" : "new.gif");
        if (existing)
            std::ofstream(path) << "the old picture";
        auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
        exporter->setMovieExporterWriter(std::make_shared<GIFMovieExporterWriter>());
        auto reports = std::make_shared<Reports>();
        reports->onFrame = [](MovieExporter& e, std::int64_t frame) {
            if (frame == 5)
                e.cancelExport();
        };
        exporter->setDelegate(reports);
        exporter->exportToPath(path);
        EXPECT_EQ(reports->frames.size(), 5u);
        EXPECT_TRUE(reports->errors.empty());
        if (existing) {
            std::ifstream in(path);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "the old picture");
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
    }
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"old.gif"});
}

// Too many frames, or frames too large, are refused before any file is started.
TEST(MovieExporter, ExportsBeyondTheFrameAndSizeLimitsAreRefusedWithoutWritingAnything)
{
    Folder folder;
    struct Case {
        const char* name;
        double side;
        double end;
        float rate;
        std::int64_t zoomPercent;
        std::int64_t code;
    };
    const Case cases[] = {
        {"10,001 frames", 40, 10000.0 / 30.0 + 0.01, 30, 100, 2},
        {"20,000 frames", 40, 100, 200, 100, 2},
        {"11,000 x 11,000 px", 5500, 2, 30, 200, 3},
        {"4x anti-aliasing above the drawable side", 9000, 2, 30, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animated animated(c.side);
        auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
        exporter->setMovieExporterWriter(std::make_shared<GIFMovieExporterWriter>());
        exporter->setEndTime(c.end);
        exporter->setFramesPerSecond(c.rate);
        exporter->setZoomFactorInteger(c.zoomPercent);
        exporter->setAntiAliasingFactor(c.code == 3 && c.zoomPercent == 100 ? 4 : 1);
        auto reports = std::make_shared<Reports>();
        exporter->setDelegate(reports);
        exporter->exportToPath(folder.file("refused.gif"));
        ASSERT_EQ(reports->errors.size(), 1u);
        EXPECT_EQ(reports->errors[0].domain, "MovieExporter");
        EXPECT_EQ(reports->errors[0].code, c.code);
        EXPECT_FALSE(reports->errors[0].recoverySuggestion.empty());
        EXPECT_TRUE(reports->frames.empty());
        EXPECT_TRUE(folder.entries().empty());
    }
    // 10,000 frames exactly is allowed (checked without rendering them: the range alone).
    EXPECT_EQ(MovieExporter::frameRangeForTimesAndRate(0, 9999.0 / 30.0, 30).total, 10000);
}

// The options the exporter offers an inspector, in order, each bound to a key it answers.
TEST(MovieExporter, ItsOptionsAreDescribedForTheInspectorAndResolveByKey)
{
    Animated animated(40);
    auto exporter = MovieExporter::initWithObjectsContainer(animated.canvas());
    exporter->setMovieExporterWriter(std::make_shared<GIFMovieExporterWriter>());
    const auto editors = exporter->propertyEditDictionaries();
    std::vector<std::string> keys;
    for (const auto& editor : editors) {
        const auto* dictionary = editor.asDictionary();
        ASSERT_TRUE(dictionary);
        keys.push_back(dictionary->at("ValueTargetKey").stringValue());
        platform::Object* target = exporter.get();
        if (auto it = dictionary->find("ValueTarget"); it != dictionary->end())
            target = it->second.asObject().get();
        EXPECT_TRUE(target->respondsToKey(keys.back())) << keys.back();
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"framesPerSecond", "startTime", "endTime", "antiAliasingFactor",
                                              "zoomFactorInteger", "transparentBackground", "animationLoopCount"}));
    exporter->setValueForKey(platform::Value(std::int64_t(150)), "zoomFactorInteger");
    EXPECT_FLOAT_EQ(exporter->zoomFactor(), 1.5f);
    EXPECT_EQ(exporter->zoomFactorInteger(), 150);
}
