# Build helpers shared by every folder.

# GH_FUZZ: everything is built with libFuzzer's coverage instrumentation, under AddressSanitizer and
# UndefinedBehaviorSanitizer unless other sanitizers are asked for.
if(GH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GH_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT GH_SANITIZE)
    set(GH_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(GH_SANITIZE)
  add_compile_options(-fsanitize=${GH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${GH_SANITIZE})
endif()
# The fuzz targets keep UndefinedBehaviorSanitizer's checks recoverable, so that fuzz/ubsan.supp can
# hold back a known fault until its fix; scripts/fuzz still stops at the first report.
if(GH_FUZZ)
  add_compile_options(-fsanitize-recover=undefined)
endif()

# Warnings as errors for the project's own code (generated code is built without them).
function(gh_own_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
endfunction()

# gh_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest binary, registered with CTest test by test. The label "tsan" marks suites that CI
# also runs under ThreadSanitizer.
include(GoogleTest)
function(gh_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  gh_own_code(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test that hangs (a thread that never wakes, a wait that never ends) fails after five minutes.
  set(properties TIMEOUT 300)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# gh_layer_headers(<target> <folder>): the target's headers are included as "<folder>/Name.h", and
# only by the target itself and by what links it. Each layer gets an include root of its own in the
# build tree holding one link to its source folder, so that an include of a layer the target does not
# link finds no file and fails to build.
function(gh_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
