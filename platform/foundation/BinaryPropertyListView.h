#pragma once

// Reads a binary property list ("bplist00") in place. open() checks the whole container as
// BinaryPropertyList::read does -- header, trailer, offset table, every object's length,
// count and reference -- but keeps nothing of it: objects are decoded from the bytes when
// asked for. A keyed archive of a large document holds millions of objects, and a table of
// decoded ones took many times the size of the file.
//
// The view refers to the bytes it was opened on; they must outlive it.

#include "platform/foundation/BinaryPropertyList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class BinaryPropertyListView
{
public:
    using Type = PropertyListObject::Type;

    BinaryPropertyListView() = default;
    static Result<BinaryPropertyListView> open(const std::uint8_t* bytes, std::size_t size);

    std::uint64_t count() const { return m_count; }
    std::uint32_t root() const { return m_root; }

    // Every index below must be under count().
    // Asked of nearly every object a read touches, so it stays inline.
    Type type(std::uint32_t index) const
    {
        const std::uint8_t marker = m_bytes[offsetOf(index)];
        // By the high half of the marker; open() let no other marker through.
        static constexpr Type kTypeOfMarker[16] = {
            Type::Boolean, Type::Integer, Type::Real64, Type::Date, Type::Data, Type::String, Type::String,
            Type::Dictionary, Type::Uid, Type::Dictionary, Type::Array, Type::Dictionary, Type::Dictionary,
            Type::Dictionary, Type::Dictionary, Type::Dictionary,
        };
        const Type type = kTypeOfMarker[marker >> 4];
        return type == Type::Real64 && (marker & 0x0F) == 2 ? Type::Real32 : type;
    }
    bool boolean(std::uint32_t index) const;
    // Integer and Uid. Every reference and number a read meets comes through here: inline.
    std::int64_t integer(std::uint32_t index) const
    {
        const std::uint8_t* p = m_bytes + offsetOf(index) + 1;
        const std::uint8_t marker = p[-1];
        if ((marker & 0xF0) == 0x80)
            return static_cast<std::int64_t>(bigEndianAt(p, (marker & 0x0F) + 1));
        const int bytes = 1 << (marker & 0x0F);
        // Of a 16-byte integer only the low half reads (open() let through only what fits).
        if (bytes == 16)
            return static_cast<std::int64_t>(bigEndianAt(p + 8, 8));
        return static_cast<std::int64_t>(bigEndianAt(p, bytes));
    }
    // Written as (or read from) 8 or more bytes.
    bool wideInteger(std::uint32_t index) const;
    // Real32, Real64, Date.
    double real(std::uint32_t index) const;
    // String, as UTF-8 (bytes above 127 of an ASCII string as Latin-1; invalid UTF-16 as U+FFFD).
    std::string text(std::uint32_t index) const;
    bool textEquals(std::uint32_t index, std::string_view text) const;
    // The text of a String written as ASCII bytes, in place; none for any other string.
    std::optional<std::string_view> plainText(std::uint32_t index) const;
    // Data.
    const std::uint8_t* dataBytes(std::uint32_t index) const;
    std::size_t dataLength(std::uint32_t index) const;
    // Array: the elements. Dictionary: the keys, then the values (twice dictionaryCount).
    std::size_t referenceCount(std::uint32_t index) const;
    std::uint32_t reference(std::uint32_t index, std::size_t k) const;
    std::size_t dictionaryCount(std::uint32_t index) const { return referenceCount(index) / 2; }

    // The references of an array or dictionary, read in place.
    class References
    {
    public:
        std::size_t size() const { return m_count; }
        // The references as they lie in the file, width() bytes each: equal bytes name the
        // same objects in the same order.
        const std::uint8_t* bytes() const { return m_bytes; }
        int width() const { return m_width; }
        std::uint32_t operator[](std::size_t k) const
        {
            const std::uint8_t* p = m_bytes + k * m_width;
            switch (m_width) {
            case 1:
                return p[0];
            case 2:
                return (std::uint32_t(p[0]) << 8) | p[1];
            default: {
                // Object indexes fit 32 bits (open() checks every reference), so of a wider
                // reference only the last four bytes can be other than zero.
                const std::uint8_t* low = p + m_width - 4;
                return (std::uint32_t(low[0]) << 24) | (std::uint32_t(low[1]) << 16) | (std::uint32_t(low[2]) << 8) | low[3];
            }
            }
        }

    private:
        friend class BinaryPropertyListView;
        const std::uint8_t* m_bytes = nullptr;
        std::size_t m_count = 0;
        int m_width = 1;
    };
    References references(std::uint32_t index) const;

private:
    struct Header
    {
        std::uint8_t marker = 0;
        std::uint64_t count = 0;   // of bytes, UTF-16 units, elements or pairs
        std::uint64_t payload = 0; // where the contents begin
    };
    // Every access starts here, so it stays inline.
    std::uint64_t offsetOf(std::uint32_t index) const
    {
        return bigEndianAt(m_bytes + m_tableOffset + std::uint64_t(index) * m_offsetSize, m_offsetSize);
    }
    Header header(std::uint32_t index) const;
    // The last eight of `bytes` bytes at `p`, as a big-endian number.
    static std::uint64_t bigEndianAt(const std::uint8_t* p, int bytes)
    {
        switch (bytes) {
        case 1:
            return p[0];
        case 2:
            return (std::uint64_t(p[0]) << 8) | p[1];
        case 4:
            return (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 8) | p[3];
        default: {
            std::uint64_t v = 0;
            for (int i = 0; i < bytes; ++i)
                v = (v << 8) | p[i];
            return v;
        }
        }
    }
    std::uint64_t bigEndian(std::uint64_t pos, int bytes) const;

    const std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
    std::uint64_t m_tableOffset = 0;
    int m_offsetSize = 1;
    int m_refSize = 1;
    std::uint64_t m_count = 0;
    std::uint32_t m_root = 0;
};

} // namespace platform
