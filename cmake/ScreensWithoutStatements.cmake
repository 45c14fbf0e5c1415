# The mirror of StorageWithoutWidgets.cmake: a screen, control or report
# reaches the database only through a record library. Every library or
# program that links the widget toolkit (tests and benchmarks aside) is a
# screen library; shop_check_screen_statements() reads its source files and
# fails the configure on anything that builds or runs a statement there:
# a recordset or command, an Execute or Query call, the value renderer, the
# engine's own layer, or a statement text. Holding and passing a connection,
# opening it, and beginning, committing or rolling back a transaction on it
# stay allowed: those are the screen's where the program puts them.

set(SHOP_SCREEN_STATEMENT_PATTERNS
  "Recordset"
  "Ado::Command"
  "[.>]Execute(Native)?\\("
  "[.>]Query\\("
  "callDatabaseFunction"
  "Sql::[A-Z][A-Za-z]*\\("
  "#include [<\"](db/)?(SqlValue|Backend|Engine|Dialect|StatementShape|TranslationCache)\\.h"
  "\"[ (]*(SELECT|INSERT INTO|UPDATE|DELETE FROM|select|insert into|update|delete from) ")

# Every target declared in <dir> and the folders below it.
function(_shop_targets_below dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _shop_targets_below("${sub}" more)
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(shop_check_screen_statements)
  _shop_targets_below("${CMAKE_SOURCE_DIR}" targets)
  set(failures "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(target MATCHES "^(tst_|bench_)" OR rel MATCHES "(^|/)(tests|bench|conformance)(/|$)")
      continue()
    endif()
    # Only the targets that reach the widget toolkit are screens.
    set(SHOP_STORAGE_FORBIDDEN Qt6::Widgets Qt6::PrintSupport)
    shop_find_forbidden_link(${target} path)
    if(NOT path)
      continue()
    endif()
    # The listed sources, and the header beside each source file.
    get_target_property(listed ${target} SOURCES)
    set(sources "")
    foreach(source IN LISTS listed)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      list(APPEND sources "${source}")
      if(source MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
        list(APPEND sources "${header}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    foreach(source IN LISTS sources)
      if(IS_ABSOLUTE "${source}")
        set(file "${source}")
      else()
        set(file "${dir}/${source}")
      endif()
      if(NOT EXISTS "${file}")
        continue()
      endif()
      set(hits "")
      foreach(pattern IN LISTS SHOP_SCREEN_STATEMENT_PATTERNS)
        file(STRINGS "${file}" found REGEX "${pattern}")
        list(APPEND hits ${found})
      endforeach()
      list(REMOVE_DUPLICATES hits)
      foreach(hit IN LISTS hits)
        string(STRIP "${hit}" hit)
        if(hit MATCHES "^//")
          continue()
        endif()
        file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${file}")
        string(APPEND failures "\n  ${target}: ${shown}: ${hit}")
      endforeach()
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "Screens, controls and reports must not build or run statements; move these "
                      "into the record library of their kind and call it:${failures}")
  endif()
endfunction()
