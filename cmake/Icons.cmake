# The game's icon is drawn once, as assets/icons/sudsville.svg; rsvg-convert (librsvg2-bin)
# renders it at build time to the PNG sizes the desktop, the window and the browser ask for.
find_program(SUDSVILLE_RSVG_CONVERT rsvg-convert REQUIRED)
set(SUDSVILLE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icons/sudsville.svg)

# sudsville_icon_png(<output png> <size in pixels> [MASKABLE])
# A maskable icon (for home screens that cut it to a circle or a squircle) fills its whole square
# and keeps the drawing within the middle 80 %: the drawing is zoomed out and its background
# stretched to the edges (cmake/maskable_icon.cmake).
function(sudsville_icon_png output size)
    cmake_parse_arguments(ICON "MASKABLE" "" "" ${ARGN})
    set(source ${SUDSVILLE_ICON_SVG})
    set(steps)
    if(ICON_MASKABLE)
        get_filename_component(name ${output} NAME_WE)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.svg)
        set(steps COMMAND ${CMAKE_COMMAND} -DINPUT=${SUDSVILLE_ICON_SVG} -DOUTPUT=${source}
                          -P ${CMAKE_SOURCE_DIR}/cmake/maskable_icon.cmake)
    endif()
    add_custom_command(OUTPUT ${output}
        ${steps}
        COMMAND ${SUDSVILLE_RSVG_CONVERT} -w ${size} -h ${size} -o ${output} ${source}
        DEPENDS ${SUDSVILLE_ICON_SVG} ${CMAKE_SOURCE_DIR}/cmake/maskable_icon.cmake
        COMMENT "Rendering the icon at ${size} px"
        VERBATIM)
endfunction()
