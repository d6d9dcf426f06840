/*
 * Builds Value objects of each kind and checks what comes back out: kind, number conversions,
 * equality, hash, description and elements. Numbers are read in three ways: the as accessors give
 * a pointer that is null for another kind, the to conversions give an optional that is empty when
 * nothing fits, and the named ones such as doubleValue() turn that empty result into zero. Each
 * test makes its own values, so the tests share no state and can run in any order.
 */
#include "platform/foundation/Value.h"

#include "ObjectTestClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;
using Kind = platform::Value::Kind;

TEST(Value, EachConstructorKeepsItsKind)
{
    // The exact argument type picks the kind, so the casts and the f suffix matter: 0.5f gives
    // Float and 0.5 gives Double. The last row shows that an empty object pointer is stored as
    // Null, so a value of kind Object can't come from a null pointer.
    struct Case {
        Value value;
        Kind kind;
    } cases[] = {
        {Value(), Kind::Null},
        {Value(true), Kind::Bool},
        {Value(std::int32_t(3)), Kind::Int32},
        {Value(std::int64_t(3)), Kind::Int64},
        {Value(0.5f), Kind::Float},
        {Value(0.5), Kind::Double},
        {Value("text"), Kind::String},
        {Value(std::string("text")), Kind::String},
        {Value::data("ab", 2), Kind::Data},
        {Value::date(1000.0), Kind::Date},
        {Value(platform::Point(1, 2)), Kind::Point},
        {Value(platform::Size(1, 2)), Kind::Size},
        {Value(platform::Rect(1, 2, 3, 4)), Kind::Rect},
        {Value(platform::AffineTransform()), Kind::AffineTransform},
        {Value(platform::Color::rgb(1, 0, 0)), Kind::Color},
        {Value(platform::ValueArray{Value(1)}), Kind::Array},
        {Value(platform::ValueDictionary{{"a", Value(1)}}), Kind::Dictionary},
        {Value(objecttest::Node::create("n")), Kind::Object},
        {Value(std::shared_ptr<platform::Object>()), Kind::Null},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.kind(), c.kind) << c.value.description();
}

TEST(Value, FloatStaysFloatThroughCopiesAndContainers)
{
    Value f(0.1f);
    Value copy = f;
    ASSERT_NE(copy.asFloat(), nullptr);
    EXPECT_EQ(*copy.asFloat(), 0.1f);
    EXPECT_EQ(copy.asDouble(), nullptr); // the exact accessor reports the wrong kind

    // The kind is checked rather than the value, because equality counts a Float and a Double
    // holding the same number as equal and would hide a change of kind.
    Value array(platform::ValueArray{f});
    EXPECT_EQ(array.at(0).kind(), Kind::Float);
    Value dictionary(platform::ValueDictionary{{"k", f}});
    EXPECT_EQ(dictionary.at("k").kind(), Kind::Float);
    // Converting for reading does not change what is stored.
    EXPECT_DOUBLE_EQ(*f.toDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(f.kind(), Kind::Float);
}

TEST(Value, NumbersInterConvertLikeTheNumberObject)
{
    EXPECT_EQ(Value(true).toDouble(), 1.0);
    // Fractions are cut towards zero: 2.9 gives 2, and -2.9 gives -2 where rounding down would
    // give -3.
    EXPECT_EQ(Value(2.9).toInt32(), 2);
    EXPECT_EQ(Value(-2.9).toInt64(), -2);
    EXPECT_EQ(Value(0.0).toBool(), false);
    // Bool comes from the number itself. Going through an integer first would turn 0.25 into 0 and
    // then false.
    EXPECT_EQ(Value(0.25f).toBool(), true);
    EXPECT_EQ(Value(std::int64_t(1) << 40).toDouble(), std::ldexp(1.0, 40));
    EXPECT_EQ(Value(std::int32_t(7)).toFloat(), 7.0f);
    // Out of range and NaN saturate or give 0 instead of undefined behaviour.
    EXPECT_EQ(Value(1e300).toInt32(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Value(-1e300).toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Value(std::nan("")).toInt32(), 0);
    // In C++ a NaN compares unequal to zero, so a plain test against zero would give true here.
    EXPECT_EQ(Value(std::nan("")).toBool(), false);
}

TEST(Value, StringsReadAsNumbersOnlyWhenWhole)
{
    EXPECT_EQ(Value(" 2.5 ").toDouble(), 2.5);
    EXPECT_EQ(Value("-3").toInt32(), -3);
    EXPECT_EQ(Value("+4").toInt64(), 4);
    EXPECT_EQ(Value("YES").toBool(), true);
    EXPECT_EQ(Value("false").toBool(), false);
    // Each of these leaves something unread or holds no number at all, and the result is empty
    // rather than a partial 2.5 or 1. "0x10" is here because strtod would accept it as 16.
    for (const char* bad : {"", "  ", "2.5x", "abc", "1,5", "--1", "0x10"})
        EXPECT_FALSE(Value(bad).toDouble().has_value()) << bad;
    EXPECT_EQ(Value("abc").doubleValue(), 0.0);
}

TEST(Value, NonNumbersDoNotConvert)
{
    // A date and a data value hold numbers or bytes inside, yet they don't count as numbers.
    for (const Value& v : {Value(), Value(platform::Point(1, 2)), Value::date(5), Value::data("x", 1),
                           Value(platform::ValueArray{})}) {
        EXPECT_FALSE(v.toDouble().has_value()) << v.description();
        EXPECT_FALSE(v.toBool().has_value()) << v.description();
        EXPECT_EQ(v.int32Value(), 0);
    }
}

TEST(Value, EqualityComparesNumbersByValueAndOthersByKind)
{
    EXPECT_EQ(Value(1), Value(1.0f));
    EXPECT_EQ(Value(1), Value(true));
    // Values that compare equal must hash alike, or a hashed container could miss a key stored
    // under another number kind.
    EXPECT_EQ(Value(1).hash(), Value(1.0).hash());
    EXPECT_FALSE(Value(1).sameKindAndValue(Value(1.0)));
    // Widened to double, 0.1f is about 0.1000000015, so it is a different number from 0.1.
    EXPECT_NE(Value(0.1f), Value(0.1));
    // An integer too large for a double must not equal its rounded double.
    std::int64_t big = (std::int64_t(1) << 53) + 1;
    // 2^53 + 1 rounds to 2^53 as a double. Comparing after converting the integer to double would
    // call the two equal.
    EXPECT_NE(Value(big), Value(static_cast<double>(big)));
    EXPECT_NE(Value::date(3), Value(3.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value::data("ab", 2), Value::data("ab", 2));
    // Containers compare their elements by the same number rule, so 1 and 1.0 match inside a
    // dictionary too.
    EXPECT_EQ(Value(platform::ValueDictionary{{"a", Value(1)}}), Value(platform::ValueDictionary{{"a", Value(1.0)}}));
    EXPECT_EQ(Value(), Value(nullptr));

    auto node = objecttest::Node::create("n");
    EXPECT_EQ(Value(node), Value(node));
    // Objects compare by identity: two nodes created with the same name are different values.
    EXPECT_NE(Value(node), Value(objecttest::Node::create("n")));
}

TEST(Value, DescriptionIsReadableAndLocaleFree)
{
    EXPECT_EQ(Value(0.5f).description(), "0.5f");
    EXPECT_EQ(Value(2.5).description(), "2.5");
    EXPECT_EQ(Value("a\"b").description(), "\"a\\\"b\"");
    EXPECT_EQ(Value(platform::Point(1, 2)).description(), "{1, 2}");
    EXPECT_EQ(Value(platform::Rect(1, 2, 3, 4)).description(), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(Value(platform::ValueArray{Value(1), Value(true)}).description(), "( 1, true )");
    // Entries come out in key order, although b is given first.
    EXPECT_EQ(Value(platform::ValueDictionary{{"b", Value(2)}, {"a", Value()}}).description(),
              "{ a = <null>; b = 2; }");
    auto node = objecttest::Node::create("n");
    EXPECT_EQ(Value(node).description(), "<TestNode #" + std::to_string(node->serialNumber()) + ">");
}

TEST(Value, ElementAccessOfWrongKindOrIndexIsNull)
{
    Value array(platform::ValueArray{Value(1)});
    EXPECT_TRUE(array.at(5).isNull());
    EXPECT_TRUE(array.at("key").isNull());
    EXPECT_TRUE(Value(3).at(0).isNull());
    EXPECT_EQ(array.count(), 1u);
    // A null pointer gives empty data whatever length is passed with it.
    EXPECT_EQ(Value::data(nullptr, 10).count(), 0u);
}
