# Helpers that keep the per-folder build files short: sources are collected by glob, so adding
# a file pair needs no edit of any CMakeLists.txt.

set(KELVORA_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# kelvora_sources(<out-var> <folder>...): every .cpp/.h under the folders, recursively.
function(kelvora_sources out)
  set(found "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND found ${files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# kelvora_library(<name> <STATIC|SHARED> FOLDERS <folder>... [LINKS <target>...] [INCLUDES <dir>...]
#                 [EXCLUDE <regex>])
function(kelvora_library name kind)
  cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;LINKS;INCLUDES" ${ARGN})
  kelvora_sources(sources ${ARG_FOLDERS})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${ARG_INCLUDES})
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# kelvora_test(<name> FOLDERS <test-folder>... LINKS <target>...): one GoogleTest program per folder set.
function(kelvora_test name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
  kelvora_sources(sources ${ARG_FOLDERS})
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KELVORA_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    KELVORA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    KELVORA_PROGRAM_DIR="${KELVORA_PROGRAM_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gmock GTest::gtest)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)
