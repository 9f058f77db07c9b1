# The Debian package: `cpack -G DEB` in the build folder (or `cmake --build <build> --target
# package`) makes hanvelo_<version>_<arch>.deb from the installed tree under /usr, with its
# library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hanvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HANVELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tutor for writing Chinese characters with the mouse")
set(CPACK_PACKAGE_DESCRIPTION
  "HANVELO teaches German-speaking learners to write Chinese characters,
traditional and simplified, with the mouse. Every stroke is judged when the
button is released: position, length, direction, shape and the corners of
compound strokes. Besides guided and free writing practice it has
pronunciation (Pinyin and Cantonese Yale) and meaning exercises, practice
sheets for printing and introduction pages on stroke order. The screen texts
are German.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR and the prefix /usr, so that the desktop entry is written for /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
