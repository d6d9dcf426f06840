#pragma once

// Passes over every object of a large canvas may leave out calling a hook on objects whose class
// runs the base class's own, where that does nothing in the present state. Whether it does is told
// from the object's table of virtual functions (a GCC extension that reads no more of the object
// than its class). Elsewhere every object counts as having a hook of its own, and every caller
// makes its calls as if nothing could be left out.

#include "core/model/MNBaseObject.h"

namespace MNBaseClassHooks {

template <class Member> struct FreeFunction;
template <class R, class C, class... A> struct FreeFunction<R (C::*)(A...)> {
    using type = R (*)(C*, A...);
};
template <class R, class C, class... A> struct FreeFunction<R (C::*)(A...) const> {
    using type = R (*)(const C*, A...);
};

// Whether calling `hook` on `object` runs MNBaseObject's own function.
template <auto hook> bool runsTheBaseClassHook(const MNBaseObject& object)
{
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Function = typename FreeFunction<decltype(hook)>::type;
    static const Function base = [] {
        MNBaseObject plain;
        return reinterpret_cast<Function>(plain.*hook);
    }();
    return reinterpret_cast<Function>(const_cast<MNBaseObject&>(object).*hook) == base;
#pragma GCC diagnostic pop
#else
    (void)object;
    return false;
#endif
}

} // namespace MNBaseClassHooks
