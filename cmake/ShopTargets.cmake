# Small helpers so that every deliverable and test is declared the same way,
# and the build settings that keep a cold build of the whole system short.

# Unity builds: the sources of a target are compiled a few at a time as one
# translation unit, so the Qt headers are parsed and their inline code
# compiled once per batch instead of once per file. Names private to a file
# (static, anonymous namespace) must therefore differ between the sources of
# one target.
option(SHOP_UNITY "Compile the sources of each target in batches" ON)
set(SHOP_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")
if(SHOP_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SHOP_UNITY_BATCH})
endif()

# Line tables (-g1) are what the sanitizers' reports and a backtrace read;
# full debug information (SHOP_DEBUG_INFO=2) is for stepping in a debugger
# and doubles the size of every object file.
set(SHOP_DEBUG_INFO 1 CACHE STRING "Debug information of Debug and RelWithDebInfo builds: 0, 1 or 2")
foreach(config DEBUG RELWITHDEBINFO)
  string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " _shop_flags "${CMAKE_CXX_FLAGS_${config}}")
  set(CMAKE_CXX_FLAGS_${config} "${_shop_flags} -g${SHOP_DEBUG_INFO}")
endforeach()

# The fastest linker at hand: mold, then lld, else the compiler's default.
if(NOT DEFINED SHOP_LINKER)
  include(CheckLinkerFlag)
  set(SHOP_LINKER "")
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" _shop_have_${linker})
    if(_shop_have_${linker})
      set(SHOP_LINKER ${linker})
      break()
    endif()
  endforeach()
  set(SHOP_LINKER "${SHOP_LINKER}" CACHE STRING "Linker passed as -fuse-ld (empty: the compiler's default)")
endif()
if(SHOP_LINKER)
  add_link_options(-fuse-ld=${SHOP_LINKER})
endif()

# SHOP_PCH: the Qt headers that nearly every file parses are compiled once
# per build folder and the result is reused by every target. Off by default:
# the precompiled header is some 300 MB with debug information, loading it
# costs a file more than parsing the headers it needs (even a file that
# needs none), and a unity batch parses them once anyway. The carrier is
# compiled with Qt Core's definitions only: GCC refuses a precompiled header in a file
# that lacks a macro the header was made with, but accepts extra ones, and
# none of the headers below looks at the QT_*_LIB macros (QtTest does, so it
# stays out).
option(SHOP_PCH "Precompile the common Qt headers once and reuse them in every target" OFF)
if(SHOP_PCH AND NOT TARGET ShopQtPch)
  add_library(ShopQtPch OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch/ShopQtPch.cpp")
  target_link_libraries(ShopQtPch PRIVATE Qt6::Core)
  target_include_directories(ShopQtPch PRIVATE
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  set_target_properties(ShopQtPch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  target_precompile_headers(ShopQtPch PRIVATE
    <QtCore/QtCore>
    <QtGui/QKeyEvent>
    <QtGui/QClipboard>
    <QtWidgets/QApplication>
    <QtWidgets/QWidget>
    <QtWidgets/QLabel>
    <QtWidgets/QLineEdit>
    <QtWidgets/QPushButton>
    <QtWidgets/QVBoxLayout>)
endif()

# shop_use_pch(<target>): compile the target with the shared Qt headers.
function(shop_use_pch name)
  if(TARGET ShopQtPch)
    target_precompile_headers(${name} REUSE_FROM ShopQtPch)
  endif()
endfunction()

# shop_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose folder is its public include root.
function(shop_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  shop_use_pch(${name})
  # NAMING.md names every library (cmake/CheckNaming.cmake).
  set_property(GLOBAL APPEND PROPERTY SHOP_LIBRARIES ${name})
endfunction()

# shop_test(<name> SOURCES ... LIBS ... LABELS unit|sqlite|pg|gui [TIMEOUT s]
#           [ENGINES sqlite pg])
# A Qt Test executable registered with CTest. GUI tests run offscreen.
# With ENGINES the executable is built once and registered once per engine,
# as <name>_<engine>, labelled with the engine and told it by the variable
# SHOP_TEST_ENGINE (ShopTest::engineOfRun()): one compile and one link
# serve both engines.
function(shop_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENGINES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  shop_use_pch(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;SHOP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(NOT ARG_ENGINES)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()
  foreach(engine IN LISTS ARG_ENGINES)
    add_test(NAME ${name}_${engine} COMMAND ${name})
    set_tests_properties(${name}_${engine} PROPERTIES
      LABELS "${ARG_LABELS};${engine}"
      TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "${env};SHOP_TEST_ENGINE=${engine}")
  endforeach()
endfunction()

# shop_program(<target>): an executable a clerk or an administrator starts
# (not a test, benchmark or demo of one control). The target `programs`
# builds them all and nothing else: scripts/run.sh builds that much.
if(NOT TARGET programs)
  add_custom_target(programs)
endif()
function(shop_program name)
  add_dependencies(programs ${name})
endfunction()
