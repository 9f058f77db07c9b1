# Installation: `cmake --install <build dir> [--prefix <dir>]` puts in place
#   bin/hanvelo                          launcher that starts the program in its data folder
#   lib/hanvelo/hanvelo                  the program (copied byte for byte: the integrity
#                                        trailer must stay intact, so never install with --strip)
#   share/hanvelo/                       the data folder: TESSAVIR.DAT/.CHR/.SIM, licences, NOTICE
#   share/applications/hanvelo.desktop   desktop entry
#   share/icons/hicolor/128x128/apps/hanvelo.png   icon: 中 drawn from our own stroke data
include(GNUInstallDirs)

set(HANVELO_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/hanvelo)
set(HANVELO_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/hanvelo)
set(HANVELO_INSTALL_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The icon renderer runs at install time, once the data set has been built.
add_executable(hanvelo_icon ${CMAKE_SOURCE_DIR}/tools/icon/icon.cpp)
target_link_libraries(hanvelo_icon PRIVATE hanvelo_core)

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

install(CODE "
  set(icon_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HANVELO_INSTALL_ICON_DIR}\")
  file(MAKE_DIRECTORY \"\${icon_dir}\")
  message(STATUS \"Drawing: \${icon_dir}/hanvelo.png\")
  execute_process(
    COMMAND \"$<TARGET_FILE:hanvelo_icon>\" \"${HANVELO_DATA_DIR}/TESSAVIR.CHR\" \"\${icon_dir}/hanvelo.png\"
    RESULT_VARIABLE icon_result)
  if(NOT icon_result EQUAL 0)
    message(FATAL_ERROR \"the icon could not be drawn\")
  endif()
")
