#pragma once

// One print of a print view: the print info the options are read from (shared with whatever
// edits the options while the print dialog is open) and the run that asks the view for its page
// range, begins the document and draws every page into one PDF document, one page of paper
// size per page rectangle. The PDF then goes to a printer or a file (the application's side).

#include "core/io/MNPrintInfo.h"

#include "platform/foundation/Error.h"
#include "platform/graphics/GraphicsContext.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNMacPrintView;

inline constexpr const char* kMNPrintErrorDomain = "Print";

class MNPrintOperation {
public:
    static constexpr std::int64_t kNothingToPrintError = 1;
    static constexpr std::int64_t kNoPaperError = 2;
    static constexpr std::int64_t kPDFNotMadeError = 3;

    static std::shared_ptr<MNPrintOperation> create(MNPrintInfo info);

    MNPrintInfo& printInfo() { return m_printInfo; }
    const MNPrintInfo& printInfo() const { return m_printInfo; }

    // Every page of the view as one PDF document; an error (and no data) when the paper has no
    // size, when there is no page to print or when cairo cannot make the document.
    platform::Result<std::vector<std::uint8_t>> pdfDataByPrintingView(MNMacPrintView& view,
                                                                      const platform::VectorOutputOptions& options = {});

private:
    MNPrintInfo m_printInfo;
};
