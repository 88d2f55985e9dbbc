# Compiler settings every target of the project shares.

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
# GCC 12 with -O3 reports -Wrestrict inside libstdc++'s own std::string code when a literal
# is prepended to a temporary string ("text" + std::move(s)): a false report about library
# code, at sites all over the tree. The warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(project_options INTERFACE -Wno-restrict)
endif()
# On in the presets and in CI; see NUMBRAWL_WERROR in the top-level CMakeLists.txt.
if(NUMBRAWL_WERROR)
    target_compile_options(project_options INTERFACE -Werror)
endif()
if(NUMBRAWL_SANITIZE)
    target_compile_options(project_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# numbrawl_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A library named after its folder; its headers are included as "engine/core/Scene.h".
function(numbrawl_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC project_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
