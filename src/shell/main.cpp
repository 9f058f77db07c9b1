// Program entry: the real window host, then start-up, main loop and shutdown.
#include "platform/integrity.h"
#include "shell/program.h"

#if __has_include("platform/sdl_host.h")
#include "platform/sdl_host.h"

int main(int argc, char** argv) {
    SdlHost sdl;
    setHost(&sdl);
    const int code = runProgram(argc, argv, programScreens(), runningProgramFile());
    setHost(nullptr);
    return code;
}
#else
#include <cstdio>

// The window host is not part of this build yet.
int main() {
    std::fputs("HANVELO: this build has no window host\n", stderr);
    return 1;
}
#endif
