# The Debian package (make deb): what "cmake --install" puts where under /usr, and CPack's DEB
# generator around it. Included by the top-level CMakeLists for the desktop build.
#
#   /usr/games/jellomix, /usr/games/jellomix-sim         the programs
#   /usr/share/jellomix/                                 the resources (the fonts come from
#                                                        Debian's font packages, as dependencies)
#   /usr/share/applications/com.cordelo.jellomix.desktop the menu entry
#   /usr/share/icons/hicolor/*/apps/jellomix.{png,svg}   the icon
#   /usr/share/metainfo/com.cordelo.jellomix.metainfo.xml AppStream metadata
#   /usr/share/man/man6/jellomix.6.gz, jellomix-sim.6.gz the manual pages
#   /usr/share/doc/jellomix/copyright, changelog.gz
set(JELLOMIX_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(JELLOMIX_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
# The homepage is the one the game's configuration names.
file(READ ${CMAKE_SOURCE_DIR}/resources/game_configuration.json JELLOMIX_CONFIGURATION)
string(JSON JELLOMIX_HOMEPAGE GET "${JELLOMIX_CONFIGURATION}" urlWebsite)
set(JELLOMIX_MAINTAINER "Jellomix developers <jellomix@example.com>")

install(TARGETS jellomix jellomix-sim RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/jellomix
  PATTERN fonts EXCLUDE
  PATTERN "*.md" EXCLUDE)
install(FILES ${JELLOMIX_PACKAGING}/com.cordelo.jellomix.desktop DESTINATION share/applications)

# Made at build time: the icon's sizes (drawn from our SVG by tools/app-icons), the metadata with
# this version, the manual pages and changelog compressed as Debian wants them (gzip -9n: no name
# or time inside, so two builds make the same bytes), the copyright file with the notice of the
# library compiled in.
set(JELLOMIX_ICON_SIZES 32 48 64 128 256 512)
set(JELLOMIX_ICON_ARGUMENTS)
set(JELLOMIX_ICON_OUTPUTS)
foreach(size ${JELLOMIX_ICON_SIZES})
  list(APPEND JELLOMIX_ICON_ARGUMENTS ${size} ${JELLOMIX_PACKAGE_FILES}/jellomix-${size}.png)
  list(APPEND JELLOMIX_ICON_OUTPUTS ${JELLOMIX_PACKAGE_FILES}/jellomix-${size}.png)
  install(FILES ${JELLOMIX_PACKAGE_FILES}/jellomix-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME jellomix.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/Icons/AppIcon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME jellomix.svg)
add_custom_command(OUTPUT ${JELLOMIX_ICON_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JELLOMIX_PACKAGE_FILES}
  COMMAND app-icons ${CMAKE_SOURCE_DIR}/resources/Icons/AppIcon.svg ${JELLOMIX_ICON_ARGUMENTS}
  DEPENDS app-icons ${CMAKE_SOURCE_DIR}/resources/Icons/AppIcon.svg
  COMMENT "Rendering the icon at its package sizes"
  VERBATIM)

set(VERSION ${PROJECT_VERSION})
set(HOMEPAGE ${JELLOMIX_HOMEPAGE})
configure_file(${JELLOMIX_PACKAGING}/com.cordelo.jellomix.metainfo.xml.in
  ${JELLOMIX_PACKAGE_FILES}/com.cordelo.jellomix.metainfo.xml @ONLY)
install(FILES ${JELLOMIX_PACKAGE_FILES}/com.cordelo.jellomix.metainfo.xml DESTINATION share/metainfo)

set(JELLOMIX_GZIPPED)
foreach(page jellomix.6 jellomix-sim.6 changelog)
  configure_file(${JELLOMIX_PACKAGING}/${page} ${JELLOMIX_PACKAGE_FILES}/${page} @ONLY)
  add_custom_command(OUTPUT ${JELLOMIX_PACKAGE_FILES}/${page}.gz
    COMMAND gzip -9nkf ${JELLOMIX_PACKAGE_FILES}/${page}
    DEPENDS ${JELLOMIX_PACKAGE_FILES}/${page}
    VERBATIM)
  list(APPEND JELLOMIX_GZIPPED ${JELLOMIX_PACKAGE_FILES}/${page}.gz)
endforeach()
install(FILES ${JELLOMIX_PACKAGE_FILES}/jellomix.6.gz ${JELLOMIX_PACKAGE_FILES}/jellomix-sim.6.gz DESTINATION share/man/man6)
install(FILES ${JELLOMIX_PACKAGE_FILES}/changelog.gz DESTINATION share/doc/jellomix)

add_custom_command(OUTPUT ${JELLOMIX_PACKAGE_FILES}/copyright
  COMMAND sh ${JELLOMIX_PACKAGING}/write-copyright.sh ${JELLOMIX_PACKAGING}/copyright.in ${JELLOMIX_HOMEPAGE}
          ${JELLOMIX_PACKAGE_FILES}/copyright
  DEPENDS ${JELLOMIX_PACKAGING}/copyright.in ${JELLOMIX_PACKAGING}/write-copyright.sh
  VERBATIM)
install(FILES ${JELLOMIX_PACKAGE_FILES}/copyright DESTINATION share/doc/jellomix)

add_custom_target(jellomix_package_files ALL
  DEPENDS ${JELLOMIX_ICON_OUTPUTS} ${JELLOMIX_GZIPPED} ${JELLOMIX_PACKAGE_FILES}/copyright)

# ---- CPack: the .deb -------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jellomix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Jellomix developers")
set(CPACK_PACKAGE_CONTACT ${JELLOMIX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # jellomix_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${JELLOMIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${JELLOMIX_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs link come from dpkg-shlibdeps; the fonts are found in Debian's font
# folders at run time, so their packages are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-noto-core, fonts-droid-fallback")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-3 puzzle game with a map of levels")
# CPack puts the summary above as the synopsis line, this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Swap two neighbouring candies to line up three or more of one colour. Lines
of four and five, L and T shapes make special candies that clear rows,
areas or a whole colour, and two special candies swapped together set off a
combined blast. Levels ask for a score, collected candies, cleared layers or
destroyed blockers within a limit of moves or seconds, and give up to three
stars, coins, boosters and gifts.
.
The game plays in a window or full screen, in portrait or landscape, with
the mouse, a touch screen, the keyboard or a game controller, in ten
languages. jellomix-sim plays levels headless with bots, for level design.")
include(CPack)
