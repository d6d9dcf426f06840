/*
 * Draws through the PDF and EPS contexts, then checks the output both as bytes and as a rendered
 * picture. Bytes are taken after close(), written to a scratch directory and given to external
 * programs, whose PPM result ppmPixel samples. Pages are rendered at 72 dots per inch, so one unit
 * of the drawing is one pixel and only the y axis needs turning over.
 */
#include "GraphicsTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

// Creates the directory if needed. The tests remove it in their last line, so a failed ASSERT
// leaves the files behind for inspection.
std::filesystem::path tempDir()
{
    const std::filesystem::path dir = mondrel::test::scratchPath("vector-output");
    std::filesystem::create_directories(dir);
    return dir;
}

void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before another program opens it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Returns an empty string if the file can't be opened, which ppmPixel then reports as -1 values.
std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// R, G, B of a binary PPM at (x, y from the top).
std::array<int, 3> ppmPixel(const std::string& ppm, int x, int y)
{
    std::istringstream in(ppm);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic;
    // Reads the next header number. A token that starts with # discards the rest of its line,
    // since a PPM header may contain comments.
    auto number = [&in]() {
        std::string token;
        while (in >> token && token[0] == '#') {
            std::string rest;
            std::getline(in, rest); // comment line
        }
        return std::atoi(token.c_str());
    };
    w = number();
    h = number();
    maxv = number();
    // Exactly one whitespace byte separates the header from the samples. Skipping more could
    // swallow a sample that happens to look like whitespace.
    in.get();
    // Three bytes per pixel, row by row from the top: in a picture 100 wide, (50, 60) is 3 * 6050
    // = 18150 bytes past the header.
    const std::size_t offset = static_cast<std::size_t>(in.tellg()) + 3 * (static_cast<std::size_t>(y) * w + x);
    // No real sample is negative, so a malformed or short file fails the caller's colour
    // comparison.
    if (magic != "P6" || maxv != 255 || x >= w || y >= h || offset + 2 >= ppm.size()) {
        return {-1, -1, -1};
    }
    // Plain char may be signed, which would turn a sample of 255 into -1; the casts keep the range
    // 0 to 255.
    return {static_cast<unsigned char>(ppm[offset]), static_cast<unsigned char>(ppm[offset + 1]),
            static_cast<unsigned char>(ppm[offset + 2])};
}

void drawTriangle(GraphicsContext& ctx)
{
    MutablePath m;
    m.moveTo({10, 10});
    m.lineTo({90, 10});
    // PDF has no quadratic operator, so this curve has to come out as a cubic, the c operator the
    // PDF test looks for.
    m.quadTo({90, 70}, {50, 70});
    m.close();
    ctx.setFillColor(Color::rgb(1, 0, 0));
    ctx.fillPath(m.path());
}

} // namespace

TEST(VectorOutput, PdfRendersAndKeepsPathOperators)
{
    VectorOutputOptions options;
    // A fixed date keeps the clock out of the file; the byte comparison below depends on it.
    options.creationDate = "2024-01-02T03:04:05Z";
    auto ctx = GraphicsContext::createPDF(Rect(0, 0, 100, 80), options);
    ASSERT_TRUE(ctx);
    EXPECT_TRUE(ctx->isVectorContext());
    drawTriangle(*ctx);
    ctx->close();
    const auto bytes = ctx->outputData();
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");

    // Byte-identical output for the same drawing and date.
    auto again = GraphicsContext::createPDF(Rect(0, 0, 100, 80), options);
    drawTriangle(*again);
    again->close();
    EXPECT_EQ(again->outputData(), bytes);

    const auto dir = tempDir();
    writeFile(dir / "t.pdf", bytes);
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kPython3), "Debian's python3 (python3)");
    // Inflate every stream and look for path construction and fill operators.
    const std::string script =
        "import re,sys,zlib\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "out=b''\n"
        "for m in re.finditer(rb'stream\\r?\\n(.*?)endstream',d,re.S):\n"
        "  try: out+=zlib.decompress(m.group(1))\n"
        "  except Exception: pass\n"
        "open(sys.argv[2],'wb').write(out)\n";
    std::ofstream(dir / "inflate.py") << script;
    // The script inflates the streams of its first argument into its second and skips those that
    // don't decompress.
    ASSERT_EQ(std::system((std::string(mondrel::test::kPython3) + " " + (dir / "inflate.py").string() + " " + (dir / "t.pdf").string() + " " +
                           (dir / "content.txt").string())
                              .c_str()),
              0);
    const std::string content = readFile(dir / "content.txt");
    // Operands come before the operator in PDF, as in "10 10 m", hence the leading space.
    EXPECT_NE(content.find(" m"), std::string::npos) << content;
    EXPECT_NE(content.find(" l"), std::string::npos);
    EXPECT_NE(content.find(" c"), std::string::npos);
    EXPECT_NE(content.find("f"), std::string::npos);
    // Do paints an external object, which is how a rasterised drawing would appear.
    EXPECT_EQ(content.find(" Do"), std::string::npos) << "drawn as an image";

    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kPdfToPpm), "pdftoppm (poppler-utils)");
    // With -singlefile the output is page.ppm, without a page number in the name.
    ASSERT_EQ(std::system((std::string(mondrel::test::kPdfToPpm) + " -r 72 -singlefile " + (dir / "t.pdf").string() + " " + (dir / "page").string()).c_str()), 0);
    const std::string ppm = readFile(dir / "page.ppm");
    EXPECT_EQ(ppmPixel(ppm, 50, 60), (std::array<int, 3>{255, 0, 0})); // inside, y-up 20
    EXPECT_EQ(ppmPixel(ppm, 5, 5), (std::array<int, 3>{255, 255, 255}));
    std::filesystem::remove_all(dir);
}

TEST(VectorOutput, PdfPagesAndFileOutput)
{
    const auto dir = tempDir();
    auto ctx = GraphicsContext::createPDFFile((dir / "pages.pdf").string(), Rect(0, 0, 50, 50));
    ASSERT_TRUE(ctx);
    ctx->fillRect(Rect(0, 0, 10, 10));
    const Rect second(0, 0, 120, 40);
    // The first page is open from creation, so this starts the second, with its own 120 x 40 size.
    ctx->beginPage(&second);
    ctx->fillRect(Rect(0, 0, 10, 10));
    ctx->close();
    const std::string pdf = readFile(dir / "pages.pdf");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("120 40"), std::string::npos);
    // An empty page rect is refused with null.
    EXPECT_EQ(GraphicsContext::createPDF(Rect(0, 0, 0, 10)), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(VectorOutput, EpsRendersWithGhostscript)
{
    auto ctx = GraphicsContext::createEPS(Rect(0, 0, 100, 80));
    ASSERT_TRUE(ctx);
    drawTriangle(*ctx);
    ctx->close();
    const std::string eps(ctx->outputData().begin(), ctx->outputData().end());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(eps.find("%%BoundingBox:"), std::string::npos);
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kGhostscript), "Ghostscript (ghostscript)");
    const auto dir = tempDir();
    writeFile(dir / "t.eps", ctx->outputData());
    // The fixed 100 x 80 media gives the same pixel layout as the PDF page, so the same two
    // samples apply.
    ASSERT_EQ(std::system((std::string(mondrel::test::kGhostscript) + " -q -dSAFER -dBATCH -dNOPAUSE -dDEVICEWIDTHPOINTS=100 -dDEVICEHEIGHTPOINTS=80 -dFIXEDMEDIA -r72 -sDEVICE=ppmraw -sOutputFile=" +
                           (dir / "eps.ppm").string() + " " + (dir / "t.eps").string() + " >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string ppm = readFile(dir / "eps.ppm");
    EXPECT_EQ(ppmPixel(ppm, 50, 60), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(ppmPixel(ppm, 5, 5), (std::array<int, 3>{255, 255, 255}));
    std::filesystem::remove_all(dir);
}
