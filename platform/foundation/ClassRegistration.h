#pragma once

// Registers a class when the shared library that holds it is loaded, so that archives and
// lookups by name find it before any object of it exists. Use it in the class's source file,
// after classInfo(). Only in shared libraries (MondrelCore and the frameworks): a static
// library drops object files nothing refers to, and their registrations with them; classes
// of the platform layer are registered by their first use or explicitly.

#include "platform/foundation/ClassInfo.h"

#define MONDREL_REGISTER_CLASS_AT_LOAD(ClassName)                                                        \
    namespace {                                                                                          \
    [[maybe_unused]] const bool registeredAtLoad_##ClassName = (ClassName::classInfo(), true);           \
    }
