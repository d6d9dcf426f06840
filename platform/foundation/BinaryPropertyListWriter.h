#pragma once

// Writes a binary property list ("bplist00") object by object, straight into its final
// encoding. Each add answers the new object's index, which later objects use to refer to it;
// objects keep the order they were added in. finish() adds the offset table and trailer.
//
// References are kept 4 bytes wide until the end, when the object count decides their real
// width. At more than 65,535 objects that width is 4 and the bytes written so far are the file
// as they stand; smaller lists are narrowed in one pass. Memory stays near the size of the
// result, where a table of decoded objects would take many times more.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class BinaryPropertyListWriter
{
public:
    BinaryPropertyListWriter();

    std::uint32_t addBoolean(bool value);
    // The smallest width unless `wide` is set; negative numbers always take 8 bytes.
    std::uint32_t addInteger(std::int64_t value, bool wide);
    std::uint32_t addReal32(double value);
    std::uint32_t addReal64(double value);
    std::uint32_t addDate(double secondsSinceReferenceDate);
    std::uint32_t addData(const std::uint8_t* bytes, std::size_t length);
    std::uint32_t addData(const ValueData& bytes) { return addData(bytes.data(), bytes.size()); }
    // UTF-8; ASCII text is written as bytes, anything else as UTF-16 (invalid bytes as U+FFFD).
    std::uint32_t addString(std::string_view text);
    std::uint32_t addUid(std::uint32_t uid);
    std::uint32_t addArray(const std::uint32_t* references, std::size_t count);
    std::uint32_t addArray(const std::vector<std::uint32_t>& references)
    {
        return addArray(references.data(), references.size());
    }
    // `references` holds the keys, then the values in the same order (2 * count entries).
    std::uint32_t addDictionary(const std::uint32_t* references, std::size_t count);

    std::size_t objectCount() const { return m_count; }
    // The bytes written so far; the next object begins there.
    std::size_t size() const { return m_size; }
    // Where the text of the string object written at `objectOffset` begins, if that string was
    // written as ASCII bytes (its text is then exactly the string's UTF-8).
    std::optional<std::size_t> asciiStringTextAt(std::size_t objectOffset) const;
    // `length` bytes written at `offset`, as text; valid until the next add.
    std::string_view writtenText(std::size_t offset, std::size_t length) const
    {
        return std::string_view(reinterpret_cast<const char*>(m_bytes.data()) + offset, length);
    }

    // The whole property list with `root` as its top object. The writer is empty afterwards.
    ValueData finish(std::uint32_t root);

private:
    // Every object and every byte passes here, so the common case stays inline.
    std::uint32_t begin() { return static_cast<std::uint32_t>(m_count++); }
    // Room for `count` more bytes at m_size; the caller writes them and advances m_size.
    std::uint8_t* room(std::size_t count)
    {
        if (m_size + count > m_bytes.size())
            grow(count);
        return m_bytes.data() + m_size;
    }
    void grow(std::size_t count);
    void putByte(std::uint8_t byte)
    {
        *room(1) = byte;
        ++m_size;
    }
    void putBytes(const std::uint8_t* bytes, std::size_t length);
    void putBigEndian(std::uint64_t value, int bytes);
    void putMarker(std::uint8_t high, std::uint64_t count);
    void putInteger(std::int64_t value, bool wide);
    void putReferences(const std::uint32_t* references, std::size_t count);
    ValueData narrowed(int referenceSize, std::vector<std::uint64_t>& offsets) const;

    ValueData m_bytes;                   // header and objects, references 4 bytes wide, up to m_size
    std::size_t m_size = 0;
    // Objects follow each other with nothing between them, so where each begins is found again
    // at the end by walking them rather than kept: at millions of objects that table cost more
    // memory than anything but the bytes themselves.
    std::size_t m_count = 0;
};

} // namespace platform
