# Installation: `cmake --install <build dir> [--prefix <dir>]` (DESTDIR works as well) puts in
# place
#   bin/hanvelo                          launcher that starts the program in its data folder
#   lib/hanvelo/hanvelo                  the program (copied byte for byte)
#   share/hanvelo/                       the data folder: TESSAVIR.DAT/.CHR/.SIM, licences, NOTICE
#   share/hanvelo/sheets/                practice sheets, one PDF per lesson and script, index.html
#   share/applications/hanvelo.desktop   desktop entry, written for the prefix installed to
#   share/icons/hicolor/<size>/apps/hanvelo.png    icons: 中 drawn from our own stroke data
#   share/metainfo/<HANVELO_APPSTREAM_ID>.metainfo.xml   AppStream description
#   share/man/man1/hanvelo.1.gz          manual page
#   share/doc/hanvelo/                   README, NOTICE, copyright, changelog, licences
include(GNUInstallDirs)

set(HANVELO_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/hanvelo)
set(HANVELO_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/hanvelo)
set(HANVELO_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/hanvelo)
# Who and where the project is, for the package, the changelog and the AppStream metainfo. A
# packager's own name comes from Debian's DEBFULLNAME and DEBEMAIL (as dch takes it) when they
# are set at the first configure; all are kept in the cache, so -D... sets them once for good.
set(HANVELO_HOMEPAGE "https://hanvelo.org/" CACHE STRING "The project's web address")
set(HANVELO_APPSTREAM_ID org.hanvelo.hanvelo CACHE STRING
  "AppStream component id (reverse domain name of the project, lower case)")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(hanvelo_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(hanvelo_maintainer "HANVELO developers <developers@hanvelo.org>")
endif()
set(HANVELO_PACKAGE_MAINTAINER "${hanvelo_maintainer}"
  CACHE STRING "Maintainer named in the Debian package and its changelog")
# Screen-gallery pictures shown in software centres, as the gallery renders them; `cmake --build
# <build> --target screenshots` copies them to <build>/screenshots/ for publishing under
# HANVELO_SCREENSHOT_URL. Each entry: picture name, then its caption.
set(HANVELO_SCREENSHOT_URL "${HANVELO_HOMEPAGE}screenshots" CACHE STRING
  "Web folder that holds the screenshots named in the metainfo")
set(HANVELO_SCREENSHOTS
  "title|The title screen writes three characters stroke by stroke"
  "guided-two-strokes-traced|Guided tracing: two strokes of 四 accepted, the stroke order below"
  "pronunciation-mandarin-right|Pronunciation: the Mandarin reading typed and accepted"
  "meaning-shown|Meanings: the character's meanings picked among six lists"
  "introduction-3|The introduction pages on strokes and their order"
  "replay-1-characters|A practice sheet of a lesson, ready for printing")
set(HANVELO_METAINFO_SCREENSHOTS "")
set(hanvelo_screenshot_files "")
set(hanvelo_screenshot_type default)
foreach(entry ${HANVELO_SCREENSHOTS})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 picture)
  list(GET entry 1 caption)
  string(APPEND HANVELO_METAINFO_SCREENSHOTS
    "    <screenshot type=\"${hanvelo_screenshot_type}\">\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"640\" height=\"480\">${HANVELO_SCREENSHOT_URL}/${picture}.png</image>\n"
    "    </screenshot>\n")
  set(hanvelo_screenshot_type extra)
  list(APPEND hanvelo_screenshot_files ${CMAKE_BINARY_DIR}/gallery/${picture}.png)
endforeach()
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
  COMMAND ${CMAKE_COMMAND} -E copy ${hanvelo_screenshot_files} ${CMAKE_BINARY_DIR}/screenshots/
  COMMENT "Copying the metainfo's screenshots from the gallery to ${CMAKE_BINARY_DIR}/screenshots")
if(TARGET gallery)
  add_dependencies(screenshots gallery)
endif()

# A plain copy: install(TARGETS) may rewrite the run path inside the file. `--strip` (and the
# package) strip it; its integrity check covers only what stripping leaves.
install(PROGRAMS $<TARGET_FILE:hanvelo> DESTINATION ${HANVELO_INSTALL_PROGRAM_DIR})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_PROGRAM_DIR}/hanvelo\"
      RESULT_VARIABLE hanvelo_strip)
    if(NOT hanvelo_strip EQUAL 0)
      message(FATAL_ERROR \"stripping the program failed\")
    endif()
  endif()")

install(FILES
  ${HANVELO_DATA_DIR}/TESSAVIR.DAT
  ${HANVELO_DATA_DIR}/TESSAVIR.CHR
  ${HANVELO_DATA_DIR}/TESSAVIR.SIM
  DESTINATION ${HANVELO_INSTALL_DATA_DIR})
# The practice sheets (PDF, one per lesson and script) and their download page.
install(DIRECTORY ${HANVELO_DATA_DIR}/sheets/ DESTINATION ${HANVELO_INSTALL_DATA_DIR}/sheets)
foreach(dest ${HANVELO_INSTALL_DATA_DIR} ${HANVELO_INSTALL_DOC_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/COPYING ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${dest})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${dest}/LICENSES)
  install(FILES ${HANVELO_DATA_DIR}/ARPHICPL.TXT DESTINATION ${dest}/LICENSES)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${HANVELO_INSTALL_DOC_DIR})

# The launcher finds the program and the data folder relative to itself, so the installed tree
# can be moved as a whole.
file(RELATIVE_PATH HANVELO_BIN_TO_PROGRAM
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH HANVELO_BIN_TO_DATA
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/hanvelo-launcher.in ${CMAKE_BINARY_DIR}/install/hanvelo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/hanvelo DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(size ${HANVELO_ICON_SIZES})
  install(FILES ${HANVELO_ICON_DIR}/hanvelo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME hanvelo.png)
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/packaging/hanvelo.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/install/${HANVELO_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/${HANVELO_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual page and changelog, compressed as Debian keeps them (-n: no name or time stamp inside,
# so the same sources give the same bytes).
configure_file(${CMAKE_SOURCE_DIR}/packaging/hanvelo.1.in ${CMAKE_BINARY_DIR}/install/hanvelo.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/install/changelog @ONLY)
foreach(doc hanvelo.1 changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/install/${doc}.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/install/${doc}
    DEPENDS ${CMAKE_BINARY_DIR}/install/${doc}
    VERBATIM)
endforeach()
add_custom_target(hanvelo_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/install/hanvelo.1.gz ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/hanvelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz DESTINATION ${HANVELO_INSTALL_DOC_DIR})

# The desktop entry is written when installing, for the prefix installed to (DESTDIR aside), and
# then installed as a file, so that install_manifest.txt lists it.
set(HANVELO_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/install/hanvelo.desktop)
install(CODE "
  set(HANVELO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(HANVELO_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/hanvelo.desktop.in\")
  set(HANVELO_DESKTOP_ENTRY \"${HANVELO_DESKTOP_ENTRY}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/write_desktop_entry.cmake)
install(FILES ${HANVELO_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
