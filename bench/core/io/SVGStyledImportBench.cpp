// Importing a drawing of 5,000 styled paths (in groups of ten under translate-and-scale
// transforms, fills from the inline style, a third of them gradients, strokes in px) against the
// same work split in two and done plainly in the same run: parsing the same bytes with libxml2
// alone (every element visited, its attributes read), plus building the same 5,000 path objects,
// with the same fills and borders and the same groups, from data parsed beforehand. Both must
// end with the same numbers of objects, fills and borders. One thread (the import runs on the
// main thread).

#include "bench/support/PrivateBenchHome.h"

#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseFilter.h"
#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "platform/xml/XMLElement.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

namespace {

// Initialised with the other namespace-scope objects of this file, and declared above the
// BENCHMARK lines, so the call is made before the benchmarks below are registered. The value is
// never read, hence maybe_unused; the call is what matters.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("svg-styled-import");

// Has to stay a multiple of kPerGroup. With 5,000 and 10 there are 500 full groups; with a
// remainder the last <g> in drawing() would stay open and the last members in buildOnce would
// never reach a group.
constexpr int kPaths = 5000;
constexpr int kPerGroup = 10;
// The gradient number times 10 is written as two hex digits, so the highest, 19 * 10 = 190 = be,
// fits. Above 26 gradients it would need a third digit and the stop colour would be malformed.
constexpr int kGradients = 20;

// 37 and 1800 have no common factor, so x takes every whole value from 0 to 1799 before it
// repeats: path 49 gives 1813 % 1800 = 13. The same holds for y with 53, so path 1800 lands
// exactly on path 0.
double xOf(int i) { return (i * 37) % 1800; }
double yOf(int i) { return (i * 53) % 1800; }

// One path as both sides need it: drawing() writes it as text, buildOnce turns it into objects.
// The colour is filled in for gradient paths too, but buildOnce reads it only when gradient is
// false.
struct PathData {
    std::vector<platform::Point> points;
    bool gradient = false;
    platform::Color colour;
};

// Built on the first call and kept for the life of the process. drawing() and buildOnce read the
// same vector, which keeps the geometry of the text and of the hand-built objects from drifting
// apart.
const std::vector<PathData>& parsedData()
{
    static const std::vector<PathData> data = [] {
        std::vector<PathData> made;
        for (int i = 0; i < kPaths; ++i) {
            PathData path;
            const double x = xOf(i), y = yOf(i);
            // A closed five-point outline reaching from x - 2 to x + 24 and from y to y + 18.
            path.points = {{x, y}, {x + 20, y}, {x + 24, y + 10}, {x + 12, y + 18}, {x - 2, y + 9}};
            // True for 0, 3, 6 up to 4998, which makes 1,667 gradient paths and 3,333 plain ones.
            path.gradient = i % 3 == 0;
            // The same three formulas as the hex colour in drawing(), and they must change
            // together. Path 4 gives 284 % 256 = 28, 452 % 256 = 196 and 116, which the text
            // spells #1cc474.
            path.colour = platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1);
            made.push_back(std::move(path));
        }
        return made;
    }();
    return data;
}

// The text is made once and then handed out by reference, so the import and the bare parse read
// identical bytes.
const std::string& drawing()
{
    static const std::string text = [] {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='600mm' height='600mm' viewBox='0 0 2000 2000'><defs>";
        // Each gradient has one stop colour in a style and the other in an attribute, so a reader
        // has to handle both spellings.
        for (int g = 0; g < kGradients; ++g)
            svg += fmt::format("<linearGradient id='g{}' x1='0' y1='0' x2='1' y2='1'><stop offset='0' style='stop-color:#ffcc00'/>"
                               "<stop offset='1' stop-color='#cc{:02x}00'/></linearGradient>",
                               g, g * 10);
        svg += "</defs>";
        const auto& data = parsedData();
        for (int i = 0; i < kPaths; ++i) {
            // Opens a group at 0, 10, 20 and so on; the matching close comes after paths 9, 19,
            // 29. The transform moves and scales nothing, so the coordinates stay those of
            // parsedData, yet it still has to be parsed.
            if (i % kPerGroup == 0)
                svg += fmt::format("<g transform='translate({} {}) scale(1)'>", 0, 0);
            const auto& p = data[i].points;
            // Path 21 is a gradient path and gets url(#g1), since 21 % 20 = 1. As 3 and 20 share
            // no factor, all 20 gradients end up being used.
            const std::string fill = data[i].gradient ? fmt::format("url(#g{})", i % kGradients)
                                                      : fmt::format("#{:02x}{:02x}{:02x}", i * 71 % 256, i * 113 % 256, i * 29 % 256);
            // Each path has two fills: the black attribute and the one in the style. The inline
            // style wins in SVG, so an importer that preferred the attribute would turn the
            // gradient paths into plain ones, which the census would notice.
            svg += fmt::format("<path d='M{} {} L{} {} L{} {} L{} {} L{} {} Z' fill='#000' "
                               "style='fill:{};stroke:#203040;stroke-width:2px'/>",
                               p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, p[4].x, p[4].y, fill);
            if (i % kPerGroup == kPerGroup - 1)
                svg += "</g>";
        }
        return svg + "</svg>";
    }();
    return text;
}

// The tally by which import and hand-built result are compared. The defaulted operator compares
// all four counts, so a fill of the wrong kind is noticed even when the number of objects agrees.
// Positions and colour values take no part.
struct Census {
    std::size_t objects = 0, colourFills = 0, gradientFills = 0, borders = 0;
    bool operator==(const Census&) const = default;
};

// Walks the flattened object list and sorts each object's filters by type. It must run before the
// canvas is torn down, as both callers do.
Census censusOf(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    Census census;
    for (const auto& object : canvas->allObjectsIncludingSubObjects()) {
        ++census.objects;
        for (const auto& filter : object->filterCollection()->filters()) {
            // Each comparison yields 0 or 1, which is added directly. A filter of some other type
            // adds nothing to any of the three counts.
            census.colourFills += std::dynamic_pointer_cast<MNFillWithColorFilter>(filter) != nullptr;
            census.gradientFills += std::dynamic_pointer_cast<MNFillWithGradientFilter>(filter) != nullptr;
            census.borders += std::dynamic_pointer_cast<MNColorBorderFilter>(filter) != nullptr;
        }
    }
    return census;
}

// Each run gets its own canvas, so nothing piles up from one iteration to the next. Whoever asks
// for it tears it down. The size is what buildOnce fits its outer group to.
std::shared_ptr<MNObjectsContainer> freshCanvas()
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(1000, 1000));
    return canvas;
}

// One timed import: copy the text into a byte buffer, import it, count, tear down. Counting and
// teardown belong to the measured time here just as in buildOnce, so the two remain comparable.
Census importOnce()
{
    auto canvas = freshCanvas();
    MNSVGImporter importer(platform::ValueData(drawing().begin(), drawing().end()), canvas);
    // A returned error means failure. The process stops at once, because the time of a failed
    // import would look like a fast one.
    if (auto error = importer.import()) {
        std::cerr << "import failed: " << error->description() << "\n";
        std::abort();
    }
    importer.teardown();
    const Census census = censusOf(canvas);
    canvas->teardown();
    return census;
}

// libxml2's parse of the bytes with every element visited and its attributes read.
std::size_t parseOnce()
{
    auto root = platform::XMLElement::rootElementOfDocumentWithString(drawing());
    if (!root)
        std::abort();
    // Adding up the lengths of the values gives the reads a result that is used, and it becomes
    // the "attributeBytes" counter.
    std::size_t seen = 0;
    // An explicit stack instead of recursion. Children are taken last first, which does not matter
    // because only a sum is formed.
    std::vector<platform::XMLElement> pending {*root};
    while (!pending.empty()) {
        // Has to be a copy: pop_back on the next line destroys the entry in the vector, and the
        // pushes further down may move its storage.
        const platform::XMLElement element = pending.back();
        pending.pop_back();
        // A missing attribute counts as an empty string and adds 0, so the same five names can be
        // asked of every element.
        for (const char* name : {"d", "style", "fill", "transform", "id"})
            seen += element.attributeForName(name).value_or("").size();
        for (const auto& child : element.childElements())
            pending.push_back(child);
    }
    return seen;
}

// Construction in two steps: the object is made empty, then told its container, with no identifier
// supplied. It is not added to the canvas here; buildOnce reaches its paths and groups through the
// outer group.
template <class T> std::shared_ptr<T> made(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}

// The same objects made by code from the parsed data: paths with their points, a colour or
// gradient fill and a border, in groups of ten, the top-level groups in one outer group fitted as
// an import is.
Census buildOnce()
{
    auto canvas = freshCanvas();
    // Opens a bracket around all structural changes, closed by endAlteringObjectStructure below,
    // before the census is taken. An early return between the two would leave it open.
    canvas->beginAlteringObjectStructure();
    const auto& data = parsedData();
    std::vector<std::shared_ptr<MNBaseObject>> groups;
    std::shared_ptr<MNGroupObject> group;
    MNGroupObject::ObjectList members;
    for (int i = 0; i < kPaths; ++i) {
        auto path = made<MNPathObject>(canvas);
        const auto& points = data[i].points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            auto element = MNPathObjectPathElement::create(nullptr);
            // The first point opens an outline that is closed by a line, the counterpart of the Z
            // in the path text; the other four points are plain line elements.
            element->setType(k == 0 ? MNPathObjectPathElement::TypeStartClosedByLine : MNPathObjectPathElement::TypeLine);
            element->setRelativePosition(points[k]);
            element->setPathObject(path);
            path->addPathElement(element);
        }
        path->setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeFill);
        if (data[i].gradient) {
            auto gradient = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
            // Each gradient path gets the same two colours here, while the drawing varies the
            // second one. That is enough for the comparison, which counts gradient fills and not
            // their colours.
            gradient->setGradient(MNGradient::createWithStartAndEnd(1, 0.8f, 0, 1, 0.8f, 0.2f, 0, 1));
            path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(gradient, path);
        } else {
            auto colour = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(colour, path);
            // Set after the filter was added, so this is the last value written and not one
            // assigned while adding.
            colour->setColor(data[i].colour);
        }
        auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
        path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, path);
        border->setType(MNBaseBorderFilter::kTypeMiddle);
        border->setRadius(1);
        members.push_back(path);
        // Reached at i = 9, 19 up to 4999. The list is emptied after each group so that the next
        // one starts with none of the previous ten.
        if (i % kPerGroup == kPerGroup - 1) {
            group = made<MNGroupObject>(canvas);
            group->setSubObjects(members);
            group->setIsCollapsed(true);
            members.clear();
            groups.push_back(group);
        }
    }
    auto outer = MNGroupObject::create(canvas);
    outer->setSubObjects(MNGroupObject::ObjectList(groups.begin(), groups.end()));
    // The outer group is the one object handed to the canvas; the 500 groups and their paths hang
    // below it.
    canvas->addObject(outer);
    // Maps (x, y) to (x, -y), so (10, 20) becomes (10, -20): SVG counts y downwards. The rectangle
    // is measured after this step because the fit must use the flipped group.
    outer->transformUsingAffineTransform(platform::AffineTransform(1, 0, 0, -1, 0, 0));
    const platform::Rect r = outer->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The smaller ratio wins, so neither side exceeds three quarters of the canvas. A group 1,500
    // wide and 1,000 high gives min(750 / 1500, 750 / 1000) = 0.5.
    const double scale = std::min(0.75 * canvas->size().width / r.size.width, 0.75 * canvas->size().height / r.size.height);
    outer->scaleByDelta(scale, scale);
    canvas->endAlteringObjectStructure();
    const Census census = censusOf(canvas);
    canvas->teardown();
    return census;
}

// The reference census is made once, ahead of the timed loop, and compared with the last import
// after it. On a mismatch the benchmark reports an error with all eight counts and sets no
// counters.
void BM_StyledSVGImport_5000Paths(benchmark::State& state)
{
    const Census expected = buildOnce();
    Census census;
    for (auto _ : state)
        census = importOnce();
    if (!(census == expected)) {
        state.SkipWithError(fmt::format("different results: import {} objects {} colour {} gradient {} borders, code {} {} {} {}",
                                        census.objects, census.colourFills, census.gradientFills, census.borders,
                                        expected.objects, expected.colourFills, expected.gradientFills, expected.borders)
                                .c_str());
        return;
    }
    state.counters["objects"] = double(census.objects);
    state.counters["threads"] = 1;
}
// Real time decides how many iterations are run, and the CPU column covers the whole process
// rather than the calling thread alone.
BENCHMARK(BM_StyledSVGImport_5000Paths)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_StyledSVGImport_ParseAlone(benchmark::State& state)
{
    std::size_t seen = 0;
    for (auto _ : state)
        seen = parseOnce();
    state.counters["attributeBytes"] = double(seen);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_StyledSVGImport_ParseAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Shows what making the objects costs without any parsing. Its object count is reported under the
// same counter name as the import's, so the two rows can be checked against each other.
void BM_StyledSVGImport_BuildFromParsedData(benchmark::State& state)
{
    Census census;
    for (auto _ : state)
        census = buildOnce();
    state.counters["objects"] = double(census.objects);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_StyledSVGImport_BuildFromParsedData)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
