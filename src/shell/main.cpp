// Program entry: the real window host, then start-up, main loop and shutdown.
#include "platform/integrity.h"
#include "platform/sdl_host.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    SdlHost sdl;
    setHost(&sdl);
    const int code = runProgram(argc, argv, programScreens(), runningProgramFile());
    setHost(nullptr);
    return code;
}
