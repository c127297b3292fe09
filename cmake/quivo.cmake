# quivo_library(<name> [DEPS <target>...])
#   One library per source folder: every .cpp of the calling folder (and of its
#   sub-folders that are not libraries of their own) is compiled in. A folder with
#   no sources yet becomes an interface library, so dependants can name it already.
function(quivo_library name)
  cmake_parse_arguments(QL "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${QL_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${QL_DEPS})
  endif()
endfunction()

# quivo_test(<name> [OWN_MAIN] [PER_TEST] [SHARDS <n>] [DEPS <target>...] [ITALIAN <gtest filter>])
#   One GoogleTest executable per test folder, from every .cpp in it, registered
#   with CTest under its own name (base_tests, table_tests ...). OWN_MAIN: the
#   folder brings its own main() (the Qt tests need an application object).
#   PER_TEST: each TEST/TEST_F of the folder is a CTest test of its own
#   (<name>.<Suite>.<Test>), so that long ones run side by side.
#   SHARDS: the program's tests run as n CTest tests side by side
#   (<name>.1 ... <name>.n), each one part of them (the test framework's
#   shards), so that a long program takes n processors at once.
#   ITALIAN: the tests the filter selects run a second time under the C
#   library's Italian locale, registered as <name>_it_IT, so that every number
#   they parse and write is shown not to follow it.
find_package(GTest REQUIRED)
function(quivo_test name)
  cmake_parse_arguments(QT "OWN_MAIN;PER_TEST" "ITALIAN;SHARDS" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${QT_DEPS} test_support fork_guard GTest::gtest GTest::gmock)
  # Every program over the modules checks the books of each folder its tests
  # leave (tests/support/books_check.hpp).
  if("modules" IN_LIST QT_DEPS AND NOT "books_check" IN_LIST QT_DEPS)
    target_link_libraries(${name} PRIVATE books_check)
  endif()
  if(NOT QT_OWN_MAIN)
    target_link_libraries(${name} PRIVATE test_main)
  endif()
  if(QT_PER_TEST)
    foreach(src IN LISTS srcs)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
      file(STRINGS ${src} heads REGEX "^TEST(_F)?\\(")
      foreach(head IN LISTS heads)
        string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\2.\\3" test "${head}")
        add_test(NAME ${name}.${test} COMMAND ${name} --gtest_filter=${test})
        # Started before the short programs (ctest keeps the times of
        # earlier runs; this is for the first).
        set_tests_properties(${name}.${test} PROPERTIES TIMEOUT 1200 COST 1000)
      endforeach()
    endforeach()
    return()
  endif()
  if(QT_SHARDS)
    foreach(shard RANGE 1 ${QT_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}.${shard} COMMAND ${name})
      set_tests_properties(${name}.${shard} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${QT_SHARDS};GTEST_SHARD_INDEX=${index}"
        TIMEOUT 1200 COST 1000)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    # No variable is set: each program runs alone from any folder as it runs here.
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
  endif()
  if(QT_ITALIAN)
    add_test(NAME ${name}_it_IT COMMAND ${name} --gtest_filter=${QT_ITALIAN})
    set_tests_properties(${name}_it_IT PROPERTIES
      ENVIRONMENT "QUIVO_TEST_LOCALE=it_IT.UTF-8"
      TIMEOUT 1200)
  endif()
endfunction()
