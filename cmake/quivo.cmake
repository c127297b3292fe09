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

# quivo_test(<name> [OWN_MAIN] [DEPS <target>...] [ITALIAN <gtest filter>])
#   One GoogleTest executable per test folder, from every .cpp in it, registered
#   with CTest under its own name (base_tests, table_tests ...). OWN_MAIN: the
#   folder brings its own main() (the Qt tests need an application object).
#   ITALIAN: the tests the filter selects run a second time under the C
#   library's Italian locale, registered as <name>_it_IT, so that every number
#   they parse and write is shown not to follow it.
find_package(GTest REQUIRED)
function(quivo_test name)
  cmake_parse_arguments(QT "OWN_MAIN" "ITALIAN" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${QT_DEPS} test_support GTest::gtest GTest::gmock)
  if(NOT QT_OWN_MAIN)
    target_link_libraries(${name} PRIVATE test_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUIVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 1200)
  if(QT_ITALIAN)
    add_test(NAME ${name}_it_IT COMMAND ${name} --gtest_filter=${QT_ITALIAN})
    set_tests_properties(${name}_it_IT PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUIVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUIVO_TEST_LOCALE=it_IT.UTF-8"
      TIMEOUT 1200)
  endif()
endfunction()
