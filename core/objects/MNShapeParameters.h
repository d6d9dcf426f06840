#pragma once

// The parameters of a configurable shape, each described once: its key, field and setter, its
// value at creation and how the archive holds it. A shape lists them in archive order; its
// creation, copy, archive, key-value coding and style copy then walk the list instead of naming
// every parameter again.
//
// Kinds, as the archive holds them:
// - Count: a 64-bit integer, read back within 0 ... maximum.
// - Number: a float, read back as 0 when not finite and, with a maximum, within 0 ... maximum.
// - Ratio: a double kept in the object but archived as a float, read back as 0 when not finite.
// - Flag: a boolean.

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

template <class Shape> class MNShapeParameters
{
public:
    struct Count
    {
        std::int64_t Shape::*field;
        void (Shape::*setter)(std::int64_t);
        std::int64_t initial;
        std::int64_t maximum;
    };
    struct Number
    {
        float Shape::*field;
        void (Shape::*setter)(float);
        float initial;
        std::optional<float> maximum = std::nullopt;
    };
    struct Ratio
    {
        double Shape::*field;
        void (Shape::*setter)(double);
        double initial;
    };
    struct Flag
    {
        bool Shape::*field;
        void (Shape::*setter)(bool);
        bool initial;
    };
    struct Parameter
    {
        const char* key;
        std::variant<Count, Number, Ratio, Flag> kind;
    };

    MNShapeParameters(std::initializer_list<Parameter> parameters) : m_parameters(parameters) {}

    // Key-value coding reads the field and writes through the setter.
    platform::ClassBuilder<Shape>& addProperties(platform::ClassBuilder<Shape>& builder) const
    {
        for (const Parameter& p : m_parameters)
            std::visit([&](const auto& k) { builder.property(p.key, k.field, k.setter); }, p.kind);
        return builder;
    }

    // The values at creation, stored directly.
    void reset(Shape& shape) const
    {
        for (const Parameter& p : m_parameters)
            std::visit([&](const auto& k) { shape.*k.field = k.initial; }, p.kind);
    }

    // Every value of `from` set on `to` through the setters, in list order.
    void copy(const Shape& from, Shape& to) const
    {
        for (const Parameter& p : m_parameters)
            std::visit([&](const auto& k) { (to.*k.setter)(from.*k.field); }, p.kind);
    }

    void encode(const Shape& shape, platform::KeyedArchiver& coder) const
    {
        for (const Parameter& p : m_parameters) {
            std::visit(
                [&](const auto& k) {
                    using K = std::decay_t<decltype(k)>;
                    if constexpr (std::is_same_v<K, Count>)
                        coder.encodeInt64(shape.*k.field, p.key);
                    else if constexpr (std::is_same_v<K, Number>)
                        coder.encodeFloat(shape.*k.field, p.key);
                    else if constexpr (std::is_same_v<K, Ratio>)
                        coder.encodeFloat(static_cast<float>(shape.*k.field), p.key);
                    else
                        coder.encodeBool(shape.*k.field, p.key);
                },
                p.kind);
        }
    }

    // Every key is read and stored directly, so an absent one gives 0 or NO.
    void decode(Shape& shape, platform::KeyedUnarchiver& coder) const
    {
        for (const Parameter& p : m_parameters) {
            std::visit(
                [&](const auto& k) {
                    using K = std::decay_t<decltype(k)>;
                    if constexpr (std::is_same_v<K, Count>) {
                        shape.*k.field = std::clamp<std::int64_t>(coder.decodeInt64(p.key), 0, k.maximum);
                    } else if constexpr (std::is_same_v<K, Number>) {
                        const float value = finiteOrZero(coder.decodeFloat(p.key));
                        shape.*k.field = k.maximum ? std::clamp(value, 0.0f, *k.maximum) : value;
                    } else if constexpr (std::is_same_v<K, Ratio>) {
                        shape.*k.field = static_cast<double>(finiteOrZero(coder.decodeFloat(p.key)));
                    } else {
                        shape.*k.field = coder.decodeBool(p.key);
                    }
                },
                p.kind);
        }
    }

private:
    static float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

    std::vector<Parameter> m_parameters;
};
