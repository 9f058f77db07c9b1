// The program's start-up, main loop and shutdown.
#pragma once

#include <string>

#include "input/keys.h"

// The screens the main loop runs. An entry left empty does nothing when its key is pressed;
// without a title screen the loop ends at once, as after Esc.
struct Screens {
    KeyCode (*title)(bool musicOn) = nullptr;
    void (*introduction)() = nullptr;
    void (*technicalNotes)() = nullptr;
    void (*lessonMenu)() = nullptr;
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
