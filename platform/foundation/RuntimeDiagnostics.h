#pragma once

// Programming errors found at run time by the object runtime (an unknown key, a value of the
// wrong kind for a property, an unknown class or action). They are reported, never thrown, so
// a mistake in one inspector binding cannot take the application down. Tests install a
// handler to see them; otherwise they go to stderr only when MONDREL_DEBUG is set.

#include <functional>
#include <string>

namespace platform {

using RuntimeDiagnosticHandler = std::function<void(const std::string& message)>;

// Installs a handler for every later report (an empty handler restores the default) and
// returns the previous one. Thread-safe.
RuntimeDiagnosticHandler setRuntimeDiagnosticHandler(RuntimeDiagnosticHandler handler);

// Returns whether an installed handler received the report (rather than the default), so that
// a check that would otherwise stop the process can leave the problem to a watching test.
bool reportRuntimeProblem(const std::string& message);

} // namespace platform
