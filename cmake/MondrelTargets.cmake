# Helpers that keep the per-directory CMake files to one line each.

include(MondrelPrecompiledHeaders)

# What every test process finds in its environment when CTest runs it.
set(MONDREL_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "MONDREL_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources")

# A library made of every source file of one directory (searched again when files appear).
# With no sources yet it is an interface library, so dependants link to it all the same. Its
# files include only its own headers and those of the libraries it links (see the floors below).
function(mondrel_directory_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    mondrel_floor(${name} ${dir} DEPENDS ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    if(Qt6::Widgets IN_LIST ARG_PUBLIC_LIBS)
      mondrel_qt_library_precompiled_headers(${name})
    else()
      list(LENGTH sources count)
      mondrel_library_precompiled_headers(${name} ${count})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    mondrel_floor_dirs(below ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    set_target_properties(${name} PROPERTIES MONDREL_FLOOR_DIRS "${rel};${below}")
  endif()
endfunction()

# How every test file compiles. GoogleTest's assertions are if-else macros: one under an
# unbraced if silently takes the wrong else, so that warning stops the build of a test. The
# tests' own code (set-up and checks) compiles at -O1, which takes a third less time than -O3;
# the code under test keeps the libraries' optimisation, and the results are the same (no
# option here changes floating-point arithmetic).
function(mondrel_test_compile_options target)
  target_compile_options(${target} PRIVATE -Werror=dangling-else)
  if(NOT MONDREL_SANITIZE AND NOT MONDREL_TSAN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  endif()
endfunction()

# One GoogleTest executable for one test directory, discovered by CTest when the tests run
# (not at build time, so a sanitizer build does not run every binary twice).
function(mondrel_test_directory name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # What every test program holds (a settings folder of its own, the sanitizers' suppressions),
  # compiled once for all of them. The checkout's path reaches the tests through one small
  # library (support/SourceTree.h): a path on every test's command line would keep the
  # compiler cache from sharing test objects between checkouts.
  if(NOT TARGET mondrel_test_support)
    add_library(mondrel_test_support OBJECT ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSuppressions.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/PrivateTestHome.cpp)
    add_library(mondrel_test_source_tree STATIC ${PROJECT_SOURCE_DIR}/tests/support/SourceTree.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/TestOutput.cpp)
    target_include_directories(mondrel_test_source_tree PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(mondrel_test_source_tree PRIVATE MONDREL_CHECKOUT_DIR="${PROJECT_SOURCE_DIR}")
  endif()
  add_executable(${name} ${sources} $<TARGET_OBJECTS:mondrel_test_support>)
  target_link_libraries(${name} PRIVATE ${ARGN} mondrel_test_source_tree GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  mondrel_test_compile_options(${name})
  set(kind test)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(Qt6::|MondrelApp$|MondrelCanvasQt$|platform_qt$)")
      set(kind qttest)
    endif()
  endforeach()
  mondrel_program_precompiled_headers(${name} ${kind})
  # Listing the tests runs the executable, and an instrumented one starts several times slower
  # (the sanitizer maps its shadow memory and runs every instrumented static constructor): on a
  # busy machine it took over GoogleTest's 5 s, and the run stopped before its first test. An
  # uninstrumented program that loads the model runtime (libtorch and its dependencies) also took
  # over 5 s to list on a machine at load 60, so every build allows more.
  if(MONDREL_SANITIZE OR MONDREL_TSAN)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
  # The environment of every discovered test. gtest_discover_tests hands its PROPERTIES on as
  # one flat list, which splits a list value: of ENVIRONMENT only the first variable arrived,
  # and a build folder outside the checkout found no texts. A file CTest reads after the
  # discovery's sets the whole list on the tests the discovery listed (${name}_TESTS).
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_file}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${MONDREL_TEST_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# The tests of one test executable (by a regular expression on their names) whose processes open
# the model runtime. With it loaded, this compiler's leak checker reads a dynamic thread-local
# block past its end and crashes at exit when it scans thread-local storage, so only these tests
# run with that scan off (use_tls=0), and with the suppressions of what system libraries then seem
# to leak (tests/sanitizers/lsan-suppressions-without-tls.txt, after the common ones: the leak
# checker reads one file). Every other test keeps the scan: what Qt, libgomp and the other system
# libraries hold for a live thread through thread-local pointers is reachable to it, and no
# suppression broad enough to hide a leak of ours is needed. A test of the model runtime missing
# here fails with the leak checker's fatal error, never passes quietly.
function(mondrel_tests_open_the_model_runtime name regex)
  if(NOT MONDREL_SANITIZE OR NOT TARGET ${name})
    return()
  endif()
  set(sanitizers ${PROJECT_SOURCE_DIR}/tests/sanitizers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${sanitizers}/lsan-suppressions.txt ${sanitizers}/lsan-suppressions-without-tls.txt)
  file(READ ${sanitizers}/lsan-suppressions.txt common)
  file(READ ${sanitizers}/lsan-suppressions-without-tls.txt without_tls)
  set(suppressions ${CMAKE_BINARY_DIR}/lsan-suppressions-without-tls.txt)
  file(WRITE ${suppressions} "${common}${without_tls}")
  set(runtime_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_model_runtime.cmake)
  file(WRITE ${runtime_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES [==[${regex}]==])\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION\n"
    "      [==[LSAN_OPTIONS=string_append: use_tls=0 suppressions=${suppressions}]==])\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${runtime_file})
endfunction()

# One Google Benchmark executable for one benchmark directory.
function(mondrel_bench_directory name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Pictures and scratch files go where the tests' go (tests/support/TestOutput.h).
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestOutput.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  mondrel_program_precompiled_headers(${name} bench)
endfunction()

# Floors: a directory's files include only its own headers and those of the directories it
# declares it stands on (DEPENDS), and what those stand on. Before a floor's sources compile,
# a check reads its includes and fails the build on one that runs up a floor (see
# docs/FLOORS.md). The compile lines themselves stay as they were, so the shared compiler
# cache keeps its hits.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The directories a target stands on: its own and those of every floor it links, transitively.
function(mondrel_floor_dirs out)
  set(dirs)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      get_target_property(lib_dirs ${lib} MONDREL_FLOOR_DIRS)
      if(lib_dirs)
        list(APPEND dirs ${lib_dirs})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Records the floor of a target and makes its compilation wait for the check of its includes.
# EXCEPTIONS: "file:directory" pairs (relative to the source tree) still allowed upward.
function(mondrel_floor target dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCEPTIONS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  mondrel_floor_dirs(below ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES MONDREL_FLOOR_DIRS "${rel};${below}")
  # Only the exceptions of this directory's own files.
  list(FILTER ARG_EXCEPTIONS INCLUDE REGEX "^${rel}/[^/]+:")
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp ${dir}/*.c)
  string(REPLACE "/" "_" stamp_name ${rel})
  set(stamp ${CMAKE_BINARY_DIR}/floors/${stamp_name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/floors
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_floor.py ${PROJECT_SOURCE_DIR} ${rel} ${stamp}
      --allowed ${below} --exception ${ARG_EXCEPTIONS}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_floor.py
    COMMENT "Checking the includes of ${rel} against its floor"
    VERBATIM)
  add_custom_target(${target}_floor DEPENDS ${stamp})
  add_dependencies(${target} ${target}_floor)
endfunction()

# A floor that is checked without being a library of its own (the application's directories,
# which build into one library): NAME carries the floor for those that stand on it.
function(mondrel_floor_check name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCEPTIONS" ${ARGN})
  add_library(${name} INTERFACE)
  mondrel_floor(${name} ${dir} DEPENDS ${ARG_DEPENDS} EXCEPTIONS ${ARG_EXCEPTIONS})
endfunction()

# One floor of core: an object library (folded into MondrelCore) of one directory's sources.
function(mondrel_core_floor name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCEPTIONS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} OBJECT ${sources})
  # The objects are MondrelCore's: they compile as its own sources would.
  target_compile_definitions(${name} PRIVATE MondrelCore_EXPORTS)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  mondrel_core_floor_precompiled_headers(${name})
  mondrel_floor(${name} ${dir} DEPENDS ${ARG_DEPENDS} EXCEPTIONS ${ARG_EXCEPTIONS})
  set_property(GLOBAL APPEND PROPERTY MONDREL_CORE_FLOORS ${name})
endfunction()

# Fails the build on an include cycle between directories of core/, app/ and platform/ that is
# not one of the KNOWN groups (each a space-separated list of directories); the targets named
# BEFORE wait for the check.
function(mondrel_include_cycles_check)
  cmake_parse_arguments(ARG "" "" "KNOWN;BEFORE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/core/*.h ${PROJECT_SOURCE_DIR}/core/*.cpp
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.c)
  set(known)
  foreach(group ${ARG_KNOWN})
    list(APPEND known --known "${group}")
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/floors/cycles.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/floors
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_cycles.py ${PROJECT_SOURCE_DIR} ${stamp} ${known}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_cycles.py
    COMMENT "Checking for include cycles between directories"
    VERBATIM)
  add_custom_target(include_cycles_check DEPENDS ${stamp})
  foreach(target ${ARG_BEFORE})
    add_dependencies(${target} include_cycles_check)
  endforeach()
endfunction()
