// When a run's completion arrives, the workers hold nothing of it any more: whoever hears "done"
// may tear the controller and its document copy down at once, or end the process.

#include "ExportTestSupport.h"

#include <chrono>
#include <thread>

using namespace exporttest;

namespace {

// Completes, then goes on holding the document on its worker a while, as a job whose own
// clean-up is slow would.
class LingeringJob : public TestExportJob {
public:
    static std::shared_ptr<LingeringJob> make()
    {
        auto job = std::make_shared<LingeringJob>();
        job->init();
        job->text = "lingering";
        return job;
    }
    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override
    {
        seen = document;
        platform::FileSystem::writeFile(temporaryURLToSaveExecuteWithDocumentResultTo(),
                                        std::vector<std::uint8_t>(text.begin(), text.end()));
        completion(std::nullopt);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    std::weak_ptr<MNDocument> seen;
};

} // namespace

TEST(ExportCompletion, TheWorkerHasLetGoOfTheDocumentBeforeTheCompletionIsHeard)
{
    auto document = sceneDocument();
    for (int round = 0; round < 3; ++round) {
        auto controller = MNExportController::create(document, 0);
        auto job = LingeringJob::make();
        bool completed = false, runningAtCompletion = true;
        long referencesAtCompletion = -1;
        controller->executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(
            {job}, false, nullptr, [&](const std::optional<platform::Error>& error) {
                EXPECT_FALSE(error);
                completed = true;
                runningAtCompletion = MNExportController::hasRunningJobs();
                referencesAtCompletion = job->seen.use_count();
            });
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completed; }, 30));
        EXPECT_FALSE(runningAtCompletion) << "round " << round;
        // Only the controller's own copy is left: tearing it down now is the last release.
        EXPECT_EQ(referencesAtCompletion, 1) << "round " << round;
        controller->teardown();
        EXPECT_TRUE(job->seen.expired()) << "round " << round;
        (void)platform::FileSystem::removeItem(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    }
    document->teardown();
}
