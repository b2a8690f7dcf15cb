# One place that sets the warning flags of every ORBY target.
function(orby_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(ORBY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of one folder of src/: every .cpp file of the folder. Its public headers (every .h
# of the folder but those named PRIVATE_HEADERS) are reachable as "<folder>/<header>.h", and
# only by targets that link it: each library gets an include root of its own that holds links
# to its public headers alone, so an include against the layers fails to compile. Private
# headers are included by their bare name from the folder's own sources.
#
#   orby_add_library(<target> FOLDER <path under src/> [LINKS <libs>...]
#                    [PRIVATE_LINKS <libs>...] [PRIVATE_HEADERS <names>...])
function(orby_add_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS;PRIVATE_LINKS;PRIVATE_HEADERS" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER})
  set(include_root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${include_root})
  file(MAKE_DIRECTORY ${include_root}/${ARG_FOLDER})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST ARG_PRIVATE_HEADERS)
      file(CREATE_LINK ${header} ${include_root}/${ARG_FOLDER}/${name} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # A library still being started: headers only, so that builds of the others go on.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_root})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  orby_set_warnings(${target})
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
