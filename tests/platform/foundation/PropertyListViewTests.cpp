// The in-place property list view must accept exactly what the table reader accepts, for the
// same reasons, and read every object the same way.

#include "PropertyListViewCheck.h"
#include "Swatch.h"

#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "support/SourceTree.h"

namespace {

platform::ValueData readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return platform::ValueData(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string disagreement(const platform::ValueData& bytes)
{
    return foundationtest::propertyListReadersDisagree(bytes.data(), bytes.size());
}

TEST(PropertyListView, AgreesWithTheTableReaderOnEveryFixture)
{
    int files = 0;
    for (const char* folder : {"archives", "documents", "saved-bytes"}) {
        const auto root = std::filesystem::path(MONDREL_FIXTURES_DIR) / folder;
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            ++files;
            EXPECT_EQ(disagreement(readFile(entry.path())), "") << entry.path();
        }
    }
    EXPECT_GT(files, 0);
}

// Every prefix and byte flip of a real archive, and objects stored out of index order.
TEST(PropertyListView, AgreesWithTheTableReaderOnDamagedArchives)
{
    auto root = foundationtest::Swatch::create("root");
    root->setPayload(platform::Value(platform::ValueArray{platform::Value("Gr\xC3\xBCn"), platform::Value(0.5f),
                                                          platform::Value(std::int64_t(1) << 40),
                                                          platform::Value(platform::ValueData{1, 2, 3})}));
    auto bytes = platform::KeyedArchiver::archivedData(root);
    ASSERT_TRUE(bytes);
    for (std::size_t n = 0; n < bytes->size(); ++n)
        EXPECT_EQ(disagreement(platform::ValueData(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(n))), "") << n;
    for (std::size_t i = 0; i < bytes->size(); ++i)
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto flipped = *bytes;
            flipped[i] ^= mask;
            EXPECT_EQ(disagreement(flipped), "") << i << " ^ " << int(mask);
        }

    // The offset table lists objects in another order than they are stored: the same objects
    // read the same, and two entries naming one object fail in both.
    auto shuffled = *bytes;
    const std::uint8_t* trailer = shuffled.data() + shuffled.size() - 32;
    const int offsetSize = trailer[6];
    std::uint64_t table = 0;
    for (int i = 0; i < 8; ++i)
        table = (table << 8) | trailer[24 + i];
    ASSERT_EQ(offsetSize, 2);
    std::swap_ranges(shuffled.begin() + static_cast<std::ptrdiff_t>(table),
                     shuffled.begin() + static_cast<std::ptrdiff_t>(table) + offsetSize,
                     shuffled.begin() + static_cast<std::ptrdiff_t>(table) + 3 * offsetSize);
    EXPECT_EQ(disagreement(shuffled), "");
    auto shared = *bytes;
    std::copy_n(shared.begin() + static_cast<std::ptrdiff_t>(table), offsetSize,
                shared.begin() + static_cast<std::ptrdiff_t>(table) + offsetSize);
    EXPECT_EQ(disagreement(shared), "");
    EXPECT_FALSE(platform::BinaryPropertyListView::open(shared.data(), shared.size()));
    for (auto& child : root->children())
        child->teardown();
}

} // namespace

namespace {

// 16-byte integers: what fits an int64 reads as itself in both readers, the rest fails in both
// for the same reason.
TEST(PropertyListView, AgreesOnSixteenByteIntegers)
{
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 5}, {0, 0x7FFFFFFFFFFFFFFFull}, {0, 0x8000000000000000ull}, {~0ull, 0xFFFFFFFFFFFFFFFFull},
        {~0ull, 0x8000000000000000ull}, {~0ull, 5}, {1, 0},
    };
    for (const auto& [high, low] : cases) {
        platform::ValueData bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x14};
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<std::uint8_t>(high >> (8 * i)));
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<std::uint8_t>(low >> (8 * i)));
        bytes.push_back(8); // offset table: the one object at 8
        for (int i = 0; i < 6; ++i)
            bytes.push_back(0);
        bytes.push_back(1); // offset width
        bytes.push_back(1); // reference width
        for (std::uint64_t v : {std::uint64_t(1), std::uint64_t(0), std::uint64_t(25)})
            for (int i = 7; i >= 0; --i)
                bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        EXPECT_EQ(disagreement(bytes), "") << std::hex << high << " " << low;
    }
}

} // namespace

namespace {

// Comparing a stored string with a key takes shortcuts for ASCII keys; every pair of stored
// form and key must still answer as comparing the converted text does.
TEST(PropertyListView, TextEqualsAnswersAsTheConvertedText)
{
    // An array of five strings: ASCII bytes, bytes past ASCII (read as Latin-1), UTF-16 of
    // ASCII, UTF-16 past ASCII, and an empty one.
    const std::vector<std::vector<std::uint8_t>> strings{
        {0x53, 'c', 'a', 'f'},
        {0x54, 'c', 'a', 'f', 0xE9},
        {0x63, 0, 'c', 0, 'a', 0, 'f'},
        {0x64, 0, 'c', 0, 'a', 0, 'f', 0, 0xE9},
        {0x50},
    };
    platform::ValueData bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets{static_cast<std::uint8_t>(bytes.size())};
    bytes.insert(bytes.end(), {0xA5, 1, 2, 3, 4, 5});
    for (const auto& s : strings) {
        offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    const auto tableOffset = bytes.size();
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    for (int i = 0; i < 6; ++i)
        bytes.push_back(0);
    bytes.push_back(1); // offset width
    bytes.push_back(1); // reference width
    for (std::uint64_t v : {std::uint64_t(offsets.size()), std::uint64_t(0), std::uint64_t(tableOffset)})
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    ASSERT_EQ(disagreement(bytes), "");
    auto view = platform::BinaryPropertyListView::open(bytes.data(), bytes.size());
    ASSERT_TRUE(view);

    const std::string keys[] = {"caf", "ca", "cafe", "", "caf\xC3\xA9", "caf\xE9", "Caf", "caf\x7F"};
    int equal = 0;
    for (std::uint32_t index = 1; index <= strings.size(); ++index)
        for (const auto& key : keys) {
            const bool expected = view->text(index) == key;
            equal += expected ? 1 : 0;
            EXPECT_EQ(view->textEquals(index, key), expected) << index << " \"" << key << "\"";
        }
    // ASCII "caf" in both forms, "café" in both forms and the empty string.
    EXPECT_EQ(equal, 5);
}

} // namespace

namespace {

// A property list of `objects` (their bytes, by index) stored in the order `stored` names
// them, with references `refWidth` wide and one-byte offsets. The offset of object
// `misplaced`, if any, points into the offset table.
platform::ValueData propertyListOf(const std::vector<std::vector<std::uint8_t>>& objects, const std::vector<int>& stored,
                                   int refWidth, int misplaced = -1)
{
    platform::ValueData bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets(objects.size());
    for (int index : stored) {
        offsets[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(bytes.size());
        bytes.insert(bytes.end(), objects[static_cast<std::size_t>(index)].begin(),
                     objects[static_cast<std::size_t>(index)].end());
    }
    const auto tableOffset = bytes.size();
    if (misplaced >= 0)
        offsets[static_cast<std::size_t>(misplaced)] = static_cast<std::uint8_t>(tableOffset);
    bytes.insert(bytes.end(), offsets.begin(), offsets.end());
    for (int i = 0; i < 6; ++i)
        bytes.push_back(0);
    bytes.push_back(1); // offset width
    bytes.push_back(static_cast<std::uint8_t>(refWidth));
    for (std::uint64_t v : {std::uint64_t(objects.size()), std::uint64_t(0), std::uint64_t(tableOffset)})
        for (int i = 7; i >= 0; --i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return bytes;
}

// An array of one reference, `refWidth` bytes wide.
std::vector<std::uint8_t> arrayReferring(std::uint64_t reference, int refWidth)
{
    std::vector<std::uint8_t> object{0xA1};
    for (int i = refWidth - 1; i >= 0; --i)
        object.push_back(static_cast<std::uint8_t>(reference >> (8 * i)));
    return object;
}

// An object whose count follows its marker: `marker` with low half 0xF, the count as an
// integer of `countWidth` bytes, then `body`.
std::vector<std::uint8_t> countedObject(std::uint8_t marker, std::uint64_t count, int countWidth,
                                        const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> object(2 + countWidth + body.size());
    object[0] = marker;
    object[1] = static_cast<std::uint8_t>(0x10 | std::countr_zero(unsigned(countWidth)));
    for (int i = 0; i < countWidth; ++i)
        object[2 + i] = static_cast<std::uint8_t>(count >> (8 * (countWidth - 1 - i)));
    std::copy(body.begin(), body.end(), object.begin() + 2 + countWidth);
    return object;
}

// Objects with their count after the marker, of each kind and count width, sound and each one
// byte short or naming an object outside the table: the view answers as the table reader does.
TEST(PropertyListView, ObjectsWithLongCountsAreCheckedAsTheTableReaderChecksThem)
{
    const std::vector<std::uint8_t> integer{0x10, 7};
    const std::vector<std::uint8_t> key{0x51, 'k'};
    std::vector<std::uint8_t> pairs(30, 1);
    std::fill(pairs.begin() + 15, pairs.end(), 2);
    std::vector<std::uint8_t> pairsOutside = pairs;
    pairsOutside.back() = 9;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> object;
        const char* reason; // empty when the file is sound
    };
    const Case cases[] = {
        {"text of 20 bytes", countedObject(0x5F, 20, 1, std::vector<std::uint8_t>(20, 'a')), ""},
        {"text a byte short", countedObject(0x5F, 20, 1, std::vector<std::uint8_t>(19, 'a')),
         "object 0: length 20 runs past the object"},
        {"bytes with a two-byte count", countedObject(0x4F, 40, 2, std::vector<std::uint8_t>(40, 1)), ""},
        {"bytes with a two-byte count, a byte short", countedObject(0x4F, 40, 2, std::vector<std::uint8_t>(39, 1)),
         "object 0: length 40 runs past the object"},
        {"bytes with a four-byte count", countedObject(0x4F, 16, 4, std::vector<std::uint8_t>(16, 1)), ""},
        {"bytes with an eight-byte count", countedObject(0x4F, 16, 8, std::vector<std::uint8_t>(16, 1)), ""},
        {"two-byte text of 16 units", countedObject(0x6F, 16, 1, std::vector<std::uint8_t>(32, 0)), ""},
        {"two-byte text a byte short", countedObject(0x6F, 16, 1, std::vector<std::uint8_t>(31, 0)),
         "object 0: length 16 runs past the object"},
        {"an array of 15", countedObject(0xAF, 15, 1, std::vector<std::uint8_t>(15, 2)), ""},
        {"an array of 15 naming an object outside", countedObject(0xAF, 15, 1, std::vector<std::uint8_t>(14, 2)),
         "object 0: count 15 runs past the object"},
        {"a dictionary of 15", countedObject(0xDF, 15, 1, pairs), ""},
        {"a dictionary of 15 naming an object outside", countedObject(0xDF, 15, 1, pairsOutside),
         "object 0: reference 9 outside the object table"},
        {"a count that is no integer", {0x5F, 0x20, 1, 'a'}, "object 0: invalid count"},
        {"a count cut off", {0x5F, 0x11, 0}, "object 0: truncated count"},
        {"a count missing", {0x5F}, "object 0: truncated count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = propertyListOf({c.object, key, integer}, {0, 1, 2}, 1);
        EXPECT_EQ(disagreement(bytes), "");
        const auto view = platform::BinaryPropertyListView::open(bytes.data(), bytes.size());
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(view);
            continue;
        }
        ASSERT_FALSE(view);
        EXPECT_EQ(view.error().localizedDescription, std::string("The property list is damaged: ") + c.reason);
    }
}

// The view checks objects while it reads the offsets, so a file with more than one fault must
// still name the fault the table reader names: an offset outside the object area before any
// damaged object, and among objects stored out of index order, the first damaged one in the
// order of their bytes. References of every width are read whole.
TEST(PropertyListView, NamesTheSameFaultWhenAFileHasSeveral)
{
    const std::vector<std::uint8_t> integer{0x10, 7};
    const auto damaged = arrayReferring(9, 1);
    struct Case
    {
        const char* what;
        platform::ValueData bytes;
        const char* reason; // empty when the file is sound
    };
    const Case cases[] = {
        {"a damaged object, then one outside the object area",
         propertyListOf({damaged, integer, integer}, {0, 1, 2}, 1, 2), "object 2 lies outside the object area"},
        {"objects out of order: the damaged object stored first is named, not the first by index",
         propertyListOf({damaged, integer, damaged}, {2, 0, 1}, 1), "object 2: reference 9 outside the object table"},
        {"the last object damaged", propertyListOf({integer, integer, damaged}, {0, 1, 2}, 1),
         "object 2: reference 9 outside the object table"},
        {"two-byte references", propertyListOf({arrayReferring(0x0102, 2), integer}, {0, 1}, 2),
         "object 0: reference 258 outside the object table"},
        {"four-byte references", propertyListOf({arrayReferring(0x01000001, 4), integer}, {0, 1}, 4),
         "object 0: reference 16777217 outside the object table"},
        {"eight-byte references", propertyListOf({arrayReferring(0x0100000000000001ull, 8), integer}, {0, 1}, 8),
         "object 0: reference 72057594037927937 outside the object table"},
        {"sound two-byte references", propertyListOf({arrayReferring(1, 2), integer}, {0, 1}, 2), ""},
        {"sound four-byte references", propertyListOf({arrayReferring(1, 4), integer}, {0, 1}, 4), ""},
        {"sound eight-byte references", propertyListOf({arrayReferring(1, 8), integer}, {0, 1}, 8), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(disagreement(c.bytes), "");
        const auto view = platform::BinaryPropertyListView::open(c.bytes.data(), c.bytes.size());
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(view);
            continue;
        }
        ASSERT_FALSE(view);
        EXPECT_EQ(view.error().localizedDescription, std::string("The property list is damaged: ") + c.reason);
    }
}

} // namespace
