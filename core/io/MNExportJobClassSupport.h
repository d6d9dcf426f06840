#pragma once

// How the export job classes come into being: the registration every format's class makes
// beneath the base job, and a new job with its defaults.

#include "core/io/MNBaseExportControllerJob.h"

#include "platform/foundation/ClassBuilder.h"

#include <memory>

// Registers the job class under `name` beneath the base job, archivable, with the properties
// `addProperties` adds to its builder (the bitmap, layered or vector formats' own).
template <class Job, class AddProperties>
const platform::ClassInfo& registerExportJobClass(const char* name, AddProperties&& addProperties)
{
    platform::ClassBuilder<Job> builder(name, MNBaseExportControllerJob::classInfo());
    builder.supportsSecureCoding();
    return addProperties(builder).registerClass();
}

// A new job of the class with its defaults: initialised once it is shared, as the temporary
// location it makes needs the whole job.
template <class Job>
std::shared_ptr<Job> newExportJob()
{
    auto job = std::make_shared<Job>();
    job->init();
    return job;
}
