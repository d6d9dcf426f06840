#pragma once

// The export jobs a document keeps, one ordered list per export mode, so that the jobs a user
// configured for a mode come back the next time the document is exported in that mode. The
// document archives the container under "exportControllerJobContainer"; its map is archived
// under "modeToJobDictionary" with the keys "Mode_<number>".
//
// Reading from a document accepts only texts, lists, maps and export jobs. Entries whose key
// is not "Mode_<number>" or whose value is not a list are dropped, and so are list entries that
// are not jobs (a job class this build does not know reads as nothing). The minimal form of
// earlier builds kept plain values under "jobs": such a container opens empty.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseExportControllerJob;

class MNExportControllerJobContainer : public platform::Object {
public:
    using JobPointer = std::shared_ptr<MNBaseExportControllerJob>;
    using JobList = std::vector<JobPointer>;
    using ModeToJobsMap = std::map<std::string, JobList>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNExportControllerJobContainer> create();

    // "Mode_10" for mode 10.
    static std::string keyForMode(std::int32_t mode);
    // The mode of a key written as "Mode_<decimal number>", else none.
    static std::optional<std::int32_t> modeForKey(std::string_view key);

    // The stored list (none when the mode has no entry). With the create flag, a mode without
    // jobs gets its default jobs stored and returned (an empty list for batch mode; none and
    // nothing stored for an unknown mode).
    std::optional<JobList> jobsForModeAndCreateDefaultIfNoneExists(std::int32_t mode, bool create);
    // None removes the mode's entry; otherwise stores a copy of the list (the same jobs).
    void setJobsForMode(const std::optional<JobList>& jobs, std::int32_t mode);
    const ModeToJobsMap& modeToJobDictionary() const { return m_modeToJobsDictionary; }
    void setModeToJobDictionary(const ModeToJobsMap& map) { m_modeToJobsDictionary = map; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A container whose lists hold copies of the jobs (new temporary locations, no delegates).
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    ModeToJobsMap m_modeToJobsDictionary;
};
