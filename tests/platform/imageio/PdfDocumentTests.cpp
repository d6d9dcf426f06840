// The PDF reader: first-page size and rendering of PDFs made by our own cairo output, and clear
// errors for bytes that are not a usable PDF.

#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/PdfDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <string>
#include <thread>
#include <vector>
#include "support/SourceTree.h"

using namespace platform;

namespace {

// A page of the size: left half red, right half blue (y up in the page).
std::vector<std::uint8_t> twoColourPdf(Size size)
{
    auto context = GraphicsContext::createPDF(Rect(0, 0, size.width, size.height));
    context->setFillColor(Color::rgb(1, 0, 0));
    context->fillRect(Rect(0, 0, size.width / 2, size.height));
    context->setFillColor(Color::rgb(0, 0, 1));
    context->fillRect(Rect(size.width / 2, 0, size.width / 2, size.height));
    context->close();
    return context->outputData();
}

std::vector<std::uint8_t> text(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A small hand-written PDF with one page of the media box (cross-reference table left for the
// reader to rebuild).
std::vector<std::uint8_t> handWrittenPdf(const std::string& mediaBox)
{
    return text("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [" +
                mediaBox + "] >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
}

std::array<int, 4> pixel(const Image& image, int x, int y)
{
    const auto* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(PdfDocument, ACairoPageGivesItsSizeAndRendersStretchedOverTheBitmap)
{
    auto document = PdfDocument::createWithData(twoColourPdf(Size(200, 100)));
    ASSERT_TRUE(document) << document.error().description();
    EXPECT_EQ((*document)->pageCount(), 1);
    EXPECT_DOUBLE_EQ((*document)->firstPageSize().width, 200);
    EXPECT_DOUBLE_EQ((*document)->firstPageSize().height, 100);

    // 400 x 200 pixels: the page fills the bitmap, red left, blue right, opaque to the corners.
    const Image image = (*document)->renderFirstPage(400, 200, 400, 200);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 400);
    EXPECT_EQ(image.height(), 200);
    EXPECT_EQ(pixel(image, 1, 1)[2], 255);
    EXPECT_EQ(pixel(image, 1, 1)[3], 255);
    EXPECT_EQ(pixel(image, 398, 198)[0], 255);
    EXPECT_EQ(pixel(image, 398, 198)[3], 255);

    // Squeezed into a square, the colour boundary stays in the middle.
    const Image square = (*document)->renderFirstPage(64, 64, 64, 64);
    EXPECT_GT(pixel(square, 30, 32)[2], 200);
    EXPECT_GT(pixel(square, 34, 32)[0], 200);

    EXPECT_TRUE((*document)->renderFirstPage(0, 10, 0, 10).isNull());
    EXPECT_TRUE((*document)->renderFirstPage(10, PdfDocument::kMaximumRenderSide + 1, 10, 40000).isNull());
}

// A canvas renders its PDF objects on workers while the layers panel draws copies of them (each with
// its own document) elsewhere: documents opened, drawn and closed on several threads at once.
TEST(PdfDocument, DocumentsOnSeveralThreadsDrawAtOnce)
{
    const auto bytes = twoColourPdf(Size(120, 60));
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                auto document = PdfDocument::createWithData(bytes);
                if (!document) {
                    ++wrong[std::size_t(t)];
                    continue;
                }
                const Image image = (*document)->renderFirstPage(48, 24, 48, 24);
                if (image.isNull() || pixel(image, 2, 12)[2] < 200 || pixel(image, 45, 12)[0] < 200)
                    ++wrong[std::size_t(t)];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(PdfDocument, BytesThatAreNoUsablePdfGiveAClearError)
{
    const auto good = twoColourPdf(Size(50, 50));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int64_t code;
    } cases[] = {
        {"empty", {}, PdfDocument::kUnreadableError},
        {"garbage", text("this is not a PDF at all, just words"), PdfDocument::kUnreadableError},
        {"header only", text("%PDF-1.4\n"), PdfDocument::kUnreadableError},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), PdfDocument::kUnreadableError},
        {"no pages", text("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                          "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"),
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = PdfDocument::createWithData(c.bytes);
        ASSERT_FALSE(document);
        EXPECT_EQ(document.error().domain, PdfDocument::kErrorDomain);
        if (c.code >= 0) {
            EXPECT_EQ(document.error().code, c.code);
        }
        EXPECT_FALSE(document.error().localizedDescription.empty());
    }
    // Page boxes without a usable size are refused or replaced by the reader with a default
    // page: never a zero, infinite or absurd size.
    for (const char* box : {"0 0 0 0", "0 0 1e30 1e30", "0 0 -5 -5", "0 0 nan nan", "0 0 1e-9 1e-9"}) {
        SCOPED_TRACE(box);
        auto document = PdfDocument::createWithData(handWrittenPdf(box));
        if (!document) {
            EXPECT_EQ(document.error().domain, PdfDocument::kErrorDomain);
            continue;
        }
        const Size size = (*document)->firstPageSize();
        EXPECT_TRUE(std::isfinite(size.width) && size.width >= 1e-3 && size.width <= 1e7);
        EXPECT_TRUE(std::isfinite(size.height) && size.height >= 1e-3 && size.height <= 1e7);
    }
    // A hand-written page with a real size is read.
    auto page = PdfDocument::createWithData(handWrittenPdf("0 0 300 150"));
    ASSERT_TRUE(page) << page.error().description();
    EXPECT_DOUBLE_EQ((*page)->firstPageSize().width, 300);
}

TEST(PdfDocument, TheFuzzSeedsReadAndRenderWithoutHarm)
{
    // The fuzz target's work on its seeds: read, then the first page into 64 x 64 pixels.
    const std::filesystem::path seeds = std::filesystem::path(MONDREL_FIXTURES_DIR) / "pdf" / "seeds";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto document = PdfDocument::createWithData(bytes);
        ASSERT_TRUE(document) << document.error().description();
        EXPECT_FALSE((*document)->renderFirstPage(64, 64, 64, 64).isNull());
        ++read;
    }
    EXPECT_GE(read, 2);
}
