#pragma once

// Where the checkout's fixtures and resources lie. The absolute paths are compiled into one
// source file only, so every other test object compiles the same in any checkout and the
// compiler cache shares it between worktrees and clean clones.

namespace mondrel::test {

const char* sourceDirectory();
const char* fixturesDirectory();
const char* resourcesDirectory();

} // namespace mondrel::test

#define MONDREL_SOURCE_DIR (::mondrel::test::sourceDirectory())
#define MONDREL_FIXTURES_DIR (::mondrel::test::fixturesDirectory())
#define MONDREL_RESOURCES_DIR (::mondrel::test::resourcesDirectory())
