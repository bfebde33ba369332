# The Debian package of the application (`make package`): the executable, the shipped content
# and the packed demo books, a desktop entry with its icons, AppStream metainfo with pictures of
# the tour, a manual page made from `tales --help`, and the packages it needs at run time.
include(GNUInstallDirs)
# Packing installs what the build made; the Makefile builds only what the package holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Folders the install makes are readable by all, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TALES_SCREENSHOT_URL "https://tales.example.org/screenshots/" CACHE STRING
    "Where the package's screenshots (shipped in share/tales/screenshots) are published")
set(TALES_APP_ID org.tales.Tales)

find_program(TALES_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TALES_HELP2MAN help2man REQUIRED)
find_program(TALES_GZIP gzip REQUIRED)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/package-files)
set(made_files)

# The icon, drawn for the application, and its pictures at the sizes desktops ask for.
set(icon ${packaging}/${TALES_APP_ID}.svg)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  set(picture ${made}/icons/${size}x${size}/${TALES_APP_ID}.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${made}/icons/${size}x${size}
    COMMAND ${TALES_RSVG_CONVERT} -w ${size} -h ${size} -o ${picture} ${icon}
    DEPENDS ${icon} VERBATIM)
  list(APPEND made_files ${picture})
  install(FILES ${picture} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page: the overview and then every command's own help.
set(man_commands ${made}/commands.h2m)
set(man_page ${made}/tales.1)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${packaging}/man-commands.sh $<TARGET_FILE:tales> ${man_commands}
  COMMAND ${TALES_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
          "--name=interactive picture books and games for children"
          --include=${man_commands} --output=${man_page} $<TARGET_FILE:tales>
  COMMAND ${TALES_GZIP} -9nf ${man_page}
  DEPENDS tales ${packaging}/man-commands.sh VERBATIM)
list(APPEND made_files ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Pictures of the demo tour, for software centres.
set(screenshots ${made}/screenshots)
add_custom_command(OUTPUT ${screenshots}/menu.png ${screenshots}/tale.png ${screenshots}/tree.png
  COMMAND ${packaging}/tour-screenshots.sh $<TARGET_FILE:tales> ${PROJECT_SOURCE_DIR}/content
          ${CMAKE_BINARY_DIR}/demo-content ${screenshots}
  DEPENDS tales tales_demo_content ${CMAKE_BINARY_DIR}/demo-content/catalog.json
          ${PROJECT_SOURCE_DIR}/content/tour.txt ${packaging}/tour-screenshots.sh
  COMMENT "Taking the package's screenshots in the demo tour" VERBATIM)
list(APPEND made_files ${screenshots}/menu.png)
install(DIRECTORY ${screenshots}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tales/screenshots)

set(metainfo ${made}/${TALES_APP_ID}.metainfo.xml)
configure_file(${packaging}/${TALES_APP_ID}.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/${TALES_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(changelog ${made}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${TALES_GZIP} -9nc ${packaging}/changelog > ${changelog}
  DEPENDS ${packaging}/changelog)
list(APPEND made_files ${changelog})
install(FILES ${changelog} ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(tales_package_files ALL DEPENDS ${made_files})

# The executable finds these beside itself (../share/tales).
install(TARGETS tales RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program that draws each SVG drawing in a process of its own; a helper, not a command.
install(TARGETS tales-draw RUNTIME DESTINATION lib/tales)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tales/content)
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo-content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tales/demo-content)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tales)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Tales developers <tales@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries it links, found by dpkg-shlibdeps, and what it opens at run time: the typefaces
# of its texts and the clip art the menu draws.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-dejavu-core, openclipart-svg")
# Links to the privacy policy and shared pictures open through xdg-open; packing books of one's
# own speaks, encodes and draws with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "espeak-ng, vorbis-tools, ffmpeg, librsvg2-bin")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "interactive picture books and games for children
Tales opens on a main menu with two shelves of illustrated books: tales on
the first, games and video masterclasses on the second. Every text is in
Russian or in English and can be heard read aloud. Inside the books a child
matches cookies, sets a clock, counts eggs, catches fish and falling food,
leads a ladybug through a maze, decorates cookies and a fir tree and lights a
night lamp.
.
The demo books come with the package and are served to the application on
its own loopback address, so it needs no network.")
include(CPack)
