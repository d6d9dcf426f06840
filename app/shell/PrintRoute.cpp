/*
 * Delivers a finished PDF to the route set by tests, to a file or to a CUPS queue, tried in that
 * order. Errors in the print domain carry code 1 for a missing printer name, 2 for an output file
 * that wasn't written and 3 for a job CUPS refused; trouble with the temporary file is passed on
 * as it is.
 */
#include "app/shell/PrintRoute.h"

#include "app/inspector/LocalizedText.h"
#include "platform/foundation/FileSystem.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// An empty function means that no test route is set, so setting an empty Route brings back the
// file and the printer.
PrintRoute::Route& testRoute()
{
    static PrintRoute::Route route;
    return route;
}

} // namespace

platform::Result<void> PrintRoute::send(const PrintRequest& request)
{
    // Comes before the output file is looked at, so a test also receives requests meant for a
    // file.
    if (testRoute())
        return testRoute()(request);
    if (!request.outputFile.empty())
        return writeToFile(request);
    return sendToPrinter(request);
}

void PrintRoute::setRouteForTesting(Route route)
{
    testRoute() = std::move(route);
}

platform::Result<void> PrintRoute::writeToFile(const PrintRequest& request)
{
    if (auto written = platform::FileSystem::writeFile(request.outputFile, request.pdf); !written)
        return platform::Error{kPrintRouteErrorDomain, 2, localizedAppString("_PrintRoute_NotWritten", {request.outputFile}),
                               written.error().localizedDescription};
    return {};
}

platform::Result<void> PrintRoute::sendToPrinter(const PrintRequest& request)
{
    if (request.printerName.empty())
        return platform::Error{kPrintRouteErrorDomain, 1, localizedAppString("_PrintRoute_NoPrinter"),
                               localizedAppString("_PrintRoute_NoPrinterInformative")};
    std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-print-XXXXXX").string();
    // mkstemp replaces the X characters in place, so pattern holds the real path from here on and
    // must be a writable string.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return platform::Error::fromErrno(errno, "a temporary file for printing");
    ::close(descriptor);
    // Passing an error code keeps remove from throwing, so a temporary file that can't be deleted
    // doesn't change the result.
    std::error_code ignored;
    if (auto written = platform::FileSystem::writePrivateFile(pattern, request.pdf.data(), request.pdf.size()); !written) {
        std::filesystem::remove(pattern, ignored);
        return written.error();
    }
    cups_option_t* options = nullptr;
    int count = 0;
    // Each call returns the new count and may move the array, so both are carried along and freed
    // together. A request for 0 copies is sent as 1, and 5000 as 999.
    count = cupsAddOption("copies", std::to_string(std::clamp(request.copies, 1, 999)).c_str(), count, &options);
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    const int job = cupsPrintFile(request.printerName.c_str(), pattern.c_str(), request.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    // cupsPrintFile has handed the data over when it returns, so the file can go whether or not
    // the job was accepted.
    std::filesystem::remove(pattern, ignored);
    // CUPS gives 0 instead of a job number when it fails.
    if (job == 0)
        return platform::Error{kPrintRouteErrorDomain, 3, localizedAppString("_PrintRoute_PrinterRefused", {request.printerName}),
                               cupsLastErrorString() ? cupsLastErrorString() : ""};
    return {};
}
