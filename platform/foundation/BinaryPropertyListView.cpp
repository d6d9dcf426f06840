/*
 * Gives access to the objects of a binary property list in place, without building a table of
 * them. open() does all the checking: it validates the trailer, finds where each object ends and
 * runs ObjectCheck over it. The accessors then decode an object from its bytes on each call,
 * mostly through header(), and make no bounds checks of their own because open() has made them.
 * They also leave the object's kind to the caller. The view borrows the bytes, which must outlive
 * it and whatever pointers or string views it hands out.
 */
#include "platform/foundation/BinaryPropertyListView.h"

#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

Error corrupt(std::string reason)
{
    return Error{kPropertyListErrorDomain, 1, "The property list is damaged: " + std::move(reason), {}};
}

// The common widths get their own branches because this runs for every offset and reference. The
// swaps turn the file's big-endian order into that of a little-endian host. The default branch
// serves the other widths a UID may have, such as three bytes.
std::uint64_t readBigEndian(const std::uint8_t* p, int bytes)
{
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return (std::uint64_t(p[0]) << 8) | p[1];
    case 4: {
        // Numbers in the file have no alignment, so they are copied out rather than read through a
        // cast pointer.
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return __builtin_bswap32(v);
    }
    case 8: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }
    default: {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    }
}

// Checks one object between `pos` and `end` (where the next object begins) by the rules of
// BinaryPropertyList::read, keeping nothing.
class ObjectCheck
{
public:
    // The reference width must be 1, 2, 4 or 8, as open() has established by then; zero would
    // divide by zero in the room checks.
    ObjectCheck(const std::uint8_t* bytes, int refSize, std::uint64_t count) : m_bytes(bytes), m_refSize(refSize), m_count(count)
    {
    }

    // Returns nullopt for a sound object and otherwise the reason in words. Needs pos < end,
    // because the marker is read before any test. The accessors depend on what is refused here, so
    // loosening a rule means giving them a check of their own.
    std::optional<std::string> run(std::uint64_t pos, std::uint64_t end) const
    {
        std::uint8_t marker = m_bytes[pos++];
        std::uint8_t high = marker & 0xF0, low = marker & 0x0F;
        auto need = [&](std::uint64_t n) { return end - pos >= n; };
        std::uint64_t n = 0;
        switch (high) {
        case 0x00:
            if (low != 0x08 && low != 0x09)
                return "unsupported singleton";
            return std::nullopt;
        case 0x10: {
            if (low > 4)
                return "invalid integer width";
            int bytes = 1 << low;
            if (!need(bytes))
                return "truncated integer";
            // Shorter integers need no look at their value, since any value of up to eight bytes
            // fits the 64-bit result.
            if (bytes == 16) {
                // A 128-bit two's-complement number: only what fits an int64 reads.
                const std::uint64_t high = readBigEndian(m_bytes + pos, 8);
                const std::uint64_t lowHalf = readBigEndian(m_bytes + pos + 8, 8);
                const bool lowNegative = (lowHalf >> 63) != 0;
                if (high != (lowNegative ? ~std::uint64_t(0) : 0))
                    return "integer " + std::string(lowNegative && high == 0 ? "at or above 2^63" : "beyond 64 bits") +
                           " cannot be read";
            }
            return std::nullopt;
        }
        case 0x20:
            if ((low == 2 && need(4)) || (low == 3 && need(8)))
                return std::nullopt;
            return "invalid or truncated real";
        case 0x30:
            if (low != 3 || !need(8))
                return "invalid or truncated date";
            return std::nullopt;
        case 0x40:
        case 0x50:
            if (auto e = readCount(pos, end, low, n))
                return e;
            if (!need(n))
                return "length " + std::to_string(n) + " runs past the object";
            return std::nullopt;
        case 0x60:
            if (auto e = readCount(pos, end, low, n))
                return e;
            if ((end - pos) / 2 < n)
                return "length " + std::to_string(n) + " runs past the object";
            return std::nullopt;
        case 0x80: {
            // The nibble is the length less one, so a UID takes 1 to 16 bytes.
            int bytes = low + 1;
            if (!need(bytes))
                return "truncated UID";
            if (readBigEndian(m_bytes + pos, bytes) > 0xFFFFFFFFull)
                return "UID out of range";
            return std::nullopt;
        }
        case 0xA0:
            if (auto e = readCount(pos, end, low, n))
                return e;
            return checkReferences(pos, end, n);
        case 0xD0:
            if (auto e = readCount(pos, end, low, n))
                return e;
            // The references are twice the pairs, and this bound keeps the doubling from wrapping.
            if (n > std::numeric_limits<std::uint64_t>::max() / 2)
                return "count out of range";
            return checkReferences(pos, end, 2 * n);
        default:
            return "unsupported object type " + std::to_string(marker >> 4);
        }
    }

    // Whether the object is one of the common kinds and sound, answered without building an
    // answer: the small integers, reals, dates, strings, bytes and references, and the arrays and
    // dictionaries whose count fits their marker. False says only "ask run()", which answers for
    // every object alike; a file is made of millions of these.
    bool isPlainlySound(std::uint64_t pos, std::uint64_t end) const
    {
        const std::uint8_t marker = m_bytes[pos++];
        const std::uint8_t low = marker & 0x0F;
        const std::uint64_t room = end - pos;
        // Starts as the marker's low nibble; plainCount replaces it when the real count follows
        // the marker.
        std::uint64_t n = low;
        switch (marker >> 4) {
        case 0x0:
            return low == 0x08 || low == 0x09;
        // Covers 1, 2, 4 and 8 bytes. A 16-byte integer answers false, because its value has to be
        // looked at, and so goes to run().
        case 0x1:
            return low <= 3 && room >= (std::uint64_t(1) << low);
        case 0x2:
            return (low == 2 && room >= 4) || (low == 3 && room >= 8);
        case 0x3:
            return low == 3 && room >= 8;
        case 0x4:
        case 0x5:
            return plainCount(pos, end, n) && end - pos >= n;
        case 0x6:
            return plainCount(pos, end, n) && (end - pos) / 2 >= n;
        case 0x8:
            // Up to four bytes cannot name an object past 32 bits.
            return low <= 3 && room >= std::uint64_t(low) + 1;
        case 0xA:
            // plainCount must come first: it moves `pos` past the count, and the room for the
            // references is measured from there.
            return plainCount(pos, end, n) && referencesLieInTable(pos, end - pos, n);
        case 0xD:
            // The count came from at most four bytes, so doubling it cannot wrap.
            return plainCount(pos, end, n) && referencesLieInTable(pos, end - pos, 2 * n);
        default:
            return false;
        }
    }

private:
    // The count of an object whose marker's low half is `count`: that half itself, or else a
    // one-, two- or four-byte integer that follows (read past at `pos`). False for anything else.
    bool plainCount(std::uint64_t& pos, std::uint64_t end, std::uint64_t& count) const
    {
        if (count != 0x0F)
            return true;
        if (pos >= end)
            return false;
        // Looked at without moving `pos`, which advances only once the whole count is known to be
        // there.
        const std::uint8_t marker = m_bytes[pos];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 2)
            return false;
        const int bytes = 1 << (marker & 0x0F);
        // `pos` is below `end` here, so taking one off for the marker cannot wrap below zero.
        if (end - pos - 1 < static_cast<std::uint64_t>(bytes))
            return false;
        count = readBigEndian(m_bytes + pos + 1, bytes);
        pos += 1 + bytes;
        return true;
    }

    // Calls `check` with the width of references as a constant: every reference of the file
    // passes a check, and a loop for each width reads them without asking the width again.
    template <class Check> auto forReferenceWidth(Check check) const
    {
        // The default stands for eight, the one width left of those open() accepts. `check` must
        // return the same type for all four.
        switch (m_refSize) {
        case 1:
            return check(std::integral_constant<int, 1>());
        case 2:
            return check(std::integral_constant<int, 2>());
        case 4:
            return check(std::integral_constant<int, 4>());
        default:
            return check(std::integral_constant<int, 8>());
        }
    }

    bool referencesLieInTable(std::uint64_t pos, std::uint64_t room, std::uint64_t n) const
    {
        // Must precede the loop, which reads n references without looking at where the object
        // ends.
        if (room / m_refSize < n)
            return false;
        return forReferenceWidth([&](auto width) { return allBelowCount<width>(m_bytes + pos, n); });
    }


    std::optional<std::string> readCount(std::uint64_t& pos, std::uint64_t end, std::uint8_t low, std::uint64_t& count) const
    {
        // Counts up to 14 sit in the marker. For 15, the bytes 0x11 0x01 0x00 that follow mean a
        // two-byte count of 256. Unlike plainCount, this also takes eight-byte counts and names
        // what is wrong.
        if (low != 0x0F) {
            count = low;
            return std::nullopt;
        }
        if (pos >= end)
            return "truncated count";
        std::uint8_t marker = m_bytes[pos++];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return "invalid count";
        int bytes = 1 << (marker & 0x0F);
        if (end - pos < static_cast<std::uint64_t>(bytes))
            return "truncated count";
        count = readBigEndian(m_bytes + pos, bytes);
        pos += bytes;
        if (bytes == 8 && count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return "negative count";
        return std::nullopt;
    }

    std::optional<std::string> checkReferences(std::uint64_t pos, std::uint64_t end, std::uint64_t n) const
    {
        if ((end - pos) / m_refSize < n)
            return "count " + std::to_string(n) + " runs past the object";
        // The room is known to suffice, so what remains is whether each index exists.
        return forReferenceWidth([&](auto width) { return firstReferenceOutside<width>(m_bytes + pos, n); });
    }

    template <int Width> bool allBelowCount(const std::uint8_t* p, std::uint64_t n) const
    {
        for (std::uint64_t i = 0; i < n; ++i, p += Width)
            if (readBigEndian(p, Width) >= m_count)
                return false;
        return true;
    }

    // The counterpart of allBelowCount that reports: it keeps the value of the first bad reference
    // for the message, where the other just answers no.
    template <int Width> std::optional<std::string> firstReferenceOutside(const std::uint8_t* p, std::uint64_t n) const
    {
        for (std::uint64_t i = 0; i < n; ++i, p += Width) {
            const std::uint64_t r = readBigEndian(p, Width);
            if (r >= m_count)
                return "reference " + std::to_string(r) + " outside the object table";
        }
        return std::nullopt;
    }

    const std::uint8_t* m_bytes;
    int m_refSize;
    std::uint64_t m_count;
};

} // namespace

// Checks the whole input once and returns a view on it, or an error: code 2 when the data is no
// such list, code 1 when it is one but damaged. Objects in ascending order are checked in a single
// pass; other orders go through a sorted list of offsets first.
Result<BinaryPropertyListView> BinaryPropertyListView::open(const std::uint8_t* bytes, std::size_t size)
{
    // Makes null fail the size test below, before the pointer is used.
    if (!bytes)
        size = 0;
    if (size < kHeaderSize + kTrailerSize + 1 || std::memcmp(bytes, "bplist0", 7) != 0)
        return Error{kPropertyListErrorDomain, 2, "The data is not a binary property list.", {}};
    const std::uint8_t* trailer = bytes + size - kTrailerSize;
    BinaryPropertyListView view;
    view.m_bytes = bytes;
    view.m_size = size;
    view.m_offsetSize = trailer[6];
    view.m_refSize = trailer[7];
    const std::uint64_t count = readBigEndian(trailer + 8, 8);
    const std::uint64_t root = readBigEndian(trailer + 16, 8);
    const std::uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    auto validWidth = [](int w) { return w == 1 || w == 2 || w == 4 || w == 8; };
    if (!validWidth(view.m_offsetSize) || !validWidth(view.m_refSize))
        return corrupt("invalid offset or reference width in the trailer");
    const std::uint64_t tableEnd = size - kTrailerSize;
    if (count == 0 || count > tableEnd)
        return corrupt("invalid object count " + std::to_string(count));
    if (root >= count)
        return corrupt("the root object is outside the object table");
    // Places the table between header and trailer with room for `count` entries, so that the
    // offsets can be read below without further bounds checks.
    if (tableOffset < kHeaderSize || tableOffset > tableEnd || (tableEnd - tableOffset) / view.m_offsetSize < count)
        return corrupt("the offset table lies outside the data");
    view.m_count = count;
    view.m_root = static_cast<std::uint32_t>(root);
    view.m_tableOffset = tableOffset;

    // Objects may not share or overlap their bytes: each one ends before the next begins. A
    // writer puts them in index order, which needs no sorting and no memory to check.
    //
    // One pass over the offsets both places the objects and, while they ascend, checks each
    // one as soon as the next one's offset shows where it ends. An offset outside the object
    // area is reported before any object's damage, and objects out of order are checked in
    // the order of their bytes below, so a damaged object found on the way is only reported
    // once the pass is through.
    const ObjectCheck check(bytes, view.m_refSize, count);
    // Once cleared it stays so, and whatever damage was noted up to then is dropped: the sorted
    // pass looks at every object afresh.
    bool ascending = true;
    std::optional<Error> firstDamage;
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t offset = view.offsetOf(static_cast<std::uint32_t>(i));
        if (offset < kHeaderSize || offset >= tableOffset)
            return corrupt("object " + std::to_string(i) + " lies outside the object area");
        // Equal offsets count as out of order too, which leaves it to the sorted pass to report
        // them as shared.
        if (i > 0 && offset <= previous)
            ascending = false;
        // Offset i ends object i - 1: with offsets 8 and 11, object 0 is checked over bytes 8 to
        // 10 when i is 1. The order test above has run by now, so the range is never empty or
        // reversed. A no from isPlainlySound is not yet damage; run() decides.
        if (ascending && i > 0 && !firstDamage && !check.isPlainlySound(previous, offset))
            if (auto error = check.run(previous, offset))
                firstDamage = corrupt("object " + std::to_string(i - 1) + ": " + *error);
        previous = offset;
    }
    if (ascending) {
        // The last object has no successor to end it, so it is checked after the loop, up to the
        // offset table.
        if (!firstDamage)
            if (auto error = check.run(previous, tableOffset))
                firstDamage = corrupt("object " + std::to_string(count - 1) + ": " + *error);
        if (firstDamage)
            return *firstDamage;
        return view;
    }
    // Reached when the offsets do not ascend. An object's end is then the next higher offset, not
    // that of the next index, which takes a pair of offset and index per object to find.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
    order.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        order.emplace_back(view.offsetOf(static_cast<std::uint32_t>(i)), static_cast<std::uint32_t>(i));
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint64_t end = k + 1 < order.size() ? order[k + 1].first : tableOffset;
        // Neighbours with equal offsets would give run() an empty range, so this test has to come
        // before it.
        if (end == order[k].first)
            return corrupt("two objects share one offset");
        if (auto error = check.run(order[k].first, end))
            return corrupt("object " + std::to_string(order[k].second) + ": " + *error);
    }
    return view;
}

std::uint64_t BinaryPropertyListView::bigEndian(std::uint64_t pos, int bytes) const
{
    return readBigEndian(m_bytes + pos, bytes);
}

// Splits an object into marker, count and the position where its content starts, counted from the
// start of the data. `index` must be below the object count. For kinds without a length, such as
// integers, the count is just the low nibble.
BinaryPropertyListView::Header BinaryPropertyListView::header(std::uint32_t index) const
{
    Header h;
    std::uint64_t pos = offsetOf(index);
    h.marker = m_bytes[pos++];
    const std::uint8_t low = h.marker & 0x0F;
    h.count = low;
    if (low == 0x0F) {
        // A low nibble of 15 announces a separate count in these kinds alone. In a UID, 0x8F means
        // 16 bytes of content and must be left as it is.
        switch (h.marker & 0xF0) {
        case 0x40:
        case 0x50:
        case 0x60:
        case 0xA0:
        case 0xD0: {
            // The byte at `pos` is the marker of the count's own integer. For 0x5F 0x10 0x14 the
            // width is 1, the count 20, and the content starts three bytes after the object's
            // offset.
            const int bytes = 1 << (m_bytes[pos] & 0x0F);
            h.count = bigEndian(pos + 1, bytes);
            pos += 1 + bytes;
            break;
        }
        default:
            break;
        }
    }
    h.payload = pos;
    return h;
}

bool BinaryPropertyListView::boolean(std::uint32_t index) const
{
    // Looks at the low nibble alone, so the caller must know that this is a boolean: an array of
    // nine elements, 0xA9, would answer true as well.
    return (m_bytes[offsetOf(index)] & 0x0F) == 0x09;
}

bool BinaryPropertyListView::wideInteger(std::uint32_t index) const
{
    const std::uint8_t marker = m_bytes[offsetOf(index)];
    // 0x13 (8 bytes) and 0x14 (16 bytes) are wide, 0x12 (4 bytes) is not; other kinds answer
    // false.
    return (marker & 0xF0) == 0x10 && (1 << (marker & 0x0F)) >= 8;
}

double BinaryPropertyListView::real(std::uint32_t index) const
{
    const std::uint64_t pos = offsetOf(index);
    // Marker 0x22 is the four-byte real. Everything else is read as eight bytes, which fits 0x23
    // and also dates, 0x33.
    if (m_bytes[pos] == 0x22)
        return std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(pos + 1, 4)));
    return std::bit_cast<double>(bigEndian(pos + 1, 8));
}

// Converts either kind of string to UTF-8 by the same rules as BinaryPropertyList::read. Any
// marker other than 0x5_ is taken for 16-bit units, so this must be asked of strings only.
std::string BinaryPropertyListView::text(std::uint32_t index) const
{
    const Header h = header(index);
    std::string out;
    out.reserve(h.count);
    if ((h.marker & 0xF0) == 0x50) {
        const std::uint8_t* p = m_bytes + h.payload;
        // Most text is ASCII, which reads as itself.
        if (std::none_of(p, p + h.count, [](std::uint8_t b) { return b >= 0x80; })) {
            out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(h.count));
            return out;
        }
        // A byte above 127 is a Latin-1 character and becomes two bytes of UTF-8.
        for (std::uint64_t i = 0; i < h.count; ++i)
            appendUTF8(out, p[i]);
        return out;
    }
    const std::uint64_t n = h.count;
    for (std::uint64_t i = 0; i < n; ++i) {
        char32_t c = static_cast<char32_t>(bigEndian(h.payload + 2 * i, 2));
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            char32_t d = static_cast<char32_t>(bigEndian(h.payload + 2 * i + 2, 2));
            if (d >= 0xDC00 && d <= 0xDFFF) {
                // The units 0xD834 0xDD1E give 0x10000 + 0xD000 + 0x11E = 0x1D11E, and `i` skips
                // the second of them.
                appendUTF8(out, 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                ++i;
                continue;
            }
        }
        // An unpaired surrogate has no valid UTF-8 form, so U+FFFD takes its place.
        appendUTF8(out, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
    }
    return out;
}

// Returns the string without copying, or nullopt when text() has to convert it. A string stored in
// 16-bit units gives nullopt even if all its characters are ASCII. The result points into the
// borrowed bytes and has no terminating zero.
std::optional<std::string_view> BinaryPropertyListView::plainText(std::uint32_t index) const
{
    const Header h = header(index);
    if ((h.marker & 0xF0) != 0x50)
        return std::nullopt;
    const std::uint8_t* p = m_bytes + h.payload;
    if (std::any_of(p, p + h.count, [](std::uint8_t b) { return b >= 0x80; }))
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(h.count));
}

bool BinaryPropertyListView::textEquals(std::uint32_t index, std::string_view other) const
{
    // Keys are ASCII, and a key lookup compares against every key before the one it wants.
    // Against ASCII text the conversion can be skipped: any byte or unit past ASCII turns
    // into bytes past ASCII, so only the same characters, one for one, are equal.
    const bool otherIsAscii =
        std::none_of(other.begin(), other.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
    if (otherIsAscii) {
        const Header h = header(index);
        if ((h.marker & 0xF0) == 0x50)
            return h.count == other.size() && std::memcmp(m_bytes + h.payload, other.data(), other.size()) == 0;
        if ((h.marker & 0xF0) == 0x60) {
            // One unit matches one ASCII character, so differing counts settle it without reading
            // the content.
            if (h.count != other.size())
                return false;
            // "A" is stored as 0x00 0x41 and matches 0x41. A unit above 127, half of a surrogate
            // pair included, cannot equal an ASCII character.
            for (std::size_t i = 0; i < other.size(); ++i)
                if (bigEndian(h.payload + 2 * i, 2) != static_cast<std::uint8_t>(other[i]))
                    return false;
            return true;
        }
    }
    // ASCII reads as itself; anything else goes through the conversion.
    if (auto plain = plainText(index))
        return *plain == other;
    return text(index) == other;
}

const std::uint8_t* BinaryPropertyListView::dataBytes(std::uint32_t index) const
{
    return m_bytes + header(index).payload;
}

std::size_t BinaryPropertyListView::dataLength(std::uint32_t index) const
{
    // For data this is a number of bytes; header() counts 16-bit units for a 0x6_ string and pairs
    // for a dictionary.
    return static_cast<std::size_t>(header(index).count);
}

std::size_t BinaryPropertyListView::referenceCount(std::uint32_t index) const
{
    const Header h = header(index);
    // A dictionary's count is of pairs, each with a key and a value reference, so three pairs make
    // six references.
    return static_cast<std::size_t>((h.marker & 0xF0) == 0xD0 ? 2 * h.count : h.count);
}

// Reads the header once and hands out the position, number and width of the references, which
// spares a loop over them the header work that reference() repeats on each call.
BinaryPropertyListView::References BinaryPropertyListView::references(std::uint32_t index) const
{
    const Header h = header(index);
    References refs;
    refs.m_bytes = m_bytes + h.payload;
    refs.m_count = static_cast<std::size_t>((h.marker & 0xF0) == 0xD0 ? 2 * h.count : h.count);
    refs.m_width = m_refSize;
    return refs;
}

// `k` must be below referenceCount(index) and is not checked. A dictionary stores all keys before
// all values: with three pairs, the value for key 1 is at k = 3 + 1 = 4.
std::uint32_t BinaryPropertyListView::reference(std::uint32_t index, std::size_t k) const
{
    const Header h = header(index);
    return static_cast<std::uint32_t>(bigEndian(h.payload + k * m_refSize, m_refSize));
}

} // namespace platform
