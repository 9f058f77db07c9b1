# Installation: `cmake --install <build dir> [--prefix <dir>]` puts in place
#   bin/hanvelo                          launcher that starts the program in its data folder
#   lib/hanvelo/hanvelo                  the program (copied byte for byte: the integrity
#                                        trailer must stay intact, so never install with --strip)
#   share/hanvelo/                       the data folder: TESSAVIR.DAT/.CHR/.SIM, licences, NOTICE
#   share/applications/hanvelo.desktop   desktop entry
#   share/icons/hicolor/<size>/apps/hanvelo.png    icons: 中 drawn from our own stroke data, 16 ... 256 px
include(GNUInstallDirs)

set(HANVELO_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/hanvelo)
set(HANVELO_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/hanvelo)

# A plain copy: install(TARGETS) may rewrite the run path inside the file, which would count as
# damage.
install(PROGRAMS $<TARGET_FILE:hanvelo> DESTINATION ${HANVELO_INSTALL_PROGRAM_DIR})

install(FILES
  ${HANVELO_DATA_DIR}/TESSAVIR.DAT
  ${HANVELO_DATA_DIR}/TESSAVIR.CHR
  ${HANVELO_DATA_DIR}/TESSAVIR.SIM
  DESTINATION ${HANVELO_INSTALL_DATA_DIR})
foreach(doc COPYING NOTICE)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${doc})
    install(FILES ${CMAKE_SOURCE_DIR}/${doc} DESTINATION ${HANVELO_INSTALL_DATA_DIR})
  endif()
endforeach()
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${HANVELO_INSTALL_DATA_DIR}/LICENSES)
endif()
install(FILES ${HANVELO_DATA_DIR}/ARPHICPL.TXT DESTINATION ${HANVELO_INSTALL_DATA_DIR}/LICENSES)

# The launcher finds the program and the data folder relative to itself, so the installed tree
# can be moved as a whole.
file(RELATIVE_PATH HANVELO_BIN_TO_PROGRAM
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH HANVELO_BIN_TO_DATA
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_DATA_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/hanvelo-launcher.in ${CMAKE_BINARY_DIR}/install/hanvelo @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/hanvelo.desktop.in ${CMAKE_BINARY_DIR}/install/hanvelo.desktop @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/hanvelo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/install/hanvelo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size ${HANVELO_ICON_SIZES})
  install(FILES ${HANVELO_ICON_DIR}/hanvelo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME hanvelo.png)
endforeach()
