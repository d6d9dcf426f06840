/*
 * Converts between binary property list bytes and a flat PropertyList table. Reading checks the
 * trailer first, then sorts the object offsets so that each object's end is known, and parses each
 * object within those bounds into the slot of its own index. Any damage ends the read with an
 * error, and no partial list is returned. Writing walks the table in order and hands each object
 * to BinaryPropertyListWriter, which assembles the bytes.
 */
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

// --- Reading ----------------------------------------------------------------------------

Error corrupt(std::string reason)
{
    return Error{kPropertyListErrorDomain, 1, "The property list is damaged: " + std::move(reason), {}};
}

// Parses one input for one call of run(). The helpers return nullopt on success and a short reason
// on failure, which run() wraps with the object's index. The bytes are borrowed and must stay
// valid until run() returns.
class Reader
{
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    Result<PropertyList> run()
    {
        // The size test comes first so that the comparison and the trailer reads stay inside the
        // data. Seven characters are compared, so the last version digit is left open: "bplist00"
        // and "bplist01" both pass.
        if (m_size < kHeaderSize + kTrailerSize + 1 || std::memcmp(m_bytes, "bplist0", 7) != 0)
            return Error{kPropertyListErrorDomain, 2, "The data is not a binary property list.", {}};
        // Of the 32 trailer bytes, byte 6 is the width of an offset and byte 7 the width of a
        // reference; the object count, the root index and the table's position follow as 8-byte
        // big-endian numbers.
        const std::uint8_t* trailer = m_bytes + m_size - kTrailerSize;
        int offsetSize = trailer[6];
        m_refSize = trailer[7];
        std::uint64_t count = bigEndian(trailer + 8, 8);
        std::uint64_t root = bigEndian(trailer + 16, 8);
        std::uint64_t tableOffset = bigEndian(trailer + 24, 8);
        auto validWidth = [](int w) { return w == 1 || w == 2 || w == 4 || w == 8; };
        // Besides refusing odd widths, this rules out zero, which would divide by zero in the
        // checks of the table here and of the references in readReferences.
        if (!validWidth(offsetSize) || !validWidth(m_refSize))
            return corrupt("invalid offset or reference width in the trailer");
        std::uint64_t tableEnd = m_size - kTrailerSize;
        // A table entry takes at least one byte, so a larger count cannot be true. The bound also
        // limits the allocations below to what the input's size can justify.
        if (count == 0 || count > tableEnd)
            return corrupt("invalid object count " + std::to_string(count));
        if (root >= count)
            return corrupt("the root object is outside the object table");
        // The table must lie between the header and the trailer with room for all its entries.
        // Dividing the room by the entry width makes the comparison without a product that could
        // overflow.
        if (tableOffset < kHeaderSize || tableOffset > tableEnd ||
            (tableEnd - tableOffset) / offsetSize < count)
            return corrupt("the offset table lies outside the data");
        m_count = count;

        // Objects may not share or overlap their bytes: each one ends before the next begins.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
        order.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t offset = bigEndian(m_bytes + tableOffset + i * offsetSize, offsetSize);
            // Since an offset lies below tableOffset, even the last object has at least its marker
            // byte to read.
            if (offset < kHeaderSize || offset >= tableOffset)
                return corrupt("object " + std::to_string(i) + " lies outside the object area");
            order.emplace_back(offset, static_cast<std::uint32_t>(i));
        }
        std::sort(order.begin(), order.end());
        PropertyList list;
        list.root = static_cast<std::uint32_t>(root);
        list.objects.resize(count);
        for (std::size_t k = 0; k < order.size(); ++k) {
            // With offsets 8, 9 and 14 and the table at 20, the object at 9 may use bytes 9 to 13
            // and the one at 14 bytes 14 to 19. Bytes left over after an object are ignored.
            std::uint64_t end = k + 1 < order.size() ? order[k + 1].first : tableOffset;
            // Sorting puts equal offsets side by side, so comparing neighbours finds every
            // duplicate. It also ensures that readObject gets a range that is not empty.
            if (end == order[k].first)
                return corrupt("two objects share one offset");
            if (auto error = readObject(order[k].first, end, list.objects[order[k].second]))
                return corrupt("object " + std::to_string(order[k].second) + ": " + *error);
        }
        return list;
    }

private:
    std::uint64_t bigEndian(const std::uint8_t* p, int bytes) const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // Reads the count that follows a marker with low nibble 0xF.
    std::optional<std::string> readCount(std::uint64_t& pos, std::uint64_t end, std::uint8_t low,
                                         std::uint64_t& count)
    {
        // A low nibble of 0 to 14 is the count itself. With 15, an integer object follows: 0x5F
        // 0x10 0x14 starts a string of 20 characters, and `pos` ends up on the first of them.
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
        count = bigEndian(m_bytes + pos, bytes);
        pos += bytes;
        // The eight-byte form is signed in this format, so a set top bit means a negative count.
        if (bytes == 8 && count > std::numeric_limits<std::int64_t>::max())
            return "negative count";
        return std::nullopt;
    }

    std::optional<std::string> readReferences(std::uint64_t& pos, std::uint64_t end, std::uint64_t n,
                                              std::vector<std::uint32_t>& out)
    {
        // Checked before the resize, so a false count cannot ask for more memory than the object's
        // own bytes can account for.
        if ((end - pos) / m_refSize < n)
            return "count " + std::to_string(n) + " runs past the object";
        out.resize(n);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint64_t r = bigEndian(m_bytes + pos, m_refSize);
            pos += m_refSize;
            if (r >= m_count)
                return "reference " + std::to_string(r) + " outside the object table";
            out[i] = static_cast<std::uint32_t>(r);
        }
        return std::nullopt;
    }

    // Needs pos < end, which run() ensures. Every payload is measured against `end` before it is
    // read, so a length that would reach into the next object is an error.
    std::optional<std::string> readObject(std::uint64_t pos, std::uint64_t end, PropertyListObject& o)
    {
        using T = PropertyListObject::Type;
        std::uint8_t marker = m_bytes[pos++];
        std::uint8_t high = marker & 0xF0, low = marker & 0x0F;
        auto need = [&](std::uint64_t n) { return end - pos >= n; };
        std::uint64_t n = 0;
        switch (high) {
        case 0x00:
            if (low != 0x08 && low != 0x09)
                return "unsupported singleton";
            o.type = T::Boolean;
            o.boolean = low == 0x09;
            return std::nullopt;
        case 0x10: {
            if (low > 4)
                return "invalid integer width";
            int bytes = 1 << low;
            if (!need(bytes))
                return "truncated integer";
            o.type = T::Integer;
            o.wideInteger = bytes >= 8;
            if (bytes == 16) {
                // A 128-bit two's-complement number. Other writers use it for unsigned values at
                // or above 2^63; those have no exact int64 form, so they are refused rather than
                // read back as a negative number. Whatever fits an int64 reads as itself.
                std::uint64_t high = bigEndian(m_bytes + pos, 8);
                std::uint64_t lowHalf = bigEndian(m_bytes + pos + 8, 8);
                bool lowNegative = (lowHalf >> 63) != 0;
                // The upper half must merely repeat the sign of the lower one: all ones above
                // 0xFFFFFFFFFFFFFFFF is -1, while zero above the same half is 2^64 - 1 and is
                // refused.
                if (high != (lowNegative ? ~std::uint64_t(0) : 0))
                    return "integer " + std::string(lowNegative && high == 0 ? "at or above 2^63" : "beyond 64 bits") +
                           " cannot be read";
                o.integer = static_cast<std::int64_t>(lowHalf);
            } else {
                // Widths below eight bytes are unsigned, so a one-byte 0xFF reads as 255; the same
                // value of -1 needs all eight bytes set.
                o.integer = static_cast<std::int64_t>(bigEndian(m_bytes + pos, bytes));
            }
            return std::nullopt;
        }
        case 0x20:
            if (low == 2 && need(4)) {
                o.type = T::Real32;
                o.real = std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(m_bytes + pos, 4)));
                return std::nullopt;
            }
            if (low == 3 && need(8)) {
                o.type = T::Real64;
                o.real = std::bit_cast<double>(bigEndian(m_bytes + pos, 8));
                return std::nullopt;
            }
            return "invalid or truncated real";
        case 0x30:
            if (low != 3 || !need(8))
                return "invalid or truncated date";
            o.type = T::Date;
            o.real = std::bit_cast<double>(bigEndian(m_bytes + pos, 8));
            return std::nullopt;
        case 0x40:
        case 0x50:
            if (auto e = readCount(pos, end, low, n))
                return e;
            if (!need(n))
                return "length " + std::to_string(n) + " runs past the object";
            if (high == 0x40) {
                o.type = T::Data;
                o.data.assign(m_bytes + pos, m_bytes + pos + n);
            } else {
                o.type = T::String;
                o.text.reserve(n);
                // Each byte is taken as a code point, so one above 127 takes two bytes in UTF-8
                // and the text can outgrow the reserve.
                for (std::uint64_t i = 0; i < n; ++i)
                    appendUTF8(o.text, m_bytes[pos + i]);
            }
            return std::nullopt;
        case 0x60: {
            if (auto e = readCount(pos, end, low, n))
                return e;
            // The count is in 16-bit units, not bytes, and a surrogate pair counts as two.
            if ((end - pos) / 2 < n)
                return "length " + std::to_string(n) + " runs past the object";
            o.type = T::String;
            o.text.reserve(n);
            for (std::uint64_t i = 0; i < n; ++i) {
                char32_t c = static_cast<char32_t>(bigEndian(m_bytes + pos + 2 * i, 2));
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
                    char32_t d = static_cast<char32_t>(bigEndian(m_bytes + pos + 2 * i + 2, 2));
                    if (d >= 0xDC00 && d <= 0xDFFF) {
                        // The units 0xD83D 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
                        // extra step of `i` passes over the second unit.
                        appendUTF8(o.text, 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                        ++i;
                        continue;
                    }
                }
                // A surrogate without its partner becomes U+FFFD by itself; the unit after it is
                // still read on its own.
                appendUTF8(o.text, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
            }
            return std::nullopt;
        }
        case 0x80: {
            // The nibble holds the byte count less one: 0x80 is followed by one byte, 0x83 by
            // four.
            int bytes = low + 1;
            if (!need(bytes))
                return "truncated UID";
            std::uint64_t v = bigEndian(m_bytes + pos, bytes);
            if (v > 0xFFFFFFFFull)
                return "UID out of range";
            o.type = T::Uid;
            o.integer = static_cast<std::int64_t>(v);
            return std::nullopt;
        }
        case 0xA0:
            if (auto e = readCount(pos, end, low, n))
                return e;
            o.type = T::Array;
            return readReferences(pos, end, n, o.references);
        case 0xD0:
            if (auto e = readCount(pos, end, low, n))
                return e;
            // Keeps 2 * n from wrapping: the largest count readCount lets through, 2^63 - 1,
            // doubles to 2^64 - 2.
            if (n > std::numeric_limits<std::uint64_t>::max() / 2)
                return "count out of range";
            o.type = T::Dictionary;
            return readReferences(pos, end, 2 * n, o.references);
        default:
            return "unsupported object type " + std::to_string(marker >> 4);
        }
    }

    const std::uint8_t* m_bytes;
    std::size_t m_size;
    int m_refSize = 1;
    std::uint64_t m_count = 0;
};

} // namespace

// Objects are added in list order because references and the root are indices into that order.
// Nothing is checked here, so the caller must supply references that lie within the list.
ValueData BinaryPropertyList::write(const PropertyList& list)
{
    using T = PropertyListObject::Type;
    BinaryPropertyListWriter writer;
    for (const auto& o : list.objects) {
        switch (o.type) {
        case T::Boolean:
            writer.addBoolean(o.boolean);
            break;
        case T::Integer:
            writer.addInteger(o.integer, o.wideInteger);
            break;
        case T::Real32:
            writer.addReal32(o.real);
            break;
        case T::Real64:
            writer.addReal64(o.real);
            break;
        case T::Date:
            writer.addDate(o.real);
            break;
        case T::Data:
            writer.addData(o.data);
            break;
        case T::String:
            writer.addString(o.text);
            break;
        case T::Uid:
            // A UID that came from read() fits 32 bits and passes unchanged; of a wider number set
            // by a caller the low 32 bits are kept.
            writer.addUid(static_cast<std::uint32_t>(static_cast<std::uint64_t>(o.integer) & 0xFFFFFFFFull));
            break;
        case T::Array:
            writer.addArray(o.references);
            break;
        case T::Dictionary:
            // References hold all keys and then all values, so the count passed is that of pairs,
            // half the number of references.
            writer.addDictionary(o.references.data(), o.dictionaryCount());
            break;
        }
    }
    return writer.finish(list.root);
}

Result<PropertyList> BinaryPropertyList::read(const std::uint8_t* bytes, std::size_t size)
{
    // Null counts as empty input, which run() refuses by its size before it touches the pointer.
    if (!bytes)
        size = 0;
    return Reader(bytes, size).run();
}

} // namespace platform
