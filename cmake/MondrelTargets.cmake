# Helpers that keep the per-directory CMake files to one line each.

# A library made of every source file of one directory (searched again when files appear).
# With no sources yet it is an interface library, so dependants link to it all the same.
function(mondrel_directory_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  endif()
endfunction()

# One GoogleTest executable for one test directory, discovered by CTest when the tests run
# (not at build time, so a sanitizer build does not run every binary twice).
function(mondrel_test_directory name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSuppressions.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/PrivateTestHome.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    MONDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MONDREL_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    MONDREL_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MONDREL_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources")
endfunction()

# One Google Benchmark executable for one benchmark directory.
function(mondrel_bench_directory name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
