// The screen print (PrintScreen, or Ctrl+P on desktops that keep PrintScreen for themselves):
// the current screen as a PNG at 4 x scale under a new numbered name (hanvelo-0001.png, ...; an
// existing file is never overwritten) in HANVELO_PRINT_DIR, else the pictures folder, else the
// home folder. The window's title says for a few seconds where it went or why it failed.
#pragma once

#include <string>

struct PrintOutcome {
    bool saved = false;
    std::string path;  // the file written, or the folder that refused it
    int error = 0;     // errno of the failure
};

class ScreenPrinter {
  public:
    PrintOutcome print();

  private:
    int next_ = 1;
};

// The window title after a print: "HANVELO – gespeichert: PATH", or "HANVELO – nicht
// gespeichert: REASON (FOLDER)". A long path is shortened at its front to its last folders.
std::string printFeedbackTitle(const PrintOutcome& outcome);

// Where screen prints go: HANVELO_PRINT_DIR when set, else the XDG pictures folder when it
// exists, else the home folder.
std::string printFolder();
