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
# Its window module (app/CMakeLists.txt) is installed in a library folder of its own, found the
# same way: sudsville/ in the library folder of the machine's architecture (lib/x86_64-linux-gnu
# on Debian, whatever the prefix), where Debian keeps a package's private libraries; outside the
# folders the dynamic loader searches, so that it is never found by name and the package needs
# no ldconfig call.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(SUDSVILLE_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/sudsville)
else()
    set(SUDSVILLE_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/sudsville)
endif()
file(RELATIVE_PATH installed_modules ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${SUDSVILLE_MODULE_DIR})
target_compile_definitions(sudsville_engine PRIVATE
    SUDSVILLE_INSTALLED_DATA="${installed_data}"
    SUDSVILLE_INSTALLED_MODULES="${installed_modules}"
    SUDSVILLE_WINDOW_MODULE="$<TARGET_FILE_NAME:sudsville_window_module>")
target_compile_definitions(sudsville_window_objects PRIVATE
    SUDSVILLE_WINDOW_ICON="${SUDSVILLE_PACKAGED_ICONS}/sudsville-128.png")

# `cmake --install`: the program in bin/, its window module in lib/ARCH/sudsville, its data in
# share/sudsville (the assets, the packaged fonts and the window's icon), and what the desktop
# reads to list it in its menus and software centre: the desktop entry, the icons in the hicolor
# theme and the AppStream metainfo.
set(SUDSVILLE_APP_ID com.example.sudsville)
set(SUDSVILLE_HOMEPAGE "https://www.example.com/sudsville/"
    CACHE STRING "The game's web page, named in its AppStream metainfo (https)")
set(SUDSVILLE_SCREENSHOT_URL "https://www.example.com/sudsville/screenshots"
    CACHE STRING "Where the screenshots named in the AppStream metainfo are published (https)")

install(TARGETS sudsville RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sudsville_window_module LIBRARY DESTINATION ${SUDSVILLE_MODULE_DIR})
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

# The Debian package, `cpack -G DEB` in a release build: the installation above with the
# package's documents (its copyright, the fonts' licence taken from the system's own package, and
# a changelog), its dependencies computed from the libraries the program links
# (dpkg-shlibdeps), the program stripped. scripts/check-deb builds and checks it.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/sudsville)
set(SUDSVILLE_MAINTAINER "Sudsville developers <maintainers@sudsville.example.com>"
    CACHE STRING "The package's maintainer, as Name <address>")
file(READ /usr/share/doc/fonts-dejavu-core/copyright font_copyright)
string(REGEX MATCH "\nFiles: \\*\n([^\n]|\n[^\n])*" font_paragraph "${font_copyright}")
if(NOT font_paragraph)
    message(FATAL_ERROR "no licence paragraph in /usr/share/doc/fonts-dejavu-core/copyright")
endif()
string(REPLACE "\nFiles: *\n" "Files: usr/share/sudsville/fonts/*\n" font_paragraph
       "${font_paragraph}")
string(TIMESTAMP copyright_year "%Y" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Sudsville\n\n"
     "Files: *\n"
     "Copyright: ${copyright_year} The Sudsville developers\n"
     "License: proprietary\n"
     " All rights reserved.\n\n"
     "${font_paragraph}\n")
# A native package's changelog, from the metainfo's release notes of this version.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/changelog
     "sudsville (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * The first release: the whole town of twelve districts to wash and sell.\n\n"
     " -- ${SUDSVILLE_MAINTAINER}  Sat, 26 Dec 2026 12:00:00 +0000\n")
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME sudsville)
set(CPACK_PACKAGE_VENDOR "The Sudsville developers")
set(CPACK_PACKAGE_CONTACT "${SUDSVILLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game about washing houses")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A dirty building stands on a platform; you sweep a spray nozzle over it, foam\n"
    "first, then water, until its fresh colours show. Every clean building is sold\n"
    "through a few offers, and a district map of twelve districts shows what you\n"
    "can buy next.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY sudsville)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUDSVILLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games in /usr/games (its policy, which lintian holds a package of section games
# to): the package's own install moves the program there, level with bin/, so that it still
# finds its data at the same place relative to itself.
set(CPACK_CUSTOM_INSTALL_VARIABLES SUDSVILLE_PROGRAM_IN_GAMES=TRUE)
install(CODE "set(program_dir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
if(SUDSVILLE_PROGRAM_IN_GAMES)
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(MAKE_DIRECTORY "${root}/games")
    file(RENAME "${root}/${program_dir}/sudsville" "${root}/games/sudsville")
    file(GLOB left "${root}/${program_dir}/*")
    if(NOT left)
        file(REMOVE_RECURSE "${root}/${program_dir}")
    endif()
endif()
]])
include(CPack)
