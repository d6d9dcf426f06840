// HEIF files whose boxes claim more than the bytes hold or the budget allows: they fail with a
// clear error before libheif allocates what they claim.

#include "ImageIOTestSupport.h"

#include "platform/imageio/HeifCodec.h"
#include "platform/imageio/HeifStructureCheck.h"
#include "platform/imageio/ImageIOError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using namespace imageiotest;
namespace fs = std::filesystem;

namespace {

// 64 MiB, or 67108864 bytes. The structure check and the decoder get the same figure, so their
// answers can be compared; the sizes in the cases below are chosen against it.
constexpr std::size_t kBudget = std::size_t(64) << 20;

using Bytes = std::vector<std::uint8_t>;

// Writes the low bytes of the value with the most significant first, as the HEIF boxes need.
// Higher bits are dropped: 25961 in two bytes gives 65 69 in hex, while 70000 would not fit.
void put(Bytes& out, std::uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// Copies exactly four characters and leaves out the terminator, so a shorter string must not be
// passed.
void put(Bytes& out, const char* fourCC)
{
    out.insert(out.end(), fourCC, fourCC + 4);
}

// The size field counts its own four bytes and the four of the type, so 16 bytes of contents give
// a size of 24 and empty contents give 8.
Bytes box(const char* type, const Bytes& contents)
{
    Bytes out;
    put(out, contents.size() + 8, 4);
    put(out, type);
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

// Version and flags go inside the box body, so box() counts them in the size: the contents start
// 12 bytes into the result.
Bytes fullBox(const char* type, int version, std::uint32_t flags, const Bytes& contents)
{
    Bytes body;
    put(body, std::uint64_t(version), 1);
    put(body, flags, 3);
    body.insert(body.end(), contents.begin(), contents.end());
    return box(type, body);
}

// An empty part adds nothing, which is how bytes() leaves out optional boxes.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A HEIF file in the shape the fuzzer found: item 1 is the primary image (a grid or a coded
// image), items 2... are its tiles. Everything is well formed except what a case changes.
struct Picture {
    // When false, the file has item 1 alone, coded as hvc1, with no references and no item data
    // box; the tile and grid fields then have no effect on the file.
    bool grid = true;
    std::uint32_t gridWidth = 128, gridHeight = 128; // the grid's canvas, in its description
    std::uint32_t primaryWidth = 128, primaryHeight = 128;
    std::uint32_t tileWidth = 64, tileHeight = 64;
    // The grid description is fixed at two rows and two columns, so any other count contradicts
    // it.
    int tiles = 4;
    std::uint32_t tileDataLength = 16;      // claimed by each tile's extent in the file
    // The description really is 8 bytes: four single bytes and two 16-bit sizes.
    std::uint32_t descriptionLength = 8;    // claimed by the grid's extent in the item data box
    bool itemDataBox = true;
    bool earlierItemDataBox = false; // a second one before it, describing a huge grid

    // Builds the small tables first and wraps them in their boxes last, because each box needs the
    // finished length of what it holds. The claimed lengths are written as given and never change
    // how many bytes are really there.
    Bytes bytes() const
    {
        const int items = grid ? 1 + tiles : 1;
        Bytes itemInfo;
        put(itemInfo, std::uint64_t(items), 2);
        for (int id = 1; id <= items; ++id) {
            Bytes entry;
            put(entry, std::uint64_t(id), 2);
            put(entry, 0, 2);
            put(entry, grid && id == 1 ? "grid" : "hvc1");
            entry.push_back(0);
            itemInfo = join({itemInfo, fullBox("infe", 2, 0, entry)});
        }
        // The first two zeros are version and flags; with flags 0 the canvas sizes below are 16
        // bits wide. Rows and columns are stored less one, so 1 means two.
        Bytes description;
        put(description, 0, 1);
        put(description, 0, 1);
        put(description, 1, 1); // two rows
        put(description, 1, 1); // two columns
        put(description, gridWidth, 2);
        put(description, gridHeight, 2);

        // Order matters here: associations refer to properties by position counted from 1, so the
        // primary's size is property 1 and the size shared by the tiles is property 2.
        Bytes properties = join({fullBox("ispe", 0, 0, [&] {
                                     Bytes b;
                                     put(b, primaryWidth, 4);
                                     put(b, primaryHeight, 4);
                                     return b;
                                 }()),
                                 fullBox("ispe", 0, 0, [&] {
                                     Bytes b;
                                     put(b, tileWidth, 4);
                                     put(b, tileHeight, 4);
                                     return b;
                                 }())});
        Bytes associations;
        put(associations, std::uint64_t(items), 4);
        for (int id = 1; id <= items; ++id) {
            put(associations, std::uint64_t(id), 2);
            put(associations, 1, 1);
            // The top bit marks the property as essential and the low seven bits hold its
            // position, so 0x81 is property 1 and 0x82 is property 2.
            put(associations, id == 1 ? 0x81 : 0x82, 1);
        }
        Bytes references;
        if (grid) {
            Bytes derived;
            put(derived, 1, 2);
            put(derived, std::uint64_t(tiles), 2);
            for (int id = 2; id <= items; ++id)
                put(derived, std::uint64_t(id), 2);
            references = fullBox("iref", 0, 0, box("dimg", derived));
        }
        // Each item gets a 16-byte slot of filler, including the grid, whose slot no location
        // points to.
        Bytes mediaData(std::size_t(16) * std::size_t(items), 0x42);

        // The locations depend on where the media data lands: build once to measure.
        auto build = [&](std::uint32_t mediaOffset) {
            Bytes locations;
            // Offsets and lengths take four bytes each; the next byte gives base offsets and
            // extent indexes no bytes at all, so none are written below.
            put(locations, 0x44, 1);
            put(locations, 0x00, 1);
            put(locations, std::uint64_t(items), 2);
            for (int id = 1; id <= items; ++id) {
                const bool inItemData = grid && id == 1;
                put(locations, std::uint64_t(id), 2);
                // Construction method 1 counts the offset from the start of the item data box, 0
                // from the start of the file.
                put(locations, inItemData ? 1 : 0, 2);
                put(locations, 0, 2);
                put(locations, 1, 2);
                put(locations, inItemData ? 0 : mediaOffset + 16u * std::uint32_t(id - 1), 4);
                put(locations, inItemData ? descriptionLength : tileDataLength, 4);
            }
            Bytes handler;
            put(handler, 0, 4);
            put(handler, "pict");
            handler.insert(handler.end(), 12, 0); // reserved
            handler.push_back(0);
            Bytes primary;
            put(primary, 1, 2);
            Bytes hugeDescription = description;
            // These are the high bytes of the two canvas sizes: 128 is 0x0080 and becomes 0x7080,
            // a canvas of 28800 x 28800.
            hugeDescription[4] = hugeDescription[6] = 0x70;
            const Bytes meta = fullBox(
                "meta", 0, 0,
                join({earlierItemDataBox ? box("idat", hugeDescription) : Bytes(), fullBox("hdlr", 0, 0, handler), fullBox("pitm", 0, 0, primary), fullBox("iinf", 0, 0, itemInfo),
                      fullBox("iloc", 1, 0, locations),
                      box("iprp", join({box("ipco", properties), fullBox("ipma", 0, 0, associations)})), references,
                      itemDataBox && grid ? box("idat", description) : Bytes()}));
            Bytes type;
            put(type, "heic");
            put(type, 0, 4);
            put(type, "mif1");
            put(type, "heic");
            return join({box("ftyp", type), meta, box("mdat", mediaData)});
        };
        // Offsets have a fixed width, so both builds have the same length. The media data comes
        // last, so its start is the total less its own size.
        const Bytes first = build(0);
        return build(std::uint32_t(first.size() - mediaData.size()));
    }
};

TEST(HeifBounds, ClaimsTheBytesCannotHoldOrTheBudgetCannotPayAreRefused)
{
    struct Case {
        const char* name;
        Picture picture;
        std::optional<ImageIOErrorCode> code; // nullopt: the check lets it through
    };
    std::vector<Case> cases;
    cases.push_back({"well formed grid", Picture{}, std::nullopt});
    {
        Picture p;
        p.tileDataLength = 0xF0000000u;
        cases.push_back({"tile extent of about 4 GB", p, ImageIOErrorCode::CorruptData});
    }
    {
        Picture p;
        p.descriptionLength = 0xDFFFFFFFu;
        cases.push_back({"grid description of about 4 GB in the item data box", p, ImageIOErrorCode::CorruptData});
    }
    {
        Picture p;
        // The location of item 1 still points into the item data box.
        p.itemDataBox = false;
        cases.push_back({"grid description in an item data box that is missing", p, ImageIOErrorCode::CorruptData});
    }
    {
        Picture p;
        // The ordinary box still follows, so the canvas would be 28800 or 128 pixels wide
        // depending on which one a reader takes.
        p.earlierItemDataBox = true;
        cases.push_back({"two item data boxes, the first with a huge grid", p, ImageIOErrorCode::CorruptData});
    }
    {
        Picture p;
        // About 658 million pixels: even one byte for each would be nearly ten times the budget.
        p.gridWidth = 25961;
        p.gridHeight = 25344; // while the primary's own size says 128 x 128
        cases.push_back({"grid canvas beyond the budget", p, ImageIOErrorCode::TooLarge});
    }
    {
        Picture p;
        p.tileWidth = 4096;
        p.tileHeight = 4096;
        cases.push_back({"tiles beyond the budget", p, ImageIOErrorCode::TooLarge});
    }
    {
        Picture p;
        p.tileWidth = 1024; // one tile fits; the tiles decoded at once beside the canvas do not
        p.tileHeight = 1024;
        cases.push_back({"tiles decoded together beyond the budget", p, ImageIOErrorCode::TooLarge});
    }
    {
        Picture p;
        p.grid = false;
        p.primaryWidth = 70000;
        cases.push_back({"coded image wider than any decoder accepts", p, ImageIOErrorCode::TooLarge});
    }
    {
        Picture p;
        p.grid = false;
        // 2100 x 2100 x 16 is 70560000 bytes, against a budget of 67108864; 2048 a side would meet
        // it exactly.
        p.primaryWidth = 2100; // 16 bytes a pixel of working memory: just over 64 MB
        p.primaryHeight = 2100;
        cases.push_back({"coded image beyond the budget", p, ImageIOErrorCode::TooLarge});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.picture.bytes();
        auto problem = HeifStructureCheck::check(bytes.data(), bytes.size(), kBudget);
        if (!c.code) {
            // The message is evaluated only when the expectation fails, so problem is dereferenced
            // only when it holds an error.
            EXPECT_FALSE(problem) << problem->localizedDescription;
            // Decoding is not tried here, since the tiles hold filler and not coded pictures.
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->domain, kImageIOErrorDomain);
        EXPECT_EQ(problem->code, int(*c.code)) << problem->localizedDescription;
        // The decoder refuses it the same way.
        auto decoded = HeifCodec::decode(bytes.data(), bytes.size(), ImageDecodeOptions{false, kBudget});
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), *problem);
    }
    // Every truncation of a well-formed file is refused or passed on, never read past its end.
    const Bytes whole = Picture{}.bytes();
    for (std::size_t n = 0; n < whole.size(); ++n)
        (void)HeifStructureCheck::check(whole.data(), n, kBudget);
}

// The defaults describe a failure, so a run that could not open its pipe does not count as clean.
struct Outcome {
    bool failedCleanly = false;
    double seconds = 0;
    long peakKilobytes = 0;
};

// Decodes the file in a child process, so that its peak memory is its own.
Outcome decodeInAChild(const std::string& path)
{
    // Read before the clock starts, so the time covers the child's work and not the disk. The
    // child inherits the bytes through the fork.
    const Bytes bytes = readBytes(path);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Stays 'x' for an empty path, where nothing is decoded; 'e' is a proper error and 'd'
        // anything else, a successful decode included.
        char verdict = 'x';
        if (!path.empty()) {
            auto decoded = HeifCodec::decode(bytes.data(), bytes.size(), ImageDecodeOptions{false, kBudget});
            verdict = !decoded && decoded.error().domain == kImageIOErrorDomain &&
                              !decoded.error().localizedDescription.empty()
                          ? 'e'
                          : 'd';
        }
        (void)!::write(pipeEnds[1], &verdict, 1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Stays 0 if the child dies before writing. The parent's own write end has to be closed first,
    // or the read would never see the end of the pipe.
    char verdict = 0;
    (void)!::read(pipeEnds[0], &verdict, 1);
    ::close(pipeEnds[0]);
    int status = 0;
    // Filled by wait4 for this child alone, so an earlier child's higher peak cannot leak into the
    // figure.
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Both parts are needed: a child can report an error and still be killed by a signal before it
    // exits.
    outcome.failedCleanly = verdict == 'e' && WIFEXITED(status);
    outcome.peakKilobytes = usage.ru_maxrss;
    return outcome;
}

// The four files the fuzzer first found growing to gigabytes, and those it found since.
TEST(HeifBounds, TheFuzzerFilesFailQuicklyWithinTheBudget)
{
    // Decodes nothing, so its peak is the memory a forked child starts with; that is subtracted
    // from each file's peak below.
    const Outcome idle = decodeInAChild("");
    const auto files = [] {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(fixturesDir() + "/crashes/heif"))
            if (entry.path().filename().string().front() != '.')
                out.push_back(entry.path().string());
        // Directory order is unspecified; sorting keeps the printed lines in the same order on
        // each run.
        std::sort(out.begin(), out.end());
        return out;
    }();
    // Without a minimum, an empty folder would pass with nothing tested.
    ASSERT_GE(files.size(), 5u);
    for (const auto& path : files) {
        const Outcome outcome = decodeInAChild(path);
        EXPECT_TRUE(outcome.failedCleanly) << path;
        EXPECT_LT(outcome.seconds, 1.0) << path;
        // Beyond what the test process already held when it forked.
        const long grownKilobytes = outcome.peakKilobytes - idle.peakKilobytes;
        // The budget plus an allowance of 64 MiB: 128 MiB, or 131072 KB.
        EXPECT_LT(grownKilobytes, long((kBudget + (std::size_t(64) << 20)) / 1024)) << path;
        std::printf("%s: %.3f s, %ld KB above an idle child\n", fs::path(path).filename().c_str(), outcome.seconds,
                    grownKilobytes);
    }
}

} // namespace
