#pragma once

// The compositor's PDF and EPS outputs: one page of its canvas as PDF or EPS data, through a
// generation view made for the call (which tears the compositor down afterwards: a compositor
// is finished after one generation), and the joining of one-page PDFs into one document.
//
// These belong to the compositor but need the writers above it, so they live here as class
// operations taking the compositor.

#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNCompositor;

namespace platform {
struct VectorOutputOptions;
}

class MNCompositorPDFEPSGeneration {
public:
    using Data = std::vector<std::uint8_t>;

    static Data generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
        const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
        bool includeBackgroundObjects, double zoom, double additionalContentsScale,
        const platform::VectorOutputOptions* options = nullptr);
    // No colour, background objects included, zoom 1.
    static Data generatePDFData(const std::shared_ptr<MNCompositor>& compositor);
    static Data generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjectsAndZoomAndAdditionalContentsScale(
        const std::shared_ptr<MNCompositor>& compositor, const std::optional<platform::Color>& color,
        bool includeBackgroundObjects, double zoom, double additionalContentsScale,
        const platform::VectorOutputOptions* options = nullptr);
    static Data generateEPSData(const std::shared_ptr<MNCompositor>& compositor);

    // One data: returned unchanged; none: none. Otherwise a new document holding the first page
    // of every input in order; inputs that cannot be read or have no pages are skipped (none
    // when no page is left).
    static std::optional<Data> combinePDFDatasOfMultiplePDFsIntoSinglePDF(const std::vector<Data>& datas,
                                                                         const platform::VectorOutputOptions* options = nullptr);
};
