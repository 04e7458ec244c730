# One library target per source folder. Sources are the folder's .cpp files; the include root is
# the project root, so includes read "engine/core/GameObject.h".
# Standard and maths headers nearly every file includes, parsed once per target (a release build
# took about a third less CPU time with them).
set(HUNTFIELD_COMMON_HEADERS <algorithm> <functional> <memory> <string> <string_view> <unordered_map> <vector>
    <glm/vec3.hpp> <glm/gtc/quaternion.hpp> <glm/mat4x4.hpp>)
set(HUNTFIELD_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports false array-bounds, string-overflow and restrict errors inside libstdc++'s std::string
    # copies once they are inlined at -O3 (fixed in GCC 13).
    list(APPEND HUNTFIELD_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 14 (the fuzz build's, and emscripten's in the browser build) misreads a coroutine as
    # endless recursion and warns about typeid of a dereferenced smart pointer (evaluated on
    # purpose): false alarms GCC does not raise.
    list(APPEND HUNTFIELD_WARNINGS -Wno-infinite-recursion -Wno-potentially-evaluated-expression)
endif()
if(EMSCRIPTEN)
    # And there only, deprecation warnings about glm's volatile operands and the experimental
    # coroutine support: false alarms too.
    list(APPEND HUNTFIELD_WARNINGS -Wno-deprecated-volatile -Wno-deprecated-experimental-coroutine)
endif()

# A source named Name.web.cpp is the browser's side of a platform seam and Name.native.cpp the
# other platforms': each build compiles its own side only.
function(huntfield_platform_sources out)
    if(EMSCRIPTEN)
        list(FILTER ${out} EXCLUDE REGEX "\\.native\\.cpp$")
    else()
        list(FILTER ${out} EXCLUDE REGEX "\\.web\\.cpp$")
    endif()
    set(${out} ${${out}} PARENT_SCOPE)
endfunction()

function(huntfield_library target dir)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    huntfield_platform_sources(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${HUNTFIELD_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_precompile_headers(${target} PRIVATE ${HUNTFIELD_COMMON_HEADERS})
    set_target_properties(${target} PROPERTIES HUNTFIELD_DIR ${dir})
    set_property(GLOBAL APPEND PROPERTY HUNTFIELD_LIBRARIES ${target})
endfunction()

# Writes every huntfield_library's folder, links and PUBLIC links to `file`, as CMake the include
# check (cmake/CheckLayers.cmake) reads: the targets' own links are the one record of which module
# may use which. Call it once every module and link is declared.
function(huntfield_write_module_links file)
    get_property(modules GLOBAL PROPERTY HUNTFIELD_LIBRARIES)
    set(text "# Written by huntfield_write_module_links at configure time.\nset(MODULES \"${modules}\")\n")
    foreach(module ${modules})
        get_target_property(dir ${module} HUNTFIELD_DIR)
        get_target_property(links ${module} LINK_LIBRARIES)
        get_target_property(public ${module} INTERFACE_LINK_LIBRARIES)
        if(NOT links)
            set(links "")
        endif()
        if(NOT public)
            set(public "")
        endif()
        # A static library's PRIVATE links reach its users only for linking, not for includes.
        list(FILTER public EXCLUDE REGEX "^\\$<LINK_ONLY:")
        string(APPEND text "set(DIR_${module} \"${dir}\")\n"
                           "set(LINKS_${module} \"${links}\")\n"
                           "set(PUBLIC_${module} \"${public}\")\n")
    endforeach()
    file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# A GoogleTest executable from every .cpp of a tests/ folder, each case its own ctest entry.
function(huntfield_test target dir)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(excluded ${HUNTFIELD_WEB_TEST_EXCLUDED_SOURCES})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_compile_options(${target} PRIVATE ${HUNTFIELD_WARNINGS})
    target_compile_definitions(${target} PRIVATE HUNTFIELD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(${target} PRIVATE ${HUNTFIELD_COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    set(filter)
    if(EMSCRIPTEN)
        # Under node (cmake/WebTests.cmake), without the tests the browser cannot run.
        target_compile_options(${target} PRIVATE ${HUNTFIELD_WEB_TEST_COMPILE_OPTIONS})
        target_link_options(${target} PRIVATE ${HUNTFIELD_WEB_TEST_LINK_OPTIONS})
        list(JOIN HUNTFIELD_WEB_TEST_EXCLUDED ":" excluded)
        set(filter TEST_FILTER "-${excluded}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${filter}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "HUNTFIELD_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()
