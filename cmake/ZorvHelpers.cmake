# Small helpers shared by the folders' CMakeLists.

# zorv_sources(<var> <dir>...): every .cpp below the given folders.
function(zorv_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# zorv_platform_library(<name> <folder> [SHARED] [DEPS libs...]): a library of one platform folder,
# built from every .cpp in it; its headers are included as "<folder>/<file>.h" from platform/.
# SHARED: a layer that both the program and ZorvDbLib use is one shared object, so a process holds
# one copy of its state (application object, window table, queue) whichever modules link it.
function(zorv_platform_library name folder)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS" ${ARGN})
  zorv_sources(srcs "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
  if(srcs)
    if(ARG_SHARED AND ZORV_SHARED_PLATFORM)
      add_library(${name} SHARED ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    zorv_unity_build(${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/platform")
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/platform")
    set(scope INTERFACE)
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
  endif()
endfunction()

# zorv_share_platform_with_library(<executable>): ZorvDbLib carries the static platform layers it
# uses; the executable exports its own copies so that the library binds to them and the process has
# one window table, queue and application object.
function(zorv_share_platform_with_library name)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# zorv_precompiled_headers(<target> <set>...): precompiles the named header sets of cmake/pch/
# (std, gtest, qtgui, qt for Qt Widgets, occt) for the target. Off with -DZORV_PCH=OFF.
function(zorv_precompiled_headers name)
  if(NOT ZORV_PCH)
    return()
  endif()
  set(headers)
  foreach(set IN LISTS ARGN)
    list(APPEND headers "${PROJECT_SOURCE_DIR}/cmake/pch/${set}.h")
  endforeach()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# zorv_unity_build(<target> [<batch size>]): the target's sources compile in batches, one compiler
# run per batch of 16 (or the size given), so the headers they share are read, and their inline code
# compiled, once per batch rather than once per source. Names at file scope (in anonymous namespaces,
# static) must therefore be unique within a library or test program. Off with -DZORV_UNITY=OFF.
function(zorv_unity_build name)
  if(NOT ZORV_UNITY)
    return()
  endif()
  set(size 16)
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  # A batch includes its sources, and the compiler takes the classes of their anonymous namespaces
  # for a header's: it would warn of each class of the source that names one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# zorv_test_precompiled_headers(<test>): the header sets a test program parses most, chosen by what
# it links: every test the framework; Qt's drawing and widget headers for those on the GDI layer or
# above it; Open CASCADE for the model's. Each combination is precompiled once, by a small program
# of its own, and the test programs that take it use that one.
function(zorv_test_precompiled_headers name)
  if(NOT ZORV_PCH)
    return()
  endif()
  get_target_property(libs ${name} LINK_LIBRARIES)
  set(sets std gtest)
  set(deps GTest::gtest GTest::gmock)
  if(libs MATCHES "quenlo_(ifc|parametric|app)|platform_(gdi|winhost|mfcwnd|mfcui)|ZorvDbLib|zorvdraw_app")
    list(APPEND sets qtgui qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    list(APPEND deps Qt6::Widgets)
  endif()
  # Not for the program's windows: Open CASCADE's Handle macro meets methods of that name there.
  if(libs MATCHES "quenlo_(ifc|parametric)")
    list(APPEND sets occt)
  endif()
  list(JOIN sets "_" key)
  set(donor zorv_pch_${key})
  if(NOT TARGET ${donor})
    # An executable, as the tests are: a precompiled header serves only sources compiled alike.
    add_executable(${donor} "${PROJECT_SOURCE_DIR}/cmake/pch/donor.cpp")
    target_link_libraries(${donor} PRIVATE ${deps})
    if("occt" IN_LIST sets)
      find_package(OpenCASCADE REQUIRED)
      target_include_directories(${donor} SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
    endif()
    zorv_test_compile_settings(${donor})
    zorv_precompiled_headers(${donor} ${sets})
  endif()
  set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
  # The headers of the set are found from the program's sources too.
  target_link_libraries(${name} PRIVATE ${deps})
endfunction()

# zorv_test_compile_settings(<target>): how the test programs' own sources compile. The code under
# test is optimised in its own libraries; the test sources themselves are mostly headers to parse and
# compile fastest unoptimised.
function(zorv_test_compile_settings name)
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE
    ZORV_SHARED_DATA="${ZORV_SHARED_DATA}"
    ZORV_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ZORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# zorv_test(<name> LABEL <label> DIRS <dirs...> LIBS <libs...> [ENV vars...] [SHARDS <n>] [COST <s>]
#           [EXCLUDE <pattern>])
# One GoogleTest executable from every .cpp below the given test folders.
# EXCLUDE: GoogleTest's filter pattern of tests that CTest runs in entries of their own instead.
# SHARDS: CTest runs the program as n entries, <name>_1of<n> and on, each with its share of the
# tests (GoogleTest's own sharding), so that one long program spreads over the cores.
# COST: about how many seconds the program runs, so that a first run (which has no timings of its
# own yet) starts the long programs first rather than ending on one of them.
function(zorv_test name)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS;COST;EXCLUDE" "DIRS;LIBS;ENV" ${ARGN})
  zorv_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  zorv_share_platform_with_library(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  zorv_test_compile_settings(${name})
  zorv_test_precompiled_headers(${name})
  zorv_unity_build(${name})
  set(command $<TARGET_FILE:${name}> --gtest_brief=1)
  if(ARG_EXCLUDE)
    list(APPEND command "--gtest_filter=-${ARG_EXCLUDE}")
  endif()
  set(env ASAN_OPTIONS=detect_leaks=0)
  if(ARG_LABEL STREQUAL "view")
    # OpenGL under Xvfb's software renderer (an Open CASCADE window needs a real native window,
    # whatever platform the other tests use): each such program on an X display of its own, so they
    # run beside each other and beside the headless and offscreen programs.
    list(PREPEND command "${PROJECT_SOURCE_DIR}/tests/support/owndisplay.sh")
    list(APPEND env QT_QPA_PLATFORM=xcb)
  endif()
  list(APPEND env ${ARG_ENV})
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  foreach(shard RANGE 1 ${shards})
    set(test ${name})
    set(test_env ${env})
    if(shards GREATER 1)
      set(test ${name}_${shard}of${shards})
      math(EXPR index "${shard} - 1")
      list(APPEND test_env GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${test} COMMAND ${command})
    set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${test_env}")
    if(ARG_COST)
      math(EXPR cost "${ARG_COST} / ${shards}")
      set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()
