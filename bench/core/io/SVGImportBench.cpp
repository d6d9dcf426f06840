// SVG import against the same work done by code in the same run, one thread (the import runs
// on the main thread):
// - a drawing of 10,000 elements (rectangles, circles and paths with colour and linear-gradient
//   fills, in groups of 10 nested two deep) imported into a canvas, against making the same
//   10,000 objects with the same filters by code into a private canvas, grouped the same way,
//   and moving them into the canvas as one group fitted and centred as an import is. Both
//   canvases must end with the same number of objects and of each kind of filter, and the
//   group in the same place.
// - the XML parse of the same file alone (libxml2), for the record.
// - a drawing that repeats 10 colour texts 10,000 times: the colour cache must read each text once.
// - one group of 16,000 rectangles (flat clip art, vectorized pictures), imported, against
//   parsing the same file and making the same 16,000 rectangles with their colours by code into
//   a plain list: what the import cannot do without. Both must make 16,000 rectangles. Adding
//   each member once cost the square of the group's size: 60 s for this drawing.

#include "bench/support/PrivateBenchHome.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/io/MNSVGColorCache.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "platform/xml/XMLElement.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>

namespace {

// Initialised with the other namespace-scope objects, so the call is made before a benchmark body
// runs. Only the call matters, hence maybe_unused on the value.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("svg-import");

// Must stay a multiple of kPerGroup squared, here 100. Groups are closed only on the last index of
// a full block, so with 10,050 elements the last outer group would get no closing tag in drawing()
// and no members in codeOnce().
constexpr int kElements = 10000;
constexpr int kPerGroup = 10;

// Must use the same arithmetic as colourOf, since one feeds the SVG and the other the objects made
// by code. Element 1 gives 71, 113 and 29, written as "#47711d". The texts repeat after 256
// elements.
std::string colourText(int i)
{
    return fmt::format("#{:02x}{:02x}{:02x}", i * 71 % 256, i * 113 % 256, i * 29 % 256);
}

// Dividing by 255 maps the byte range 0 to 255 onto 0 to 1, so element 1 has a red of 71 / 255,
// the value its hex text stands for.
platform::Color colourOf(int i)
{
    return platform::Color::rgb((i * 71 % 256) / 255.0, (i * 113 % 256) / 255.0, (i * 29 % 256) / 255.0, 1);
}

// The remainder is taken on integers, so coordinates are whole numbers from 0 to 1999: element 100
// gets x = 3700 % 2000 = 1700 and y = 5300 % 2000 = 1300. Positions repeat every 2,000 elements,
// so shapes overlap.
double xOf(int i) { return (i * 37) % 2000; }
double yOf(int i) { return (i * 53) % 2000; }

// The text is built on the first call and the same string is returned from then on. importOnce
// relies on that: it takes begin() and end() from two separate calls, which form a valid range
// only because both refer to one object.
const std::string& drawing()
{
    static const std::string text = [] {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'><defs>"
                          "<linearGradient id='g'><stop offset='0' stop-color='#ffcc00'/><stop offset='1' stop-color='#cc3300'/>"
                          "</linearGradient></defs>";
        for (int i = 0; i < kElements; ++i) {
            // The outer group has to open before the inner one. Element 0 opens both, element 10
            // only an inner one, and element 100 both again, which makes 100 outer groups of 10
            // inner groups each.
            if (i % (kPerGroup * kPerGroup) == 0)
                svg += "<g>";
            if (i % kPerGroup == 0)
                svg += "<g>";
            // Every fourth element takes the gradient, 2,500 in all, and the other 7,500 a plain
            // colour. The fill loop in codeOnce uses the same test, and the two must change
            // together or the filter counts differ.
            const std::string fill = i % 4 == 3 ? "url(#g)" : colourText(i);
            // The shape kind cycles by three and the fill by four, so all twelve pairings of kind
            // and of fill position occur.
            switch (i % 3) {
            case 0: svg += fmt::format("<rect x='{}' y='{}' width='20' height='10' fill='{}'/>", xOf(i), yOf(i), fill); break;
            case 1: svg += fmt::format("<circle cx='{}' cy='{}' r='8' fill='{}'/>", xOf(i), yOf(i), fill); break;
            default:
                // The lowercase commands are relative: from (x, y) go 10 right, then 5 back and 12
                // down, then close. codeOnce spells out the same corners as absolute points.
                svg += fmt::format("<path d='M{} {} l10 0 l-5 12 z' fill='{}'/>", xOf(i), yOf(i), fill);
                break;
            }
            // Runs before the outer test below, so that element 99 closes its inner group first
            // and then the outer one.
            if (i % kPerGroup == kPerGroup - 1)
                svg += "</g>";
            if (i % (kPerGroup * kPerGroup) == kPerGroup * kPerGroup - 1)
                svg += "</g>";
        }
        return svg + "</svg>";
    }();
    return text;
}

// What the two ways of building the drawing are compared by. The defaulted comparison covers the
// counts and the placement alike, so one differing member makes the results unequal.
struct Census {
    std::size_t objects = 0, colourFills = 0, gradientFills = 0;
    // Where the outer group ends up on the canvas, in hundredths.
    std::array<long, 4> placement{};
    bool operator==(const Census&) const = default;
};

std::string placementText(const Census& census)
{
    const auto& p = census.placement;
    return fmt::format("({} {} {} {})", p[0], p[1], p[2], p[3]);
}

// Has to be called before the canvas is torn down. Both importOnce and codeOnce call it inside
// their timed work, so its cost falls on both sides of the comparison.
Census censusOf(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    Census census;
    for (const auto& object : canvas->allObjectsIncludingSubObjects()) {
        ++census.objects;
        for (const auto& filter : object->filterCollection()->filters()) {
            // The comparison with nullptr adds 0 or 1. A filter of neither kind is left out of
            // both counts.
            census.colourFills += std::dynamic_pointer_cast<MNFillWithColorFilter>(filter) != nullptr;
            census.gradientFills += std::dynamic_pointer_cast<MNFillWithGradientFilter>(filter) != nullptr;
        }
    }
    // An empty canvas keeps the zero placement, and front() is not called on an empty list. Only
    // the first object is measured, which is enough for codeOnce because it adds a single group to
    // the canvas.
    if (!canvas->objects().empty()) {
        const platform::Rect r = canvas->objects().front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // Rounding to whole hundredths absorbs the tiny differences that two orders of
        // floating-point arithmetic leave: 125.0000001 and 125 both become 12500.
        census.placement = {std::lround(r.origin.x * 100), std::lround(r.origin.y * 100), std::lround(r.size.width * 100),
                            std::lround(r.size.height * 100)};
    }
    return census;
}

// The size matters to the result: codeOnce derives its scale and centring from it. The caller has
// to tear the canvas down.
std::shared_ptr<MNObjectsContainer> freshCanvas()
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(1000, 1000));
    return canvas;
}

// One full import, with making the canvas, taking the census and tearing down included, as
// codeOnce includes them too.
Census importOnce()
{
    auto canvas = freshCanvas();
    MNSVGImporter importer(platform::ValueData(drawing().begin(), drawing().end()), canvas);
    // A returned error ends the whole process, so no time is ever reported for an import that
    // failed.
    if (auto error = importer.import()) {
        std::cerr << "import failed: " << error->description() << "\n";
        std::abort();
    }
    importer.teardown();
    const Census census = censusOf(canvas);
    canvas->teardown();
    return census;
}

// Makes an object for the container without adding it there. The caller adds it later, either
// directly or through the group that holds it.
template <class T> std::shared_ptr<T> made(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}

// The same objects made by code the way a careful caller builds a drawing of this size: inside
// one structure change on a private canvas, each group given its members once they exist, the
// top-level groups added to that canvas and the fills added there; then into the target canvas
// as one group that takes its members in one call, flipped upright, fitted to three quarters of
// the canvas and centred, all inside one structure change.
Census codeOnce()
{
    auto canvas = freshCanvas();
    auto scratch = MNObjectsContainer::create();
    scratch->beginAlteringObjectStructure();
    // top holds the outer groups for adding and copying. shapes keeps every shape in element
    // order, so that the fill loop can work out each one's fill from its index.
    std::vector<std::shared_ptr<MNBaseObject>> top, shapes;
    std::shared_ptr<MNGroupObject> outer, inner;
    std::vector<std::shared_ptr<MNBaseObject>> innerMembers;
    std::vector<std::shared_ptr<MNGroupObject>> outerMembers;
    for (int i = 0; i < kElements; ++i) {
        if (i % (kPerGroup * kPerGroup) == 0) {
            outer = made<MNGroupObject>(scratch);
            top.push_back(outer);
        }
        if (i % kPerGroup == 0)
            inner = made<MNGroupObject>(scratch);
        std::shared_ptr<MNBaseObject> shape;
        switch (i % 3) {
        case 0: {
            auto rect = made<MNRectObject>(scratch);
            rect->setScale(platform::Size(20, 10));
            rect->setPosition(platform::Point(xOf(i), yOf(i)));
            rect->setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeFill);
            shape = rect;
            break;
        }
        case 1: {
            auto ellipse = made<MNEllipseObject>(scratch);
            // The SVG gives a circle by centre and radius, the object by the corner and size of
            // its box. Element 1 has its centre at (37, 53) and radius 8, hence the position (29,
            // 45) and size 16 by 16.
            ellipse->setPosition(platform::Point(xOf(i) - 8, yOf(i) - 8));
            ellipse->setScale(platform::Size(16, 16));
            ellipse->setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeFill);
            shape = ellipse;
            break;
        }
        default: {
            auto path = made<MNPathObject>(scratch);
            // Element 2 gives (74, 106), (84, 106) and (79, 118), the corners that "M74 106 l10 0
            // l-5 12 z" reaches.
            const platform::Point points[] = {{xOf(i), yOf(i)}, {xOf(i) + 10, yOf(i)}, {xOf(i) + 5, yOf(i) + 12}};
            for (int k = 0; k < 3; ++k) {
                auto element = MNPathObjectPathElement::create(nullptr);
                // The first element's type carries the closing line, the part z plays in the SVG,
                // so three elements are enough and the start point is not repeated.
                element->setType(k == 0 ? MNPathObjectPathElement::TypeStartClosedByLine : MNPathObjectPathElement::TypeLine);
                element->setRelativePosition(points[k]);
                element->setPathObject(path);
                path->addPathElement(element);
            }
            path->setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeFill);
            shape = path;
            break;
        }
        }
        shapes.push_back(shape);
        innerMembers.push_back(shape);
        if (i % kPerGroup == kPerGroup - 1) {
            for (const auto& member : innerMembers)
                inner->addSubObject(member);
            inner->setIsCollapsed(true);
            // Without this the next inner group would also be given the members of the one just
            // finished.
            innerMembers.clear();
            outerMembers.push_back(inner);
        }
        // Has to come after the inner block: at element 99 the tenth inner group is only put into
        // outerMembers there, and the outer group would otherwise get nine.
        if (i % (kPerGroup * kPerGroup) == kPerGroup * kPerGroup - 1) {
            for (const auto& member : outerMembers)
                outer->addSubObject(member);
            outerMembers.clear();
        }
    }
    // Only the outer groups are added by hand; the inner groups and shapes already hang below
    // them.
    for (const auto& object : top)
        scratch->addObject(object);
    for (int i = 0; i < kElements; ++i) {
        const auto& shape = shapes[i];
        if (i % 4 == 3) {
            auto gradient = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
            // Two colours as red, green, blue and alpha. They are the stops of the SVG's gradient:
            // #ffcc00 is 255, 204, 0, or 1, 0.8, 0, and #cc3300 is 204, 51, 0, or 0.8, 0.2, 0.
            gradient->setGradient(MNGradient::createWithStartAndEnd(1, 0.8f, 0, 1, 0.8f, 0.2f, 0, 1));
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(gradient, shape);
        } else {
            auto colour = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(colour, shape);
            colour->setColor(colourOf(i));
        }
    }
    // Closes the change on the private canvas before its groups are copied; the target canvas gets
    // a begin and end pair of its own.
    scratch->endAlteringObjectStructure();

    canvas->beginAlteringObjectStructure();
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    MNGroupObject::ObjectList members;
    members.reserve(top.size());
    // The target group receives copies, while the originals stay with the private canvas and are
    // torn down with it further down.
    for (const auto& object : top)
        members.push_back(std::dynamic_pointer_cast<MNBaseObject>(object->copy()));
    group->setSubObjects(members);
    // Negates y, because y runs down in SVG and up on the canvas. A point at y = 12 goes to -12,
    // so the group lies mostly below zero until the final move.
    group->transformUsingAffineTransform(platform::AffineTransform(1, 0, 0, -1, 0, 0));
    const platform::Rect r = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The smaller ratio makes both sides fit. On the 1000 by 1000 canvas a group of 2000 by 1500
    // would get min(0.375, 0.5) = 0.375 and become 750 by 562.5.
    const double scale = std::min(0.75 * canvas->size().width / r.size.width, 0.75 * canvas->size().height / r.size.height);
    group->scaleByDelta(scale, scale);
    // Measured again because scaling changes the size and can shift the origin, so the earlier
    // rectangle no longer holds.
    const platform::Rect fitted = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The wanted origin less the present one. A fitted width of 750 leaves (1000 - 750) / 2 = 125
    // on each side, so an origin at x = -3 is moved by 128.
    group->moveByDelta((canvas->size().width - fitted.size.width) * 0.5 - fitted.origin.x,
                       (canvas->size().height - fitted.size.height) * 0.5 - fitted.origin.y);
    canvas->endAlteringObjectStructure();
    scratch->teardown();
    const Census census = censusOf(canvas);
    canvas->teardown();
    return census;
}

void BM_SVGImport_10000Elements(benchmark::State& state)
{
    // Built before the loop, so the reference result is not part of the measured time.
    const Census expected = codeOnce();
    Census census;
    for (auto _ : state)
        census = importOnce();
    // Checks the census of the last iteration. On a mismatch the benchmark is reported as failed
    // with both results in the message, and no counters are set.
    if (!(census == expected)) {
        state.SkipWithError(fmt::format("different results: import {} objects {} colour {} gradient at {}, code {} {} {} at {}",
                                        census.objects, census.colourFills, census.gradientFills,
                                        placementText(census), expected.objects, expected.colourFills,
                                        expected.gradientFills, placementText(expected))
                                .c_str());
        return;
    }
    state.counters["objects"] = double(census.objects);
    state.counters["threads"] = 1;
}
// Real time decides how many iterations run, and the CPU column covers the whole process, so work
// on other threads would show up there.
BENCHMARK(BM_SVGImport_10000Elements)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Makes no check of its own; BM_SVGImport_10000Elements compares the two results.
void BM_SVGImport_SameObjectsByCode(benchmark::State& state)
{
    Census census;
    for (auto _ : state)
        census = codeOnce();
    state.counters["objects"] = double(census.objects);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_SVGImport_SameObjectsByCode)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SVGImport_XMLParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        auto root = platform::XMLElement::rootElementOfDocumentWithString(drawing());
        // Keeps the compiler from dropping a parse whose result is not otherwise used. root goes
        // out of scope in each iteration, so its release is timed as well.
        benchmark::DoNotOptimize(root);
    }
    state.counters["bytes"] = double(drawing().size());
}
BENCHMARK(BM_SVGImport_XMLParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SVGImport_RepeatedColoursReadOnce(benchmark::State& state)
{
    std::string svg = "<svg>";
    // i % 10 limits the fills to the texts of elements 0 to 9, which all differ, while x still
    // gives each rectangle its own place.
    for (int i = 0; i < 10000; ++i)
        svg += fmt::format("<rect x='{}' width='1' height='1' fill='{}'/>", i, colourText(i % 10));
    svg += "</svg>";
    std::uint64_t misses = 0;
    for (auto _ : state) {
        // The cache is shared by the whole process and may hold colours from earlier imports or
        // iterations. Emptying it makes every import read the ten texts anew, and the check after
        // the loop also needs the miss count to start again from here.
        MNSVGColorCache::shared().removeAllEntries();
        auto canvas = freshCanvas();
        MNSVGImporter importer(platform::ValueData(svg.begin(), svg.end()), canvas);
        importer.import();
        importer.teardown();
        misses = MNSVGColorCache::shared().misses();
        canvas->teardown();
    }
    // Exactly ten is required: more means that a text was read twice, fewer that some text did not
    // reach the cache as a miss.
    if (misses != 10) {
        state.SkipWithError(fmt::format("{} cache misses for 10 colour texts", misses).c_str());
        return;
    }
    state.counters["cacheMisses"] = double(misses);
}
BENCHMARK(BM_SVGImport_RepeatedColoursReadOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Fills a grid of 160 columns and 100 rows at a spacing of 10, which is the 1600 by 1000 written
// in the svg element. Another count changes the number of rows, so that height has to change with
// it.
constexpr int kRectanglesInOneGroup = 16000;

// Element 161 falls in column 1 of row 1, at (10, 10). The sides of 8 leave gaps of 2, so no
// rectangles overlap. As with drawing(), callers depend on getting the same string object each
// time.
const std::string& oneGroupDrawing()
{
    static const std::string text = [] {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1600' height='1000'><g>";
        for (int i = 0; i < kRectanglesInOneGroup; ++i)
            svg += fmt::format("<rect x='{}' y='{}' width='8' height='8' fill='{}'/>", (i % 160) * 10, (i / 160) * 10,
                               colourText(i));
        return svg + "</g></svg>";
    }();
    return text;
}

void BM_SVGImport_OneGroupOf16000Rectangles(benchmark::State& state)
{
    std::size_t rectangles = 0;
    for (auto _ : state) {
        auto canvas = freshCanvas();
        MNSVGImporter importer(platform::ValueData(oneGroupDrawing().begin(), oneGroupDrawing().end()), canvas);
        // The benchmark library wants the loop left at once after SkipWithError, hence the return
        // from inside it.
        if (auto error = importer.import()) {
            state.SkipWithError(error->description().c_str());
            return;
        }
        importer.teardown();
        // Reset in every iteration, or the check below would see the sum over all of them. The
        // cast in the count leaves out objects that are not rectangles, such as groups.
        rectangles = 0;
        for (const auto& object : canvas->allObjectsIncludingSubObjects())
            rectangles += std::dynamic_pointer_cast<MNRectObject>(object) != nullptr;
        canvas->teardown();
    }
    if (rectangles != std::size_t(kRectanglesInOneGroup)) {
        state.SkipWithError(fmt::format("{} rectangles imported", rectangles).c_str());
        return;
    }
    state.counters["rectangles"] = double(rectangles);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_SVGImport_OneGroupOf16000Rectangles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The parsed tree is not read when the rectangles are made; their values come from the same index
// formulas as the SVG text, so a change to the grid or the colours has to be made in both places.
void BM_SVGImport_OneGroupOf16000RectanglesParsedAndMadeByCode(benchmark::State& state)
{
    std::size_t rectangles = 0;
    for (auto _ : state) {
        auto root = platform::XMLElement::rootElementOfDocumentWithString(oneGroupDrawing());
        auto scratch = MNObjectsContainer::create();
        // Inside one structure change, as the import and any careful caller make a drawing.
        scratch->beginAlteringObjectStructure();
        // This name hides the made() helper for the rest of the block, so rectangles are created
        // and initialised step by step here.
        std::vector<std::shared_ptr<MNBaseObject>> made;
        made.reserve(kRectanglesInOneGroup);
        for (int i = 0; i < kRectanglesInOneGroup; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scratch, std::nullopt);
            rect->setScale(platform::Size(8, 8));
            rect->setPosition(platform::Point((i % 160) * 10, (i / 160) * 10));
            auto colour = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(colour, rect);
            colour->setColor(colourOf(i));
            // Has to stay the last use of rect, which is null after the move.
            made.push_back(std::move(rect));
        }
        scratch->endAlteringObjectStructure();
        rectangles = made.size();
        // The rectangles were never added to the scratch container, so each is torn down by hand,
        // and before the container they were initialised with.
        for (const auto& object : made)
            object->teardown();
        scratch->teardown();
        benchmark::DoNotOptimize(root);
    }
    state.counters["rectangles"] = double(rectangles);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_SVGImport_OneGroupOf16000RectanglesParsedAndMadeByCode)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
