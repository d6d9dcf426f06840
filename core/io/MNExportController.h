#pragma once

// Runs a list of export jobs for one document, one job at a time on the user-interactive
// global queue, against the controller's own copy of the document (canvas identifiers kept, so
// the canvases the jobs chose are found), and reports progress and the outcome on the main
// thread. After each job it copies the job's temporary result to the job's final location when
// asked to. The class side is the catalogue of export modes and job classes.
//
// Threads: executeJobs... and all bookkeeping run on the main thread. Relays of a run hold the
// controller, so a controller released while it runs lives until its job has reported back;
// reports of a run that has ended (its list done, a failure, or teardown) are ignored.
//
// Errors ("Export" domain): 1052 "Already running" for a second run; 1501 an export larger than
// 64000 pixels; 1502 a picture larger than this system can draw; 1510 a result that could not
// be written or copied; 1511 a result that could not be encoded.

#include "core/helpers/PlatformImage.h"

#include "platform/foundation/DispatchGroup.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseExportControllerJob;
class MNDocument;

namespace platform {
class ClassInfo;
}

class MNExportController : public platform::Object {
public:
    using JobPointer = std::shared_ptr<MNBaseExportControllerJob>;
    using JobList = std::vector<JobPointer>;
    // (jobs finished, jobs of the run, text of the current job or none, overall fraction 0...1)
    using ProgressBlock =
        std::function<void(std::int64_t finished, std::int64_t total, const std::optional<std::string>& text, double fraction)>;
    using CompletionBlock = std::function<void(const std::optional<platform::Error>& error)>;
    // The modifier keys held now, as core code numbers them (Control 0x40000, Option 0x80000,
    // Command 0x100000).
    using ModifierFlagsSource = std::function<std::uint64_t()>;

    static constexpr std::int32_t kModeBatch = 0;
    static constexpr std::int32_t kModePNG = 10;
    static constexpr std::int32_t kModeJPG = 11;
    static constexpr std::int32_t kModeHEIF = 12;
    static constexpr std::int32_t kModePDF = 20;
    static constexpr std::int32_t kModeEPS = 21;
    static constexpr std::int32_t kModeSVG = 30;
    static constexpr std::int32_t kModePSD = 40;
    static constexpr std::int32_t kModePNGLayers = 50;

    static constexpr const char* kErrorDomain = "Export";
    static constexpr std::int64_t kAlreadyRunningError = 1052;
    static constexpr std::int64_t kExportSizeTooLargeError = 1501;
    static constexpr std::int64_t kExportSizeTooLargeToDrawError = 1502;
    static constexpr std::int64_t kWriteError = 1510;
    static constexpr std::int64_t kEncodeError = 1511;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    MNExportController();
    ~MNExportController() override;

    // make_shared + initWithDocumentAndMode.
    static std::shared_ptr<MNExportController> create(const std::shared_ptr<MNDocument>& document, std::int32_t mode);
    // Keeps the mode and a copy of the document that keeps the canvases' identifiers.
    void initWithDocumentAndMode(const std::shared_ptr<MNDocument>& document, std::int32_t mode);

    std::int32_t mode() const { return m_mode; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }

    // Main thread. Runs the jobs themselves (not copies); a job object listed twice runs once.
    // While a run is going on, the completion handler gets "Export" 1052 at once and the run
    // goes on untouched.
    void executeJobsCopyToFinalURLWhenDoneWithProgressBlockWithCompletionBlock(const JobList& jobs, bool copyToFinalURLWhenDone,
                                                                              ProgressBlock progress,
                                                                              CompletionBlock completion);
    // True from the start of a run until its end (observable under "isExecutingJobs").
    bool isExecutingJobs() const { return m_remainingJobsToExecute.has_value(); }
    const std::optional<JobList>& remainingJobsToExecute() const { return m_remainingJobsToExecute; }
    const JobList& currentlyExecutingJobs() const { return m_currentlyExecutingJobs; }
    const JobList& jobsAlreadyExecuted() const { return m_jobsAlreadyExecuted; }

    // Releases the handlers and the document copy. A run still going on ends without a report;
    // its job finishes on its own and what it reports later is ignored.
    void teardown() override;
    // Main thread. Blocks until no job this controller started is still working on a worker
    // (also after teardown). Jobs have no point to stop at, so this waits for the current one;
    // what it reports afterwards is ignored once the controller is torn down.
    void waitUntilRunningJobsHaveEnded();
    bool hasJobStillRunning() const;
    // Main thread, at quit: blocks until no job of any controller is still working, so none
    // outlives the objects it draws with while the process winds down.
    static void waitUntilAllRunningJobsHaveEnded();
    static bool hasRunningJobs();
    // Runs on the worker just before each job; tests use it to hold a job running.
    static void setJobWillExecuteHandlerForTesting(std::function<void()> handler);

    // --- The catalogue
    // 0, 10, 11, 12 (when HEIF can be written), 20, 21, 30, 40, 50.
    static std::vector<std::int32_t> allAvailableExportControllerModeEnumNumbers();
    // PNG, JPEG, HEIF (when it can be written), PDF, EPS, SVG, PSD, PNG layers: the classes of
    // this build, looked up by name.
    static std::vector<const platform::ClassInfo*> allAvailableExportJobClassesToAddToBatchJob();
    // The batch classes and the job base last.
    static std::vector<const platform::ClassInfo*> allAvailableExportJobClasses();
    // A new default job of the mode's class; an empty list for batch mode; none for an unknown
    // mode or a mode whose job class this build does not have.
    static std::optional<JobList> defaultJobsForMode(std::int32_t mode);
    static std::optional<std::string> localizedModeName(std::int32_t mode);
    static std::optional<std::string> localizedModeExplanation(std::int32_t mode);
    // The mode's icon tinted for the current appearance; the null image for an unknown mode.
    static PlatformImage platformImageForMode(std::int32_t mode);
    // A new job of a job class found by name (with its defaults), or null.
    static JobPointer newJobOfClass(const platform::ClassInfo& jobClass);

    // --- Modifier keys: read once on the main thread when a run starts and handed to its jobs.
    // The application installs the source; without one no key is held.
    static void setModifierFlagsSource(ModifierFlagsSource source);
    static std::uint64_t currentModifierFlags();

private:
    static platform::DispatchGroup& allRunningJobs();
    static std::function<void()> jobWillExecuteHandler();
    std::shared_ptr<MNExportController> self();
    void startNextJob();
    void jobDidReportProgress(std::uint64_t run, double fraction, const std::optional<std::string>& text);
    void jobDidComplete(std::uint64_t run, const JobPointer& job, const std::optional<platform::Error>& error);
    void endRun();
    void reportCompletion(const std::optional<platform::Error>& error);

    std::int32_t m_mode = 0;
    std::shared_ptr<MNDocument> m_document;
    std::optional<JobList> m_remainingJobsToExecute;
    JobList m_currentlyExecutingJobs;
    JobList m_jobsAlreadyExecuted;
    bool m_copyToFinalURLWhenDone = false;
    ProgressBlock m_executeJobProgressBlock;
    CompletionBlock m_executeJobCompletionBlock;
    // Counts runs; every relay carries the number of its run.
    std::uint64_t m_run = 0;
    std::uint64_t m_modifierFlagsOfRun = 0;
    // The jobs of this controller still working on a worker.
    platform::DispatchGroup m_runningJobs;
};
