#include "shell/command_line.h"

#include <cstdio>
#include <string_view>

#include "hanvelo_version.h"

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
            continue;
        }
        if (arg.size() > 1 && arg.front() == '-' && line.action != CommandLine::Action::Wrong) {
            line.action = CommandLine::Action::Wrong;
            line.wrong = arg;
        }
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
           "Environment: HANVELO_MOUSE=absolute (the pointer follows the desktop pointer),\n"
           "HANVELO_PRINT_DIR (folder for the screen prints).\n";
}

std::string versionText() {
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
    return 2;
}
