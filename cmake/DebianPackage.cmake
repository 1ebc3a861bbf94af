# The Debian package, made by CPack from the same install rules as every other install. A build
# configured with SNOWFALL_DEBIAN_PACKAGE (cmake/BuildDebianPackage.cmake configures one) installs
# the way Debian lays a game out: the program in /usr/games, the manual page compressed, the
# licence in a machine-readable copyright file and the changelog compressed beside it; and `cpack`
# then packs that install into snowfall_<version>_<architecture>.deb, stripped, its dependencies
# found by dpkg-shlibdeps. Included after the install rules, whose variables it uses.
if(NOT SNOWFALL_DEBIAN_PACKAGE)
  return()
endif()

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR NOT CMAKE_INSTALL_BINDIR STREQUAL "games")
  message(FATAL_ERROR "The Debian package installs the game as /usr/games/snowfall: configure it with "
    "-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games (cmake/BuildDebianPackage.cmake does)")
endif()

set(SNOWFALL_PACKAGE_MAINTAINER "The snowfall developers <snowfall@example.org>"
  CACHE STRING "Maintainer of the Debian package: a name and an e-mail address")
set(debian_folder ${PROJECT_SOURCE_DIR}/cmake/debian)

# The changelog's latest entry is the version packed: a release that forgets it fails here.
file(STRINGS ${debian_folder}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^snowfall \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with '${changelog_head}', not with version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_folder}/changelog ${PROJECT_SOURCE_DIR}/LICENSE)

# Compressed with no name or time in the header, so that the same sources give the same package.
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND gzip -9 -n -c ${debian_folder}/changelog OUTPUT_FILE ${changelog_gz}
  RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip could not compress the changelog")
endif()

# The copyright file in Debian's machine-readable format, from LICENSE: its copyright line, and
# its permission text as the Expat licence (Debian's name for this MIT licence).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n+(Permission is hereby granted.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE does not read as the MIT licence with one copyright line")
endif()
set(SNOWFALL_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " SNOWFALL_LICENSE_TEXT " ${license_text}")
configure_file(${debian_folder}/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/snowfall)

# A stripping install keeps the compilers' .comment section, which Debian's packaging removes too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment
      \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/snowfall\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snowfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SNOWFALL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer a picture through falling snow")
# Lines as the control file shows them: CPack indents them and marks the empty one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small desktop game: white flakes drift down over a winter forest in a"
  "window that fills the desktop, you steer a small picture with the arrow"
  "keys, and a message counts the flakes that hit it."
  ""
  "The player picture is read four times a second from the JPEG files 1.jpg,"
  "2.jpg and 3.jpg in the current directory, so the game can be started in a"
  "folder of your own photos. The menu entry starts it with the sample"
  "pictures installed with it.")
# CPack packs the staged install as it is: the install writes /usr into the menu entry and the
# manual page, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SNOWFALL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are opened by name through fontconfig, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
