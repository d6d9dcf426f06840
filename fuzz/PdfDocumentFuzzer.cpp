// Feeds arbitrary bytes to the PDF reader, renders the first page of whatever it accepts into a
// 64 x 64 bitmap and draws it into a PDF page of ours (as joining PDFs does). Any outcome but a
// crash, a leak or undefined behaviour is fine.

#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/PdfDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    auto document = platform::PdfDocument::createWithData(bytes);
    if (!document)
        return 0;
    const platform::Image image = (*document)->renderFirstPage(64, 64, 64, 64);
    volatile std::uint8_t sink = image.isNull() ? 0 : image.data()[0];
    (void)sink;
    const platform::Size page = (*document)->firstPageSize();
    if (auto pdf = platform::GraphicsContext::createPDF(platform::Rect(0, 0, page.width, page.height))) {
        (*document)->drawFirstPageIntoPage(*pdf);
        pdf->close();
    }
    return 0;
}
