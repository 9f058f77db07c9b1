// The program's command line: `hanvelo [N]`, `hanvelo --help`, `hanvelo --version`.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    std::string wrong;  // the option not understood (Action::Wrong)
};

// Reads the first argument; any further ones are ignored. "N" or "n" keeps its meaning for the
// run (no start-up tunes; see musicWanted); other words are left to the program as before.
// -h/--help and --version ask for their text; any other word that starts with '-' is wrong.
CommandLine parseCommandLine(int argc, char** argv);

// The text of --help, ending in a newline.
std::string usageText();
// The text of --version, ending in a newline.
std::string versionText();

// Handles --help, --version and wrong options: writes the text to standard output (standard
// error for a wrong option) and returns the exit code, 0 or 2. Returns -1 for a run.
int answerCommandLine(const CommandLine& line);
