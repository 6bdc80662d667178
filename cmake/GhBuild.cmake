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
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS "${T_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
