#pragma once

// What a movie export reports while it runs. The reports come on the thread that runs the
// export; a delegate that shows them hands them to the main thread itself.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <optional>
#include <string>

class MovieExporter;

class MovieExporterDelegate {
public:
    virtual ~MovieExporterDelegate() = default;
    // frame counts from 1; the estimate of the time left ("mm:ss") when there is one.
    virtual void movieExporterDidRenderFrameOfTotalFramesAndETATimeString(MovieExporter& exporter, std::int64_t frame,
                                                                         std::int64_t total,
                                                                         const std::optional<std::string>& eta) = 0;
    virtual void movieExporterDidFailWithError(MovieExporter& exporter, const platform::Error& error) = 0;
};
