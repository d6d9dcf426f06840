// The SVG and layered PSD writers against the same work done plainly in the same run:
// - SVG of a 4,000 x 4,000 pt canvas of 10,000 shapes (colour and linear-gradient fills), from
//   the same rendered compositor: our writer (libxml2 tree, fills writing their own paint,
//   pretty-printed, written to a file) against walking the same planes and writing the same
//   path data with libxml2's xmlTextWriter (no tree) to a file. Both files must hold the same
//   path data in the same order, with the same colours.
// - PSD of a 4,000 x 4,000 pt canvas with 10 layers: the whole job against memcpy of the same
//   channel bytes (4 x W x H per layer and for the merged picture), against our PNG job of the
//   same canvas, and the PackBits step alone (every layer's rows) with one thread and with all.
//   The packed channels must unpack to exactly the bytes copied.
// Argument: threads (1, or 0 for every core). Wall time is the real time of one run, CPU the
// whole process's processor time, worker threads included.

#include "bench/support/PrivateBenchHome.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/io/MNExportController.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/io/MNSVGExportControllerJob.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNGradient.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/xml/XMLElement.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libxml/xmlwriter.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using PathPlane = MNCompositorObjectRepresentationPathPlane;

// Each benchmark file passes a name of its own here.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("writer-export");

// The result is used as a cap for TBB and printed as the "threads" counter, so a row run with
// argument 0 still shows the real number.
int threadsFor(std::int64_t argument)
{
    return argument > 0 ? int(argument) : int(tbb::info::default_concurrency());
}

std::string scratch(const std::string& name)
{
    return (fs::temp_directory_path() / ("mondrel-writer-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Neighbouring numbers give clearly different colours: 1 gives 71, 113, 29 and 2 gives 142, 226,
// 58. Two paths written in the wrong order therefore show up when the SVG files are compared.
platform::Color colourNumber(int i)
{
    return platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1);
}

// Replaces the whole filter list, so a shape ends up with exactly one fill and no border or
// shadow. The SVG walk looks only at the first modifier of a plane, and the PSD check expects ten
// planes from ten shapes; extra filters could upset both.
void fill(const std::shared_ptr<MNBaseObject>& shape, int i)
{
    // One shape in four has a gradient: 2,500 of the 10,000 in the SVG canvas, and numbers 3 and 7
    // of the ten in the PSD canvas.
    if (i % 4 == 3) {
        auto gradient = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
        gradient->setEnabled(true);
        const platform::Color a = colourNumber(i), b = colourNumber(i + 1);
        gradient->setGradient(MNGradient::createWithStartAndEnd(float(a.components[0]), float(a.components[1]), float(a.components[2]), 1,
                                                                float(b.components[0]), float(b.components[1]), float(b.components[2]), 1));
        shape->filterCollection()->setFilters({gradient});
    } else {
        auto colour = MNFillWithColorFilter::initForCopyOrDecoder();
        colour->setColor(colourNumber(i));
        shape->filterCollection()->setFilters({colour});
    }
}

// The mask transform stretches the unit square to the size of the rectangle and then moves it to
// its origin. The fill is in place before the canvas receives the shape.
template <class T> void addShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect, int i)
{
    auto shape = std::make_shared<T>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                                      platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    fill(shape, i);
    canvas->addObject(shape);
}

// Side must be larger than smallest + spread, because the positions are remainders over side - w
// and side - h. The SVG canvas uses sizes from 20 up to 140 and the PSD canvas from 1,200 up to
// 2,800, both on a side of 4,000.
std::shared_ptr<MNDocument> documentWithShapes(double side, int count, double smallest, double spread)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(side, side));
    for (int i = 0; i < count; ++i) {
        const double w = smallest + std::fmod(i * 13.0, spread);
        const double h = smallest + std::fmod(i * 7.0, spread);
        // The remainder keeps each shape wholly on the canvas. With 20 and 120, shape 100 gets w =
        // 20 + 1300 mod 120 = 120 and h = 20 + 700 mod 120 = 120, then x = 3700 mod 3880 = 3700
        // and y = 5300 mod 3880 = 1420.
        const platform::Rect rect(std::fmod(i * 37.0, side - w), std::fmod(i * 53.0, side - h), w, h);
        switch (i % 3) {
        case 0: addShape<MNRectObject>(canvas, rect, i); break;
        case 1: addShape<MNEllipseObject>(canvas, rect, i); break;
        default: addShape<MNStarObject>(canvas, rect, i); break;
        }
    }
    return document;
}

// Renders once and returns the finished compositor, so that the SVG writers can be timed without
// any rendering. Automatic rebuilds are off, which keeps that state fixed between iterations. The
// caller tears it down, and does so before the document it was made from.
std::shared_ptr<MNCompositor> renderedCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    compositor->setFlatnessToUseWhenFlatteningPaths(0.025);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    return compositor;
}

// Used by both SVG writers, so the cost of reaching the disk is the same on both sides. An
// existing file is overwritten, and a failed open or a short write ends the process.
void writeFile(const std::string& path, const void* bytes, std::size_t length)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes, 1, length, file) != length) {
        std::cerr << "cannot write " << path << "\n";
        std::abort();
    }
    std::fclose(file);
}

// Returns only when the controller's completion block has run. The file stays in the job's
// temporary location, where the caller takes its size or deletes it.
void runJob(const std::shared_ptr<MNExportController>& controller, const std::shared_ptr<MNBaseExportControllerJob>& job)
{
    bool done = false;
    std::optional<platform::Error> error;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, nullptr, [&](const std::optional<platform::Error>& e) {
            error = e;
            done = true;
        });
    // The main run loop is kept going while waiting, and is entered again if it returns before the
    // job has finished.
    while (!done)
        platform::RunLoop::main().runUntil([&] { return done; }, 600);
    if (error) {
        std::cerr << "export failed: " << error->description() << "\n";
        std::abort();
    }
}

// --- SVG ------------------------------------------------------------------------------------------

// The same planes in the same order as the writer, and their path data, written as a stream.
void svgByHand(MNCompositor& compositor, const std::string& path)
{
    // Planes are gathered object by object and then ordered as one list, since planes of different
    // objects can interleave in z.
    MNCompositor::PlaneList planes;
    for (const auto& representation : compositor.objectRepresentationsSortedByToZRange()) {
        const auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
        planes.insert(planes.end(), own.begin(), own.end());
    }
    // Must be stable: planes with equal z keep the order in which they were gathered. The two
    // files are compared path by path, so an arbitrary order among equals could make them differ.
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    const platform::Size size = compositor.objectsContainer()->size();

    xmlBufferPtr buffer = xmlBufferCreate();
    // The 0 turns compression off. The writer fills the buffer but does not own it, which is why
    // the two are freed separately at the end.
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(writer, "1.0", "UTF-8", "yes");
    // Writes to the element opened last, so each use must come before a child element is started
    // or the element is closed. The value needs to live only for the duration of the call.
    auto attribute = [&](const char* name, const std::string& value) {
        xmlTextWriterWriteAttribute(writer, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
    };
    xmlTextWriterStartElement(writer, reinterpret_cast<const xmlChar*>("svg"));
    attribute("width", fmt::format("{}", std::int64_t(size.width)));
    attribute("height", fmt::format("{}", std::int64_t(size.height)));
    attribute("xmlns", "http://www.w3.org/2000/svg");
    xmlTextWriterStartElement(writer, reinterpret_cast<const xmlChar*>("g"));
    // Turns the canvas, where y grows upwards, into SVG's downward y. With a height of 4,000 a
    // point at y = 100 is first moved to -3900 and then mirrored to 3900.
    attribute("transform", fmt::format("scale({:f},-{:f}) translate(0,-{})", 1.0, 1.0, std::int64_t(size.height)));
    int gradients = 0;
    for (const auto& plane : planes) {
        auto pathPlane = std::dynamic_pointer_cast<PathPlane>(plane);
        // Planes that are not paths, or have no path yet, are left out of the file. A plane
        // dropped here by mistake would show up as a path count other than 10,000.
        if (!pathPlane || !pathPlane->pathDescriptor())
            continue;
        // Stroked parts come back as outlines, so a single fill can paint the whole path. If there
        // is no such path the plane is skipped before its element is opened, which keeps the start
        // and end calls paired.
        const auto fillable = pathPlane->pathDescriptor()->createPathRefWithStrockedElementsAsPath();
        if (!fillable)
            continue;
        xmlTextWriterStartElement(writer, reinterpret_cast<const xmlChar*>("path"));
        attribute("d", HVPathsHelper::svgPathStringFromCGPath(*fillable));
        // The path data is relative to the plane, and its rectangle's origin supplies the
        // position.
        attribute("transform", fmt::format("translate({:f},{:f})", plane->rect().origin.x, plane->rect().origin.y));
        const auto& modifiers = pathPlane->pathDrawModifiers();
        // With no modifier there is no fill attribute, and the comparison then sees an empty
        // string for that path.
        if (!modifiers.empty()) {
            if (auto colour = std::dynamic_pointer_cast<MNFillWithColorFilter>(modifiers.front())) {
                const platform::Color c = colour->colorAfterModifiers({}).toGenericRGB();
                // The int conversion cuts the fraction off and does not round. The colours are
                // compared as text with those of the other writer, so one step of difference in a
                // channel is enough to fail.
                attribute("fill", fmt::format("#{:02x}{:02x}{:02x}", int(c.components[0] * 255), int(c.components[1] * 255),
                                              int(c.components[2] * 255)));
            } else {
                // The number merely counts up along the walk. pathsOfFile reduces any url( fill to
                // one word, so it need not agree with the identifiers the other writer chooses.
                attribute("fill", fmt::format("url(#g{})", ++gradients));
            }
        }
        attribute("opacity", fmt::format("{:f}", plane->opacity()));
        xmlTextWriterEndElement(writer);
    }
    // Closes the elements still open, here the group and the root, which have no end calls of
    // their own.
    xmlTextWriterEndDocument(writer);
    // Freeing the writer pushes what it still holds into the buffer, so this has to come before
    // the buffer is read on the next line.
    xmlFreeTextWriter(writer);
    writeFile(path, xmlBufferContent(buffer), std::size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
}

// The product's own path: the compositor returns the complete text, which is then written in one
// go by the same writeFile as the plain version.
void svgOurs(MNCompositor& compositor, const std::string& path)
{
    const std::string text = compositor.generateSVGStringAndUseBackgroundColorAndIncludeBackgroundObjectsWithZoomFactor(std::nullopt, true, 1);
    writeFile(path, text.data(), text.size());
}

// Path data and colours, in document order.
std::vector<std::pair<std::string, std::string>> pathsOfFile(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> found;
    const auto bytes = platform::FileSystem::readFile(path);
    // An unreadable or malformed file yields an empty list instead of an error. Two empty lists
    // would be equal, so the caller also checks the number of paths.
    if (!bytes)
        return found;
    auto root = platform::XMLElement::rootElementOfDocumentWithBytes(bytes->data(), bytes->size());
    if (!root)
        return found;
    // Held in a std::function because the walk calls itself, which a lambda stored in an auto
    // variable cannot do by name.
    std::function<void(const platform::XMLElement&)> walk = [&](const platform::XMLElement& element) {
        if (element.name() == "path") {
            // Gradient fills are reduced to one word since the two files number their gradients
            // independently. Plain colours keep their exact text.
            const std::string fill = element.attributeForName("fill").value_or("");
            found.emplace_back(element.attributeForName("d").value_or(""), fill.rfind("url(", 0) == 0 ? "gradient" : fill);
        }
        // Definitions are not entered, so a path that is merely defined there is not counted as a
        // drawn one.
        if (element.name() != "defs")
            for (const auto& child : element.childElements())
                walk(child);
    };
    walk(*root);
    return found;
}

// Both files are written and compared whichever writer is being timed, so each of the two
// benchmarks verifies the pair itself. Only then does the loop rewrite one of them, from a
// compositor rendered once beforehand.
void svgBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = documentWithShapes(4000, 10000, 20, 120);
    auto compositor = renderedCompositor(document->primaryObjectsContainer());
    const std::string mine = scratch("ours.svg");
    const std::string plain = scratch("plain.svg");
    svgOurs(*compositor, mine);
    svgByHand(*compositor, plain);
    const auto a = pathsOfFile(mine);
    const auto b = pathsOfFile(plain);
    // The fixed count guards against two files that agree because both lack the same paths; the
    // list comparison covers path data, colours and order.
    if (a.size() != 10000 || a != b) {
        state.SkipWithError(fmt::format("the files differ: {} and {} paths", a.size(), b.size()).c_str());
        return;
    }
    for (auto _ : state) {
        if (ours)
            svgOurs(*compositor, mine);
        else
            svgByHand(*compositor, plain);
    }
    state.counters["threads"] = threads;
    state.counters["bytes"] = double(fs::file_size(ours ? mine : plain));
    state.SetLabel(std::string(ours ? "SVG writer" : "xmlTextWriter walk") + ", 10,000 shapes, rendered compositor");
    fs::remove(mine);
    fs::remove(plain);
    compositor->teardown();
    document->teardown();
}

// The two wrappers differ in the flag alone, so their times come from the same canvas and the same
// checks.
void BM_SVGWriter(benchmark::State& state) { svgBenchmark(state, true); }
void BM_SVGByTextWriter(benchmark::State& state) { svgBenchmark(state, false); }

// The whole SVG job through the controller, rendering included (for reference).
void BM_SVGJob(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    // The same arguments as in svgBenchmark, so the difference between this time and
    // BM_SVGWriter's is rendering and job handling on the same canvas.
    auto document = documentWithShapes(4000, 10000, 20, 120);
    auto controller = MNExportController::create(document, 30);
    auto job = MNSVGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    for (auto _ : state)
        runJob(controller, job);
    state.counters["threads"] = threads;
    state.SetLabel("SVG job, 10,000 shapes, rendering included");
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    controller->teardown();
    document->teardown();
}

// --- PSD ------------------------------------------------------------------------------------------

std::shared_ptr<MNDocument> psdDocument() { return documentWithShapes(4000, 10, 1200, 1600); }

// The pictures the PSD job packs: each plane alone over the canvas, and the merged one.
std::vector<platform::Image> layerPictures(MNCompositor& compositor)
{
    std::vector<platform::Image> pictures;
    MNCompositor::PlaneList planes;
    for (const auto& representation : compositor.objectRepresentationsSortedByToZRange()) {
        const auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
        planes.insert(planes.end(), own.begin(), own.end());
    }
    // Brings the planes into z order, with equal ones in gathering order, so the pictures follow
    // the same sequence as the planes in svgByHand.
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    for (const auto& plane : planes) {
        // Each plane is drawn by itself over the full canvas and not just over its own rectangle.
        // All pictures are therefore 4,000 x 4,000, at 64,000,000 bytes of pixels each.
        auto image =
            compositor
                .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    {plane}, platform::Rect(0, 0, 4000, 4000), std::nullopt, 1.0, MNCompositor::kContextTypeAutomatic);
        // The pixels are converted and kept before the descriptor is torn down.
        pictures.push_back(image->createCGImageRef().convertedToBGRA());
        image->teardown();
    }
    return pictures;
}

// Every channel of every layer and of the merged picture, as plain planes of W x H bytes.
std::vector<std::uint8_t> channelBytes(const std::vector<platform::Image>& pictures)
{
    // Pictures follow one another, and within each the planes are red, green, blue, alpha. With
    // 4,000 x 4,000 pixels picture 2 starts at byte 128,000,000 and its green plane 16,000,000
    // further on. unpacksTo and the offsets in packBenchmark depend on this layout.
    std::vector<std::uint8_t> planes;
    for (const auto& picture : pictures) {
        const std::size_t count = std::size_t(picture.width()) * picture.height();
        const std::size_t start = planes.size();
        planes.resize(start + 4 * count);
        for (std::size_t i = 0; i < count; ++i) {
            // Stepping by 4 * i through the whole picture takes it for granted that rows follow
            // each other without padding, unlike code that goes by bytesPerRow.
            const std::uint8_t* p = picture.data() + 4 * i;
            // The source is premultiplied and in the order blue, green, red, alpha, so red comes
            // from p[2] and is divided back by alpha. The packed channels are un-premultiplied as
            // well, which makes the bytes comparable.
            planes[start + i] = platform::unpremultiplyComponent(p[2], p[3]);
            planes[start + count + i] = platform::unpremultiplyComponent(p[1], p[3]);
            planes[start + 2 * count + i] = platform::unpremultiplyComponent(p[0], p[3]);
            planes[start + 3 * count + i] = p[3];
        }
    }
    return planes;
}

// Unpacks the four channel blocks row by row and compares each row with the plain planes. The
// blocks must be in the order red, green, blue, alpha to match what channelBytes wrote.
bool unpacksTo(const std::array<std::vector<std::uint8_t>, 4>& blocks, const std::uint8_t* expected, std::size_t width,
               std::size_t height)
{
    for (int c = 0; c < 4; ++c) {
        const auto& block = blocks[c];
        // A block starts with two bytes for the kind of compression, followed by a two-byte length
        // for each row. For 4,000 rows the packed data therefore begins at byte 8,002.
        std::size_t at = 2 + 2 * height;
        for (std::size_t y = 0; y < height; ++y) {
            // The length is stored with its high byte first: bytes 1 and 44 mean 256 + 44 = 300
            // packed bytes for this row.
            const std::size_t length = std::size_t(block[2 + 2 * y]) << 8 | block[3 + 2 * y];
            std::vector<std::uint8_t> row;
            for (std::size_t i = at; i < at + length;) {
                // Read as a signed byte. From 0 upwards it announces header + 1 literal bytes;
                // below 0 the next byte is repeated 1 - header times. So 2 copies the next three
                // bytes, and -3 followed by 7 gives four sevens.
                const auto header = std::int8_t(block[i++]);
                if (header >= 0) {
                    row.insert(row.end(), block.begin() + std::ptrdiff_t(i), block.begin() + std::ptrdiff_t(i + header + 1));
                    i += std::size_t(header) + 1;
                } else {
                    row.insert(row.end(), std::size_t(1 - header), block[i++]);
                }
            }
            // The width is tested before the bytes, so memcmp never runs past a short row. The
            // expected row lies c whole planes and y rows into the picture.
            if (row.size() != width || std::memcmp(row.data(), expected + c * width * height + y * width, width) != 0)
                return false;
            // Moves on by the stored length, so the next row starts where the table says it does.
            at += length;
        }
    }
    return true;
}

// Times the complete job, including rendering, un-premultiplying, packing and writing.
// BM_PSDPackBits isolates the packing part of the same canvas.
void BM_PSDJob(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = psdDocument();
    auto controller = MNExportController::create(document, 40);
    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    for (auto _ : state)
        runJob(controller, job);
    state.counters["threads"] = threads;
    // Taken after the loop, so it is the size of the file from the last run, and before the file
    // is removed.
    state.counters["bytes"] = double(fs::file_size(job->temporaryURLToSaveExecuteWithDocumentResultTo()));
    state.SetLabel("PSD job, 10 layers, 4,000 x 4,000 px, rendering included");
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    controller->teardown();
    document->teardown();
}

// Exports the same ten shapes at the same size as BM_PSDJob, so the two whole jobs can be set side
// by side.
void BM_PNGJobOfThePSDCanvas(benchmark::State& state)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = psdDocument();
    auto controller = MNExportController::create(document, 10);
    auto job = MNPNGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    for (auto _ : state)
        runJob(controller, job);
    state.counters["threads"] = threads;
    state.SetLabel("PNG job of the PSD canvas, 4,000 x 4,000 px");
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    controller->teardown();
    document->teardown();
}

// Prepares the pictures and their plain bytes, proves that the packed form unpacks to them, then
// times either the packing or the copying. Rendering and preparation stay outside the loop.
void packBenchmark(benchmark::State& state, bool ours)
{
    const int threads = threadsFor(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto document = psdDocument();
    auto compositor = renderedCompositor(document->primaryObjectsContainer());
    auto pictures = layerPictures(*compositor);
    // The labels and counters speak of ten layers, so a plane missing or added by the compositor
    // ends the benchmark here.
    if (pictures.size() != 10) {
        state.SkipWithError(fmt::format("{} layers instead of 10", pictures.size()).c_str());
        return;
    }
    // The merged picture counts as the eleventh set of channels.
    auto merged = compositor->compositeImageFromObjectRepresentationsWithImageScale(1.0);
    // Added last on purpose: the loops that run to i + 1 < size leave it out, so it is copied in
    // the memcpy variant but neither checked nor packed.
    pictures.push_back(merged->createCGImageRef().convertedToBGRA());
    merged->teardown();
    const std::vector<std::uint8_t> plain = channelBytes(pictures);
    // 64,000,000 bytes: four channels of 16,000,000 pixels. The eleven pictures together make
    // 704,000,000.
    const std::size_t perPicture = 4u * 4000u * 4000u;
    for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
        if (!unpacksTo(MNPSDExportControllerJob::rleChannelBlocksForImage(pictures[i], 4000, 4000), plain.data() + i * perPicture, 4000,
                       4000)) {
            state.SkipWithError("packed channels do not unpack to the copied bytes");
            return;
        }
    // Allocated and filled with zeros before timing, so the loop measures copying and not the
    // first use of fresh memory.
    std::vector<std::uint8_t> copy(plain.size());
    std::size_t packedBytes = 0;
    for (auto _ : state) {
        if (ours) {
            // Set back in each iteration so that the counter gives the size of one pass over the
            // ten layers, not a sum over all iterations.
            packedBytes = 0;
            for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
                for (const auto& block : MNPSDExportControllerJob::rleChannelBlocksForImage(pictures[i], 4000, 4000))
                    packedBytes += block.size();
        } else {
            std::memcpy(copy.data(), plain.data(), plain.size());
            // Tells the compiler that the copy is used; otherwise it could drop the memcpy as
            // having no effect.
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.counters["threads"] = threads;
    if (ours)
        state.counters["packed bytes"] = double(packedBytes);
    // The two variants handle different amounts: 640,000,000 bytes for packing, without the merged
    // picture, and 704,000,000 for copying. Compare them per byte and not by time alone.
    state.counters["channel bytes"] = double(ours ? plain.size() - perPicture : plain.size());
    state.SetLabel(ours ? "PackBits of 10 layers (un-premultiply + pack)" : "memcpy of the channel bytes of 10 layers + merged");
    compositor->teardown();
    document->teardown();
}

void BM_PSDPackBits(benchmark::State& state) { packBenchmark(state, true); }
void BM_PSDChannelBytesMemcpy(benchmark::State& state) { packBenchmark(state, false); }

// Runs each benchmark with one thread and then with TBB's default number, for at least two seconds
// each. The argument is what threadsFor receives through range(0).
#define WRITER_BENCHMARK(name)                                                                                          \
    BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2)

WRITER_BENCHMARK(BM_SVGWriter);
WRITER_BENCHMARK(BM_SVGByTextWriter);
WRITER_BENCHMARK(BM_SVGJob);
WRITER_BENCHMARK(BM_PSDJob);
WRITER_BENCHMARK(BM_PNGJobOfThePSDCanvas);
WRITER_BENCHMARK(BM_PSDPackBits);
WRITER_BENCHMARK(BM_PSDChannelBytesMemcpy);

} // namespace
