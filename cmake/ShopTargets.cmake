# Small helpers so that every deliverable and test is declared the same way.

# The Qt headers that nearly every file parses are compiled once per build
# folder and the result is reused by every target. The carrier is compiled
# with Qt Core's definitions only: GCC refuses a precompiled header in a file
# that lacks a macro the header was made with, but accepts extra ones, and
# none of the headers below looks at the QT_*_LIB macros (QtTest does, so it
# stays out).
option(SHOP_PCH "Precompile the common Qt headers once and reuse them in every target" ON)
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
endfunction()

# shop_test(<name> SOURCES ... LIBS ... LABELS unit|sqlite|pg|gui [TIMEOUT s])
# A Qt Test executable registered with CTest. GUI tests run offscreen.
function(shop_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  shop_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SHOP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
