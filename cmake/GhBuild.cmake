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

# The label of the layer or subsystem a test belongs to: the name of its folder under tests/ (engine,
# proto, net, core, platform, battle, cards, home, app, example, layers) or "fuzz"; empty elsewhere.
function(gh_folder_label out)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(label "")
  if(relative MATCHES "^tests/([^/]+)")
    set(label ${CMAKE_MATCH_1})
  elseif(relative MATCHES "^fuzz(/|$)")
    set(label fuzz)
  endif()
  set(${out} ${label} PARENT_SCOPE)
endfunction()

# Run at the end of a test folder (deferred by gh_add_test). Every GoogleTest binary of the folder
# gets the folder's label and its own (gh_add_test's LABELS), through a file CTest reads after the
# discovered tests (the discovery's properties cannot carry a list). The tests the folder added with
# a plain add_test get the folder's label too, and outside tests/layers they are the desktop host's
# walks, labelled "host".
function(gh_label_folder_tests)
  gh_folder_label(folder)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_property(discovered TARGET ${target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER SET)
    if(NOT discovered)
      continue()
    endif()
    get_property(own TARGET ${target} PROPERTY GH_TEST_LABELS)
    set(labels ${folder} ${own})
    if(NOT labels)
      continue()
    endif()
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${label_file}
         "foreach(test IN LISTS ${target}_TESTS)\n"
         "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
  endforeach()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY LABELS ${folder})
    if(NOT folder STREQUAL "layers")
      set_property(TEST ${test} APPEND PROPERTY LABELS host)
    endif()
  endforeach()
endfunction()

# gh_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest binary, registered with CTest test by test. Each test is labelled with its folder
# (`ctest -L battle` runs every battle test); the label "tsan" marks suites that CI also runs under
# ThreadSanitizer.
include(GoogleTest)
function(gh_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  gh_own_code(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test that hangs (a thread that never wakes, a wait that never ends) fails after five minutes.
  gtest_discover_tests(${T_NAME} PROPERTIES TIMEOUT 300 DISCOVERY_TIMEOUT 60)
  set_property(TARGET ${T_NAME} PROPERTY GH_TEST_LABELS ${T_LABELS})
  # Once per folder: its tests are labelled when the folder is done.
  get_property(deferred DIRECTORY PROPERTY GH_FOLDER_LABELS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY GH_FOLDER_LABELS_DEFERRED TRUE)
    cmake_language(DEFER CALL gh_label_folder_tests)
  endif()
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
