// The document model at 1,000, 10,000 and 100,000 objects, in groups of 100 shapes that
// archive like real ones (style, transform, colour, name). Every row reports the cost per
// object; the 1,000-object row of the same run is the baseline the larger ones are held to
// (the goal is within 1.5x per object). Each row checks its result: reopened and undone
// documents hold every object again, pasted objects all arrive.
//
// The peak memory of opening the 100,000-object file is measured in a child process
// (getrusage of a fresh process that does nothing but open it), next to an idle child.

#include "core/model/MNDocument.h"
#include "core/objects/MNRectObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectPrefetch.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/MemoryClipboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "tests/core/model/StyledTestShape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <limits>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kGroupSize = 100;
constexpr int kEditsPerRunLoopPass = 100;
constexpr int kPastedObjects = 1000;
constexpr const char* kChildOpenVariable = "MONDREL_BENCH_CHILD_OPEN";
constexpr const char* kChildStageVariable = "MONDREL_BENCH_CHILD_STAGE";
constexpr const char* kChildResultVariable = "MONDREL_BENCH_CHILD_RESULT";
constexpr const char* kChildExpectFailureVariable = "MONDREL_BENCH_CHILD_EXPECT_FAILURE";

void registerClasses()
{
    doctest::StyledShape::classInfo();
    MNRectObject::classInfo();
}

// Rows with a second argument name the kind of shape: 0 the styled test shape, 1 the real
// rectangle object (its style, name and transform; it has no colour of its own yet).
enum class ShapeKind { StyledTestShape = 0, RectObject = 1 };

ShapeKind kindOf(const benchmark::State& state)
{
    return state.range(1) == 1 ? ShapeKind::RectObject : ShapeKind::StyledTestShape;
}

std::shared_ptr<MNBaseObject> makeShape(const std::shared_ptr<MNObjectsContainer>& container, int n, ShapeKind kind)
{
    if (kind == ShapeKind::StyledTestShape)
        return doctest::StyledShape::make(container, n);
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    rect->setPosition(platform::Point((n % 100) * 3.0, (n / 100) * 4.0));
    rect->setRotation(static_cast<float>(n % 90));
    rect->setUserName("Rectangle " + std::to_string(n));
    return rect;
}

void runLoopPass()
{
    platform::RunLoop::main().runOnePass();
}

// A document as the application keeps it: with an undo manager that groups by run-loop pass.
std::shared_ptr<MNDocument> emptyDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setUndoManager(platform::UndoManager::create(&platform::RunLoop::main()));
    return document;
}

// Groups are filled before they join the canvas, and the canvas takes them in one edit, so
// building the fixture does not depend on the speed of single edits.
std::shared_ptr<MNDocument> documentOf(int objects, ShapeKind kind = ShapeKind::StyledTestShape)
{
    registerClasses();
    auto document = emptyDocument();
    auto canvas = document->primaryObjectsContainer();
    MNBaseObjectList groups;
    for (int n = 0; n < objects; n += kGroupSize) {
        auto group = MNGroupObject::create(nullptr);
        for (int i = n; i < std::min(objects, n + kGroupSize); ++i)
            group->addSubObject(makeShape(nullptr, i, kind));
        groups.push_back(group);
    }
    canvas->setObjects(groups);
    runLoopPass();
    document->undoManager()->removeAllActions();
    return document;
}

std::size_t shapeCount(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    std::size_t count = 0;
    for (const auto& object : canvas->allObjectsIncludingSubObjects())
        if (!std::dynamic_pointer_cast<MNGroupObject>(object))
            ++count;
    return count;
}

void checkShapes(benchmark::State& state, const std::shared_ptr<MNObjectsContainer>& canvas, std::size_t expected)
{
    const auto found = canvas ? shapeCount(canvas) : 0;
    if (found != expected)
        state.SkipWithError(("expected " + std::to_string(expected) + " shapes, found " + std::to_string(found)).c_str());
}

void perObject(benchmark::State& state, double objects)
{
    state.counters["objects"] = objects;
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first save or reopen of a process writes memory the system hands it fresh, which later
// ones reuse, and where a page fault costs microseconds that is a large part of a 100,000-object
// save. A row of that size ran a single iteration and so reported that first one alone, while
// the 1,000-object row averaged hundreds. Those rows now run for longer at every size, so that
// each reports the same kind of average, and report their first iteration on its own as well.
class FirstIterationClock
{
public:
    void begin() { m_start = std::chrono::steady_clock::now(); }
    void end()
    {
        if (!m_first)
            m_first = std::chrono::steady_clock::now() - m_start;
    }
    void report(benchmark::State& state) const
    {
        if (m_first)
            state.counters["first_ms"] = std::chrono::duration<double, std::milli>(*m_first).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::optional<std::chrono::steady_clock::duration> m_first;
};

// Long enough for three iterations of the largest save and reopen.
constexpr double kSaveAndReopenMinimumSeconds = 2.0;

std::shared_ptr<MNDocument> reopen(const platform::ValueData& bytes)
{
    return std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(bytes));
}

void BM_SaveToBytes(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto document = documentOf(objects, kindOf(state));
    std::size_t bytes = 0;
    FirstIterationClock first;
    for (auto _ : state) {
        first.begin();
        auto data = MNDocument::archiveDocument(document);
        first.end();
        bytes = data ? data->size() : 0;
        benchmark::DoNotOptimize(data);
    }
    first.report(state);
    auto read = reopen(*MNDocument::archiveDocument(document));
    checkShapes(state, read ? read->primaryObjectsContainer() : nullptr, static_cast<std::size_t>(objects));
    if (read)
        read->teardown();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    perObject(state, objects);
    document->teardown();
}

void BM_SaveToFile(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto document = documentOf(objects);
    const auto path = std::filesystem::temp_directory_path() / ("mondrel-bench-" + std::to_string(::getpid()) + ".mondrel");
    FirstIterationClock first;
    for (auto _ : state) {
        first.begin();
        auto written = MNDocument::writeDocumentToPath(document, path.string());
        first.end();
        if (!written) {
            state.SkipWithError(written.error().localizedDescription.c_str());
            break;
        }
    }
    first.report(state);
    auto read = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path.string()));
    checkShapes(state, read ? read->primaryObjectsContainer() : nullptr, static_cast<std::size_t>(objects));
    if (read)
        read->teardown();
    std::filesystem::remove(path);
    perObject(state, objects);
    document->teardown();
}

void BM_ReopenFromBytes(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto document = documentOf(objects, kindOf(state));
    const auto data = *MNDocument::archiveDocument(document);
    document->teardown();
    document.reset();
    std::size_t found = static_cast<std::size_t>(objects);
    FirstIterationClock first;
    for (auto _ : state) {
        first.begin();
        auto read = reopen(data);
        first.end();
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        found = read ? shapeCount(read->primaryObjectsContainer()) : 0;
        if (read)
            read->teardown();
        read.reset();
        state.ResumeTiming();
    }
    if (found != static_cast<std::size_t>(objects))
        state.SkipWithError("the reopened document lost shapes");
    first.report(state);
    perObject(state, objects);
}

// One structural edit per object, as drawing them one by one does, with the delivery the
// application's run loop makes after every 100 edits: each shape into a group of 100 made as
// it fills, or (`grouped` false) at the top of the canvas, as loose shapes are.
void measureAddingOneEditEach(benchmark::State& state, bool grouped, int editsPerRunLoopPass = kEditsPerRunLoopPass)
{
    const int objects = static_cast<int>(state.range(0));
    registerClasses();
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = emptyDocument();
        auto canvas = document->primaryObjectsContainer();
        state.ResumeTiming();
        int edits = 0;
        std::shared_ptr<MNGroupObject> group;
        for (int n = 0; n < objects; ++n) {
            if (grouped && n % kGroupSize == 0) {
                group = MNGroupObject::create(canvas);
                canvas->addObject(group);
                if (++edits % editsPerRunLoopPass == 0)
                    runLoopPass();
            }
            auto shape = doctest::StyledShape::make(canvas, n);
            if (grouped)
                group->addSubObject(shape);
            else
                canvas->addObject(shape);
            if (++edits % editsPerRunLoopPass == 0)
                runLoopPass();
        }
        runLoopPass();
        state.PauseTiming();
        found = shapeCount(canvas);
        document->teardown();
        state.ResumeTiming();
    }
    if (found != static_cast<std::size_t>(objects))
        state.SkipWithError("shapes went missing while adding");
    perObject(state, objects);
}

void BM_AddObjectsOneEditEach(benchmark::State& state)
{
    measureAddingOneEditEach(state, true);
}

// Each addition's undo step keeps the whole top-level list as it was; kept as plain copies,
// 10,000 loose additions took a second and 800 MB. The steps share the unchanged runs of the
// list, and the list tells each step which runs changed, so an addition costs the same at any
// size.
void BM_AddObjectsOneEditEachUngrouped(benchmark::State& state)
{
    measureAddingOneEditEach(state, false);
}

// The same loose shapes with no run-loop turn until the last is added, as a script or a test
// function adds them: every edit must still cost the same at any size, not grow with the objects
// earlier edits left waiting for delivery. The model state is checked as above (every shape in
// the canvas) before a time is reported; the pending reports are delivered inside the timing.
void BM_AddObjectsOneEditEachWithoutRunLoopTurn(benchmark::State& state)
{
    measureAddingOneEditEach(state, false, std::numeric_limits<int>::max());
}

// Where the time of one delete and undo goes: the deletion, the delivery after it, the undo and
// the delivery after that, in nanoseconds summed over the iterations. Deleting and undoing are
// different walks over the objects, and it is their sum that grows with the canvas.
struct DeleteAndUndoPhases {
    double phase[4] = {0, 0, 0, 0};
};

// Select all, delete, deliver; undo, deliver. Kept out of line so a profiler can count this
// alone (valgrind --toggle-collect='*deleteAllAndUndoOnce*'), without building the document.
[[gnu::noinline]] void deleteAllAndUndoOnce(MNObjectsContainer& canvas, platform::UndoManager& undo, DeleteAndUndoPhases& phases)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point marks[5];
    marks[0] = Clock::now();
    canvas.deleteObjects(canvas.objects());
    marks[1] = Clock::now();
    runLoopPass();
    marks[2] = Clock::now();
    undo.undo();
    marks[3] = Clock::now();
    runLoopPass();
    marks[4] = Clock::now();
    for (int i = 0; i < 4; ++i)
        phases.phase[i] += std::chrono::duration<double, std::nano>(marks[i + 1] - marks[i]).count();
}

// Artwork imported or pasted without groups puts every shape at the top of the canvas. Deleting
// such a canvas whole removes its roots one at a time from the front of the root list; erasing
// each at once moved every root behind it, and 100,000 shapes took seconds.
std::shared_ptr<MNDocument> ungroupedDocumentOf(int objects)
{
    registerClasses();
    auto document = emptyDocument();
    auto canvas = document->primaryObjectsContainer();
    MNBaseObjectList shapes;
    for (int i = 0; i < objects; ++i)
        shapes.push_back(makeShape(nullptr, i, ShapeKind::StyledTestShape));
    canvas->setObjects(shapes);
    runLoopPass();
    document->undoManager()->removeAllActions();
    return document;
}

void measureDeletingAllAndUndoing(benchmark::State& state, const std::shared_ptr<MNDocument>& document, int objects)
{
    auto canvas = document->primaryObjectsContainer();
    auto undo = document->undoManager();
    DeleteAndUndoPhases phases;
    for (auto _ : state) {
        deleteAllAndUndoOnce(*canvas, *undo, phases);
        state.PauseTiming();
        undo->removeAllActions();
        state.ResumeTiming();
    }
    checkShapes(state, canvas, static_cast<std::size_t>(objects));
    perObject(state, objects);
    const char* names[4] = {"delete_ns", "delivery_ns", "undo_ns", "undo_delivery_ns"};
    const double perObjectAndIteration = static_cast<double>(objects) * static_cast<double>(state.iterations());
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = phases.phase[i] / perObjectAndIteration;
    document->teardown();
}

void BM_DeleteAllAndUndo(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    measureDeletingAllAndUndoing(state, documentOf(objects), objects);
}

void BM_DeleteAllAndUndoUngrouped(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    measureDeletingAllAndUndoing(state, ungroupedDocumentOf(objects), objects);
}

// The least a pass over every object can cost: each group asks each member one thing, asking
// ahead for members' lines as the container's hook walks do, and the member answers from its
// own fields (its class, through a virtual call, and its identifier's hash). Deleting
// everything and undoing it makes about eight such passes that must each reach every object in
// turn (telling them they are deleted, removed, added, marked dirty, post-processed twice), so
// eight times what this row gains per object from 1,000 to 100,000 objects is a floor under
// what that row gains. It checks that the
// walk reached every shape by summing their hashes, next to a sum taken by a plain loop.
void BM_OneHookWalkOverEveryObject(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto document = documentOf(objects);
    auto canvas = document->primaryObjectsContainer();
    std::uint64_t expected = 0;
    for (const auto& object : canvas->allObjectsIncludingSubObjects())
        if (!std::dynamic_pointer_cast<MNGroupObject>(object))
            expected += object->uniqueIdentifierHash() ^ reinterpret_cast<std::uintptr_t>(&object->objectClass());
    std::uint64_t walked = 0;
    for (auto _ : state) {
        walked = 0;
        for (const auto& root : canvas->objects())
            if (auto group = std::dynamic_pointer_cast<MNGroupObject>(root)) {
                const auto& members = group->subObjects();
                for (std::size_t i = 0; i < members.size(); ++i) {
                    prefetchObjectAhead(members, i, kObjectBytesTouchedByHooks);
                    const MNBaseObject& member = *members[i];
                    walked += member.uniqueIdentifierHash() ^ reinterpret_cast<std::uintptr_t>(&member.objectClass());
                }
            }
        benchmark::DoNotOptimize(walked);
    }
    if (walked != expected)
        state.SkipWithError("the walk missed objects");
    perObject(state, objects);
    document->teardown();
}

// Copy ten groups (1,000 shapes) and paste them into the same canvas; the pasted copies are
// deleted again, untimed, so every iteration pastes into a document of the same size.
void BM_CopyPaste1000(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    auto document = documentOf(objects);
    auto canvas = document->primaryObjectsContainer();
    const MNBaseObjectList copied(canvas->objects().begin(), canvas->objects().begin() + kPastedObjects / kGroupSize);
    platform::MemoryClipboard clipboard;
    std::size_t pastedShapes = 0;
    for (auto _ : state) {
        MNObjectsContainer::copyObjectsToClipboard(copied, clipboard);
        auto pasted = canvas->pasteObjectsFromClipboard(clipboard, nullptr);
        runLoopPass();
        state.PauseTiming();
        pastedShapes = 0;
        if (pasted)
            for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(*pasted))
                pastedShapes += std::dynamic_pointer_cast<doctest::StyledShape>(object) ? 1 : 0;
        if (pasted)
            canvas->deleteObjects(*pasted);
        runLoopPass();
        document->undoManager()->removeAllActions();
        state.ResumeTiming();
    }
    if (pastedShapes != kPastedObjects)
        state.SkipWithError("the paste did not bring every copied shape");
    checkShapes(state, canvas, static_cast<std::size_t>(objects));
    perObject(state, kPastedObjects);
    state.counters["document_objects"] = objects;
    document->teardown();
}

// Runs this program again, with only the peak-memory row selected and `variables` added to
// its environment; answers the child's rusage, or none when it failed.
std::optional<struct rusage> runChild(const std::vector<std::string>& variables)
{
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const std::string& v) {
            return entry.substr(0, entry.find('=')) == std::string_view(v).substr(0, v.find('='));
        });
        if (!replaced)
            env.push_back(*e);
    }
    for (const auto& variable : variables)
        env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    std::string filter = "--benchmark_filter=^BM_PeakMemoryOfOpening/";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0)
        return std::nullopt;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage;
}

// The peak RSS in bytes of a fresh process that opens `openPath` ("-": opens nothing).
// A process started from this one inherits its peak across exec, so a first child starts the
// measured one and reports that grandchild's figure through a file.
long peakResidentBytesOfOpening(const std::string& openPath, bool expectFailure = false)
{
    const auto result = std::filesystem::temp_directory_path() / ("mondrel-bench-rss-" + std::to_string(::getpid()));
    std::vector<std::string> variables{std::string(kChildOpenVariable) + "=" + openPath, std::string(kChildStageVariable) + "=1",
                                       std::string(kChildResultVariable) + "=" + result.string()};
    if (expectFailure)
        variables.push_back(std::string(kChildExpectFailureVariable) + "=1");
    const bool ran = runChild(variables).has_value();
    long bytes = -1;
    if (ran)
        std::ifstream(result) >> bytes;
    std::filesystem::remove(result);
    return bytes;
}

void runAsChild(const std::string& open)
{
    const char* stage = std::getenv(kChildStageVariable);
    int status = 1;
    if (stage && std::string(stage) == "1") {
        // The first child: start the measured one and write down its peak.
        auto usage = runChild({std::string(kChildStageVariable) + "=2"});
        const char* result = std::getenv(kChildResultVariable);
        if (usage && result) {
            std::ofstream(result) << usage->ru_maxrss * 1024L;
            status = 0;
        }
    } else {
        status = 0;
        if (open != "-") {
            registerClasses();
            auto read = MNDocument::readDocumentFromPath(open);
            auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
            const bool opened = document && shapeCount(document->primaryObjectsContainer()) == 100000;
            // A damaged copy must fail to open; the figure is what failing took.
            const bool damaged = std::getenv(kChildExpectFailureVariable) != nullptr;
            status = opened != damaged ? 0 : 1;
        }
    }
    std::fflush(nullptr);
    ::_exit(status);
}

void BM_PeakMemoryOfOpening(benchmark::State& state)
{
    if (const char* open = std::getenv(kChildOpenVariable))
        runAsChild(open);
    const int objects = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() / ("mondrel-bench-peak-" + std::to_string(::getpid()) + ".mondrel");
    {
        auto document = documentOf(objects, kindOf(state));
        if (!MNDocument::writeDocumentToPath(document, path.string())) {
            state.SkipWithError("could not write the document");
            return;
        }
        document->teardown();
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    // The same file without its last 4 KiB.
    const auto truncatedPath = path.string() + ".truncated";
    std::filesystem::copy_file(path, truncatedPath, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(truncatedPath, std::filesystem::file_size(path) - 4096);
    long peak = 0;
    long idle = 0;
    long truncated = 0;
    for (auto _ : state) {
        peak = peakResidentBytesOfOpening(path.string());
        idle = peakResidentBytesOfOpening("-");
        truncated = peakResidentBytesOfOpening(truncatedPath, true);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(truncatedPath);
    if (peak < 0 || idle < 0 || truncated < 0) {
        state.SkipWithError("a child process failed: the document did not open, or its damaged copy did");
        return;
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["idle_MB"] = static_cast<double>(idle) / 1e6;
    state.counters["truncated_peak_MB"] = static_cast<double>(truncated) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / fileBytes;
    state.counters["above_idle_per_file"] = static_cast<double>(peak - idle) / fileBytes;
}

BENCHMARK(BM_SaveToBytes)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->MinTime(kSaveAndReopenMinimumSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(kSaveAndReopenMinimumSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenFromBytes)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->MinTime(kSaveAndReopenMinimumSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddObjectsOneEditEach)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddObjectsOneEditEachUngrouped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddObjectsOneEditEachWithoutRunLoopTurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllAndUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllAndUndoUngrouped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneHookWalkOverEveryObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste1000)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryOfOpening)->Args({100000, 0})->Args({100000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
