# The two shapes every folder of the project takes, and how its programs link their runtime.

# A subsystem: every .cpp file of the calling folder in one static library
# pakpost_<name>, linked with the libraries given after the name.
function(pakpost_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(pakpost_${name} STATIC ${sources})
  target_include_directories(pakpost_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(pakpost_${name} PUBLIC ${ARGN})
endfunction()

# Every *_test.cpp of the calling folder becomes a test program of its own,
# <prefix>.<file>, so that one unfinished file never keeps the others from building.
#   LIBS         libraries to link besides GoogleTest
#   DEPENDS      programs the tests run, built first
#   DEFINITIONS  further compile definitions
#   INCLUDES     further include directories (a layer's internal headers)
#   TIMEOUT      seconds per test (120)
function(pakpost_test_programs prefix)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;DEPENDS;DEFINITIONS;INCLUDES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${prefix}.${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${T_INCLUDES})
    target_compile_definitions(${target} PRIVATE ${T_DEFINITIONS}
      PAKPOST_FIXTURES="${PAKPOST_FIXTURES_DIR}"
      PAKPOST_BUILD_DIR="${CMAKE_BINARY_DIR}"
      PAKPOST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    foreach(program ${T_DEPENDS})
      if(TARGET ${program})
        add_dependencies(${target} ${program})
      endif()
    endforeach()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT ${T_TIMEOUT})
  endforeach()
endfunction()

# Loading the C++ runtime as a shared library costs a program about 2 ms at every start and
# more resident memory than a small program's own work; linked in, only the pieces it uses
# are mapped. FULLY links the C library in as well where the toolchain allows it. Sanitizer
# and fuzz builds keep their runtimes shared, as those need.
function(pakpost_static_runtime target)
  cmake_parse_arguments(R "FULLY" "" "" ${ARGN})
  if(PAKPOST_SANITIZE OR PAKPOST_FUZZ)
    return()
  endif()
  if(R_FULLY)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
    check_cxx_source_compiles(
      "#include <string>\nint main(int argc, char**) { return int(std::to_string(argc).size()); }"
      PAKPOST_LINKS_STATIC)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(PAKPOST_LINKS_STATIC)
      target_link_options(${target} PRIVATE -static)
      return()
    endif()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
endfunction()
