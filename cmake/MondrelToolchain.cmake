# Compiler, linker and cache settings shared by every target.

find_program(MONDREL_CCACHE ccache)
if(MONDREL_CCACHE)
  # Paths are hashed relative to the checkout, so a second worktree or a clean clone hits the
  # cache whether it builds through scripts/build or with cmake --build directly.
  # The precompiled headers are made at the start of each build, so the files that read them
  # would look to the cache as if a header changed while they compiled; the cache hashes the
  # headers' contents all the same (cmake/MondrelPrecompiledHeaders.cmake).
  set(MONDREL_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${MONDREL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${MONDREL_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MONDREL_CCACHE_LAUNCHER})
endif()

# mold links the large test executables several times faster than ld.bfd.
find_program(MONDREL_MOLD mold)
if(MONDREL_MOLD AND NOT MONDREL_FUZZ)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12 warns of overlapping copies inside libstdc++'s own string code (assigning, inserting
# or prepending a short literal at -O2 and above: GCC bugs 105329 and 105651, byte counts near
# 2^63 at negative offsets). Nothing in our code can overlap there; later GCCs are quiet. The
# same inlined string and vector code draws its out-of-bounds and overflow warnings of the same
# sizes (bounds past 2^63), more often once the headers come precompiled.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(MONDREL_ASSERTS)
  # Release builds keep their assertions: a broken invariant must stop the tests, not slip by.
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
endif()

# Instrumented builds are for their findings, not their speed: at -O1 less is inlined, so the
# sanitizers' reports name the functions involved, and a file builds in less than half the time
# it takes at -O3 with the sanitizers on.
if(MONDREL_SANITIZE OR MONDREL_TSAN)
  foreach(language C CXX)
    string(REGEX REPLACE "-O[23]" "-O1" CMAKE_${language}_FLAGS_RELEASE "${CMAKE_${language}_FLAGS_RELEASE}")
  endforeach()
endif()
if(MONDREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MONDREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
