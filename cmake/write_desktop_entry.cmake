# Run by `cmake --install`: writes the desktop entry for the prefix being installed to into
# HANVELO_DESKTOP_ENTRY in the build folder, which the install rule after it installs. Where
# the launcher lands on the usual search path (/usr/bin, /usr/local/bin) the entry runs it by
# its bare name; elsewhere (~/.local, /opt/...) by its full path, quoted as desktop entries
# quote, since the desktop's search path need not hold that folder.
set(bin "${CMAKE_INSTALL_PREFIX}/${HANVELO_BINDIR}")
if(bin STREQUAL "/usr/bin" OR bin STREQUAL "/usr/local/bin")
  set(HANVELO_DESKTOP_EXEC hanvelo)
elseif(bin MATCHES "^[A-Za-z0-9/._+~-]+$")
  set(HANVELO_DESKTOP_EXEC "${bin}/hanvelo")
else()
  # Inside double quotes: \, ", ` and $ take a backslash; a backslash is written \\ again in
  # the file's own string escaping, so it becomes four.
  string(REPLACE "\\" "\\\\\\\\" quoted "${bin}/hanvelo")
  string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\\\`" quoted "${quoted}")
  string(REPLACE "$" "\\\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(HANVELO_DESKTOP_EXEC "\"${quoted}\"")
endif()
configure_file("${HANVELO_DESKTOP_TEMPLATE}" "${HANVELO_DESKTOP_ENTRY}" @ONLY)
