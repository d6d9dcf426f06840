#include "core/model/MNDocumentExportJobs.h"

#include <atomic>

namespace {
std::atomic<const MNDocumentExportJobs*> registeredJobs{nullptr};
}

const MNDocumentExportJobs* MNDocumentExportJobs::registered()
{
    return registeredJobs.load(std::memory_order_acquire);
}

void MNDocumentExportJobs::setRegistered(const MNDocumentExportJobs* jobs)
{
    registeredJobs.store(jobs, std::memory_order_release);
}
