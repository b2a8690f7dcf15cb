# One place that sets the warning flags of every ORBY target.
function(orby_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(ORBY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of one subsystem: every .cpp file of the folder, its headers reachable as
# "<subsystem>/<header>.h" from the src/ root.
function(orby_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A subsystem still being started: headers only, so that builds of the others go on.
    add_library(orby_${name} INTERFACE)
    target_include_directories(orby_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(orby_${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(orby_${name} STATIC ${sources})
  target_include_directories(orby_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orby_${name} PUBLIC ${ARG_LINKS})
  orby_set_warnings(orby_${name})
endfunction()

# A GoogleTest executable registered with CTest.
function(orby_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  orby_set_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORBY_PROGRAM_DIR=${ORBY_PROGRAM_DIR}")
endfunction()
