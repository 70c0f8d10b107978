# The desktop game as an installed application: the icons rendered from the game's drawing, and
# where `cmake --install` puts the program and its data by the freedesktop rules.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/Icons.cmake)

# The icon sizes of the hicolor theme the game installs; the window takes the 128 px one.
set(SUDSVILLE_ICON_SIZES 48 128 256 512)
set(SUDSVILLE_PACKAGED_ICONS ${CMAKE_BINARY_DIR}/assets/icons)
set(icon_pngs)
foreach(size IN LISTS SUDSVILLE_ICON_SIZES)
    sudsville_icon_png(${SUDSVILLE_PACKAGED_ICONS}/sudsville-${size}.png ${size})
    list(APPEND icon_pngs ${SUDSVILLE_PACKAGED_ICONS}/sudsville-${size}.png)
endforeach()
add_custom_target(sudsville_icons ALL DEPENDS ${icon_pngs})
add_dependencies(sudsville_engine sudsville_icons)

# The installed program finds its data relative to itself (../share/sudsville by default), so an
# installation can be moved or unpacked anywhere; a build-tree program uses the tree's own.
file(RELATIVE_PATH installed_data ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/sudsville)
target_compile_definitions(sudsville_engine PRIVATE
    SUDSVILLE_INSTALLED_DATA="${installed_data}"
    SUDSVILLE_WINDOW_ICON="${SUDSVILLE_PACKAGED_ICONS}/sudsville-128.png")

# `cmake --install`: the program in bin/, its data in share/sudsville (the assets, the packaged
# fonts and the window's icon), and what the desktop reads to list it in its menus and software
# centre: the desktop entry, the icons in the hicolor theme and the AppStream metainfo.
set(SUDSVILLE_APP_ID com.example.sudsville)
set(SUDSVILLE_HOMEPAGE "https://www.example.com/sudsville/"
    CACHE STRING "The game's web page, named in its AppStream metainfo (https)")
set(SUDSVILLE_SCREENSHOT_URL "https://www.example.com/sudsville/screenshots"
    CACHE STRING "Where the screenshots named in the AppStream metainfo are published (https)")

install(TARGETS sudsville RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ ${CMAKE_BINARY_DIR}/assets/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/sudsville
        PATTERN README.md EXCLUDE)
foreach(size IN LISTS SUDSVILLE_ICON_SIZES)
    install(FILES ${SUDSVILLE_PACKAGED_ICONS}/sudsville-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME sudsville.png)
endforeach()
install(FILES ${SUDSVILLE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${SUDSVILLE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The metainfo's screenshots are those scripts/screenshots takes of the game, by their captions.
set(SUDSVILLE_METAINFO_SCREENSHOTS "")
set(kind " type=\"default\"")
foreach(shot "foam;Foam covers the dirty house" "wash;The water rinses the foam off"
             "finish;The clean house in its fresh colours" "offer;A buyer's offer for the house"
             "map;The district map with the next buildings to buy")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    string(APPEND SUDSVILLE_METAINFO_SCREENSHOTS
           "    <screenshot${kind}>\n"
           "      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"390\" height=\"844\">"
           "${SUDSVILLE_SCREENSHOT_URL}/${name}.png</image>\n"
           "    </screenshot>\n")
    set(kind "")
endforeach()
string(STRIP "${SUDSVILLE_METAINFO_SCREENSHOTS}" SUDSVILLE_METAINFO_SCREENSHOTS)
set(SUDSVILLE_METAINFO_SCREENSHOTS "    ${SUDSVILLE_METAINFO_SCREENSHOTS}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/${SUDSVILLE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${SUDSVILLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SUDSVILLE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Installs into a scratch folder, validates the desktop entry and the metainfo as the desktop's
# own tools do, and plays the installed game from there.
add_test(NAME install COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR})
set_tests_properties(install PROPERTIES LABELS "install" TIMEOUT 300)
