/*
 * Keeps the export jobs of a document as lists keyed by "Mode_<number>", and hands documents the
 * means to make, copy and cast such containers. Lookups go through keyForMode, and reading an
 * archive checks keys with modeForKey, so both must agree on one spelling. A mode without jobs can
 * be filled on demand from MNExportController's defaults. Lists are handed out and taken in as
 * vectors of shared pointers, so their jobs stay shared; only copy() duplicates the jobs
 * themselves.
 */
#include "core/io/MNExportControllerJobContainer.h"

#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"
#include "core/model/MNDocumentExportJobs.h"
#include "core/model/MNLogging.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <charconv>

const platform::ClassInfo& MNExportControllerJobContainer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNExportControllerJobContainer>("MNExportControllerJobContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNExportControllerJobContainer)

std::shared_ptr<MNExportControllerJobContainer> MNExportControllerJobContainer::create()
{
    return std::make_shared<MNExportControllerJobContainer>();
}

// Documents keep a job list each, and stand below the export engine: this is how they make one.
namespace {
// Stateless adapter behind the MNDocumentExportJobs interface, so one instance can serve all
// documents. The conversions to and from platform::Object sit here because they need the
// container's full definition.
class DocumentExportJobs final : public MNDocumentExportJobs {
public:
    std::shared_ptr<MNExportControllerJobContainer> makeEmptyJobList() const override
    {
        return MNExportControllerJobContainer::create();
    }
    std::shared_ptr<MNExportControllerJobContainer> copyOfJobList(const MNExportControllerJobContainer& jobs) const override
    {
        return platform::copyAs<MNExportControllerJobContainer>(jobs);
    }
    std::shared_ptr<platform::Object> jobListAsObject(const std::shared_ptr<MNExportControllerJobContainer>& jobs) const override
    {
        return jobs;
    }
    std::shared_ptr<MNExportControllerJobContainer> jobListFromObject(const std::shared_ptr<platform::Object>& object) const override
    {
        // An object of another class, or null, gives null here.
        return std::dynamic_pointer_cast<MNExportControllerJobContainer>(object);
    }
};

// The constant exists only so that its initialiser runs during static initialisation and registers
// the adapter.
[[maybe_unused]] const bool documentExportJobsRegistered = [] {
    // Never destroyed: documents still held at exit let go of their lists through it.
    static const auto* const jobs = new DocumentExportJobs;
    MNDocumentExportJobs::setRegistered(jobs);
    return true;
}();
} // namespace

std::string MNExportControllerJobContainer::keyForMode(std::int32_t mode)
{
    return "Mode_" + std::to_string(mode);
}

std::optional<std::int32_t> MNExportControllerJobContainer::modeForKey(std::string_view key)
{
    constexpr std::string_view prefix = "Mode_";
    if (key.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    key.remove_prefix(prefix.size());
    std::int32_t mode = 0;
    // from_chars takes no leading blanks or plus sign and reports numbers beyond 32 bits. The end
    // pointer must reach the end of the key, so "Mode_10x" is refused although 10 was parsed.
    // "Mode_010" does parse as 10, but the respelling check below turns it away because
    // keyForMode(10) gives "Mode_10".
    const auto result = std::from_chars(key.data(), key.data() + key.size(), mode);
    if (key.empty() || result.ec != std::errc() || result.ptr != key.data() + key.size())
        return std::nullopt;
    // One spelling per mode, so that two keys never name the same list.
    if (keyForMode(mode) != std::string("Mode_") + std::string(key))
        return std::nullopt;
    return mode;
}

std::optional<MNExportControllerJobContainer::JobList>
MNExportControllerJobContainer::jobsForModeAndCreateDefaultIfNoneExists(std::int32_t mode, bool create)
{
    const std::string key = keyForMode(mode);
    const auto found = m_modeToJobsDictionary.find(key);
    std::optional<JobList> stored;
    if (found != m_modeToJobsDictionary.end())
        stored = found->second;
    // With the create flag, an empty stored list counts like a missing one; without it, the empty
    // list is returned as it is.
    if (!create || (stored && !stored->empty()))
        return stored;
    auto defaults = MNExportController::defaultJobsForMode(mode);
    if (!defaults)
        return std::nullopt;
    // The stored and the returned vector point to the same jobs: editing a returned job changes
    // the kept one, while adding to the returned vector does not change the kept list.
    m_modeToJobsDictionary[key] = *defaults;
    return defaults;
}

void MNExportControllerJobContainer::setJobsForMode(const std::optional<JobList>& jobs, std::int32_t mode)
{
    if (!jobs)
        m_modeToJobsDictionary.erase(keyForMode(mode));
    else
        m_modeToJobsDictionary[keyForMode(mode)] = *jobs;
}

void MNExportControllerJobContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::ValueDictionary map;
    for (const auto& [key, jobs] : m_modeToJobsDictionary) {
        platform::ValueArray list;
        // Null entries are skipped, but the mode keeps its key even when its list ends up empty.
        for (const auto& job : jobs)
            if (job)
                list.emplace_back(std::shared_ptr<platform::Object>(job));
        map[key] = platform::Value(std::move(list));
    }
    coder.encodeObject(platform::Value(std::move(map)), "modeToJobDictionary");
}

void MNExportControllerJobContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    // Cleared first, so an archive without a usable map leaves an empty container and not a mix
    // with earlier entries.
    m_modeToJobsDictionary.clear();
    if (coder.containsValueForKey("jobs"))
        MNLogging::logFromObjectTypeMessage("MNExportControllerJobContainer", 1, "The export jobs of this document were kept in an earlier form and are left out.");
    const platform::Value decoded = coder.decodeObjectOfClasses(
        {C::Dictionary, C::Array, C::String, C::Null, MNBaseExportControllerJob::classInfo().name()}, "modeToJobDictionary");
    const platform::ValueDictionary* map = decoded.asDictionary();
    if (!map)
        return;
    for (const auto& [key, value] : *map) {
        if (!modeForKey(key))
            continue;
        const platform::ValueArray* list = value.asArray();
        if (!list)
            continue;
        JobList jobs;
        for (const platform::Value& element : *list)
            if (auto job = element.objectAs<MNBaseExportControllerJob>())
                jobs.push_back(std::move(job));
        // A list whose elements were all dropped is still stored, empty; the next lookup with the
        // create flag then fills it with defaults.
        m_modeToJobsDictionary[key] = std::move(jobs);
    }
}

std::shared_ptr<platform::Object> MNExportControllerJobContainer::copy() const
{
    // Going through copyAs for each job keeps the two containers independent: changing a job's
    // settings in one leaves the other alone.
    auto copy = create();
    for (const auto& [key, jobs] : m_modeToJobsDictionary) {
        JobList copies;
        for (const auto& job : jobs)
            if (auto jobCopy = platform::copyAs<MNBaseExportControllerJob>(job))
                copies.push_back(std::move(jobCopy));
        copy->m_modeToJobsDictionary[key] = std::move(copies);
    }
    return copy;
}

void MNExportControllerJobContainer::teardown()
{
    // Only released: a job may still be running for an export controller that holds it.
    m_modeToJobsDictionary.clear();
    platform::Object::teardown();
}
