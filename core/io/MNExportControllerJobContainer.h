#pragma once

// Minimal form until the export work lands.
// The export jobs of one document. Until the job classes exist the jobs are kept as the plain
// values they were read as (under "jobs"), so a document read and saved again carries them
// through unchanged.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <memory>

class MNExportControllerJobContainer : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNExportControllerJobContainer> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A container with a copy of the jobs.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    const platform::ValueArray& jobs() const { return m_jobs; }
    void setJobs(platform::ValueArray jobs) { m_jobs = std::move(jobs); }

private:
    platform::ValueArray m_jobs;
};
