# SlipCustRead: the slip-side reads of the slip customer header (SlipCustB1),
# storage without widgets; the header control's library links it.
# Included from this folder's CMakeLists.txt.
shop_library(SlipCustRead
  SOURCES SlipCustB1.h SlipCustB1.cpp SlipCustB1Load.cpp
  PUBLIC_LIBS SaleTranLib CommonValues PlatformDb PlatformCore Qt6::Core
  PRIVATE_LIBS OutsideComponents CommonRuntime PlatformMessages)

# The reads against a database, per engine, with fixtures of plain rows.
shop_test(tst_slipcustread
  SOURCES tests/tst_SlipCustB1.cpp
  LIBS SlipCustRead SlipSaveLib ShopSchema PlatformDialogs ShopTestSupport OutsideComponents
  ENGINES sqlite pg)
# The slip save tests' doubles and pages, for slips written by the save.
target_include_directories(tst_slipcustread PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../save/tests)
shop_test(tst_slipcustclass
  SOURCES tests/tst_SlipCustB1Class.cpp
  LIBS SlipCustRead
  LABELS unit)
