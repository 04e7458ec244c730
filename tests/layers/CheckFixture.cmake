# Runs the include check (CHECK) on the fake tree in FIXTURE and fails unless the check fails with
# exactly the faults planted there: includes reached through a PUBLIC link pass, one through a
# dependency's PRIVATE link does not; a module's sources may include its internal/ headers, its
# public headers and other modules may not; a single-file library is compiled in one file.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DLINKS=${FIXTURE}/module-links.cmake -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "the check's report on the fake tree:\n${output}")
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with faults:\n${output}")
endif()
set(expected
    "engine/draw/Draw.cpp:5: #include \"engine/base/internal/Detail.h\": engine/base/internal/ is private to engine_base"
    "engine/draw/Draw.cpp:7: #include \"engine/secret/Secret.h\": engine_draw does not link engine_secret: link it in engine/draw/CMakeLists.txt"
    "engine/draw/Draw.cpp:8: #include \"framework/menu/Menu.h\": engine/ may not include headers of framework/"
    "engine/base/Base.h:2: #include \"engine/base/internal/Detail.h\": a public header of engine_base may not include its internal/ headers"
    "engine/secret: engine_secret links framework_menu of framework/, a layer above it"
    "module links form a cycle: game_a -> game_b -> game_a"
    "STB_IMAGE_IMPLEMENTATION is defined in engine/core/Core.cpp, engine/secret/Secret.cpp"
    "layering: 7 fault(s) in 11 files")
foreach(text ${expected})
    string(FIND "${output}" "${text}" at)
    if(at LESS 0)
        message(SEND_ERROR "not reported: ${text}")
    endif()
endforeach()
foreach(text "Core.h" "Base.cpp" "A.cpp")
    string(FIND "${output}" "${text}" at)
    if(at GREATER_EQUAL 0)
        message(SEND_ERROR "reported although allowed: ${text}")
    endif()
endforeach()
