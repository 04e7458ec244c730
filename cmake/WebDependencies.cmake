# The browser build's libraries: the ones compiled for wasm by scripts/setup --web (in its cache),
# the header-only ones from Debian's packages, and what Emscripten itself provides (WebGL 2,
# OpenAL over Web Audio). They stand under the same target names as the desktop's packages.
if(NOT HUNTFIELD_WEB_LIBRARIES)
    if(DEFINED ENV{HUNTFIELD_WEB_CACHE})
        set(web_cache $ENV{HUNTFIELD_WEB_CACHE})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(web_cache $ENV{XDG_CACHE_HOME}/huntfield-web)
    else()
        set(web_cache $ENV{HOME}/.cache/huntfield-web)
    endif()
    set(HUNTFIELD_WEB_LIBRARIES ${web_cache}/prefix CACHE PATH "Where scripts/setup --web installed the wasm libraries")
endif()
if(NOT EXISTS ${HUNTFIELD_WEB_LIBRARIES}/lib/libSDL2.a)
    message(FATAL_ERROR "No wasm libraries in ${HUNTFIELD_WEB_LIBRARIES}: run scripts/setup --web")
endif()
set(web_lib ${HUNTFIELD_WEB_LIBRARIES}/lib)
set(web_include ${HUNTFIELD_WEB_LIBRARIES}/include)

# Header-only libraries from the system's include folder, reached through links of their own
# folders only, so that the host's C library headers stay out of the wasm build.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder glm rapidjson nlohmann stb CLI)
    if(NOT EXISTS ${host_headers}/${folder})
        file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
    endif()
endforeach()

function(huntfield_web_target name)
    cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;LINK" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(ARG_INCLUDE)
        set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}")
    endif()
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_link_options(${name} INTERFACE ${ARG_LINK})
endfunction()

huntfield_web_target(glm::glm INCLUDE ${host_headers})
huntfield_web_target(PkgConfig::RAPIDJSON INCLUDE ${host_headers})
huntfield_web_target(nlohmann_json::nlohmann_json INCLUDE ${host_headers})
huntfield_web_target(CLI11::CLI11 INCLUDE ${host_headers})
huntfield_web_target(huntfield::stb INCLUDE ${host_headers})
huntfield_web_target(SDL2::SDL2 INCLUDE ${web_include} LIBS ${web_lib}/libSDL2.a)
huntfield_web_target(PkgConfig::BULLET INCLUDE ${web_include}/bullet
    LIBS ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
huntfield_web_target(SQLite::SQLite3 INCLUDE ${web_include} LIBS ${web_lib}/libsqlite3.a)
huntfield_web_target(PkgConfig::GLES LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
huntfield_web_target(PkgConfig::OPENAL LIBS openal)
huntfield_web_target(Threads::Threads)
# Sound files: SDL's WAV reader and stb_vorbis stand in for libsndfile (whose OGG support needs
# four more libraries); MD5 from libmd, as OpenSSL's libcrypto has no browser build.
set(HUNTFIELD_SOUND_FILE_LIBRARIES SDL2::SDL2 huntfield::stb)
set(HUNTFIELD_MD5_LIBRARY ${web_lib}/libmd.a)

# The toolchain bridges (engine/compat) come before the system headers; libc++abi's private
# type-info header after all of them.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/compat)
add_compile_options(-idirafter ${EMSCRIPTEN_ROOT_PATH}/system/lib/libcxxabi/src)
# Emscripten's linker runs Debian's acorn under the machine's node, which finds it only through
# NODE_PATH: set for every link, so that a build started without the preset links too.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# Exceptions as wasm's own instructions: smaller and faster than the JavaScript-based ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
