// The merged picture of layered Photoshop documents: raw and packed rows, colour and grey, with
// and without transparency, and every way a file can be cut short or lie about itself.

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/PsdDecoder.h"
#include "ImageIOTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include "support/SourceTree.h"

using namespace platform;
using imageiotest::filesUnder;
using imageiotest::readBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of the value, most significant first, the byte order of Photoshop
// files: put(out, 0x0102, 2) adds 01 then 02. The count must not exceed four, the width of the
// value.
void put(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// The defaults describe a file that decodes, so a test changes only the fields it is about. Field
// order matters to the brace lists below: {1, 2, 1, 8, 1, 1} is one channel, 2 wide, 1 high, 8
// bits, grey, version 1.
struct Header {
    int channels = 4;
    std::uint32_t width = 2, height = 2;
    int depth = 8, mode = 3, version = 1;
};

// A document with empty colour, resource and layer sections (or a layer section of `layerBytes`
// filler bytes), then the compression and the given payload.
Bytes document(const Header& h, int compression, const Bytes& payload, std::uint32_t layerBytes = 0)
{
    Bytes out{'8', 'B', 'P', 'S'};
    put(out, h.version, 2);
    put(out, 0, 4); // reserved
    put(out, 0, 2);
    put(out, h.channels, 2);
    put(out, h.height, 4);
    put(out, h.width, 4);
    put(out, h.depth, 2);
    put(out, h.mode, 2);
    // The fixed header ends before this at 26 bytes. The three section lengths sit at offsets 26,
    // 30 and 34, and with no layer filler the payload starts at 40.
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, layerBytes, 4);
    out.insert(out.end(), layerBytes, 0xAB);
    put(out, compression, 2);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Planes of a 2 x 2 picture: red, green, blue, transparency.
const Bytes kRawPlanes{
    255, 0, 0, 10,    // red
    0, 255, 0, 20,    // green
    0, 0, 255, 30,    // blue
    255, 255, 255, 0, // transparency
};

// B G R A of pixel i.
std::vector<int> pixel(const Image& image, int i)
{
    // Counts pixels straight across rows, so rows must be exactly width x 4 bytes. In a 2 x 2
    // picture pixel 2 is the first of the second row.
    const std::uint8_t* p = image.data() + 4 * i;
    return {p[0], p[1], p[2], p[3]};
}

Result<DecodedImage> decode(const Bytes& bytes, const ImageDecodeOptions& options = {})
{
    return PsdDecoder::decode(bytes.data(), bytes.size(), options);
}

} // namespace

TEST(PsdMergedPicture, RawPlanesBecomePremultipliedPixelsTopRowFirst)
{
    // Twelve bytes of layer filler stand before the pixels; a decoder that did not skip them would
    // read 0xABAB as the compression.
    const auto result = decode(document({}, 0, kRawPlanes, 12));
    ASSERT_TRUE(result) << result.error().description();
    const Image& image = result->image;
    ASSERT_EQ(image.size(), Size(2, 2));
    EXPECT_TRUE(image.isBGRAPremultiplied());
    EXPECT_EQ(pixel(image, 0), (std::vector<int>{0, 0, 255, 255})) << "top left red";
    EXPECT_EQ(pixel(image, 1), (std::vector<int>{0, 255, 0, 255})) << "top right green";
    EXPECT_EQ(pixel(image, 2), (std::vector<int>{255, 0, 0, 255})) << "bottom left blue";
    EXPECT_EQ(pixel(image, 3), (std::vector<int>{0, 0, 0, 0})) << "transparent";
}

TEST(PsdMergedPicture, PackedRowsGreyAndOpaqueFilesDecodeAlike)
{
    // Runs and literals of PackBits, a no-op header (-128), and an unused extra channel.
    Header rgbWithExtra;
    rgbWithExtra.channels = 5;
    rgbWithExtra.width = 4;
    rgbWithExtra.height = 1;
    Bytes packed;
    // A header byte n from 0 to 127 announces n + 1 literal bytes; a negative n repeats the next
    // byte 1 - n times, so -3 gives four copies. Unpacked, blue reads 9, 9, 7, 8.
    const std::vector<Bytes> rows{
        {0x80, std::uint8_t(-3), 200},         // red: 200 x 4 after a no-op
        {0x03, 1, 2, 3, 4},                    // green: a literal of four
        {std::uint8_t(-1), 9, 0x01, 7, 8},     // blue: a run of two then a literal of two
        {std::uint8_t(-3), 128},               // transparency: half
        {std::uint8_t(-3), 0},                 // a spot channel, ignored
    };
    // The lengths of all rows come first, channel by channel, and only then the packed rows: here
    // a table of ten bytes, then seventeen bytes of rows.
    for (const auto& row : rows)
        put(packed, std::uint32_t(row.size()), 2);
    for (const auto& row : rows)
        packed.insert(packed.end(), row.begin(), row.end());
    const auto result = decode(document(rgbWithExtra, 1, packed));
    ASSERT_TRUE(result) << result.error().description();
    EXPECT_EQ(pixel(result->image, 0), (std::vector<int>{premultiplyComponent(9, 128), premultiplyComponent(1, 128),
                                                          premultiplyComponent(200, 128), 128}));
    EXPECT_EQ(pixel(result->image, 3), (std::vector<int>{premultiplyComponent(8, 128), premultiplyComponent(4, 128),
                                                          premultiplyComponent(200, 128), 128}));

    Header grey;
    grey.channels = 1;
    grey.mode = 1;
    const auto greyResult = decode(document(grey, 0, {0, 64, 128, 255}));
    ASSERT_TRUE(greyResult) << greyResult.error().description();
    EXPECT_EQ(pixel(greyResult->image, 1), (std::vector<int>{64, 64, 64, 255}));

    Header opaque;
    opaque.channels = 3;
    const auto opaqueResult = decode(document(opaque, 0, Bytes(kRawPlanes.begin(), kRawPlanes.begin() + 12)));
    ASSERT_TRUE(opaqueResult);
    EXPECT_EQ(pixel(opaqueResult->image, 3), (std::vector<int>{30, 20, 10, 255})) << "no transparency channel: opaque";
}

TEST(PsdMergedPicture, BrokenOrForeignFilesGiveAClearErrorAndNoPicture)
{
    const Bytes good = document({}, 0, kRawPlanes);
    struct Case {
        const char* what;
        Bytes bytes;
        ImageIOErrorCode code;
    };
    auto with = [&](auto change) {
        Header h;
        change(h);
        return document(h, 0, kRawPlanes);
    };
    // Four channels of two rows need eight 16-bit lengths, so the 16 payload bytes are all table.
    // Counting 15 back from the end hits the low byte of the first length, which becomes 255.
    Bytes badRowLength = document({}, 1, Bytes(16, 0));
    badRowLength[badRowLength.size() - 15] = 0xFF; // only the lengths, the first claiming bytes that are not there
    // Both files are one grey row of two pixels with a packed length of 2. Header -5 asks for six
    // copies in a row of two; header 5 asks for six literals with one byte left in the file.
    Bytes runPastRow = document({1, 2, 1, 8, 1, 1}, 1, {0, 2, std::uint8_t(-5), 7});
    Bytes literalPastData = document({1, 2, 1, 8, 1, 1}, 1, {0, 2, 0x05, 7});
    // The expected code also fixes which check wins: at width 70000 the 16 payload bytes are far
    // too few as well, yet the answer must be TooLarge, not CorruptData.
    const std::vector<Case> cases{
        {"empty", {}, ImageIOErrorCode::UnsupportedFormat},
        {"another format", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         ImageIOErrorCode::UnsupportedFormat},
        {"header cut", Bytes(good.begin(), good.begin() + 20), ImageIOErrorCode::UnsupportedFormat},
        {"large document version", with([](Header& h) { h.version = 2; }), ImageIOErrorCode::UnsupportedFormat},
        {"16 bits", with([](Header& h) { h.depth = 16; }), ImageIOErrorCode::UnsupportedFormat},
        {"CMYK", with([](Header& h) { h.mode = 4; }), ImageIOErrorCode::UnsupportedFormat},
        {"RGB of two channels", with([](Header& h) { h.channels = 2; }), ImageIOErrorCode::UnsupportedFormat},
        {"no channels", with([](Header& h) { h.channels = 0; }), ImageIOErrorCode::CorruptData},
        {"zero width", with([](Header& h) { h.width = 0; }), ImageIOErrorCode::CorruptData},
        {"side beyond the limit", with([](Header& h) { h.width = 70000; }), ImageIOErrorCode::TooLarge},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1), ImageIOErrorCode::CorruptData},
        {"a section longer than the file", document({}, 0, kRawPlanes, 0) /* patched below */, ImageIOErrorCode::CorruptData},
        {"unknown compression", document({}, 2, kRawPlanes), ImageIOErrorCode::UnsupportedFormat},
        {"row lengths cut short", document({}, 1, Bytes(5, 0)), ImageIOErrorCode::CorruptData},
        {"row beyond the data", badRowLength, ImageIOErrorCode::CorruptData},
        {"run beyond the row", runPastRow, ImageIOErrorCode::CorruptData},
        {"literal beyond the data", literalPastData, ImageIOErrorCode::CorruptData},
    };
    for (Case c : cases) {
        // The label selects the case, so both strings must change together; unpatched, the file is
        // valid and the test fails. Offset 34 is the 26-byte header plus two empty sections of 4
        // bytes each.
        if (std::string(c.what) == "a section longer than the file")
            c.bytes[34] = 0x7F; // the layer section's length, most significant byte
        const auto result = decode(c.bytes);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.error().domain, kImageIOErrorDomain) << c.what;
        EXPECT_EQ(result.error().code, int(c.code)) << c.what << ": " << result.error().description();
        EXPECT_FALSE(result.error().localizedDescription.empty()) << c.what;
    }

    ImageDecodeOptions small;
    // The 2 x 2 picture takes 2 x 2 x 4 = 16 bytes, one more than allowed.
    small.memoryBudget = 15;
    const auto overBudget = decode(good, small);
    ASSERT_FALSE(overBudget);
    EXPECT_EQ(overBudget.error().code, int(ImageIOErrorCode::TooLarge)) << "nothing allocated beyond the budget";
    EXPECT_TRUE(PsdDecoder::looksLikePsd(good.data(), good.size()));
    // Five bytes hold the signature but only half of the version.
    EXPECT_FALSE(PsdDecoder::looksLikePsd(good.data(), 5));
}

TEST(PsdMergedPicture, SeedsDecodeEveryTruncationFailsAndCrashInputsFailCleanly)
{
    const std::string folder = std::string(MONDREL_FIXTURES_DIR) + "/psd";
    const auto seeds = filesUnder(folder + "/seeds");
    // Without this, an empty seed folder would let the loop below pass without testing anything.
    ASSERT_GE(seeds.size(), 2u);
    for (const auto& path : seeds) {
        const auto bytes = readBytes(path);
        const auto decoded = PsdDecoder::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded) << path << ": " << decoded.error().description();
        EXPECT_TRUE(decoded->image.isBGRAPremultiplied()) << path;
        // Every proper prefix must fail, the empty one included, so a seed may not end in bytes
        // that decoding does not need. Each seed is decoded once per byte, so small seeds keep
        // this quick.
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(PsdDecoder::decode(bytes.data(), length)) << path << " cut to " << length;
    }
    for (const auto& path : filesUnder(folder + "/crashes")) {
        const auto bytes = readBytes(path);
        ImageDecodeOptions options;
        // A budget of 64 MiB bounds what an input with a huge claimed size may ask for.
        options.memoryBudget = std::size_t(64) << 20;
        const auto decoded = PsdDecoder::decode(bytes.data(), bytes.size(), options);
        // Either outcome is accepted, but a reported success must come with a picture.
        if (decoded) {
            EXPECT_FALSE(decoded->image.isNull()) << path;
        }
    }
}
