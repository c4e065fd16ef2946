# Every program sits one folder below the build root and finds the resources at ../resources.
set(QUORVEL_RESOURCES ${PROJECT_BINARY_DIR}/resources)
add_custom_target(resources ALL)

# Adds every folder below `root` that has a CMakeLists.txt.
function(quorvel_add_folders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(folder ${list} DIRECTORY)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# The given sources, or else all of the current folder.
function(quorvel_sources result)
  set(sources ${ARGN})
  if(NOT sources)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# quorvel_library(name [SOURCES ...] [PUBLIC libraries...] [PRIVATE libraries...])
function(quorvel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  quorvel_sources(sources ${ARG_SOURCES})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(root tests tools)
    cmake_path(APPEND PROJECT_SOURCE_DIR ${root} OUTPUT_VARIABLE folder)
    cmake_path(IS_PREFIX folder ${CMAKE_CURRENT_SOURCE_DIR} inside)
    if(inside)
      target_include_directories(${name} PUBLIC ${folder})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

function(quorvel_executable name folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  quorvel_sources(sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
endfunction()

# quorvel_program(name [SOURCES ...] LIBS ...)
function(quorvel_program name)
  quorvel_executable(${name} bin ${ARGN})
endfunction()

# quorvel_run_as_test(name program arguments...): runs without a display or a sound device.
function(quorvel_run_as_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# quorvel_test(name [SOURCES ...] LIBS ...)
function(quorvel_test name)
  quorvel_executable(${name} tests ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main)
  quorvel_run_as_test(${name} ${name} --gtest_brief=1)
endfunction()

# quorvel_benchmark(name [SOURCES ...] LIBS ...): timings mean nothing under the sanitizers.
function(quorvel_benchmark name)
  if(NOT QUORVEL_SANITIZE)
    quorvel_executable(${name} benchmarks ${ARGN})
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()

# Registers a custom target that writes into QUORVEL_RESOURCES.
function(quorvel_resources target)
  add_dependencies(resources ${target})
endfunction()
