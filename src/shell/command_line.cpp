/*
 * Sorts the program's first argument into an action and answers those that need no window. Parsing
 * writes nothing; it fills a CommandLine that answerCommandLine then acts on. main does both
 * before it creates the window host, and ends at once when the result is 0 or more. On a run,
 * musicWanted reads the same argument again for "N" or "n", so nothing about the tunes is kept
 * here.
 */
#include "shell/command_line.h"

#include <cstdio>
#include <string_view>

#include "hanvelo_version.h"

CommandLine parseCommandLine(int argc, char** argv) {
    // Only the first argument counts; whatever follows it is ignored, as the program always has.
    CommandLine line;
    // A string_view built from a null pointer is undefined, so this test must come first. The
    // action is still Run here.
    if (argc < 2 || argv[1] == nullptr) return line;
    const std::string_view arg = argv[1];
    if (arg == "-h" || arg == "--help") {
        line.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
        // Both help spellings and this one start with '-', so they must be matched before the
        // general test below.
        line.action = CommandLine::Action::Version;
    } else if (arg.size() > 1 && arg.front() == '-') {
        // The size test keeps front() off an empty argument and lets a lone "-" through as a run;
        // "-n" ends up here, while "n" runs.
        line.action = CommandLine::Action::Wrong;
        line.wrong = arg;
    }
    return line;
}

std::string usageText() {
    return "Usage: hanvelo [N]\n"
           "       hanvelo --help | --version\n"
           "\n"
           "HANVELO, a tutor for writing Chinese characters (traditional and simplified) with\n"
           "the mouse. It reads TESSAVIR.DAT, TESSAVIR.CHR and TESSAVIR.SIM from the current\n"
           "folder; the installed launcher starts it in its data folder.\n"
           "\n"
           "  N, n          start without the start-up tunes (the signal tones still sound)\n"
           "  -h, --help    show this help and end\n"
           "  --version     show the version and end\n"
           "\n"
           "Keys: 1 or F1 introduction, 2 or F2 technical notes, Enter lessons, Esc back or end;\n"
           "Ctrl+F10 releases the pointer, Alt+Enter full screen, PrintScreen or Ctrl+P prints\n"
           "the screen to a PNG file.\n"
           "\n"
           "Environment:\n"
           "  HANVELO_MOUSE=absolute  the pointer follows the desktop pointer instead of being\n"
           "                          captured by the window\n"
           "  HANVELO_SCALE=fill      the picture fills the window or screen instead of being\n"
           "                          scaled by a whole factor\n"
           "  HANVELO_PRINT_DIR       folder for the screen prints (else the pictures folder\n"
           "                          named in XDG_CONFIG_HOME/user-dirs.dirs, else HOME)\n"
           "  HANVELO_PRESENT_LOG     file to which each shown frame is logged, for measuring\n"
           "  DISPLAY, WAYLAND_DISPLAY  the desktop the window opens on\n"
           "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's video and sound drivers\n";
}

std::string versionText() {
    // Literal joining needs HANVELO_VERSION to be a string literal.
    return "HANVELO " HANVELO_VERSION "\n";
}

int answerCommandLine(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::Run:
            return -1;
        case CommandLine::Action::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Wrong:
            std::fprintf(stderr, "hanvelo: unknown option %s\n\n%s", line.wrong.c_str(),
                         usageText().c_str());
            return 2;
    }
    // Reached only if action holds a value outside the enumerators.
    return 2;
}
