# SQLite and ICU for every target that uses them: numbrawl_sqlite and numbrawl_icu.
#
# They link the way the program being linked asks: as their archives for a program whose
# NUMBRAWL_LINK_STATIC property is on (the game, see NUMBRAWL_LINK_STATIC), as shared libraries
# for every other. A system without the archives links them shared everywhere.

find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)

find_library(NUMBRAWL_SQLITE3_ARCHIVE libsqlite3.a HINTS ${SQLITE3_LIBRARY_DIRS})
find_library(NUMBRAWL_ICUI18N_ARCHIVE libicui18n.a HINTS ${ICU_LIBRARY_DIRS})
find_library(NUMBRAWL_ICUUC_ARCHIVE libicuuc.a HINTS ${ICU_LIBRARY_DIRS})
find_library(NUMBRAWL_ICUDATA_ARCHIVE libicudata.a HINTS ${ICU_LIBRARY_DIRS})
if(NUMBRAWL_SQLITE3_ARCHIVE AND NUMBRAWL_ICUI18N_ARCHIVE AND NUMBRAWL_ICUUC_ARCHIVE
   AND NUMBRAWL_ICUDATA_ARCHIVE)
    set(_linked_static "$<BOOL:$<TARGET_PROPERTY:NUMBRAWL_LINK_STATIC>>")
else()
    set(_linked_static "0")
    if(NUMBRAWL_LINK_STATIC)
        message(STATUS "SQLite's or ICU's archive is missing: the game links them shared")
    endif()
endif()
add_library(numbrawl_sqlite INTERFACE)
target_include_directories(numbrawl_sqlite INTERFACE ${SQLITE3_INCLUDE_DIRS})
target_link_libraries(numbrawl_sqlite INTERFACE
    "$<${_linked_static}:${NUMBRAWL_SQLITE3_ARCHIVE}>" "$<${_linked_static}:m>"
    "$<$<NOT:${_linked_static}>:PkgConfig::SQLITE3>")
add_library(numbrawl_icu INTERFACE)
target_include_directories(numbrawl_icu INTERFACE ${ICU_INCLUDE_DIRS})
target_compile_options(numbrawl_icu INTERFACE ${ICU_CFLAGS_OTHER})
target_link_libraries(numbrawl_icu INTERFACE
    "$<${_linked_static}:${NUMBRAWL_ICUI18N_ARCHIVE}>"
    "$<${_linked_static}:${NUMBRAWL_ICUUC_ARCHIVE}>"
    "$<${_linked_static}:${NUMBRAWL_ICUDATA_ARCHIVE}>"
    "$<${_linked_static}:${CMAKE_DL_LIBS}>"
    "$<$<NOT:${_linked_static}>:PkgConfig::ICU>")
unset(_linked_static)
