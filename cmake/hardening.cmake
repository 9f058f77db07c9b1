# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all on amd64): fortified
# libc calls, a strong stack protector, format strings checked, and a relocation table that is
# read-only once the program is loaded (relro, with every symbol bound at start: now). Position
# independent code is the compiler's default. Builds with the sanitizers or for fuzzing keep
# their own instrumentation; _FORTIFY_SOURCE needs an optimised build.
if(NOT HANVELO_SANITIZE AND NOT HANVELO_FUZZ)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
