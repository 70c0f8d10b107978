# The browser build (preset `web`, emscripten): the same libraries as the desktop under the same
# target names, but header-only and taken from a copy of their headers in the build folder, so
# nothing else of the build machine's /usr/include can reach the WebAssembly. Window, input and
# GL come from emscripten's html5.h and WebGL 2, sound from emscripten's own OpenAL.

set(SUDSVILLE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
set(web_header_sources
    /usr/include/glm
    /usr/include/nlohmann
    /usr/include/fmt
    /usr/include/spdlog
    /usr/include/tweeny
    /usr/include/stb
    /usr/include/rapidxml)
foreach(source IN LISTS web_header_sources)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "the web build needs the headers in ${source} (scripts/install-deps)")
    endif()
    file(COPY ${source} DESTINATION ${SUDSVILLE_WEB_INCLUDE})
endforeach()

function(sudsville_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${SUDSVILLE_WEB_INCLUDE} ${ARGN})
endfunction()

sudsville_web_library(glm::glm)
sudsville_web_library(nlohmann_json::nlohmann_json)
sudsville_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
sudsville_web_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
                                                    SPDLOG_NO_TLS SPDLOG_NO_THREAD_ID)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
# WebGL 2 through emscripten's GLES3 headers, and its OpenAL over Web Audio.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_libraries(OpenAL::OpenAL INTERFACE openal)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(ZLIB::ZLIB INTERFACE IMPORTED GLOBAL)

# The compilers look only in emscripten's own sysroot; a stray /usr/include on a command line
# (from a target that slipped through) stops the configure step.
function(sudsville_web_check_includes)
    foreach(target IN LISTS ARGN)
        get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
        foreach(dir IN LISTS dirs)
            if(dir MATCHES "^/usr/(local/)?include")
                message(FATAL_ERROR "${target} would compile against ${dir} in the web build")
            endif()
        endforeach()
    endforeach()
endfunction()

# <coroutine> for a libc++ that has only <experimental/coroutine> (web/include).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# emscripten's clang warns of things the desktop's gcc accepts: coroutines from
# <experimental/coroutine>, struct/class mixed in declarations (harmless off Windows), and the
# $0 arguments of emscripten's EM_ASM.
set(SUDSVILLE_WEB_WARNING_EXCEPTIONS -Wno-deprecated-experimental-coroutine -Wno-mismatched-tags
                                     -Wno-dollar-in-identifier-extension)

# The game throws and catches (the driver's errors, the storage's recoveries): real C++
# exceptions in the WebAssembly, not aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
