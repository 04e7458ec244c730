# Fails when a layer includes a header of a layer above it: engine/ may not include framework/,
# game/ or app/; framework/ may not include game/ or app/; game/ may not include app/.
# Run as a script: cmake -DROOT=<source dir> -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(forbidden_engine "framework|game|app")
set(forbidden_framework "game|app")
set(forbidden_game "app")
set(above_engine "framework/, game/ or app/")
set(above_framework "game/ or app/")
set(above_game "app/")

set(checked 0)
set(violations 0)
foreach(layer engine framework game)
    file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.inl"
         "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.cc")
    set(pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden_${layer}})/")
    foreach(source ${sources})
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "${pattern}")
        if(NOT includes)
            continue()
        endif()
        # The line number: count the line breaks before the include's first occurrence.
        file(READ "${source}" content)
        file(RELATIVE_PATH relative "${ROOT}" "${source}")
        foreach(include ${includes})
            string(FIND "${content}" "${include}" offset)
            string(SUBSTRING "${content}" 0 ${offset} before)
            string(REGEX MATCHALL "\n" breaks "${before}")
            list(LENGTH breaks line)
            math(EXPR line "${line} + 1")
            string(STRIP "${include}" include)
            message(SEND_ERROR "${relative}:${line}: ${include}: ${layer}/ may not include headers of "
                               "${above_${layer}} (dependencies point down only)")
            math(EXPR violations "${violations} + 1")
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "layering: ${violations} upward include(s) in ${checked} files")
endif()
message(STATUS "layering: ${checked} files checked, no upward includes")
