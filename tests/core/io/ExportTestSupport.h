#pragma once

// Shared pieces of the export tests: a temporary folder, a canvas of filled shapes, a job of the
// tests' own whose behaviour each test sets, running jobs through a controller while the main
// run loop turns, and reading files back with programs we did not write (ImageMagick's
// identify, poppler's pdfinfo, Ghostscript).

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace exporttest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() : m_path(fs::temp_directory_path() / ("mondrel-export-" + platform::Identifiers::globallyUniqueString()))
    {
        fs::create_directories(m_path);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path)
{
    auto bytes = platform::FileSystem::readFile(path);
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

inline void writeBytes(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(platform::FileSystem::writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end())));
}

inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// --- Canvases ------------------------------------------------------------------------------------

inline void addFill(const std::shared_ptr<MNBaseObject>& object, const platform::Color& color)
{
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(color);
    auto filters = object->filterCollection()->filters();
    filters.push_back(fill);
    object->filterCollection()->setFilters(filters);
}

template <class T>
std::shared_ptr<T> shape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect,
                         const platform::Color& color, bool addToCanvas = true)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                                       platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    addFill(object, color);
    if (addToCanvas)
        canvas->addObject(object);
    return object;
}

inline std::shared_ptr<MNObjectsContainer> addCanvas(const std::shared_ptr<MNDocument>& document, platform::Size size)
{
    auto canvas = document->addNewObjectsContainer();
    canvas->setSize(size);
    return canvas;
}

// The canvas a person looks at: a cream background object, a red rectangle, a blue ellipse
// multiplied over it, a group at half opacity holding a green star and a yellow triangle, and a
// grey square drawn plus-lighter over a grey square. y is up.
inline void fillSceneCanvas(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const platform::Size size = canvas->size();
    const double w = size.width / 400.0;
    const double h = size.height / 250.0;
    auto R = [&](double x, double y, double width, double height) { return platform::Rect(x * w, y * h, width * w, height * h); };
    auto background = MNBackgroundObject::create(canvas);
    canvas->addObject(background);
    addFill(background, platform::Color::rgb(0.97, 0.94, 0.86));
    shape<MNRectObject>(canvas, R(20, 20, 150, 110), platform::Color::rgb(0.86, 0.2, 0.2));
    auto ellipse = shape<MNEllipseObject>(canvas, R(100, 60, 140, 120), platform::Color::rgb(0.2, 0.45, 0.95));
    ellipse->setBlendMode(1);
    auto group = MNGroupObject::create(canvas);
    group->addSubObject(shape<MNStarObject>(canvas, R(250, 120, 110, 110), platform::Color::rgb(0.1, 0.65, 0.25), false));
    group->addSubObject(shape<MNTriangleObject>(canvas, R(280, 20, 100, 90), platform::Color::rgb(0.95, 0.75, 0.1), false));
    canvas->addObject(group);
    group->setOpacity(0.5f);
    shape<MNRectObject>(canvas, R(30, 160, 90, 70), platform::Color::rgb(0.5, 0.5, 0.5));
    auto lighter = shape<MNRectObject>(canvas, R(70, 180, 90, 60), platform::Color::rgb(0.5, 0.5, 0.5));
    lighter->setBlendMode(27);
}

inline std::shared_ptr<MNDocument> sceneDocument(platform::Size size = platform::Size(400, 250))
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    fillSceneCanvas(document->primaryObjectsContainer());
    return document;
}

// --- A job of the tests' own -----------------------------------------------------------------

// Writes its text to its temporary location, reports 0.5 halfway, and does what the test set:
// fail, wait for a gate, or complete later on the main thread.
class TestExportJob : public MNBaseExportControllerJob {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestExportJob>("TestExportJob", MNBaseExportControllerJob::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<TestExportJob> make(std::string text)
    {
        auto job = std::make_shared<TestExportJob>();
        job->init();
        job->text = std::move(text);
        return job;
    }
    std::optional<std::string> resultPathExtension() const override { return "txt"; }

    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override
    {
        ++executions;
        documentSeen = document;
        modifierFlagsSeen = modifierFlagsAtExecutionStart();
        if (gate) {
            std::unique_lock lock(gateLock);
            gateOpened.wait(lock, [&] { return !gate.load(); });
        }
        if (progress)
            progress(0.5, "half");
        if (failure) {
            completion(failure);
            return;
        }
        platform::FileSystem::writeFile(temporaryURLToSaveExecuteWithDocumentResultTo(),
                                        std::vector<std::uint8_t>(text.begin(), text.end()));
        completion(std::nullopt);
    }
    void openGate()
    {
        {
            std::lock_guard lock(gateLock);
            gate = false;
        }
        gateOpened.notify_all();
    }

    std::string text;
    std::optional<platform::Error> failure;
    std::atomic<bool> gate{false};
    std::mutex gateLock;
    std::condition_variable gateOpened;
    std::atomic<int> executions{0};
    std::shared_ptr<MNDocument> documentSeen;
    std::uint64_t modifierFlagsSeen = 0;
};

// --- Running ---------------------------------------------------------------------------------------

struct ProgressReport {
    std::int64_t finished = 0;
    std::int64_t total = 0;
    std::optional<std::string> text;
    double fraction = 0;
};

struct RunResult {
    bool completed = false;
    std::optional<platform::Error> error;
    std::vector<ProgressReport> reports;
    int completions = 0;
};

// Runs the jobs on the controller and turns the main run loop until the completion arrives.
inline RunResult runJobs(const std::shared_ptr<MNExportController>& controller, const MNExportController::JobList& jobs,
                         bool copyToFinalURL, double timeoutSeconds = 120)
{
    auto result = std::make_shared<RunResult>();
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        jobs, copyToFinalURL,
        [result](std::int64_t finished, std::int64_t total, const std::optional<std::string>& text, double fraction) {
            result->reports.push_back({finished, total, text, fraction});
        },
        [result](const std::optional<platform::Error>& error) {
            result->completed = true;
            ++result->completions;
            result->error = error;
        });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return result->completed; }, timeoutSeconds));
    // Late relays of the run have nothing left to do; let them arrive.
    platform::RunLoop::main().runUntilIdle();
    return *result;
}

// One job on a controller of its own.
inline RunResult exportJob(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNBaseExportControllerJob>& job,
                           bool copyToFinalURL = false)
{
    auto controller = MNExportController::create(document, 0);
    auto result = runJobs(controller, {job}, copyToFinalURL);
    controller->teardown();
    return result;
}

// --- Reading files back ------------------------------------------------------------------------------

inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

struct Identified {
    int width = 0;
    int height = 0;
    double xResolution = 0;
    double yResolution = 0;
};

// ImageMagick's view of a picture file: pixel size and resolution in dots per inch.
inline std::optional<Identified> identify(const std::string& path)
{
    const std::string text =
        commandOutput(std::string(mondrel::test::kIdentify) + " -units PixelsPerInch -format '%w %h %x %y' " + quoted(path) + " 2>/dev/null");
    Identified id;
    if (std::sscanf(text.c_str(), "%d %d %lf %lf", &id.width, &id.height, &id.xResolution, &id.yResolution) != 4)
        return std::nullopt;
    return id;
}

// poppler's pdfinfo: the number of pages and each page's size in points.
struct PdfInfo {
    int pages = 0;
    std::vector<std::pair<double, double>> pageSizes;
};

inline PdfInfo pdfInfo(const std::string& path)
{
    PdfInfo info;
    const std::string text = commandOutput(std::string(mondrel::test::kPdfInfo) + " -f 1 -l 100 " + quoted(path) + " 2>/dev/null");
    std::size_t at = 0;
    while ((at = text.find('\n', at)) != std::string::npos) {
        ++at;
        int page = 0;
        double w = 0, h = 0;
        if (std::sscanf(text.c_str() + at, "Page %d size: %lf x %lf", &page, &w, &h) == 3)
            info.pageSizes.emplace_back(w, h);
        if (std::sscanf(text.c_str() + at, "Pages: %d", &page) == 1)
            info.pages = page;
    }
    return info;
}

// Renders a PDF page (1-based) with poppler's pdftoppm or an EPS file with Ghostscript to a PNG.
inline bool renderPDFPageToPNG(const std::string& pdf, int page, double dpi, const std::string& png)
{
    const std::string base = png.substr(0, png.size() - 4);
    commandOutput(std::string(mondrel::test::kPdfToPpm) + " -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                  std::to_string(page) + " " + quoted(pdf) + " " + quoted(base) + " 2>&1");
    return fs::exists(png);
}

inline bool renderEPSToPNG(const std::string& eps, double dpi, const std::string& png)
{
    commandOutput(std::string(mondrel::test::kGhostscript) + " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -r" +
                  std::to_string(dpi) + " -sOutputFile=" + quoted(png) + " " + quoted(eps) + " 2>&1");
    return fs::exists(png);
}

// The colour of a pixel (x from the left, y from the top) as straight 0...255 values.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Pixel pixelAt(const platform::Image& image, int x, int y)
{
    const platform::Image bgra = image.convertedToBGRA();
    const std::uint8_t* p = bgra.data() + std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4;
    Pixel pixel{p[2], p[1], p[0], p[3]};
    if (pixel.a > 0 && pixel.a < 255) {
        pixel.r = std::min(255, pixel.r * 255 / pixel.a);
        pixel.g = std::min(255, pixel.g * 255 / pixel.a);
        pixel.b = std::min(255, pixel.b * 255 / pixel.a);
    }
    return pixel;
}

inline bool near(const Pixel& p, int r, int g, int b, int tolerance = 6)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

} // namespace exporttest
