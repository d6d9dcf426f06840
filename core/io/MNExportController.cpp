/*
 * Runs export jobs one after another and describes the export modes and job classes on offer.
 * Starting a run stores the jobs and blocks; startNextJob then sends one job at a time to a global
 * queue with the controller's copy of the document. Reports return through the main queue, where a
 * completed job leads to the next one and the first error ends the run. An engaged
 * m_remainingJobsToExecute means a run is going on, even when the list is empty, and m_run tells
 * its reports from those of earlier runs. The catalogue methods read two constant tables.
 */
#include "core/io/MNExportController.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/model/MNDocument.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Never destroyed, like the group of running jobs: a worker may read them at exit.
std::mutex& jobWillExecuteHandlerMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::function<void()>& jobWillExecuteHandlerStorage()
{
    static auto* handler = new std::function<void()>();
    return *handler;
}

// The two keys go through localizedCore before they are shown. The class is held by name and
// looked up at run time, so a wrong name is not caught by the compiler.
struct ModeEntry {
    std::int32_t mode;
    const char* nameKey;
    const char* explanationKey;
    const char* icon;
    const char* jobClass; // none for batch mode
};

// The modes in catalogue order.
constexpr ModeEntry kModes[] = {
    {MNExportController::kModeBatch, "_MNExportController_Mode_BatchExport_Name", "_MNExportController_Mode_BatchExport_Explanation",
     "Export_BatchIcon", nullptr},
    {MNExportController::kModePNG, "_MNExportController_Mode_PNG_Name", "_MNExportController_Mode_PNG_Explanation", "Export_PNGIcon",
     "MNPNGExportControllerJob"},
    {MNExportController::kModeJPG, "_MNExportController_Mode_JPG_Name", "_MNExportController_Mode_JPG_Explanation", "Export_JPGIcon",
     "MNJPGExportControllerJob"},
    {MNExportController::kModeHEIF, "_MNExportController_Mode_HEIF_Name", "_MNExportController_Mode_HEIF_Explanation",
     "Export_HEIFIcon", "MNHEIFExportControllerJob"},
    {MNExportController::kModePDF, "_MNExportController_Mode_PDF_Name", "_MNExportController_Mode_PDF_Explanation", "Export_PDFIcon",
     "MNPDFExportControllerJob"},
    {MNExportController::kModeEPS, "_MNExportController_Mode_EPS_Name", "_MNExportController_Mode_EPS_Explanation", "Export_EPSIcon",
     "MNEPSExportControllerJob"},
    {MNExportController::kModeSVG, "_MNExportController_Mode_SVG_Name", "_MNExportController_Mode_SVG_Explanation", "Export_SVGIcon",
     "MNSVGExportControllerJob"},
    {MNExportController::kModePSD, "_MNExportController_Mode_PSD_Name", "_MNExportController_Mode_PSD_Explanation", "Export_PSDIcon",
     "MNPSDExportControllerJob"},
    {MNExportController::kModePNGLayers, "_MNExportController_Mode_PNGLayers_Name",
     "_MNExportController_Mode_PNGLayers_Explanation", "Export_PNGLayersIcon", "MNPNGLayersExportControllerJob"},
};

// Kept apart from kModes, so a new format needs an entry in both tables. The order here is the
// order of the classes returned for a batch.
constexpr const char* kBatchJobClasses[] = {
    "MNPNGExportControllerJob", "MNJPGExportControllerJob", "MNHEIFExportControllerJob", "MNPDFExportControllerJob",
    "MNEPSExportControllerJob", "MNSVGExportControllerJob", "MNPSDExportControllerJob", "MNPNGLayersExportControllerJob",
};

// The pointer leads into the constant table and stays valid; an unknown mode gives null, which the
// callers turn into an empty result.
const ModeEntry* entryForMode(std::int32_t mode)
{
    for (const auto& entry : kModes)
        if (entry.mode == mode)
            return &entry;
    return nullptr;
}

std::string localizedCore(const char* key)
{
    // Without the bundle the key itself is returned, so the text is then a raw key and not blank.
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key, "");
    return key;
}

std::mutex& modifierSourceLock()
{
    static std::mutex lock;
    return lock;
}

MNExportController::ModifierFlagsSource& modifierSource()
{
    static MNExportController::ModifierFlagsSource source;
    return source;
}

} // namespace

const platform::ClassInfo& MNExportController::classInfo()
{
    // The property name isExecutingJobs must stay equal to the key in the change notifications of
    // the run's start and end, or observers of it hear nothing.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNExportController>("MNExportController", platform::Object::classInfo())
            .property("isExecutingJobs", &MNExportController::isExecutingJobs)
            .property("mode", &MNExportController::mode)
            .registerClass();
    return info;
}

MNExportController::MNExportController() = default;
MNExportController::~MNExportController() = default;

std::shared_ptr<MNExportController> MNExportController::create(const std::shared_ptr<MNDocument>& document, std::int32_t mode)
{
    auto controller = std::make_shared<MNExportController>();
    controller->initWithDocumentAndMode(document, mode);
    return controller;
}

void MNExportController::initWithDocumentAndMode(const std::shared_ptr<MNDocument>& document, std::int32_t mode)
{
    m_mode = mode;
    // Jobs get this copy, not the caller's document. A null document is accepted here and passed
    // on to the jobs as null.
    m_document = document ? document->copyWithZoneKeepingObjectsContainerUniqueIdentifiers() : nullptr;
}

// Needs a controller owned by a shared pointer, as create makes it; otherwise shared_from_this
// throws.
std::shared_ptr<MNExportController> MNExportController::self()
{
    return std::static_pointer_cast<MNExportController>(shared_from_this());
}

// --- Running ----------------------------------------------------------------------------------

void MNExportController::executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(const JobList& jobs,
                                                                                              bool copyToFinalURLWhenDone,
                                                                                              ProgressBlock progress,
                                                                                              CompletionBlock completion)
{
    // A refused call gets its error at once, on the caller's thread, and leaves the blocks and
    // jobs of the current run untouched.
    if (isExecutingJobs()) {
        if (completion)
            completion(platform::Error{kErrorDomain, kAlreadyRunningError, "Already running", {}});
        return;
    }
    m_copyToFinalURLWhenDone = copyToFinalURLWhenDone;
    // Read once for the whole run, so every job sees the keys held at the start, even if they are
    // released before a later job begins.
    m_modifierFlagsOfRun = currentModifierFlags();
    // Reports still queued from an earlier run carry the old number and are dropped from here on.
    ++m_run;
    willChangeValueForKey("isExecutingJobs");
    m_remainingJobsToExecute = JobList();
    // Null entries are left out, so the code further on can use each job without a check.
    for (const auto& job : jobs)
        if (job)
            m_remainingJobsToExecute->push_back(job);
    m_jobsAlreadyExecuted.clear();
    m_currentlyExecutingJobs.clear();
    m_executeJobProgressBlock = std::move(progress);
    m_executeJobCompletionBlock = std::move(completion);
    didChangeValueForKey("isExecutingJobs");
    // With no jobs left in the list the run also ends inside this call, with success.
    startNextJob();
}

// Starts one job or, when none is left, finishes the run. Called at the start of a run and again
// by jobDidComplete after each success, so jobs do not overlap within a run.
void MNExportController::startNextJob()
{
    if (!m_remainingJobsToExecute)
        return;
    if (m_remainingJobsToExecute->empty()) {
        const auto finished = std::int64_t(m_jobsAlreadyExecuted.size() + m_currentlyExecutingJobs.size());
        // The last report has no text and a fraction of exactly 1. For an empty run it is 0 of 0,
        // with the fraction still 1.
        if (m_executeJobProgressBlock)
            m_executeJobProgressBlock(finished, finished, std::nullopt, 1.0);
        reportCompletion(std::nullopt);
        endRun();
        return;
    }
    JobPointer job = m_remainingJobsToExecute->front();
    // Removes every entry equal to this job, so a job listed twice runs once.
    std::erase(*m_remainingJobsToExecute, job);
    m_currentlyExecutingJobs.push_back(job);
    job->setModifierFlagsAtExecutionStart(m_modifierFlagsOfRun);

    auto controller = self();
    const std::uint64_t run = m_run;
    // Holding the controller keeps it alive until the reports have been handled. The job may call
    // this from its worker, while the user's block is reached only on the main queue.
    auto progressRelay = [controller, run](double fraction, const std::optional<std::string>& text) {
        platform::Dispatch::mainQueue().async(
            [controller, run, fraction, text] { controller->jobDidReportProgress(run, fraction, text); });
    };
    // A job completes once; a second call is not passed on. The completion reaches the main
    // queue only once the worker has let go of the job's document and left the running groups:
    // whoever hears "done" may tear everything down at once (or end the process), and a last
    // reference dropped on the worker after that would tear the document down under them.
    struct Outcome {
        std::mutex mutex;
        // The outer optional says whether the job has completed, the inner one whether it failed.
        // A success is therefore an engaged outer value holding an empty inner one.
        std::optional<std::optional<platform::Error>> error;
        bool workerDone = false;
        bool reported = false;
    };
    auto outcome = std::make_shared<Outcome>();
    // Called from two sides, by the job's completion and by the end of the worker block; whichever
    // comes second passes the outcome on. A job completing inside its execute call is reported by
    // the worker, one completing later by its own relay.
    auto report = [controller, run, job](const std::shared_ptr<Outcome>& state) {
        std::optional<platform::Error> error;
        {
            std::lock_guard lock(state->mutex);
            if (state->reported || !state->workerDone || !state->error)
                return;
            state->reported = true;
            error = *state->error;
        }
        platform::Dispatch::mainQueue().async([controller, run, job, error] { controller->jobDidComplete(run, job, error); });
    };
    auto completionRelay = [outcome, report](const std::optional<platform::Error>& error) {
        {
            std::lock_guard lock(outcome->mutex);
            // The first outcome stands: an error after a success, or the reverse, is ignored.
            if (outcome->error)
                return;
            outcome->error = error;
        }
        report(outcome);
    };
    std::shared_ptr<MNDocument> document = m_document;
    // The process-wide group is left first: whoever waited for this controller's jobs then finds
    // no job of any controller counted as running on its account.
    platform::DispatchGroup groups[] = {allRunningJobs(), m_runningJobs};
    // Entered before the work is queued, so that a wait begun right after this method returns
    // cannot miss the job.
    for (auto& group : groups)
        group.enter();
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
        .async([job, document, progressRelay, completionRelay, groups, outcome, report]() mutable {
            if (const auto handler = jobWillExecuteHandler())
                handler();
            job->executeWithDocumentWithProgressBlockWithCompletionBlock(document, std::move(progressRelay),
                                                                        std::move(completionRelay));
            // Let go of the job and the document before the completion is passed on and before a
            // waiter may go on tearing things down (the relays were handed to the job).
            job.reset();
            document.reset();
            for (auto& group : groups)
                group.leave();
            {
                // Set only after both groups have been left; until then a completion is held back
                // in the outcome.
                std::lock_guard lock(outcome->mutex);
                outcome->workerDone = true;
            }
            report(outcome);
        });
}

platform::DispatchGroup& MNExportController::allRunningJobs()
{
    // Never destroyed: workers may still leave it while the process winds down.
    static auto* group = new platform::DispatchGroup();
    return *group;
}

std::function<void()> MNExportController::jobWillExecuteHandler()
{
    // A copy is returned, so the worker calls the handler without holding the mutex and the
    // handler may itself set another one.
    std::lock_guard lock(jobWillExecuteHandlerMutex());
    return jobWillExecuteHandlerStorage();
}

void MNExportController::setJobWillExecuteHandlerForTesting(std::function<void()> handler)
{
    std::lock_guard lock(jobWillExecuteHandlerMutex());
    jobWillExecuteHandlerStorage() = std::move(handler);
}

// Waits for the execute calls to return, not for completions: those still have to pass through the
// main queue, where the next job is started.
void MNExportController::waitUntilRunningJobsHaveEnded()
{
    m_runningJobs.wait();
}

bool MNExportController::hasJobStillRunning() const
{
    // The wait is done on a copy, which lets this const method ask the group. A wait of zero does
    // not block; it only tells whether the group is empty.
    auto group = m_runningJobs;
    return !group.waitFor(0);
}

void MNExportController::waitUntilAllRunningJobsHaveEnded()
{
    allRunningJobs().wait();
}

bool MNExportController::hasRunningJobs()
{
    return !allRunningJobs().waitFor(0);
}

void MNExportController::jobDidReportProgress(std::uint64_t run, double fraction, const std::optional<std::string>& text)
{
    // A report may arrive after its run has ended or been replaced, so the number and the list are
    // both checked before the counts are used.
    if (run != m_run || !m_remainingJobsToExecute || !m_executeJobProgressBlock)
        return;
    const auto finished = std::int64_t(m_jobsAlreadyExecuted.size());
    const auto total = std::int64_t(m_currentlyExecutingJobs.size() + m_remainingJobsToExecute->size()) + finished;
    if (total == 0)
        return;
    // Each job has an equal share, whatever its size. With four jobs, one finished and the second
    // half done, this gives (1 + 0.5) / 4 = 0.375.
    m_executeJobProgressBlock(finished, total, text, (double(finished) + fraction) / double(total));
}

void MNExportController::jobDidComplete(std::uint64_t run, const JobPointer& job, const std::optional<platform::Error>& error)
{
    if (run != m_run || !m_remainingJobsToExecute)
        return;
    std::erase(m_currentlyExecutingJobs, job);
    // Moved before the error is looked at, so a failed job counts as executed too. For a success
    // the next progress report then has one more finished job and the same total.
    m_jobsAlreadyExecuted.push_back(job);
    if (error) {
        // The first error ends the run: jobs still waiting are not started.
        reportCompletion(error);
        endRun();
        return;
    }
    if (m_copyToFinalURLWhenDone) {
        // Copied after each job and not at the end of the run, so files of earlier jobs stay in
        // place when a later job fails. A failed copy ends the run like a failed job.
        if (auto copyError = job->copyTemporaryResultToFinalURL()) {
            reportCompletion(copyError);
            endRun();
            return;
        }
    }
    startNextJob();
}

void MNExportController::reportCompletion(const std::optional<platform::Error>& error)
{
    // Kept until the handler has returned: it may start the next run of this controller.
    CompletionBlock completion = m_executeJobCompletionBlock;
    if (completion)
        completion(error);
}

// Returns at once when no run is going on, so a completion block that tears the controller down
// does not cause a second pair of change notifications.
void MNExportController::endRun()
{
    if (!m_remainingJobsToExecute)
        return;
    willChangeValueForKey("isExecutingJobs");
    // Resetting the optional, not just emptying the list, is what marks the run as over.
    m_remainingJobsToExecute.reset();
    m_currentlyExecutingJobs.clear();
    m_jobsAlreadyExecuted.clear();
    m_executeJobProgressBlock = nullptr;
    m_executeJobCompletionBlock = nullptr;
    didChangeValueForKey("isExecutingJobs");
}

// Ends a run without calling its completion block. A job already on a worker is not stopped; it
// keeps its own reference to the document, and its reports are dropped for their old run number.
void MNExportController::teardown()
{
    // Reports of the run going on now belong to no run any more.
    ++m_run;
    endRun();
    // Cleared here as well, because endRun skips the blocks when no run is going on.
    m_executeJobProgressBlock = nullptr;
    m_executeJobCompletionBlock = nullptr;
    m_document.reset();
    platform::Object::teardown();
}

// --- The catalogue ----------------------------------------------------------------------------

std::vector<std::int32_t> MNExportController::allAvailableExportControllerModeEnumNumbers()
{
    std::vector<std::int32_t> modes;
    // Asked once before the loop; HEIF is the only mode whose presence depends on what the
    // platform can encode.
    const bool heif = HVImageHelper::supportsHEIFImageEncode();
    for (const auto& entry : kModes)
        if (entry.mode != kModeHEIF || heif)
            modes.push_back(entry.mode);
    return modes;
}

std::vector<const platform::ClassInfo*> MNExportController::allAvailableExportJobClassesToAddToBatchJob()
{
    std::vector<const platform::ClassInfo*> classes;
    const bool heif = HVImageHelper::supportsHEIFImageEncode();
    for (const char* name : kBatchJobClasses) {
        if (std::string_view(name) == "MNHEIFExportControllerJob" && !heif)
            continue;
        // A class that is not registered is left out, so the result can be shorter than the table.
        if (const platform::ClassInfo* cls = platform::ClassRegistry::shared().classNamed(name))
            classes.push_back(cls);
    }
    return classes;
}

std::vector<const platform::ClassInfo*> MNExportController::allAvailableExportJobClasses()
{
    // The batch classes come first and the common base class last, if it is registered.
    auto classes = allAvailableExportJobClassesToAddToBatchJob();
    if (const platform::ClassInfo* base = platform::ClassRegistry::shared().classNamed("MNBaseExportControllerJob"))
        classes.push_back(base);
    return classes;
}

MNExportController::JobPointer MNExportController::newJobOfClass(const platform::ClassInfo& jobClass)
{
    // Checked before creating, so no object of an unrelated class is made.
    if (!jobClass.isSubclassOf("MNBaseExportControllerJob"))
        return nullptr;
    auto job = std::dynamic_pointer_cast<MNBaseExportControllerJob>(jobClass.create());
    // The created object still needs init, so jobs made from a class should come through here.
    if (job)
        job->init();
    return job;
}

// An empty optional means an unknown mode or a job that could not be made, while an empty list is
// the valid answer for batch mode, which starts without jobs. Callers must keep the two apart.
std::optional<MNExportController::JobList> MNExportController::defaultJobsForMode(std::int32_t mode)
{
    const ModeEntry* entry = entryForMode(mode);
    if (!entry)
        return std::nullopt;
    if (!entry->jobClass)
        return JobList();
    const platform::ClassInfo* cls = platform::ClassRegistry::shared().classNamed(entry->jobClass);
    if (!cls)
        return std::nullopt;
    auto job = newJobOfClass(*cls);
    if (!job)
        return std::nullopt;
    return JobList{job};
}

std::optional<std::string> MNExportController::localizedModeName(std::int32_t mode)
{
    const ModeEntry* entry = entryForMode(mode);
    return entry ? std::optional<std::string>(localizedCore(entry->nameKey)) : std::nullopt;
}

std::optional<std::string> MNExportController::localizedModeExplanation(std::int32_t mode)
{
    const ModeEntry* entry = entryForMode(mode);
    return entry ? std::optional<std::string>(localizedCore(entry->explanationKey)) : std::nullopt;
}

PlatformImage MNExportController::platformImageForMode(std::int32_t mode)
{
    const ModeEntry* entry = entryForMode(mode);
    if (!entry)
        return {};
    const PlatformImage image = HVImageHelper::platformImageFromPNGNamed(entry->icon);
    // A missing image is returned as an empty one before the appearance helper is asked to tint
    // it.
    if (image.isNull())
        return {};
    return MNAppearanceHelper::sharedAppearanceHelper()->tintPlatformImageAccordingToGeneralTint(image);
}

// --- Modifier keys ----------------------------------------------------------------------------

void MNExportController::setModifierFlagsSource(ModifierFlagsSource source)
{
    std::lock_guard lock(modifierSourceLock());
    modifierSource() = std::move(source);
}

std::uint64_t MNExportController::currentModifierFlags()
{
    ModifierFlagsSource source;
    {
        std::lock_guard lock(modifierSourceLock());
        // Copied under the lock and called after it is released, so a source that itself sets a
        // new source does not deadlock.
        source = modifierSource();
    }
    // Without a source the flags are 0, as if no key were held.
    return source ? source() : 0;
}
