# Precompiled headers (MONDREL_PRECOMPILE_HEADERS, on by default). Half of a compile here is
# reading headers, most of them the standard library's, Qt's, GoogleTest's and platform/'s, the
# same in every file: each kind of target reads them once into a precompiled header, and the
# targets of a kind share it.
#
# - platform libraries: the standard headers (a platform floor may not see the floors beside it);
# - core floors: the standard headers and platform/'s (every core floor stands on all of
#   platform/), one header built by the lowest floor and shared by the others;
# - the Qt libraries (MondrelCanvasQt, MondrelApp): those and Qt's widgets;
# - tests: those and GoogleTest, one header for the tests without Qt and one for those with it;
# - benchmarks: the core floors' and Google Benchmark.
#
# The floors' include check reads the files' own includes, so a precompiled header never lets a
# file include above its floor: the headers here lie below every floor that gets them. Headers
# of core/ and app/ stay out: a change to one would rebuild every file of every target.
#
# The shared compiler cache reuses such compiles when it is sloppy about the header's time
# stamps and macros (CCACHE_SLOPPINESS, cmake/MondrelToolchain.cmake). The header lists name
# the project's headers relative to the checkout, so the generated header (and with it the
# cache key) is the same in every checkout.

set(MONDREL_STANDARD_PRECOMPILED_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view> <thread> <tuple>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(MONDREL_PLATFORM_PRECOMPILED_HEADERS
  [["platform/foundation/Object.h"]] [["platform/foundation/Value.h"]] [["platform/foundation/Error.h"]]
  [["platform/foundation/ClassBuilder.h"]] [["platform/foundation/ClassRegistration.h"]]
  [["platform/foundation/ChangeAnnouncement.h"]] [["platform/foundation/UndoManager.h"]]
  [["platform/foundation/KeyedArchiver.h"]] [["platform/foundation/KeyedUnarchiver.h"]]
  [["platform/foundation/Bundle.h"]] [["platform/foundation/FileSystem.h"]] [["platform/foundation/RunLoop.h"]]
  [["platform/foundation/UserDefaults.h"]] [["platform/graphics/Color.h"]] [["platform/graphics/Geometry.h"]]
  [["platform/graphics/Path.h"]] [["platform/graphics/Image.h"]] [["platform/graphics/GraphicsContext.h"]])
# Qt's keywords (emit, signals, slots) are macros, and oneTBB's headers use those names: read
# after Qt's, they no longer compile, so the Qt headers come after TBB's.
set(MONDREL_QT_PRECOMPILED_HEADERS
  <oneapi/tbb/blocked_range.h> <oneapi/tbb/parallel_for.h> <oneapi/tbb/task_group.h>
  <QAction> <QApplication> <QComboBox> <QEvent> <QImage> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QObject>
  <QPainter> <QPainterPath> <QPixmap> <QPointer> <QPushButton> <QScrollArea> <QString> <QTimer> <QWidget>)
set(MONDREL_TEST_PRECOMPILED_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
set(MONDREL_BENCH_PRECOMPILED_HEADERS <benchmark/benchmark.h>)

# Gives a library of one directory the standard headers, when it has enough files to gain.
function(mondrel_library_precompiled_headers target source_count)
  if(NOT MONDREL_PRECOMPILE_HEADERS OR source_count LESS 8)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${MONDREL_STANDARD_PRECOMPILED_HEADERS})
endfunction()

# The same with Qt's widgets (MondrelCanvasQt, MondrelApp).
function(mondrel_qt_library_precompiled_headers target)
  if(NOT MONDREL_PRECOMPILE_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${MONDREL_STANDARD_PRECOMPILED_HEADERS}
    ${MONDREL_PLATFORM_PRECOMPILED_HEADERS} ${MONDREL_QT_PRECOMPILED_HEADERS})
endfunction()

# A core floor: the lowest one builds the header, the others read it (their compile lines are
# the same but for the files).
function(mondrel_core_floor_precompiled_headers target)
  if(NOT MONDREL_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY MONDREL_CORE_PRECOMPILED_HEADER_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${MONDREL_STANDARD_PRECOMPILED_HEADERS}
      ${MONDREL_PLATFORM_PRECOMPILED_HEADERS})
    set_property(GLOBAL PROPERTY MONDREL_CORE_PRECOMPILED_HEADER_OWNER ${target})
  endif()
endfunction()

# An executable of one kind ("test", "qttest", "bench") reads the header of its kind, which a
# small program of that kind builds (made on first use, linking what the programs of its kind
# link). Whether a program can read that header is decided once its directory is read, when
# everything it links is known: a program that links other libraries than the kind's (with
# other definitions, libtorch's ABI macro for one) builds a header of its own from the same list.
function(mondrel_program_precompiled_headers target kind)
  if(NOT MONDREL_PRECOMPILE_HEADERS)
    return()
  endif()
  set(owner mondrel_${kind}_precompiled_headers)
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/precompiled/${owner}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Only here to build the precompiled header of its kind.\n")
    endif()
    add_executable(${owner} ${source})
    mondrel_program_kind_setup(${owner} ${kind})
    mondrel_program_kind_headers(${kind} headers)
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  set_property(DIRECTORY APPEND PROPERTY MONDREL_PRECOMPILED_HEADER_PROGRAMS "${target}:${kind}")
  get_property(deferred DIRECTORY PROPERTY MONDREL_PRECOMPILED_HEADERS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY MONDREL_PRECOMPILED_HEADERS_DEFERRED TRUE)
    cmake_language(DEFER CALL mondrel_assign_program_precompiled_headers)
  endif()
endfunction()

# What the programs of a kind link and how they compile, the small program of the kind as well.
function(mondrel_program_kind_setup target kind)
  if(kind STREQUAL "bench")
    target_link_libraries(${target} PRIVATE MondrelCore benchmark::benchmark_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  else()
    if(kind STREQUAL "qttest")
      target_link_libraries(${target} PRIVATE MondrelApp Qt6::Test)
    else()
      target_link_libraries(${target} PRIVATE MondrelCore)
    endif()
    target_link_libraries(${target} PRIVATE mondrel_test_source_tree GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    mondrel_test_compile_options(${target})
  endif()
endfunction()

function(mondrel_program_kind_headers kind out)
  set(headers ${MONDREL_STANDARD_PRECOMPILED_HEADERS} ${MONDREL_PLATFORM_PRECOMPILED_HEADERS})
  if(kind STREQUAL "bench")
    list(APPEND headers ${MONDREL_BENCH_PRECOMPILED_HEADERS})
  else()
    list(APPEND headers ${MONDREL_TEST_PRECOMPILED_HEADERS})
    if(kind STREQUAL "qttest")
      list(APPEND headers ${MONDREL_QT_PRECOMPILED_HEADERS})
    endif()
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Called when the directory that made the programs has been read.
function(mondrel_assign_program_precompiled_headers)
  get_property(programs DIRECTORY PROPERTY MONDREL_PRECOMPILED_HEADER_PROGRAMS)
  foreach(entry ${programs})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 kind)
    set(owner mondrel_${kind}_precompiled_headers)
    get_target_property(own ${target} LINK_LIBRARIES)
    get_target_property(theirs ${owner} LINK_LIBRARIES)
    list(SORT own)
    list(SORT theirs)
    if(own STREQUAL theirs)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
      mondrel_program_kind_headers(${kind} headers)
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endforeach()
endfunction()
