# Storage code (readers, writers, models, the exchange, the search views,
# the stock link, the slip save and what they stand on) never needs the
# widget toolkit: it reports through the message service's interface, whose
# Qt dialogs only programs and screens link. shop_check_storage_links()
# walks the link libraries of every storage target, through every library
# they reach, and fails the configure when one reaches a forbidden target,
# naming the path that does.

set(SHOP_STORAGE_TARGETS
  CustLookupLib CustUpdateLib CustStoreLib CustSendLib CondViewLib SubLinkLib
  SlipSaveLib SaleTranLib GoodsPickRead SlipCustRead SlipRosterSearch
  VisitSlipRead VoucherRead ListPrintRead PlatformReportRows ReceptionRecords
  CommonRuntime OutsideComponents PlatformMessages PlatformDb PlatformCore
  CommonValues ShopSchema CustEntryRecords SlipRecords MasterRecords
  PettyCashRecords CustSearchRecords HitListSearch NameMergeRecords FreeItemDefs)
set(SHOP_STORAGE_FORBIDDEN Qt6::Widgets Qt6::PrintSupport)

# The targets named in one link item: a plain name, or one inside a
# generator expression such as $<LINK_ONLY:name>.
function(_shop_link_item_targets item out)
  set(found "")
  string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" words "${item}")
  foreach(word IN LISTS words)
    if(TARGET "${word}")
      get_target_property(aliased "${word}" ALIASED_TARGET)
      if(aliased)
        set(word "${aliased}")
      endif()
      list(APPEND found "${word}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets <out> to the path "a -> b -> ... -> forbidden" from <target> to the
# first forbidden target it reaches, or to the empty text.
function(shop_find_forbidden_link target out)
  # Paths are kept in variables named after the target (made an identifier).
  string(MAKE_C_IDENTIFIER "${target}" key)
  set(path_of_${key} "${target}")
  set(queue "${target}")
  set(seen "${target}")
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" current_key)
    set(items "")
    get_target_property(type "${current}" TYPE)
    get_target_property(imported "${current}" IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own "${current}" LINK_LIBRARIES)
      if(own)
        list(APPEND items ${own})
      endif()
    endif()
    get_target_property(iface "${current}" INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND items ${iface})
    endif()
    foreach(item IN LISTS items)
      _shop_link_item_targets("${item}" deps)
      foreach(dep IN LISTS deps)
        if(dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen "${dep}")
        string(MAKE_C_IDENTIFIER "${dep}" key)
        set(path_of_${key} "${path_of_${current_key}} -> ${dep}")
        if(dep IN_LIST SHOP_STORAGE_FORBIDDEN)
          set(${out} "${path_of_${key}}" PARENT_SCOPE)
          return()
        endif()
        list(APPEND queue "${dep}")
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(shop_check_storage_links)
  set(failures "")
  foreach(target IN LISTS SHOP_STORAGE_TARGETS)
    if(NOT TARGET ${target})
      continue()  # a folder left out by SHOP_ONLY
    endif()
    shop_find_forbidden_link(${target} path)
    if(path)
      string(APPEND failures "\n  ${path}")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "Storage code must not link the widget toolkit; these storage targets reach it:"
                        "${failures}\nReport through MessageService (PlatformMessages), and link the Qt "
                        "dialogs (PlatformDialogs, ProgramRuntime) from programs and screens only.")
  endif()
endfunction()
