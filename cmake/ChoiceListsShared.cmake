# Every choice list of a screen, control or dialog is a Platform::ChoiceList
# (platform/ui/ChoiceList.h) and every tab strip a Platform::TabStrip
# (TabStrip.h), the places that keep the mouse wheel to the list the clerk
# is in and off the pages. shop_check_choice_lists_in(<root> <folder>...)
# reads the C++ sources and forms (.ui) under the given folders of <root>
# (platform/ui left out: the shared classes live there) and fails on a
# plain QComboBox or QTabBar made there, naming the file and line: `new
# QComboBox` (placement new too), a wrapper template made around it, a
# class derived from it or from a wrapper of it, one made by a smart
# pointer's factory (make_unique, make_shared, QSharedPointer::create) or
# as a temporary, or held by value (alone, in an array or a container, or
# after a pointer in one declaration; at a line's start or after a brace
# or another statement), another name for it or its wrapper (using,
# typedef, #define), its class name in a string (a form's widget, a
# factory's name); the same for the other widgets the wheel turns
# (below); and a focus policy that lets the wheel give the focus, is made
# from a number or is set by name. A Qt dialog (the print dialog) is made
# only in a file that calls Platform::KeepWheelToFocus in its code (within
# namespace Platform, without the prefix), which brings the dialog and
# all it makes later under the same rule. Holding (also through a smart
# pointer), finding, sizing or casting to QComboBox* or QTabBar* stays
# allowed, and so do asking whether a widget is one (inherits,
# is_base_of, derived_from), comparing with or masking the wheel's focus,
# comparing a class name, and comments. A line read alone cannot tell a
# factory template making one (`make<QComboBox>(parent)`) from one
# finding one (`get<QComboBox>("name")`), nor see a name pasted by a
# macro or a comment marker within a string.
#
# The top CMakeLists.txt calls it on its folders at configure time; a test
# runs `cmake -DROOT=<tree> -DFOLDERS=<a,b,...> -P ChoiceListsShared.cmake`
# on the tree as it stands.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
endif()

# What the wheel would turn without the clerk in it: plain lists and tab
# strips, the widgets that hold one (a tab widget) and the wheel-turned
# number, date and slider boxes, none of which the screens use; and Qt's
# own dialogs, which hold such widgets.
set(SHOP_WHEELED_WIDGETS "ComboBox|FontComboBox|TabBar|TabWidget|AbstractSpinBox|SpinBox|DoubleSpinBox|DateEdit|TimeEdit|DateTimeEdit|CalendarWidget|Slider|Dial|PrintPreviewWidget")
set(SHOP_QT_DIALOGS "InputDialog|PrintDialog|PageSetupDialog|PrintPreviewDialog|FileDialog|FontDialog|ColorDialog")
# A line that may hold one (read further only then).
set(SHOP_WHEELED_MAYBE "Q(${SHOP_WHEELED_WIDGETS}|${SHOP_QT_DIALOGS})|WheelFocus|Qt::FocusPolicy|\"focusPolicy\"")

# The ways of making one of `names`, each a pattern of its own (a CMake
# pattern holds few groups): made by new, also as the argument of a
# template made by new (a wrapper around it); derived from it or from a
# wrapper around it (a scope `Q...::` after a colon is a value, not a
# base); made by make_unique or make_shared, alone or wrapped; held by value in a template, on its own,
# in an array or after a pointer of the same declaration (`QComboBox* a,
# b;`), also after a `{` or `;` within the line; another name given to it
# or to a wrapper around it (using, typedef, #define), under which it
# could be made unseen; made as a temporary (`QComboBox(parent)`, the
# class right before a bracket); its class name in a string, as a
# factory or a form (.ui) makes it by name.
function(_shop_making_patterns names out)
  set(q "(::)?Q(${names})")
  set(quals "((static|mutable|inline|thread_local|const)[ \t]+)*")
  set(made "new([ \t]+|[ \t]*\\([^()]*\\)[ \t]*)")
  set(start "(^|[{;])[ \t]*")
  set(${out}
    "${made}${q}([^A-Za-z0-9_]|$)"
    "${made}[A-Za-z_:][A-Za-z0-9_:]*[ \t]*<([^;]*[<,( \t])?${q}[ \t]*[>,]"
    "[:,][ \t]*(public|protected|private)?[ \t]*(virtual)?[ \t]*${q}([ \t]*[^A-Za-z0-9_*&: \t]|[ \t]*$|[ \t]+[A-Za-z_])"
    "(class|struct)[^;]*[:,][ \t]*(public|protected|private)?[ \t]*(virtual)?[ \t]*[A-Za-z_:][A-Za-z0-9_:]*[ \t]*<([^;]*[<,( \t])?${q}[ \t]*[>,]"
    "(make_(unique|shared)(_for_overwrite)?|allocate_shared)<([A-Za-z_:][A-Za-z0-9_:]*<)?${q}[ \t]*[>,]"
    "<([^;<>]*,)?[ \t]*${q}[ \t]*(,[^;<>]*)?>+[ \t]+[A-Za-z_]"
    "${start}${quals}${q}[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*([;({,]|\\[[^;]*\\])"
    "${start}${quals}${q}[ \t]*[*&][ \t]*[A-Za-z_][A-Za-z0-9_]*([ \t]*=[ \t]*[A-Za-z0-9_:]+)?([ \t]*,[ \t]*[*&]+[ \t]*[A-Za-z_][A-Za-z0-9_]*)*[ \t]*,[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*([;,=({]|\\[[^;]*\\])"
    "using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*(const[ \t]+)?${q}([^A-Za-z0-9_*&:]|$)"
    "using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*(const[ \t]+)?[A-Za-z_:][A-Za-z0-9_:]*[ \t]*<([^;]*[<,( \t])?${q}[ \t]*[>,]"
    "(^|[^A-Za-z0-9_:\"])${q}[ \t]*\\("
    "typedef[ \t]+(const[ \t]+)?${q}[ \t]+[A-Za-z_]"
    "^[ \t]*#[ \t]*define[ \t].*[^A-Za-z0-9_]${q}[ \t]*([^A-Za-z0-9_*&: \t]|$)"
    "\"Q(${names})\""
    PARENT_SCOPE)
endfunction()
# Ways that are wrong whatever the file holds: Qt's static dialogs (no
# dialog to bring under the rule), the wheel's own focus (also by its
# enum's scope or bare after `using enum`), and a focus
# policy made from a number or cast, which may be the wheel's.
set(SHOP_ALWAYS_PATTERNS
  "Q(InputDialog|FileDialog|FontDialog|ColorDialog)::(get|saveFileContent)"
  "(^|[^A-Za-z0-9_])WheelFocus([^A-Za-z0-9_]|$)"
  "Qt::FocusPolicy[ \t]*[({]"
  "_cast[ \t]*<[ \t]*(::)?Qt::FocusPolicy[ \t]*>"
  "\\([ \t]*(::)?Qt::FocusPolicy[ \t]*\\)"
  "\"focusPolicy\"[ \t]*,")
_shop_making_patterns("${SHOP_WHEELED_WIDGETS}|${SHOP_QT_DIALOGS}" SHOP_PLAIN_LIST_PATTERNS)
list(APPEND SHOP_PLAIN_LIST_PATTERNS ${SHOP_ALWAYS_PATTERNS})
# A file that brings its dialog under the rule (Platform::KeepWheelToFocus,
# which also covers what the dialog makes later, such as the print
# dialog's Properties window) may make a Qt dialog; never a plain widget.
_shop_making_patterns("${SHOP_WHEELED_WIDGETS}" SHOP_PLAIN_WIDGET_PATTERNS)
list(APPEND SHOP_PLAIN_WIDGET_PATTERNS ${SHOP_ALWAYS_PATTERNS})

# The offending lines of one file as "<shown>:<line>: <text>". A making
# may be split over two lines (`new` at the end of one, the class on the
# next): each line is read also after the one before it.
function(_shop_plain_lists file shown out)
  file(READ "${file}" text)
  # A Qt dialog's line is kept aside until the end: only a call in code
  # (Platform::, or none within namespace Platform) lets the file make one.
  set(keeps FALSE)
  set(in_platform FALSE)
  # One list element a line: the list separator and the brackets that
  # would hold it are kept out of the way while the lines are split.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found "")
  set(number 0)
  set(cxx TRUE)
  if(file MATCHES "\\.ui$")
    set(cxx FALSE)
  endif()
  set(in_comment FALSE)
  set(before "")           # the line before, when it is left open and was not refused
  set(before_maybe FALSE)  # it may hold a part of a making
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "<semicolon>" ";" line "${line}")
    string(REPLACE "<open>" "[" line "${line}")
    string(REPLACE "<close>" "]" line "${line}")
    string(STRIP "${line}" stripped)
    if(cxx AND (in_comment OR line MATCHES "/[*/]"))
      # Comments make nothing: a block comment's lines, a block comment
      # within a line, and a line's end after // (one holding a quote may
      # be in a string, and is read).
      if(in_comment)
        if(NOT line MATCHES "\\*/")
          continue()
        endif()
        string(REGEX REPLACE "^([^*]|\\*+[^*/])*\\*+/" "" line "${line}")
        set(in_comment FALSE)
      endif()
      string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
      string(REGEX REPLACE "//[^\"]*$" "" line "${line}")
      if(line MATCHES "/\\*[^\"]*$")
        string(REGEX REPLACE "/\\*[^\"]*$" "" line "${line}")
        set(in_comment TRUE)
      endif()
    endif()
    string(STRIP "${line}" code)
    if(code STREQUAL "" OR code MATCHES "^//")
      continue()
    endif()
    if(line MATCHES "KeepWheelToFocus|namespace")
      if(line MATCHES "Platform::KeepWheelToFocus[ \t]*\\("
         OR (in_platform AND line MATCHES "(^|[^A-Za-z0-9_:])KeepWheelToFocus[ \t]*\\("))
        set(keeps TRUE)
      endif()
      if(line MATCHES "namespace[ \t]+Platform([^A-Za-z0-9_]|$)")
        set(in_platform TRUE)
      endif()
    endif()
    set(maybe FALSE)
    if(line MATCHES "${SHOP_WHEELED_MAYBE}")
      # A comparison with the wheel's focus, or a mask of it, reads a
      # policy and sets none; nor does comparing a class name.
      set(wheel "((::)?Qt::)?(FocusPolicy::)?WheelFocus")
      string(REGEX REPLACE "[=!]=[ \t]*${wheel}|${wheel}[ \t]*[=!]=" "" line "${line}")
      string(REGEX REPLACE "(^|[^&])&[ \t]*${wheel}" "\\1" line "${line}")
      string(REGEX REPLACE "${wheel}[ \t]*&([^&]|$)" "\\4" line "${line}")
      string(REGEX REPLACE "(strcmp[ \t]*\\(([^;\"]*,)?|[=!]=[ \t]*([A-Za-z0-9_:]+[ \t]*\\()?)[ \t]*\"Q[A-Za-z0-9_]*\"" "\\1\"\"" line "${line}")
      string(REGEX REPLACE "\"Q[A-Za-z0-9_]*\"([ \t)]*[=!]=)" "\"\"\\1" line "${line}")
      # A smart pointer's own factory makes one as new does.
      string(REGEX REPLACE "QSharedPointer[ \t]*<[ \t]*((::)?Q[A-Za-z0-9_]*)[ \t]*>[ \t]*::[ \t]*create[ \t]*\\(" "new \\1(" line "${line}")
      # Nor does holding one through a smart pointer, asking whether a
      # widget is one, or relating the classes.
      string(REGEX REPLACE "(QPointer|QScopedPointer|QSharedPointer|QWeakPointer|unique_ptr|shared_ptr|weak_ptr)[ \t]*<[ \t]*(::)?Q[A-Za-z0-9_]*[ \t]*([,>])"
             "\\1<held\\3" line "${line}")
      string(REGEX REPLACE "inherits[ \t]*\\([ \t]*\"[A-Za-z0-9_:]*\"" "inherits(\"\"" line "${line}")
      string(REGEX REPLACE "(is_base_of(_v)?|derived_from)[ \t]*<[^;<>]*>" "\\1<>" line "${line}")
      if(line MATCHES "${SHOP_WHEELED_MAYBE}")
        set(maybe TRUE)
      endif()
    endif()
    string(STRIP "${line}" read)
    set(plain FALSE)
    if(maybe OR before_maybe)
      foreach(pattern IN LISTS SHOP_PLAIN_LIST_PATTERNS)
        if(line MATCHES "${pattern}" OR (NOT before STREQUAL "" AND "${before} ${read}" MATCHES "${pattern}"))
          set(plain TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(plain)
      # A Qt dialog only, or a plain widget too?
      set(dialog "<dialog>")
      foreach(pattern IN LISTS SHOP_PLAIN_WIDGET_PATTERNS)
        if(line MATCHES "${pattern}" OR (NOT before STREQUAL "" AND "${before} ${read}" MATCHES "${pattern}"))
          set(dialog "")
          break()
        endif()
      endforeach()
      string(APPEND found "\n${dialog}  ${shown}:${number}: ${stripped}")
    endif()
    # Only a line left open (not a directive, not ended by ; or a brace)
    # goes on into the next.
    if(plain OR read MATCHES "^#|[;{}]$")
      set(before "")
    else()
      set(before "${line}")
    endif()
    set(before_maybe ${maybe})
  endforeach()
  if(keeps)
    string(REGEX REPLACE "\n<dialog>[^\n]*" "" found "${found}")
  else()
    string(REPLACE "\n<dialog>" "\n" found "${found}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(shop_check_choice_lists_in root)
  set(failures "")
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${root}/${folder}")
      continue()
    endif()
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${root}/${folder}/*.cpp" "${root}/${folder}/*.h"
         "${root}/${folder}/*.ui")
    list(SORT sources)
    foreach(file IN LISTS sources)
      file(RELATIVE_PATH shown "${root}" "${file}")
      # The shared classes themselves, and their tests beside them.
      if(shown MATCHES "^platform/ui/")
        continue()
      endif()
      # Most files hold no list at all: read line by line only those that may.
      file(STRINGS "${file}" maybe REGEX "${SHOP_WHEELED_MAYBE}")
      if(NOT maybe)
        continue()
      endif()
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
