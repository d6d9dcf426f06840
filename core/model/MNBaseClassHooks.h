#pragma once

// Passes over every object of a large canvas may leave out calling a hook on objects whose class
// runs the base class's own, where that does nothing in the present state. Whether it does is read
// from the object's table of virtual functions, which reads no more of the object than the address
// of its class's table. Compilers that follow the Itanium C++ ABI (GCC and Clang on every system
// Mondrel builds for) agree on where that address and the hook's slot are; elsewhere every object
// counts as having a hook of its own, and every caller makes its calls as if nothing could be left
// out.

#include "core/model/MNBaseObject.h"

#include <cstddef>
#include <cstring>

namespace MNBaseClassHooks {

#if defined(__GXX_ABI_VERSION)

// A pointer to a member function as the ABI lays it out. For a virtual function it holds the
// byte offset of the function's slot in the table, marked as virtual: the offset plus one in
// `pointer`, or on ARM (where functions may start at odd addresses) the offset itself in
// `pointer` and the mark in the lowest bit of `adjustment`.
struct MemberFunctionPointerLayout {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
};

// The offset of `hook`'s slot in the table of virtual functions, or -1 for a function that is not
// virtual (whose answer never depends on the object's class).
template <auto hook> std::ptrdiff_t slotOffsetOf()
{
    const auto member = hook;
    static_assert(sizeof(member) == sizeof(MemberFunctionPointerLayout));
    MemberFunctionPointerLayout layout;
    std::memcpy(&layout, &member, sizeof layout);
#if defined(__arm__) || defined(__aarch64__)
    return (layout.adjustment & 1) != 0 ? layout.pointer : -1;
#else
    return (layout.pointer & 1) != 0 ? layout.pointer - 1 : -1;
#endif
}

// The function in the slot at `offset` of the object's table. A class with virtual functions
// keeps the address of its table first in every object (its own, or its first base's that it
// shares), so MNBaseObject's part of any object starts with it.
inline const void* functionInSlot(const MNBaseObject& object, std::ptrdiff_t offset)
{
    const char* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(&object), sizeof table);
    const void* function = nullptr;
    std::memcpy(&function, table + offset, sizeof function);
    return function;
}

// Whether calling `hook` on `object` runs MNBaseObject's own function.
template <auto hook> bool runsTheBaseClassHook(const MNBaseObject& object)
{
    static const std::ptrdiff_t offset = slotOffsetOf<hook>();
    if (offset < 0)
        return true;
    static const void* const base = [] {
        MNBaseObject plain;
        return functionInSlot(plain, offset);
    }();
    return functionInSlot(object, offset) == base;
}

#else

template <auto hook> bool runsTheBaseClassHook(const MNBaseObject&)
{
    return false;
}

#endif

} // namespace MNBaseClassHooks
