#pragma once

// The binary property list container ("bplist00") that keyed archives are stored in, as a
// flat table of objects that refer to each other by index -- the same shape the file has.
//
// We read and write the container ourselves rather than through libplist: libplist writes any
// real that fits a float as a 4-byte real and its tree does not say which width it read, so a
// double 0.5 and a float 0.5 could not be told apart, and the archives keep that difference.
// Reading never follows references, so reference cycles in a file are harmless here; the
// reader insists that objects do not overlap, which keeps its work and memory linear in the
// size of the input whatever the offset table claims.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PropertyListObject
{
    enum class Type : std::uint8_t
    {
        Boolean,
        Integer,
        Real32,
        Real64,
        Date,
        Data,
        String,
        Uid,
        Array,
        Dictionary
    };

    Type type = Type::Boolean;
    bool boolean = false;
    // Integer and Uid. An integer written with 8 bytes reads back signed; the writer uses the
    // smallest width unless wideInteger is set (negative numbers always take 8 bytes).
    std::int64_t integer = 0;
    bool wideInteger = false; // written as (or read from) 8 or more bytes
    double real = 0;          // Real32, Real64, Date (seconds since 2001-01-01)
    std::string text;         // String, UTF-8
    ValueData data;           // Data
    // Array: the elements. Dictionary: the keys, then the values in the same order.
    std::vector<std::uint32_t> references;

    std::size_t dictionaryCount() const { return references.size() / 2; }
};

struct PropertyList
{
    std::vector<PropertyListObject> objects;
    std::uint32_t root = 0;
};

inline constexpr const char* kPropertyListErrorDomain = "MondrelPropertyList";

class BinaryPropertyList
{
public:
    // Every reference must name an object of the list; strings must be UTF-8 (invalid bytes
    // are written as U+FFFD).
    static ValueData write(const PropertyList& list);

    // Checks the header, the trailer, every offset, length, count and reference; a string's
    // invalid UTF-16 or bytes above 127 in an ASCII string are read as replacement or Latin-1
    // characters rather than refused.
    static Result<PropertyList> read(const std::uint8_t* bytes, std::size_t size);
    static Result<PropertyList> read(const ValueData& bytes) { return read(bytes.data(), bytes.size()); }
};

} // namespace platform
