# One library per layer, made of every .cpp below the layer's folder, and one test program made
# of the layer's foo_test.cpp files. New files join their layer without touching any CMake file.

function(sudsville_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Woverloaded-virtual)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Names kept for the compiler and the standard library (_Upper, __twice, ...): clang's
        # own check, which costs nothing beside the compile (clang-tidy's walks every name in
        # the standard headers).
        target_compile_options(${target} PRIVATE -Wreserved-identifier)
    endif()
    if(SUDSVILLE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(EMSCRIPTEN)
        target_compile_options(${target} PRIVATE ${SUDSVILLE_WEB_WARNING_EXCEPTIONS})
    endif()
endfunction()

# sudsville_layer(NAME <name> DIR <folder> [EXCLUDE <regex>] [DEPS <targets>...]
#                 [TEST_DEPS <targets>...])
# Defines the library sudsville_<name> and, when the folder has tests, <name>_tests. Sources
# matching EXCLUDE (programs of their own, such as generators) stay out of both.
function(sudsville_layer)
    cmake_parse_arguments(L "" "NAME;DIR;EXCLUDE" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
    if(L_EXCLUDE)
        list(FILTER all_sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    set(sources ${all_sources})
    set(tests ${all_sources})
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    list(FILTER tests INCLUDE REGEX "_test\\.cpp$")

    set(lib sudsville_${L_NAME})
    if(sources)
        add_library(${lib} STATIC ${sources})
        target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
        target_link_libraries(${lib} PUBLIC ${L_DEPS})
        sudsville_warnings(${lib})
    else()
        add_library(${lib} INTERFACE)
        target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
        target_link_libraries(${lib} INTERFACE ${L_DEPS})
    endif()

    if(tests AND NOT EMSCRIPTEN)
        set(test_exe ${L_NAME}_tests)
        add_executable(${test_exe} ${tests})
        target_link_libraries(${test_exe} PRIVATE ${lib} ${L_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
        sudsville_warnings(${test_exe})
        gtest_discover_tests(${test_exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${L_NAME})
    endif()
endfunction()
