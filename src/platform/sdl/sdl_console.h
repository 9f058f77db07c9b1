// The window host's console: the start-up messages (the DOS program's text mode) on standard
// error, written when the window has closed, and the wait for a key there. When the program
// was not started from a terminal nobody would see them, so the message the program ends with
// also shows in a message box.
#pragma once

#include <SDL2/SDL_video.h>

#include <string>
#include <string_view>

class SdlConsole {
  public:
    // Text in code page 437; it goes out at once unless a window is open.
    void write(std::string_view cp437Text, bool windowOpen);
    // Writes what is pending.
    void flush();
    // At the program's end: a line end after text on standard error that lacks one, so that the
    // shell's prompt starts on a line of its own.
    void endLine();
    // Waits for a key on the terminal; without one, shows the message box instead (its button
    // is the key).
    void waitKey();
    // The message box for what was written since the last wait, when not started from a
    // terminal; window is the program's window or null.
    void showMessageBox(SDL_Window* window);

  private:
    std::string pending_;    // not yet on standard error
    std::string message_;    // since the last wait for a key, for the message box
    bool lineOpen_ = false;  // standard error's last byte from here was not a line end
};
