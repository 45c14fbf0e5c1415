# Every choice list of a screen, control or dialog is a Platform::ChoiceList
# (platform/ui/ChoiceList.h) and every tab strip a Platform::TabStrip
# (TabStrip.h), the places that keep the mouse wheel to the list the clerk
# is in and off the pages. shop_check_choice_lists_in(<root> <folder>...)
# reads the C++ sources under the given folders of <root> (platform/ left
# out: the shared classes live there) and fails on a plain QComboBox or
# QTabBar made there, naming the file and line: `new QComboBox`, a class
# derived from it, one made by make_unique or make_shared or held by value;
# the same for the other widgets the wheel turns (below), and a focus
# policy that lets the wheel give the focus. Holding, finding or casting to
# QComboBox* or QTabBar* stays allowed.
#
# The top CMakeLists.txt calls it on its folders at configure time; a test
# runs `cmake -DROOT=<tree> -DFOLDERS=<a,b,...> -P ChoiceListsShared.cmake`
# on the tree as it stands.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
endif()

# What the wheel would turn without the clerk in it: plain lists and tab
# strips, the widgets that hold one (a tab widget) and the wheel-turned
# number, date and slider boxes and Qt's own dialogs, none of which the
# screens use.
set(SHOP_WHEELED "(ComboBox|FontComboBox|TabBar|TabWidget|AbstractSpinBox|SpinBox|DoubleSpinBox|DateEdit|TimeEdit|DateTimeEdit|CalendarWidget|Slider|Dial|InputDialog|PrintDialog|PageSetupDialog|FileDialog|FontDialog|ColorDialog)")
# A line that may hold one (read further only then), and the ways of making
# one, each a pattern of its own (a CMake pattern holds few groups): made by
# new, derived from, made by make_unique or make_shared, held by value in a
# template or on its own, a static dialog of Qt's, the wheel's own focus.
set(SHOP_WHEELED_MAYBE "Q${SHOP_WHEELED}|Qt::WheelFocus")
set(SHOP_PLAIN_LIST_PATTERNS
  "new[ \t]+(::)?Q${SHOP_WHEELED}([^A-Za-z0-9_]|$)"
  "[:,][ \t]*(public|protected|private)?[ \t]*(virtual)?[ \t]*(::)?Q${SHOP_WHEELED}([^A-Za-z0-9_*&]|$)"
  "make_(unique|shared)<(::)?Q${SHOP_WHEELED}>"
  "<(::)?Q${SHOP_WHEELED}>[ \t]+[A-Za-z_]"
  "^[ \t]*(static[ \t]+)?(::)?Q${SHOP_WHEELED}[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[;({,]"
  "Q(InputDialog|FileDialog|FontDialog|ColorDialog)::get"
  "Qt::WheelFocus")

# The offending lines of one file as "<shown>:<line>: <text>".
function(_shop_plain_lists file shown out)
  file(READ "${file}" text)
  # One list element a line: the list separator and the brackets that
  # would hold it are kept out of the way while the lines are split.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "<semicolon>" ";" line "${line}")
    string(REPLACE "<open>" "[" line "${line}")
    string(REPLACE "<close>" "]" line "${line}")
    string(STRIP "${line}" stripped)
    if(stripped MATCHES "^//" OR NOT line MATCHES "${SHOP_WHEELED_MAYBE}")
      continue()
    endif()
    set(plain FALSE)
    foreach(pattern IN LISTS SHOP_PLAIN_LIST_PATTERNS)
      if(line MATCHES "${pattern}")
        set(plain TRUE)
        break()
      endif()
    endforeach()
    if(NOT plain)
      continue()
    endif()
    string(APPEND found "\n  ${shown}:${number}: ${stripped}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(shop_check_choice_lists_in root)
  set(failures "")
  foreach(folder IN LISTS ARGN)
    if(folder MATCHES "^platform(/|$)" OR NOT IS_DIRECTORY "${root}/${folder}")
      continue()
    endif()
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${root}/${folder}/*.cpp" "${root}/${folder}/*.h")
    list(SORT sources)
    foreach(file IN LISTS sources)
      # Most files hold no list at all: read line by line only those that may.
      file(STRINGS "${file}" maybe REGEX "${SHOP_WHEELED_MAYBE}")
      if(NOT maybe)
        continue()
      endif()
      file(RELATIVE_PATH shown "${root}" "${file}")
      _shop_plain_lists("${file}" "${shown}" found)
      string(APPEND failures "${found}")
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "A choice list is a Platform::ChoiceList and a tab strip a Platform::TabStrip (platform/ui), "
                        "so that the mouse wheel turns only the list the clerk is in and no page; make these "
                        "one:${failures}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "," ";" folders "${FOLDERS}")
  get_filename_component(root "${ROOT}" ABSOLUTE)
  shop_check_choice_lists_in("${root}" ${folders})
  message(STATUS "Every choice list and tab strip under ${FOLDERS} is the shared one")
endif()
