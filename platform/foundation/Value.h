#pragma once

// A boxed value that keeps its kind. The model stores numbers, geometry, strings and objects
// behind one type (key-value coding, property descriptions, user-info dictionaries, archives),
// and code downstream dispatches on the kind: the timeline interpolates floats and steps
// booleans, so a float stays a Float and is never silently widened to a Double.
//
// Arrays, dictionaries and bytes are shared immutable payloads: copying a Value is cheap and
// a Value may be handed to another thread as long as any Object inside it is safe there.
//
// Dictionaries are sorted by key (std::map): iteration order is deterministic, which keeps
// descriptions, archives and tests stable.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Object;
class Value;

using ValueArray = std::vector<Value>;
using ValueDictionary = std::map<std::string, Value, std::less<>>;
using ValueData = std::vector<std::uint8_t>;

class Value {
public:
    enum class Kind {
        Null,
        Bool,
        Int32,
        Int64,
        Float,
        Double,
        String,
        Data,
        Date, // seconds since 2001-01-01 00:00:00 UTC, a kind of its own
        Point,
        Size,
        Rect,
        AffineTransform,
        Color,
        Array,
        Dictionary,
        Object,
    };
    static const char* kindName(Kind kind);

    Value() = default; // null
    Value(std::nullptr_t) {}
    Value(bool v) : m_storage(v) {}
    Value(std::int32_t v) : m_storage(v) {}
    Value(std::int64_t v) : m_storage(v) {}
    Value(float v) : m_storage(v) {}
    Value(double v) : m_storage(v) {}
    Value(const char* v) : m_storage(std::string(v ? v : "")) {}
    Value(std::string v) : m_storage(std::move(v)) {}
    Value(std::string_view v) : m_storage(std::string(v)) {}
    Value(Point v) : m_storage(v) {}
    Value(Size v) : m_storage(v) {}
    Value(const Rect& v) : m_storage(v) {}
    Value(const AffineTransform& v) : m_storage(v) {}
    Value(const Color& v) : m_storage(v) {}
    Value(ValueArray v);
    Value(ValueDictionary v);
    Value(ValueData bytes);
    Value(std::shared_ptr<Object> object);
    template <class T>
        requires std::derived_from<T, Object>
    Value(std::shared_ptr<T> object) : Value(std::shared_ptr<Object>(std::move(object)))
    {
    }
    // Any other argument type (unsigned, long long, char, enums, raw pointers) must be cast
    // to one of the kinds above on purpose: a silent pick of a neighbouring kind is the bug
    // this type exists to prevent.
    template <class T>
    Value(T) = delete;

    static Value date(double secondsSinceReferenceDate);
    static Value data(const void* bytes, std::size_t length);

    Kind kind() const { return static_cast<Kind>(m_storage.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // Bool, Int32, Int64, Float and Double: the kinds the platform's number object boxes.
    bool isNumber() const;

    // Exact accessors: a pointer to the stored value when the kind matches, nullptr otherwise.
    // The pointer lives as long as this Value is neither destroyed nor assigned.
    const bool* asBool() const { return std::get_if<bool>(&m_storage); }
    const std::int32_t* asInt32() const { return std::get_if<std::int32_t>(&m_storage); }
    const std::int64_t* asInt64() const { return std::get_if<std::int64_t>(&m_storage); }
    const float* asFloat() const { return std::get_if<float>(&m_storage); }
    const double* asDouble() const { return std::get_if<double>(&m_storage); }
    const std::string* asString() const { return std::get_if<std::string>(&m_storage); }
    const ValueData* asData() const;
    const double* asDate() const; // seconds since the reference date
    const Point* asPoint() const { return std::get_if<Point>(&m_storage); }
    const Size* asSize() const { return std::get_if<Size>(&m_storage); }
    const Rect* asRect() const { return std::get_if<Rect>(&m_storage); }
    const AffineTransform* asAffineTransform() const { return std::get_if<AffineTransform>(&m_storage); }
    const Color* asColor() const { return std::get_if<Color>(&m_storage); }
    const ValueArray* asArray() const;
    const ValueDictionary* asDictionary() const;
    // The boxed object, or null when this is not an Object value.
    std::shared_ptr<Object> asObject() const;
    template <class T>
    std::shared_ptr<T> objectAs() const
    {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // Checked conversions, as the platform's number object answers them: any number kind
    // converts to any other (a double truncates toward zero for the integer kinds and saturates
    // at their limits, NaN gives 0; a non-zero number is true), and a string holding a whole
    // C-locale number ("1", "-2.5", " 3e2 ") reads as that number; "true"/"false" and
    // "YES"/"NO" read as booleans. Anything else gives nullopt.
    std::optional<bool> toBool() const;
    std::optional<std::int32_t> toInt32() const;
    std::optional<std::int64_t> toInt64() const;
    std::optional<float> toFloat() const;
    std::optional<double> toDouble() const;
    // The same conversions with 0 / false when there is no sensible number, like messaging a
    // null or foreign object for its number value.
    bool boolValue() const { return toBool().value_or(false); }
    std::int32_t int32Value() const { return toInt32().value_or(0); }
    std::int64_t int64Value() const { return toInt64().value_or(0); }
    float floatValue() const { return toFloat().value_or(0.0f); }
    double doubleValue() const { return toDouble().value_or(0.0); }
    // The string itself, or empty for any other kind.
    std::string stringValue() const;

    // Element access for arrays and dictionaries; null for a wrong kind, index or key.
    Value at(std::size_t index) const;
    Value at(std::string_view key) const;
    std::size_t count() const; // elements of an array or dictionary, bytes of data, else 0

    // Equality as the platform's value objects answer it: numbers compare by value across
    // their kinds (1 == 1.0f == true), objects by Object::isEqual, everything else needs the
    // same kind and equal contents. sameKindAndValue() additionally requires the same kind.
    friend bool operator==(const Value& a, const Value& b);
    bool sameKindAndValue(const Value& other) const;
    // A hash consistent with ==.
    std::size_t hash() const;

    // A readable one-line form for logs and test failures, e.g. 0.5f, 2.5, "text",
    // {1, 2}, ( 1, 2 ), { key = 1; }, <MNThing #12>.
    std::string description() const;

private:
    struct DateBox {
        double seconds = 0;
        friend bool operator==(const DateBox&, const DateBox&) = default;
    };
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 std::shared_ptr<const ValueData>, DateBox, Point, Size, Rect, AffineTransform,
                                 Color, std::shared_ptr<const ValueArray>, std::shared_ptr<const ValueDictionary>,
                                 std::shared_ptr<Object>>;
    Storage m_storage;
};

struct ValueHash {
    std::size_t operator()(const Value& v) const { return v.hash(); }
};

} // namespace platform
