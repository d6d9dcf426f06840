// The export controller: running lists of jobs one after another, progress and completion on
// the main thread, copying results to their final files, the document snapshot, and the
// catalogue of modes and job classes.

#include "ExportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNExportControllerJobContainer.h"

#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KeyValueObserving.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

// Runs jobs through an export controller and checks what a caller can observe: the reports, the
// completion, the files left behind and the isExecutingJobs flag. The fixture gives a test a scene
// document, a controller created from it in PNG mode and a temporary folder. Test jobs record what
// they were handed and how often they ran, and can be held at a gate to keep a run open. Callbacks
// of a started run arrive while the main run loop turns, so tests pump it until the outcome is in.
// The last two tests call static functions of the controller and start no run.
class ExportController : public ::testing::Test {
protected:
    void SetUp() override { TestExportJob::classInfo(); }
    void TearDown() override
    {
        // The source is static and outlives the test. One test installs a lambda that captures a
        // local counter by reference, so leaving it in place would let a later run call into a
        // dead stack frame.
        MNExportController::setModifierFlagsSource({});
        if (controller)
            controller->teardown();
        document->teardown();
    }

    // Members are initialised in the order they are declared, so the document has to stay above
    // the controller, whose initialiser uses it.
    std::shared_ptr<MNDocument> document = sceneDocument();
    std::shared_ptr<MNExportController> controller = MNExportController::create(document, MNExportController::kModePNG);
    TemporaryFolder folder;
};

TEST_F(ExportController, AnEmptyListReportsOnceAndCompletesWithoutError)
{
    const RunResult result = runJobs(controller, {}, true);
    ASSERT_TRUE(result.completed);
    EXPECT_FALSE(result.error);
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.reports[0].finished, 0);
    EXPECT_EQ(result.reports[0].total, 0);
    EXPECT_FALSE(result.reports[0].text);
    // Nought finished of nought jobs has no quotient, so the fraction of an empty run is set by
    // rule: 1.0, the same value a full run ends on.
    EXPECT_EQ(result.reports[0].fraction, 1.0);
    EXPECT_FALSE(controller->isExecutingJobs());
}

TEST_F(ExportController, ASecondRunWhileOneRunsIsRefusedAtOnceAndTheFirstStillCompletes)
{
    auto job = TestExportJob::make("first");
    // Holds the job until openGate() below, so the first run is still open when the second is
    // requested.
    job->gate = true;
    std::vector<std::string> announcements;
    auto observer = std::make_shared<int>(0);
    controller->addObserver(observer, "isExecutingJobs", platform::ObservingOptions::None, [&](const platform::ObservedChange&) {
        announcements.push_back(controller->isExecutingJobs() ? "running" : "idle");
    });

    bool firstDone = false;
    std::optional<platform::Error> firstError;
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, nullptr, [&](const std::optional<platform::Error>& error) {
            firstDone = true;
            firstError = error;
        });
    EXPECT_TRUE(controller->isExecutingJobs());

    std::optional<platform::Error> refusal;
    bool refused = false;
    auto second = TestExportJob::make("second");
    controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {second}, false, nullptr, [&](const std::optional<platform::Error>& error) {
            refused = true;
            refusal = error;
        });
    // At once, on this thread, before the run loop has turned.
    ASSERT_TRUE(refused);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->domain, "Export");
    EXPECT_EQ(refusal->code, 1052);
    EXPECT_EQ(refusal->localizedDescription, "Already running");

    job->openGate();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return firstDone; }, 30));
    EXPECT_FALSE(firstError);
    EXPECT_EQ(textOf(readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo())), "first");
    EXPECT_EQ(second->executions.load(), 0);
    // The observer reads the flag when it is told of a change, so the list holds the states in
    // order. One pair and no more: the refused call must not announce a start or an end of its
    // own.
    EXPECT_EQ(announcements, (std::vector<std::string>{"running", "idle"}));
}

TEST_F(ExportController, ThreeJobsShareTheOverallFractionEvenly)
{
    const MNExportController::JobList jobs{TestExportJob::make("a"), TestExportJob::make("b"), TestExportJob::make("c")};
    const RunResult result = runJobs(controller, jobs, false);
    ASSERT_TRUE(result.completed);
    EXPECT_FALSE(result.error);
    int reportsOfTheSecond = 0;
    for (const auto& report : result.reports) {
        // A finished count of 1 marks the reports sent while the second job has its turn; a full
        // fraction is left out, so the bounds below apply to partial progress alone.
        if (report.finished != 1 || report.fraction == 1.0)
            continue;
        ++reportsOfTheSecond;
        EXPECT_EQ(report.total, 3);
        // Job i of n, counted from 0, owns the stretch from i/n to (i+1)/n. For the second of
        // three that is 1/3 to 2/3, and a job half way through would stand at (1 + 0.5) / 3 = 0.5.
        EXPECT_GE(report.fraction, 1.0 / 3);
        EXPECT_LE(report.fraction, 2.0 / 3);
        EXPECT_EQ(report.text, "half");
    }
    // Without this count the bounds above would pass unnoticed if no report had matched.
    EXPECT_EQ(reportsOfTheSecond, 1);
    ASSERT_FALSE(result.reports.empty());
    const auto& last = result.reports.back();
    EXPECT_EQ(last.finished, 3);
    EXPECT_EQ(last.total, 3);
    EXPECT_FALSE(last.text);
    EXPECT_EQ(last.fraction, 1.0);
    for (const auto& job : jobs)
        EXPECT_EQ(std::static_pointer_cast<TestExportJob>(job)->executions.load(), 1);
}

TEST_F(ExportController, AFailingJobEndsTheRunAndEarlierResultsStayAtTheirFinalPlace)
{
    auto first = TestExportJob::make("first");
    auto second = TestExportJob::make("second");
    auto third = TestExportJob::make("third");
    second->failure = platform::Error{"Export", 1501, "too large", {}};
    first->setUrlToFinallySaveTo(folder.file("first.txt"));
    second->setUrlToFinallySaveTo(folder.file("second.txt"));
    third->setUrlToFinallySaveTo(folder.file("third.txt"));

    const RunResult result = runJobs(controller, {first, second, third}, true);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, *second->failure);
    EXPECT_EQ(result.completions, 1);
    EXPECT_EQ(third->executions.load(), 0);
    // Copying happens after each job, not at the end of the run: first.txt is in place although
    // the run failed at the second job.
    EXPECT_EQ(textOf(readBytes(folder.file("first.txt"))), "first");
    EXPECT_FALSE(fs::exists(folder.file("second.txt")));
    EXPECT_FALSE(controller->isExecutingJobs());
}

TEST_F(ExportController, WithoutCopyingResultsStayInTheirTemporaryFiles)
{
    auto job = TestExportJob::make("kept");
    job->setUrlToFinallySaveTo(folder.file("final.txt"));
    writeBytes(folder.file("final.txt"), "untouched");
    const RunResult result = runJobs(controller, {job}, false);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(textOf(readBytes(folder.file("final.txt"))), "untouched");
    EXPECT_EQ(textOf(readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo())), "kept");
}

TEST_F(ExportController, AJobListedTwiceRunsOnce)
{
    auto job = TestExportJob::make("once");
    auto other = TestExportJob::make("other");
    const RunResult result = runJobs(controller, {job, other, job}, false);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(job->executions.load(), 1);
    EXPECT_EQ(other->executions.load(), 1);
    ASSERT_FALSE(result.reports.empty());
    // Three entries, two distinct jobs: repeats are dropped before the total is formed, so reports
    // count to 2 and not to 3.
    EXPECT_EQ(result.reports.back().total, 2);
}

TEST_F(ExportController, AFailedCopyEndsTheRunWithTheCopyError)
{
    auto first = TestExportJob::make("first");
    auto second = TestExportJob::make("second");
    // The job itself succeeds, but the folder of its target does not exist, so the failure comes
    // from the copy step.
    first->setUrlToFinallySaveTo(folder.file("missing-folder/first.txt"));
    const RunResult result = runJobs(controller, {first, second}, true);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, "Export");
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    EXPECT_NE(result.error->localizedDescription.find("first.txt"), std::string::npos);
    EXPECT_EQ(second->executions.load(), 0);
}

TEST_F(ExportController, JobsRenderTheSnapshotTakenAtCreationWithTheSameCanvasIdentifiers)
{
    // The canvas is added before the controller is created and the resize comes after it, so the
    // snapshot must show the new canvas but still the old size of 400 by 250.
    auto second = addCanvas(document, platform::Size(50, 40));
    auto snapshotController = MNExportController::create(document, 0);
    document->primaryObjectsContainer()->setSize(platform::Size(999, 999));
    auto job = TestExportJob::make("x");
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{second->uniqueIdentifier()});
    runJobs(snapshotController, {job}, false);
    ASSERT_TRUE(job->documentSeen);
    EXPECT_NE(job->documentSeen, document);
    EXPECT_EQ(job->documentSeen->primaryObjectsContainer()->size(), platform::Size(400, 250));
    // With false no replacement is wanted, so a result means that the identifier taken from the
    // live document was found in the snapshot, on a different canvas object.
    auto chosen = job->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*job->documentSeen, false);
    ASSERT_TRUE(chosen);
    EXPECT_NE(chosen, second);
    EXPECT_EQ(chosen->uniqueIdentifier(), second->uniqueIdentifier());
    EXPECT_EQ(chosen->size(), platform::Size(50, 40));
    job->documentSeen.reset();
    snapshotController->teardown();
}

TEST_F(ExportController, TheModifierKeysAreReadOnceWhenTheRunStartsAndHandedToEveryJob)
{
    std::atomic<int> reads{0};
    MNExportController::setModifierFlagsSource([&] {
        EXPECT_TRUE(platform::isMainThread());
        ++reads;
        return std::uint64_t(0x40000 | 0x80000 | 0x100000);
    });
    auto first = TestExportJob::make("a");
    auto second = TestExportJob::make("b");
    runJobs(controller, {first, second}, false);
    // One read for two jobs: both work with the state at the start, even if the keys change while
    // the first is running.
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(first->modifierFlagsSeen, 0x1C0000u);
    EXPECT_EQ(second->modifierFlagsSeen, 0x1C0000u);
}

// A preview drops its controller while the job still runs: the controller lives on until the
// job reports back, and nothing of that run reaches anyone afterwards.
TEST_F(ExportController, AControllerReleasedWhileItRunsLivesUntilItsJobReportsAndIgnoresTheReport)
{
    auto job = TestExportJob::make("late");
    job->gate = true;
    auto preview = MNExportController::create(document, 10);
    // After reset() this test has no strong reference left, so the weak pointer tells whether the
    // running job still keeps the controller alive.
    std::weak_ptr<MNExportController> weak = preview;
    int calls = 0;
    preview->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
        {job}, false, [&](auto, auto, const auto&, double) { ++calls; }, [&](const auto&) { ++calls; });
    preview->teardown();
    preview.reset();
    EXPECT_FALSE(weak.expired());
    job->openGate();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return weak.expired(); }, 30));
    // Anything still queued gets its turn before the calls are counted, so a callback that arrives
    // late would be caught too.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(job->executions.load(), 1);
}

TEST_F(ExportController, TheCatalogueListsModesAndJobClassesInOrder)
{
    // Support for HEIF is asked at run time; mode 12 and its job class are expected in the lists
    // only where the platform can encode it.
    const bool heif = HVImageHelper::supportsHEIFImageEncode();
    std::vector<std::int32_t> modes{0, 10, 11};
    if (heif)
        modes.push_back(12);
    modes.insert(modes.end(), {20, 21, 30, 40, 50});
    EXPECT_EQ(MNExportController::allAvailableExportControllerModeEnumNumbers(), modes);

    std::vector<std::string> names;
    for (const auto* cls : MNExportController::allAvailableExportJobClassesToAddToBatchJob())
        names.push_back(cls->name());
    // The classes of later formats join in their places once they exist.
    const std::vector<std::string> order{"MNPNGExportControllerJob", "MNJPGExportControllerJob", "MNHEIFExportControllerJob",
                                         "MNPDFExportControllerJob", "MNEPSExportControllerJob", "MNSVGExportControllerJob",
                                         "MNPSDExportControllerJob", "MNPNGLayersExportControllerJob"};
    std::vector<std::string> expected;
    // Filtering by the registry keeps the order but lets a class that is not registered drop out
    // of both lists unnoticed; the loop over the built classes further down closes that gap for
    // the names it holds.
    for (const auto& name : order)
        if (platform::ClassRegistry::shared().classNamed(name) && (heif || name != "MNHEIFExportControllerJob"))
            expected.push_back(name);
    EXPECT_EQ(names, expected);
    for (const char* built : {"MNPNGExportControllerJob", "MNJPGExportControllerJob", "MNPDFExportControllerJob",
                              "MNEPSExportControllerJob", "MNSVGExportControllerJob", "MNPSDExportControllerJob",
                              "MNPNGLayersExportControllerJob"})
        EXPECT_NE(std::find(names.begin(), names.end(), built), names.end()) << built;
    const auto all = MNExportController::allAvailableExportJobClasses();
    ASSERT_EQ(all.size(), names.size() + 1);
    EXPECT_EQ(all.back()->name(), "MNBaseExportControllerJob");

    for (std::int32_t mode : modes) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(MNExportController::localizedModeName(mode).value_or("").empty());
        EXPECT_FALSE(MNExportController::localizedModeExplanation(mode).value_or("").empty());
        EXPECT_FALSE(MNExportController::platformImageForMode(mode).isNull());
    }
}

TEST_F(ExportController, DefaultJobsFollowTheModeAndAnUnknownModeHasNothing)
{
    struct Case {
        std::int32_t mode;
        const char* jobClass; // none: an empty list
    };
    for (const Case& c : {Case{0, nullptr}, Case{10, "MNPNGExportControllerJob"}, Case{11, "MNJPGExportControllerJob"},
                          Case{12, "MNHEIFExportControllerJob"}, Case{20, "MNPDFExportControllerJob"},
                          Case{21, "MNEPSExportControllerJob"}}) {
        SCOPED_TRACE(c.mode);
        const auto jobs = MNExportController::defaultJobsForMode(c.mode);
        ASSERT_TRUE(jobs);
        // Mode 0 is known but has no default job, so it yields a list that is present and empty;
        // an unknown mode yields no list.
        if (!c.jobClass) {
            EXPECT_TRUE(jobs->empty());
            continue;
        }
        ASSERT_EQ(jobs->size(), 1u);
        EXPECT_EQ(jobs->front()->className(), c.jobClass);
        EXPECT_EQ(jobs->front()->jobPlatformIcon().isNull(), false);
        EXPECT_FALSE(jobs->front()->jobDisplayName().value_or("").empty());
    }
    // Mostly taken from the gaps next to known numbers, such as 1 after 0, 13 after 12 and 22
    // after 21, to catch a check by range instead of by exact number.
    for (std::int32_t unknown : {-1, 1, 13, 22, 99}) {
        EXPECT_FALSE(MNExportController::defaultJobsForMode(unknown)) << unknown;
        EXPECT_FALSE(MNExportController::localizedModeName(unknown)) << unknown;
        EXPECT_FALSE(MNExportController::localizedModeExplanation(unknown)) << unknown;
        EXPECT_TRUE(MNExportController::platformImageForMode(unknown).isNull()) << unknown;
    }
}

} // namespace
