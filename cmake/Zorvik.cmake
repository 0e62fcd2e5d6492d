# Shared build rules: one static library per folder with code, named after its path,
# and its GoogleTest program in the folder's tests/.

add_library(zorvik_options INTERFACE)
target_include_directories(zorvik_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_options(zorvik_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wformat=2 -Wimplicit-fallthrough
  # The crash reporter walks the stack by frame pointers, also in release builds.
  -fno-omit-frame-pointer
  # Debug sections are written compressed: they are most of every test program's size, and a
  # whole build of the three configurations otherwise fills a small disk.
  -gz)
# The linker compresses the programs' debug sections as well.
target_link_options(zorvik_options INTERFACE -gz)
# In the optimised build only the player's program keeps its debug sections; the test, tool and
# benchmark programs keep their symbols (backtraces and profiles name the functions) but leave
# the debug sections in the objects, which are most of a test program's size there. The fuzz
# targets keep theirs for the file and line of a crash's stack.
# The strip runs after the link (mold's --strip-debug drops the symbol table too); the player's
# program clears its launcher (app/CMakeLists.txt).
if(NOT ZORVIK_FUZZ AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(CMAKE_C_LINKER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/link-strip-debug;${CMAKE_OBJCOPY}")
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_C_LINKER_LAUNCHER}")
endif()
# In the debug build the debug sections stay in a file beside each object (the debugger reads
# them there), not copied into every program that links the object.
target_compile_options(zorvik_options INTERFACE $<$<CONFIG:Debug>:-gsplit-dwarf>)
# The static libraries are thin archives: they name their objects instead of holding copies.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
if(ZORVIK_WARNINGS_AS_ERRORS)
  target_compile_options(zorvik_options INTERFACE -Werror)
endif()
if(ZORVIK_SANITIZE)
  target_compile_options(zorvik_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The sanitizers' records of every checked site are mostly pointers: in a position-independent
  # program each needs a relocation, which took about a third of every test program's size.
  target_link_options(zorvik_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()

if(ZORVIK_FUZZ)
  # The libraries are instrumented for coverage too, so the fuzzer sees inside them.
  target_compile_options(zorvik_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(zorvik_options INTERFACE -fsanitize=address,undefined)
endif()

# Many test programs link against large static libraries: mold links them in a fraction of the
# time of the default linker.
find_program(ZORVIK_MOLD mold)
if(ZORVIK_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# zorvik_library(<name> SOURCES <files...> [DEPS <libraries...>])
function(zorvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zorvik_options ${ARG_DEPS})
endfunction()

# zorvik_sources(<library> <files...>)
# Adds the files of one folder of a library that spans sibling folders; the folder becomes a
# source group of the library.
function(zorvik_sources library)
  target_sources(${library} PRIVATE ${ARGN})
  file(RELATIVE_PATH group "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  source_group("${group}" FILES ${ARGN})
endfunction()

# zorvik_tests(<name> [LIBRARY <library>] SOURCES <files...> [DEPS <libraries...>])
# Builds <name>_tests against <library> (by default the library <name>) and registers every
# test case with CTest.
function(zorvik_tests name)
  if(NOT ZORVIK_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LIBRARY" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LIBRARY)
    set(ARG_LIBRARY ${name})
  endif()
  add_executable(${name}_tests ${ARG_SOURCES})
  set_target_properties(${name}_tests PROPERTIES ZORVIK_TESTED_LIBRARY ${ARG_LIBRARY})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBRARY} ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # The tests run without a display or a sound card on SDL's dummy drivers: the test presets
  # set both variables (a list in this property would be split by the test discovery). The
  # presets also turn off the leak checker's tracking of run-time-loaded modules' thread-local
  # blocks, which crashed its tracer at the exit of a whole-program test; the leak check itself
  # stays on.
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# zorvik_plain_library(<name> SOURCES <files...> [DEPS <libraries...>])
# A static library built like zorvik_library but without the sanitizers, for test programs
# that must see their own signals first (the sanitizers' handlers would take them). Frame
# pointers are kept, for stack walks. Only made when the tests are built.
function(zorvik_plain_library name)
  if(NOT ZORVIK_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  get_target_property(options zorvik_options INTERFACE_COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "sanitize")
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PUBLIC ${options} -fno-sanitize=all -fno-omit-frame-pointer)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
