// The program's start-up, main loop and shutdown.
#pragma once

#include <string>
#include <vector>

#include "data/data_check.h"
#include "input/keys.h"

// The screens the main loop runs. Every entry is set: the table is built whole, and tests put
// stand-ins in for the real screens.
struct Screens {
    using Title = KeyCode (*)(bool musicOn);
    using Screen = void (*)();

    Screens(Title title, Screen introduction, Screen technicalNotes, Screen lessonMenu)
        : title(title),
          introduction(introduction),
          technicalNotes(technicalNotes),
          lessonMenu(lessonMenu) {}

    Title title;
    Screen introduction;
    Screen technicalNotes;
    Screen lessonMenu;
};

// The screens of the program.
const Screens& programScreens();

// Runs the program on the installed host: checks programFile (the program's own file), starts
// graphics, checks the mouse, opens the data files, runs the main loop and shuts down. Returns
// the exit code: 0 after a normal end, 1 after a failed start-up step. Registers the shutdown as
// the host's quit handler, so closing the window ends the program cleanly from anywhere.
int runProgram(int argc, char** argv, const Screens& screens, const std::string& programFile);

// True unless the first argument is "N" or "n": the start-up tunes play.
bool musicWanted(int argc, char** argv);

// Closes the data files and graphics and sets the mouse driver's default speed ratio back.
void shutdownProgram();

// The runs of stroke records that the title screen and the introduction read at fixed places:
// the start-up checks them with the data files.
std::vector<StrokeRun> fixedStrokeRuns();
