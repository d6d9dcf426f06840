#pragma once

// Where printed pages go: the PDF of every page, sent to the printer chosen in the print dialog
// through CUPS, or written to the file the dialog names for "Print to File". Tests replace the
// route (there is no printer on a build machine) and look at the request instead.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kPrintRouteErrorDomain = "MondrelPrint";

struct PrintRequest {
    std::vector<std::uint8_t> pdf;
    // The CUPS queue; used when no output file is named.
    std::string printerName;
    // "Print to File": the PDF goes here and to no printer.
    std::string outputFile;
    std::string title;
    int copies = 1;
};

class PrintRoute {
public:
    using Route = std::function<platform::Result<void>(const PrintRequest&)>;

    // Through the route tests set, else to the file or the printer.
    static platform::Result<void> send(const PrintRequest& request);
    static void setRouteForTesting(Route route);

    // The PDF written atomically to the output file.
    static platform::Result<void> writeToFile(const PrintRequest& request);
    // The PDF as a private temporary file handed to CUPS as one job of the copies asked for;
    // the file is removed when CUPS has taken it.
    static platform::Result<void> sendToPrinter(const PrintRequest& request);
};
