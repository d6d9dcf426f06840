#pragma once

// Registers a class in a few lines. Include it only in the .cpp that registers the class:
//
//   const platform::ClassInfo& Shape::classInfo()
//   {
//       // A function-local static: registered on first use, exactly once, thread-safe.
//       static const platform::ClassInfo& info =
//           platform::ClassBuilder<Shape>("Shape", Object::classInfo())
//               .property("opacity", &Shape::opacity, &Shape::setOpacity)
//               .property("bounds", &Shape::bounds)                  // read-only
//               .action("simplifyPath", &Shape::simplifyPath)
//               .dependentKey("bounds", {"origin", "size"})
//               .registerClass();
//       return info;
//   }
//
// Getters and setters may be member functions (also of a base class) or lambdas taking
// (const Shape&) / (Shape&, V). The property's kind follows the getter's type: bool, 32- and
// 64-bit integers, float, double, std::string, the geometry types, Color, ValueArray,
// ValueDictionary, ValueData, shared_ptr to an Object class, enums (as their underlying
// integer) or Value itself (any kind). Setters receive the value converted to their own
// parameter type; numbers inter-convert, anything else must match.

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Object.h"

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using element = U;
};

template <class R>
constexpr std::optional<Value::Kind> valueKindFor()
{
    using K = Value::Kind;
    if constexpr (std::is_same_v<R, Value>)
        return std::nullopt;
    else if constexpr (std::is_same_v<R, bool>)
        return K::Bool;
    else if constexpr (std::is_enum_v<R>)
        return valueKindFor<std::underlying_type_t<R>>();
    else if constexpr (std::is_integral_v<R>)
        return (sizeof(R) < 4 || (sizeof(R) == 4 && std::is_signed_v<R>)) ? K::Int32 : K::Int64;
    else if constexpr (std::is_same_v<R, float>)
        return K::Float;
    else if constexpr (std::is_same_v<R, double>)
        return K::Double;
    else if constexpr (std::is_same_v<R, std::string>)
        return K::String;
    else if constexpr (std::is_same_v<R, Point>)
        return K::Point;
    else if constexpr (std::is_same_v<R, Size>)
        return K::Size;
    else if constexpr (std::is_same_v<R, Rect>)
        return K::Rect;
    else if constexpr (std::is_same_v<R, AffineTransform>)
        return K::AffineTransform;
    else if constexpr (std::is_same_v<R, Color>)
        return K::Color;
    else if constexpr (std::is_same_v<R, ValueArray>)
        return K::Array;
    else if constexpr (std::is_same_v<R, ValueDictionary>)
        return K::Dictionary;
    else if constexpr (std::is_same_v<R, ValueData>)
        return K::Data;
    else if constexpr (IsSharedPtr<R>::value)
        return K::Object;
    else
        static_assert(sizeof(R) == 0, "this type has no Value kind: use a lambda property that boxes it");
}

template <class R>
Value boxValue(R&& r)
{
    using D = std::decay_t<R>;
    if constexpr (std::is_enum_v<D>)
        return boxValue(static_cast<std::underlying_type_t<D>>(r));
    else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) {
        if constexpr (valueKindFor<D>() == Value::Kind::Int32)
            return Value(static_cast<std::int32_t>(r));
        else
            return Value(static_cast<std::int64_t>(r));
    } else if constexpr (IsSharedPtr<D>::value)
        return Value(std::shared_ptr<Object>(std::forward<R>(r)));
    else
        return Value(std::forward<R>(r));
}

template <class A>
std::optional<A> unboxValue(const Value& v)
{
    if constexpr (std::is_same_v<A, Value>)
        return v;
    else if constexpr (std::is_same_v<A, bool>)
        return v.toBool();
    else if constexpr (std::is_enum_v<A>) {
        auto i = unboxValue<std::underlying_type_t<A>>(v);
        return i ? std::optional<A>(static_cast<A>(*i)) : std::nullopt;
    } else if constexpr (std::is_integral_v<A>) {
        auto i = v.toInt64();
        return i ? std::optional<A>(static_cast<A>(*i)) : std::nullopt;
    } else if constexpr (std::is_same_v<A, float>)
        return v.toFloat();
    else if constexpr (std::is_same_v<A, double>)
        return v.toDouble();
    else if constexpr (IsSharedPtr<A>::value) {
        using U = typename IsSharedPtr<A>::element;
        if (v.isNull())
            return A();
        auto object = std::dynamic_pointer_cast<U>(v.asObject());
        return object ? std::optional<A>(std::move(object)) : std::nullopt;
    } else {
        const A* exact = nullptr;
        if constexpr (std::is_same_v<A, std::string>)
            exact = v.asString();
        else if constexpr (std::is_same_v<A, Point>)
            exact = v.asPoint();
        else if constexpr (std::is_same_v<A, Size>)
            exact = v.asSize();
        else if constexpr (std::is_same_v<A, Rect>)
            exact = v.asRect();
        else if constexpr (std::is_same_v<A, AffineTransform>)
            exact = v.asAffineTransform();
        else if constexpr (std::is_same_v<A, Color>)
            exact = v.asColor();
        else if constexpr (std::is_same_v<A, ValueArray>)
            exact = v.asArray();
        else if constexpr (std::is_same_v<A, ValueDictionary>)
            exact = v.asDictionary();
        else if constexpr (std::is_same_v<A, ValueData>)
            exact = v.asData();
        else
            static_assert(sizeof(A) == 0, "this type has no Value kind: use a lambda property");
        return exact ? std::optional<A>(*exact) : std::nullopt;
    }
}

// The parameter type of a one-argument setter: a member function or a (T&, V) callable.
template <class S>
struct SetterArgument : SetterArgument<decltype(&S::operator())> {};
template <class C, class A>
struct SetterArgument<void (C::*)(A)> {
    using type = std::decay_t<A>;
};
template <class C, class A>
struct SetterArgument<void (C::*)(A) noexcept> {
    using type = std::decay_t<A>;
};
template <class L, class O, class A>
struct SetterArgument<void (L::*)(O, A) const> {
    using type = std::decay_t<A>;
};
template <class L, class O, class A>
struct SetterArgument<void (L::*)(O, A) const noexcept> {
    using type = std::decay_t<A>;
};

} // namespace detail

template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo& superclass) : ClassBuilder(std::move(name), &superclass) {}
    ClassBuilder(std::string name, const ClassInfo* superclass)
    {
        m_definition.name = std::move(name);
        m_definition.superclass = superclass;
        m_definition.type = &typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            m_definition.factory = [] { return std::shared_ptr<Object>(std::make_shared<T>()); };
    }

    ClassBuilder& supportsSecureCoding(bool yes = true)
    {
        m_definition.supportsSecureCoding = yes;
        return *this;
    }
    // Replaces the default factory (std::make_shared<T>()); an empty one makes the class
    // impossible to create by name.
    ClassBuilder& factory(std::function<std::shared_ptr<Object>()> make)
    {
        m_definition.factory = std::move(make);
        return *this;
    }

    // A read-write property from a getter and a setter.
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter)
    {
        using R = std::decay_t<std::invoke_result_t<G, const T&>>;
        using A = typename detail::SetterArgument<S>::type;
        addProperty(std::move(name), detail::valueKindFor<R>(), boxingGetter(getter),
                    [setter](Object& o, const Value& v) {
                        auto converted = detail::unboxValue<A>(v);
                        if (!converted)
                            return false;
                        std::invoke(setter, static_cast<T&>(o), std::move(*converted));
                        return true;
                    });
        return *this;
    }

    // A read-only property from a getter, or a read-write property straight on a data member
    // (its changes are announced for the caller).
    template <class G>
    ClassBuilder& property(std::string name, G getterOrField)
    {
        using R = std::decay_t<std::invoke_result_t<G, const T&>>;
        std::function<bool(Object&, const Value&)> setter;
        if constexpr (std::is_member_object_pointer_v<G>) {
            setter = [field = getterOrField, name](Object& o, const Value& v) {
                auto converted = detail::unboxValue<R>(v);
                if (!converted)
                    return false;
                ChangeAnnouncement announce(&o, name);
                static_cast<T&>(o).*field = std::move(*converted);
                return true;
            };
        }
        addProperty(std::move(name), detail::valueKindFor<R>(), boxingGetter(getterOrField), std::move(setter));
        return *this;
    }

    // A property working on Values directly, for mixed arguments (an object or a colour
    // string) and types without a kind of their own. The setter answers false to refuse.
    ClassBuilder& valueProperty(std::string name, std::optional<Value::Kind> kind,
                                std::function<Value(const T&)> getter,
                                std::function<bool(T&, const Value&)> setter = {})
    {
        std::function<bool(Object&, const Value&)> set;
        if (setter)
            set = [setter = std::move(setter)](Object& o, const Value& v) { return setter(static_cast<T&>(o), v); };
        addProperty(std::move(name), kind,
                    [getter = std::move(getter)](const Object& o) { return getter(static_cast<const T&>(o)); },
                    std::move(set));
        return *this;
    }

    // An action: a member function or callable taking () or (const Value& sender).
    template <class F>
    ClassBuilder& action(std::string name, F f)
    {
        std::function<void(Object&, const Value&)> perform;
        if constexpr (std::is_invocable_v<F, T&, const Value&>)
            perform = [f](Object& o, const Value& sender) { std::invoke(f, static_cast<T&>(o), sender); };
        else
            perform = [f](Object& o, const Value&) { std::invoke(f, static_cast<T&>(o)); };
        m_definition.actions.push_back(ActionInfo{std::move(name), std::move(perform)});
        return *this;
    }

    // `key` changes whenever one of `sources` changes.
    ClassBuilder& dependentKey(std::string key, std::vector<std::string> sources)
    {
        m_definition.dependentKeys.emplace_back(std::move(key), std::move(sources));
        return *this;
    }

    const ClassInfo& registerClass() { return ClassRegistry::shared().registerClass(std::move(m_definition)); }

private:
    template <class G>
    static std::function<Value(const Object&)> boxingGetter(G getter)
    {
        return [getter](const Object& o) { return detail::boxValue(std::invoke(getter, static_cast<const T&>(o))); };
    }

    void addProperty(std::string name, std::optional<Value::Kind> kind, std::function<Value(const Object&)> getter,
                     std::function<bool(Object&, const Value&)> setter)
    {
        m_definition.properties.push_back(PropertyInfo{std::move(name), kind, std::move(getter), std::move(setter)});
    }

    ClassDefinition m_definition;
};

} // namespace platform
