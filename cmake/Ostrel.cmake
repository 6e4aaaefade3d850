# Shared build settings and helpers for every target of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The installation's layout: commands in bin/, the programs they start in libexec/ostrel/,
# data in share/ostrel/. Programs find each other from their own place through the relative
# path from bin/ to the helpers (platform/os/install_layout.h), so the installation can move.
include(GNUInstallDirs)
set(OSTREL_INSTALL_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/ostrel)
set(OSTREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/ostrel)
file(RELATIVE_PATH OSTREL_HELPER_FOLDER_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/ostrel)

add_library(ostrel_warnings INTERFACE)
target_compile_options(ostrel_warnings INTERFACE -Wall -Wextra)

if(OSTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every immediate subfolder of the current source folder that holds a CMakeLists.txt,
# so a new library or test folder only needs its own CMakeLists.txt.
function(ostrel_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ostrel_library(NAME SOURCES... [DEPS ...]) - a static library whose headers are included
# as "<folder>/<header>.h" relative to src/.
function(ostrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ostrel_warnings)
endfunction()

# ostrel_test(NAME SOURCES... [DEPS ...]) - a GoogleTest program registered with CTest.
# Each test process runs in fresh HOME/XDG/OSTREL_SYSROOT folders (see tests/support).
function(ostrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ostrel_test_main ostrel_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()
