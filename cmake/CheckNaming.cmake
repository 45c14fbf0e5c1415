# cmake -DNAMING=<NAMING.md> -DLIBRARIES=<a,b,...> -P CheckNaming.cmake
# Fails when a library of the build is not named (in backticks) in
# NAMING.md: every library says there what it is and which classes it holds.
file(READ "${NAMING}" text)
string(REPLACE "," ";" libraries "${LIBRARIES}")
set(missing "")
foreach(library IN LISTS libraries)
  string(FIND "${text}" "`${library}`" at)
  if(at EQUAL -1)
    list(APPEND missing "${library}")
  endif()
endforeach()
if(missing)
  string(REPLACE ";" ", " missing "${missing}")
  message(FATAL_ERROR "NAMING.md does not name these libraries: ${missing}")
endif()
list(LENGTH libraries count)
message(STATUS "NAMING.md names all ${count} libraries")
