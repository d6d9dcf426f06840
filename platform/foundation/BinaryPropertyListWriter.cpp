#include "platform/foundation/BinaryPropertyListWriter.h"

#include "platform/foundation/HugePages.h"

#include <algorithm>
#include <bit>
#include <new>

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr int kWideReference = 4;

// Decodes UTF-8; each invalid sequence becomes U+FFFD.
void appendUTF16(std::string_view s, std::vector<std::uint16_t>& units)
{
    std::size_t i = 0;
    auto put = [&units](char32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 | (c >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(c));
        }
    };
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            put(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            put(0xFFFD);
            ++i;
            continue;
        }
        put(c);
        i += extra + 1;
    }
}

std::uint64_t readBigEndian(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::uint8_t* putBigEndianAt(std::uint8_t* p, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        *p++ = static_cast<std::uint8_t>(value >> (8 * i));
    return p;
}

// The length of the object at `p` as this writer writes it (references 4 bytes wide).
std::size_t objectLength(const std::uint8_t* p)
{
    const std::uint8_t high = p[0] & 0xF0;
    const std::uint8_t low = p[0] & 0x0F;
    switch (high) {
    case 0x00:
        return 1;
    case 0x10:
    case 0x20:
        return 1 + (std::size_t(1) << low);
    case 0x30:
        return 9;
    case 0x80:
        return 2 + std::size_t(low);
    default:
        break;
    }
    std::size_t header = 1;
    std::uint64_t count = low;
    if (low == 0x0F) {
        const int bytes = 1 << (p[1] & 0x0F);
        count = readBigEndian(p + 2, bytes);
        header = 2 + static_cast<std::size_t>(bytes);
    }
    switch (high) {
    case 0x40:
    case 0x50:
        return header + count;
    case 0x60:
        return header + 2 * count;
    case 0xA0:
        return header + count * kWideReference;
    default: // 0xD0
        return header + 2 * count * kWideReference;
    }
}

} // namespace

BinaryPropertyListWriter::BinaryPropertyListWriter()
{
    std::copy_n("bplist00", kHeaderSize, room(kHeaderSize));
    m_size = kHeaderSize;
}

// The capacity grows fourfold, so a large archive is not copied more than about once as it
// grows; the bytes in use grow a step at a time, so only the step about to be written is
// cleared first, while it is in the cache, and capacity never written is never touched.
//
// Past 8 MiB the capacity goes straight to 128 MiB. The allocator maps blocks of 32 MiB and
// more afresh from the system every time, so each of their pages costs a fault when first
// touched: a 32 MiB step on the way to a 100 MB archive was faulted in whole and then copied,
// about a fifth of the pages a large save touched. Capacity never written is address space
// only, and below 32 MiB nothing changes (those blocks come from memory the allocator reuses).
// Large capacity is asked to be backed by huge pages before the bytes so far move in.
void BinaryPropertyListWriter::grow(std::size_t count)
{
    constexpr std::size_t kStep = 64 * 1024;
    constexpr std::size_t kReusedCapacity = std::size_t(8) << 20;
    constexpr std::size_t kMappedCapacity = std::size_t(128) << 20;
    const std::size_t need = m_size + count;
    if (need > m_bytes.capacity()) {
        const std::size_t capacity = std::max(need, m_bytes.capacity() * 4);
        bool reserved = false;
        if (capacity > kReusedCapacity && capacity < kMappedCapacity) {
            // Where address space is limited the jump may be refused when a fourfold step is not.
            try {
                reserveWithHugePages(m_bytes, kMappedCapacity);
                reserved = true;
            } catch (const std::bad_alloc&) {
            }
        }
        if (!reserved)
            reserveWithHugePages(m_bytes, capacity);
    }
    m_bytes.resize(std::min(m_bytes.capacity(), std::max(need, m_size + kStep)));
}

void BinaryPropertyListWriter::putBigEndian(std::uint64_t value, int bytes)
{
    putBigEndianAt(room(static_cast<std::size_t>(bytes)), value, bytes);
    m_size += static_cast<std::size_t>(bytes);
}

void BinaryPropertyListWriter::putMarker(std::uint8_t high, std::uint64_t count)
{
    if (count < 15) {
        putByte(static_cast<std::uint8_t>(high | count));
        return;
    }
    putByte(static_cast<std::uint8_t>(high | 0x0F));
    putInteger(static_cast<std::int64_t>(count), false);
}

void BinaryPropertyListWriter::putInteger(std::int64_t value, bool wide)
{
    auto u = static_cast<std::uint64_t>(value);
    if (wide || value < 0 || u > 0xFFFFFFFFull) {
        putByte(0x13);
        putBigEndian(u, 8);
    } else if (u > 0xFFFF) {
        putByte(0x12);
        putBigEndian(u, 4);
    } else if (u > 0xFF) {
        putByte(0x11);
        putBigEndian(u, 2);
    } else {
        putByte(0x10);
        putBigEndian(u, 1);
    }
}

void BinaryPropertyListWriter::putReferences(const std::uint32_t* references, std::size_t count)
{
    std::uint8_t* p = room(count * kWideReference);
    for (std::size_t i = 0; i < count; ++i, p += kWideReference) {
        const std::uint32_t r = references[i];
        p[0] = static_cast<std::uint8_t>(r >> 24);
        p[1] = static_cast<std::uint8_t>(r >> 16);
        p[2] = static_cast<std::uint8_t>(r >> 8);
        p[3] = static_cast<std::uint8_t>(r);
    }
    m_size += count * kWideReference;
}

void BinaryPropertyListWriter::putBytes(const std::uint8_t* bytes, std::size_t length)
{
    if (length)
        std::copy_n(bytes, length, room(length));
    m_size += length;
}

std::uint32_t BinaryPropertyListWriter::addBoolean(bool value)
{
    auto index = begin();
    putByte(value ? 0x09 : 0x08);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addInteger(std::int64_t value, bool wide)
{
    auto index = begin();
    putInteger(value, wide);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addReal32(double value)
{
    auto index = begin();
    putByte(0x22);
    putBigEndian(std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addReal64(double value)
{
    auto index = begin();
    putByte(0x23);
    putBigEndian(std::bit_cast<std::uint64_t>(value), 8);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addDate(double secondsSinceReferenceDate)
{
    auto index = begin();
    putByte(0x33);
    putBigEndian(std::bit_cast<std::uint64_t>(secondsSinceReferenceDate), 8);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addData(const std::uint8_t* bytes, std::size_t length)
{
    auto index = begin();
    putMarker(0x40, length);
    putBytes(bytes, length);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addString(std::string_view text)
{
    auto index = begin();
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        putMarker(0x50, text.size());
        putBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return index;
    }
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    appendUTF16(text, units);
    putMarker(0x60, units.size());
    for (auto u : units)
        putBigEndian(u, 2);
    return index;
}

std::optional<std::size_t> BinaryPropertyListWriter::asciiStringTextAt(std::size_t objectOffset) const
{
    const std::uint8_t marker = m_bytes[objectOffset];
    if ((marker & 0xF0) != 0x50)
        return std::nullopt;
    if ((marker & 0x0F) != 0x0F)
        return objectOffset + 1;
    // A longer count follows as an integer object: its marker, then 1 << (its low bits) bytes.
    return objectOffset + 2 + (std::size_t(1) << (m_bytes[objectOffset + 1] & 0x0F));
}

std::uint32_t BinaryPropertyListWriter::addUid(std::uint32_t uid)
{
    auto index = begin();
    const int bytes = uid <= 0xFF ? 1 : uid <= 0xFFFF ? 2 : 4;
    putByte(static_cast<std::uint8_t>(0x80 | (bytes - 1)));
    putBigEndian(uid, bytes);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addArray(const std::uint32_t* references, std::size_t count)
{
    auto index = begin();
    putMarker(0xA0, count);
    putReferences(references, count);
    return index;
}

std::uint32_t BinaryPropertyListWriter::addDictionary(const std::uint32_t* references, std::size_t count)
{
    auto index = begin();
    putMarker(0xD0, count);
    putReferences(references, 2 * count);
    return index;
}

// The objects again with references `referenceSize` bytes wide. Every object starts with its
// marker, so arrays and dictionaries are known by their first byte.
ValueData BinaryPropertyListWriter::narrowed(int referenceSize, std::vector<std::uint64_t>& offsets) const
{
    // Narrowing only shortens: the result fits in the bytes written so far.
    ValueData out(m_size);
    std::uint8_t* o = out.data();
    std::copy(m_bytes.begin(), m_bytes.begin() + kHeaderSize, o);
    o += kHeaderSize;
    offsets.reserve(m_count);
    const std::uint8_t* p = m_bytes.data() + kHeaderSize;
    for (std::size_t i = 0; i < m_count; ++i) {
        offsets.push_back(static_cast<std::uint64_t>(o - out.data()));
        const std::uint8_t* end = p + objectLength(p);
        const std::uint8_t high = p[0] & 0xF0;
        if (high != 0xA0 && high != 0xD0) {
            o = std::copy(p, end, o);
            p = end;
            continue;
        }
        std::size_t header = 1;
        if ((p[0] & 0x0F) == 0x0F)
            header += 1 + (std::size_t(1) << (p[1] & 0x0F));
        o = std::copy(p, p + header, o);
        for (const std::uint8_t* r = p + header; r < end; r += kWideReference)
            o = putBigEndianAt(o, readBigEndian(r, kWideReference), referenceSize);
        p = end;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

ValueData BinaryPropertyListWriter::finish(std::uint32_t root)
{
    const std::size_t count = m_count;
    const int referenceSize = count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : 4;
    constexpr std::size_t kTrailerSize = 32;
    ValueData out;
    std::vector<std::uint64_t> offsets; // of narrowed objects
    std::uint64_t tableOffset = 0;
    int offsetSize = 0;
    auto widthFor = [](std::uint64_t offset) { return offset <= 0xFF ? 1 : offset <= 0xFFFF ? 2 : offset <= 0xFFFFFFFFull ? 4 : 8; };
    std::uint8_t* p = nullptr;
    if (referenceSize == kWideReference) {
        tableOffset = m_size;
        offsetSize = widthFor(tableOffset);
        m_bytes.resize(m_size);
        m_bytes.resize(m_size + count * static_cast<std::size_t>(offsetSize) + kTrailerSize);
        out = std::move(m_bytes);
        // The objects as they stand are the file's; their offsets go after them.
        p = out.data() + tableOffset;
        const std::uint8_t* object = out.data() + kHeaderSize;
        for (std::size_t i = 0; i < count; ++i) {
            const auto offset = static_cast<std::uint64_t>(object - out.data());
            p = putBigEndianAt(p, offset, offsetSize);
            object += objectLength(object);
        }
    } else {
        out = narrowed(referenceSize, offsets);
        tableOffset = out.size();
        offsetSize = widthFor(tableOffset);
        out.resize(tableOffset + count * static_cast<std::size_t>(offsetSize) + kTrailerSize);
        p = out.data() + tableOffset;
        for (auto offset : offsets)
            p = putBigEndianAt(p, offset, offsetSize);
    }
    for (int i = 0; i < 6; ++i)
        *p++ = 0;
    *p++ = static_cast<std::uint8_t>(offsetSize);
    *p++ = static_cast<std::uint8_t>(referenceSize);
    p = putBigEndianAt(p, count, 8);
    p = putBigEndianAt(p, root, 8);
    putBigEndianAt(p, tableOffset, 8);

    // Emptied before the header goes in again: room() measures from m_size, and at the old
    // size it would make (and clear) a buffer as large as the whole archive just written.
    m_bytes = ValueData();
    m_size = 0;
    m_count = 0;
    std::copy_n("bplist00", kHeaderSize, room(kHeaderSize));
    m_size = kHeaderSize;
    return out;
}

} // namespace platform
