// Program entry: the command line, then the real window host, start-up, main loop and shutdown.
#include "platform/integrity.h"
#include "platform/sdl/sdl_host.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/window_icon.h"

int main(int argc, char** argv) {
    if (const int code = answerCommandLine(parseCommandLine(argc, argv)); code >= 0) return code;
    SdlHost sdl;
    sdl.setWindowIcon(kWindowIconPixels, kWindowIconSize);
    setHost(&sdl);
    const int code = runProgram(argc, argv, programScreens(), runningProgramFile());
    setHost(nullptr);
    return code;
}
