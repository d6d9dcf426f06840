#pragma once

// The fixed vocabulary of keyed archives: the class names written for the standard value and
// collection types (the names files have always carried, so they are data, not our types),
// and (from graphics, the floor below) the text forms of points, sizes and rectangles.
//
// Allowed-class lists name classes with these constants or with a model class's registered
// name; a name allows its subclasses too (ArchiveClass::Array allows a mutable array).

#include "platform/graphics/ArchiveText.h"

#include "platform/foundation/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

namespace ArchiveClass {
inline constexpr const char* Root = "NSObject";
inline constexpr const char* Array = "NSArray";
inline constexpr const char* MutableArray = "NSMutableArray";
inline constexpr const char* Dictionary = "NSDictionary";
inline constexpr const char* MutableDictionary = "NSMutableDictionary";
inline constexpr const char* Set = "NSSet"; // read back as an array value
inline constexpr const char* MutableSet = "NSMutableSet";
inline constexpr const char* String = "NSString";
inline constexpr const char* MutableString = "NSMutableString";
inline constexpr const char* Number = "NSNumber"; // bool, integers, float, double
inline constexpr const char* Data = "NSData";
inline constexpr const char* MutableData = "NSMutableData";
inline constexpr const char* Date = "NSDate";
inline constexpr const char* Null = "NSNull";           // the null marker, also what a retired class maps to
inline constexpr const char* GeometryValue = "NSValue"; // points, sizes, rectangles, transforms
inline constexpr const char* Color = "NSColor";
} // namespace ArchiveClass

inline constexpr const char* kKeyedArchiveErrorDomain = "MondrelKeyedArchive";

// The codes of errors in kKeyedArchiveErrorDomain.
enum class KeyedArchiveError : std::int64_t
{
    NotAnArchive = 1,    // not a property list, or not in the keyed-archive layout
    Damaged = 2,         // a bad reference, type, count or value inside the archive
    ClassNotAllowed = 3, // a class outside the allowed set, or not secure where secure is required
    UnknownClass = 4,    // a class name nobody knows, not even the delegate
    TooDeep = 5,         // nesting beyond the limit
    ObjectFailed = 6,    // an object's own coding reported a failure
};
Error keyedArchiveError(KeyedArchiveError code, std::string reason);

// The key the root object of an archive is written under.
inline constexpr const char* kArchiveRootKey = "root";


} // namespace platform
