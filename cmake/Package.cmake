# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a release build directory gives
# quindle_VERSION_ARCH.deb with what `cmake --install` installs. Its library
# dependencies come from dpkg-shlibdeps, with shared-mime-info and Qt's
# translations beside them; the Wayland platform plugin is only recommended
# (the program runs on X11 without it), as is an icon theme.
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VENDOR "The Quindle developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find files by name, attributes, date and contents")
set(CPACK_PACKAGE_CONTACT "${QUINDLE_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUINDLE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# File types come from the shared MIME database (quindle-run --file-type, the
# Type column), and Qt's own dialogs and buttons speak the user's language
# only with qt6-translations-l10n (a German window would otherwise ask with
# "Save" and "Cancel"): dpkg-shlibdeps cannot see either, so they are named
# here and the library dependencies are added to them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, qt6-translations-l10n")
# The file-type icons of the results come from an icon theme (without one, the
# program's own plain set stands in).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, adwaita-icon-theme | breeze-icon-theme")
if(QUINDLE_WEB_SITE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUINDLE_WEB_SITE}")
endif()
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quindle is a desktop file-search program. A search is built from file
filters (all files, text files only, attributes, last-write date, contents,
name patterns) and from folders to include or exclude. It runs in the
background while the search robot window shows what it does; the files it
finds can be opened, inspected, saved as a list or turned into a shell
script. Searches are kept in .sea files, which open from the file manager.

quindle-run runs the same search engine from the command line.")
# Reproducible: cpack gives every file and member of the .deb the time of
# SOURCE_DATE_EPOCH from its environment; where the caller sets none, the
# build's own (cmake/SourceDate.cmake).
file(WRITE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${QUINDLE_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
