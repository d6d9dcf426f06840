# Compiler, linker and cache settings shared by every target.

find_program(MONDREL_CCACHE ccache)
if(MONDREL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${MONDREL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MONDREL_CCACHE})
endif()

# mold links the large test executables several times faster than ld.bfd.
find_program(MONDREL_MOLD mold)
if(MONDREL_MOLD AND NOT MONDREL_FUZZ)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(MONDREL_ASSERTS)
  # Release builds keep their assertions: a broken invariant must stop the tests, not slip by.
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
endif()

if(MONDREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MONDREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
