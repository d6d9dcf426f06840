/*
 * Implements construction, conversion, comparison, hashing and printing for a boxed value whose
 * active variant alternative is its kind. The number conversions all go through one helper,
 * numericOf, which reduces a value to an exact integer or a double; equality and hashing of
 * numbers use the same helper, which keeps the two consistent. Arrays, dictionaries and data sit
 * behind shared pointers to const payloads, so the code must dereference them to compare or hash
 * contents. Printing recurses through nested containers and appends to a single string.
 */
#include "platform/foundation/Value.h"

#include "platform/foundation/Object.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace platform {

namespace {

// Shortest round-trip form in the C locale, whatever the process locale says.
template <class F>
void appendNumber(std::string& out, F v)
{
    // 64 characters exceed the longest output possible here (20 for an Int64, 24 for a double in
    // shortest form), so the error code needs no check. Keeping the type F matters: 0.1f prints as
    // 0.1, but widened to double it would print as 0.10000000149011612.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

void appendDescription(std::string& out, const Value& v);

// Strips ASCII whitespace from both ends without consulting the locale. The result is a view into
// the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<double> parseDouble(std::string_view s)
{
    // from_chars skips no whitespace and rejects a leading plus sign, so both are removed first.
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text: "3e2" gives 300, while "3 apples" stops at the space
    // and gives nullopt. A magnitude no double can hold, such as "1e999", is reported through ec
    // and also gives nullopt.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseInt64(std::string_view s)
{
    std::string_view t = trimmed(s);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "2.5" stops at the dot and is refused here, which lets numericOf go on to parseDouble.
    // Digits beyond the 64-bit range fail through ec in the same way.
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size())
        return v;
    return std::nullopt;
}

// Truncation toward zero with saturation: a cast of an out-of-range double is undefined.
template <class I>
I saturatingFromDouble(double d)
{
    if (std::isnan(d))
        return 0;
    // For Int64 the maximum is not representable as a double and rounds up to 2^63, one past the
    // limit. That is why the test below is d >= hi: every double under hi fits the cast. With
    // Int32, 3e9 gives 2147483647 and -2.9 gives -2.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (d <= lo)
        return std::numeric_limits<I>::min();
    if (d >= hi)
        return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

// The stored number as either an exact integer or a double.
struct Numeric {
    // Selects the meaningful member: i when true, d when false. The other one stays 0 and must not
    // be read.
    bool isInteger = false;
    std::int64_t i = 0;
    double d = 0;
};

// Every kind accepted by isNumber() yields a result here, so operator== and hash() dereference it
// unchecked; a kind added to one must be added to the other. Strings convert too, although they
// are not numbers for isNumber(): Value("1").toInt32() is 1, yet Value("1") == Value(1) is false.
std::optional<Numeric> numericOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool:
        return Numeric{true, *v.asBool() ? 1 : 0, 0};
    case Value::Kind::Int32:
        return Numeric{true, *v.asInt32(), 0};
    case Value::Kind::Int64:
        return Numeric{true, *v.asInt64(), 0};
    case Value::Kind::Float:
        return Numeric{false, 0, static_cast<double>(*v.asFloat())};
    case Value::Kind::Double:
        return Numeric{false, 0, *v.asDouble()};
    case Value::Kind::String: {
        const std::string& s = *v.asString();
        std::string_view t = trimmed(s);
        if (t == "true" || t == "YES")
            return Numeric{true, 1, 0};
        if (t == "false" || t == "NO")
            return Numeric{true, 0, 0};
        // Integers are tried before doubles to stay exact: "9007199254740993" would lose its last
        // digit as a double. An integer too large for 64 bits falls through to the double, so
        // "9223372036854775808" becomes 2^63 and toInt64() saturates it.
        if (auto i = parseInt64(s))
            return Numeric{true, *i, 0};
        if (auto d = parseDouble(s))
            return Numeric{false, 0, *d};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool numericEqual(const Numeric& a, const Numeric& b)
{
    // Two doubles compare by the IEEE rules, so NaN is unequal even to itself.
    if (a.isInteger && b.isInteger)
        return a.i == b.i;
    if (!a.isInteger && !b.isInteger)
        return a.d == b.d;
    const Numeric& integer = a.isInteger ? a : b;
    double d = a.isInteger ? b.d : a.d;
    // Compare exactly: a double equals an integer only when it is integral and in range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d)
        return false;
    // The cast is defined because the check above rejected NaN and out-of-range values. Converting
    // the integer to double instead would round: 9007199254740993 would then wrongly equal
    // 9007199254740992.0.
    return static_cast<std::int64_t>(d) == integer.i;
}

// The result depends on the order of the calls, so the points {1, 2} and {2, 1} are mixed
// differently.
void hashCombine(std::size_t& seed, std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

std::size_t hashDouble(double d)
{
    if (d == 0)
        d = 0; // +0 and -0 compare equal
    return std::hash<double>()(d);
}

} // namespace

const char* Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::String: return "string";
    case Kind::Data: return "data";
    case Kind::Date: return "date";
    case Kind::Point: return "point";
    case Kind::Size: return "size";
    case Kind::Rect: return "rect";
    case Kind::AffineTransform: return "affine transform";
    case Kind::Color: return "color";
    case Kind::Array: return "array";
    case Kind::Dictionary: return "dictionary";
    case Kind::Object: return "object";
    }
    return "unknown";
}

Value::Value(ValueArray v) : m_storage(std::make_shared<const ValueArray>(std::move(v))) {}
Value::Value(ValueDictionary v) : m_storage(std::make_shared<const ValueDictionary>(std::move(v))) {}
Value::Value(ValueData bytes) : m_storage(std::make_shared<const ValueData>(std::move(bytes))) {}
Value::Value(std::shared_ptr<Object> object)
{
    // A null object pointer is the null value: there is one way to say "nothing".
    if (object)
        m_storage = std::move(object);
}

// A plain double would select the Double kind; wrapping it in DateBox gives dates their own
// variant alternative.
Value Value::date(double secondsSinceReferenceDate)
{
    Value v;
    v.m_storage = DateBox{secondsSinceReferenceDate};
    return v;
}

// Copies the bytes. A null pointer gives empty data, whatever the length says.
Value Value::data(const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    return Value(ValueData(p, p + (p ? length : 0)));
}

bool Value::isNumber() const
{
    switch (kind()) {
    case Kind::Bool:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Float:
    case Kind::Double:
        return true;
    default:
        return false;
    }
}

// Unwraps two levels: get_if finds the shared pointer inside the variant, and get() reaches the
// payload that copies of this value share.
const ValueData* Value::asData() const
{
    auto p = std::get_if<std::shared_ptr<const ValueData>>(&m_storage);
    return p ? p->get() : nullptr;
}

const double* Value::asDate() const
{
    auto p = std::get_if<DateBox>(&m_storage);
    return p ? &p->seconds : nullptr;
}

const ValueArray* Value::asArray() const
{
    auto p = std::get_if<std::shared_ptr<const ValueArray>>(&m_storage);
    return p ? p->get() : nullptr;
}

const ValueDictionary* Value::asDictionary() const
{
    auto p = std::get_if<std::shared_ptr<const ValueDictionary>>(&m_storage);
    return p ? p->get() : nullptr;
}

std::shared_ptr<Object> Value::asObject() const
{
    auto p = std::get_if<std::shared_ptr<Object>>(&m_storage);
    return p ? *p : nullptr;
}

std::optional<bool> Value::toBool() const
{
    auto n = numericOf(*this);
    if (!n)
        return std::nullopt;
    // NaN counts as false, although it compares unequal to 0.
    return n->isInteger ? n->i != 0 : (n->d != 0 && !std::isnan(n->d));
}

std::optional<std::int32_t> Value::toInt32() const
{
    auto n = numericOf(*this);
    if (!n)
        return std::nullopt;
    // Integers wrap while doubles saturate: Int64 4294967297 gives 1, but Double 4294967297.0
    // gives 2147483647. An integer string wraps as well, since numericOf reads it as an integer.
    if (n->isInteger) // wraps like the platform's number object when narrowing
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(n->i));
    return saturatingFromDouble<std::int32_t>(n->d);
}

std::optional<std::int64_t> Value::toInt64() const
{
    auto n = numericOf(*this);
    if (!n)
        return std::nullopt;
    return n->isInteger ? n->i : saturatingFromDouble<std::int64_t>(n->d);
}

std::optional<float> Value::toFloat() const
{
    // A stored Float is returned as it is, without the detour through double.
    if (auto f = asFloat())
        return *f;
    auto n = numericOf(*this);
    if (!n)
        return std::nullopt;
    return n->isInteger ? static_cast<float>(n->i) : static_cast<float>(n->d);
}

std::optional<double> Value::toDouble() const
{
    auto n = numericOf(*this);
    if (!n)
        return std::nullopt;
    return n->isInteger ? static_cast<double>(n->i) : n->d;
}

// Does not format other kinds: a number gives an empty string here. Use description() for readable
// text.
std::string Value::stringValue() const
{
    auto s = asString();
    return s ? *s : std::string();
}

// A null result may also be an element that is itself null; compare the index with count() to tell
// them apart.
Value Value::at(std::size_t index) const
{
    auto a = asArray();
    return a && index < a->size() ? (*a)[index] : Value();
}

Value Value::at(std::string_view key) const
{
    auto d = asDictionary();
    if (!d)
        return Value();
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    auto it = d->find(key);
    return it != d->end() ? it->second : Value();
}

std::size_t Value::count() const
{
    if (auto a = asArray())
        return a->size();
    if (auto d = asDictionary())
        return d->size();
    if (auto b = asData())
        return b->size();
    return 0;
}

bool operator==(const Value& a, const Value& b)
{
    // Numbers come before the kind check because they may be equal across kinds. The comparison is
    // exact, so 0.1f and 0.1 differ: the float widens to 0.10000000149011612.
    if (a.isNumber() && b.isNumber())
        return numericEqual(*numericOf(a), *numericOf(b));
    if (a.kind() != b.kind())
        return false;
    // Shared payloads are dereferenced here because comparing m_storage would compare their
    // pointers, making equal arrays in separate allocations unequal. The default branch suits only
    // kinds stored inline in the variant.
    switch (a.kind()) {
    case Value::Kind::Null:
        return true;
    case Value::Kind::Data:
        return *a.asData() == *b.asData();
    case Value::Kind::Array:
        return *a.asArray() == *b.asArray();
    case Value::Kind::Dictionary:
        return *a.asDictionary() == *b.asDictionary();
    case Value::Kind::Date:
        return *a.asDate() == *b.asDate();
    case Value::Kind::Object: {
        auto x = a.asObject(), y = b.asObject();
        return x == y || x->isEqual(*y);
    }
    default:
        return a.m_storage == b.m_storage;
    }
}

bool Value::sameKindAndValue(const Value& other) const { return kind() == other.kind() && *this == other; }

// Values equal under operator== must hash alike, so any change to equality has to be matched here.
std::size_t Value::hash() const
{
    if (isNumber()) {
        Numeric n = *numericOf(*this);
        // Integral numbers hash as integers whatever their kind, so that 1, 1.0f and true agree.
        if (!n.isInteger && std::trunc(n.d) == n.d && n.d >= -9223372036854775808.0 && n.d < 9223372036854775808.0)
            return std::hash<std::int64_t>()(static_cast<std::int64_t>(n.d));
        // Fractional and out-of-range doubles can never equal an Int64, so they may hash as
        // doubles. 1.5f and 1.5 agree because numericOf widens the float first.
        return n.isInteger ? std::hash<std::int64_t>()(n.i) : hashDouble(n.d);
    }
    // Starting from the kind separates a point from a size with the same numbers. Null gets no
    // further input and hashes to this seed.
    std::size_t seed = static_cast<std::size_t>(kind());
    switch (kind()) {
    case Kind::String:
        hashCombine(seed, std::hash<std::string>()(*asString()));
        break;
    case Kind::Data:
        hashCombine(seed, std::hash<std::string_view>()(
                              std::string_view(reinterpret_cast<const char*>(asData()->data()), asData()->size())));
        break;
    case Kind::Date:
        hashCombine(seed, hashDouble(*asDate()));
        break;
    case Kind::Point:
        hashCombine(seed, hashDouble(asPoint()->x));
        hashCombine(seed, hashDouble(asPoint()->y));
        break;
    case Kind::Size:
        hashCombine(seed, hashDouble(asSize()->width));
        hashCombine(seed, hashDouble(asSize()->height));
        break;
    case Kind::Rect:
        for (double d : {asRect()->origin.x, asRect()->origin.y, asRect()->size.width, asRect()->size.height})
            hashCombine(seed, hashDouble(d));
        break;
    case Kind::AffineTransform: {
        const auto& t = *asAffineTransform();
        for (double d : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            hashCombine(seed, hashDouble(d));
        break;
    }
    case Kind::Color:
        hashCombine(seed, static_cast<std::size_t>(asColor()->space));
        for (double d : asColor()->components)
            hashCombine(seed, hashDouble(d));
        break;
    // Elements use their own hash(), so an array holding 1 and one holding 1.0f, which are equal,
    // also hash alike.
    case Kind::Array:
        for (const Value& e : *asArray())
            hashCombine(seed, e.hash());
        break;
    // The map iterates in key order, so equal dictionaries feed the order-dependent hashCombine
    // the same sequence regardless of insertion order.
    case Kind::Dictionary:
        for (const auto& [k, e] : *asDictionary()) {
            hashCombine(seed, std::hash<std::string>()(k));
            hashCombine(seed, e.hash());
        }
        break;
    case Kind::Object:
        // Objects with their own equality may be equal across instances: hash by class only.
        hashCombine(seed, std::hash<std::string_view>()(asObject()->className()));
        break;
    default:
        break;
    }
    return seed;
}

namespace {

// Escapes the quote, the backslash and three common control characters to keep the text on one
// line; other bytes, including UTF-8 sequences, pass through unchanged.
void appendQuoted(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
}

void appendPair(std::string& out, double a, double b)
{
    out += '{';
    appendNumber(out, a);
    out += ", ";
    appendNumber(out, b);
    out += '}';
}

void appendDescription(std::string& out, const Value& v)
{
    static constexpr char hex[] = "0123456789abcdef";
    switch (v.kind()) {
    case Value::Kind::Null: out += "<null>"; break;
    case Value::Kind::Bool: out += *v.asBool() ? "true" : "false"; break;
    case Value::Kind::Int32: appendNumber(out, *v.asInt32()); break;
    // The suffixes tell kinds apart: Int64 1 prints as 1L and Float 1 as 1f. Int32 1 and Double
    // 1.0 both print as 1.
    case Value::Kind::Int64: appendNumber(out, *v.asInt64()); out += 'L'; break;
    case Value::Kind::Float: appendNumber(out, *v.asFloat()); out += 'f'; break;
    case Value::Kind::Double: appendNumber(out, *v.asDouble()); break;
    case Value::Kind::String: appendQuoted(out, *v.asString()); break;
    case Value::Kind::Data: {
        out += '<';
        const ValueData& d = *v.asData();
        // Long data is cut to its first 64 bytes, followed by the total size. Bytes are grouped in
        // fours, so 1, 2, 3, 4, 5 prints as <01020304 05>.
        constexpr std::size_t shown = 64;
        for (std::size_t i = 0; i < d.size() && i < shown; ++i) {
            if (i && i % 4 == 0)
                out += ' ';
            out += hex[d[i] >> 4];
            out += hex[d[i] & 15];
        }
        if (d.size() > shown)
            out += " ... " + std::to_string(d.size()) + " bytes";
        out += '>';
        break;
    }
    case Value::Kind::Date: out += "date("; appendNumber(out, *v.asDate()); out += ')'; break;
    case Value::Kind::Point: appendPair(out, v.asPoint()->x, v.asPoint()->y); break;
    case Value::Kind::Size: appendPair(out, v.asSize()->width, v.asSize()->height); break;
    case Value::Kind::Rect:
        out += '{';
        appendPair(out, v.asRect()->origin.x, v.asRect()->origin.y);
        out += ", ";
        appendPair(out, v.asRect()->size.width, v.asRect()->size.height);
        out += '}';
        break;
    case Value::Kind::AffineTransform: {
        const auto& t = *v.asAffineTransform();
        out += "[";
        bool first = true;
        for (double d : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
            if (!first)
                out += ' ';
            first = false;
            appendNumber(out, d);
        }
        out += ']';
        break;
    }
    case Value::Kind::Color: {
        const Color& c = *v.asColor();
        out += c.space == ColorSpace::Gray ? "gray(" : c.space == ColorSpace::DeviceRGB ? "deviceRGB(" : "rgb(";
        // Gray prints two components and the other spaces four, whereas hash() mixes in the whole
        // components member.
        std::size_t n = c.space == ColorSpace::Gray ? 2 : 4;
        for (std::size_t i = 0; i < n; ++i) {
            if (i)
                out += ' ';
            appendNumber(out, c.components[i]);
        }
        out += ')';
        break;
    }
    // One element prints as ( 1 ), two as ( 1, 2 ) and an empty array as ( ).
    case Value::Kind::Array: {
        out += '(';
        bool first = true;
        for (const Value& e : *v.asArray()) {
            out += first ? " " : ", ";
            first = false;
            appendDescription(out, e);
        }
        out += " )";
        break;
    }
    // Keys are printed bare, without quotes or escapes, and each entry ends in a semicolon: { a =
    // 1; b = "x"; }.
    case Value::Kind::Dictionary:
        out += '{';
        for (const auto& [k, e] : *v.asDictionary()) {
            out += ' ';
            out += k;
            out += " = ";
            appendDescription(out, e);
            out += ';';
        }
        out += " }";
        break;
    case Value::Kind::Object: out += v.asObject()->description(); break;
    }
}

} // namespace

std::string Value::description() const
{
    std::string out;
    appendDescription(out, *this);
    return out;
}

} // namespace platform
