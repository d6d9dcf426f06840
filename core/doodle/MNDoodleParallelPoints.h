#pragma once

// The per-point loops of the reshaping tools (smear, gravity): one iteration per point index,
// spread over the shared worker pool's lane of a quality of service and joined before return.
// Each iteration writes only its own point, so any number of workers gives the same result.
// The calling thread works along; iterations are handed out in small blocks so a late worker
// finds nothing left rather than waiting for the caller.

#include "platform/foundation/DispatchQueue.h"

#include <cstddef>
#include <functional>

namespace mndoodleparallel {

// How many threads a loop may use: 0 (the default) means one per core, at most 8.
std::size_t maximumWorkers();
void setMaximumWorkers(std::size_t workers);

void forEachPointIndex(std::size_t count, platform::QualityOfService quality,
                       const std::function<void(std::size_t)>& body);

} // namespace mndoodleparallel
