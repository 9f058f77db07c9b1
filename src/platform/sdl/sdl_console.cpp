#include "platform/sdl/sdl_console.h"

#include <SDL2/SDL_messagebox.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/sdl/message_window.h"

void SdlConsole::write(std::string_view text, bool windowOpen) {
    pending_.append(text);
    message_.append(text);
    if (!windowOpen) flush();  // with a window open, it follows when the window closes
}

void SdlConsole::flush() {
    if (pending_.empty()) return;
    const std::string text = cp437::toUtf8(pending_);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    lineOpen_ = text.back() != '\n';
    pending_.clear();
}

void SdlConsole::endLine() {
    flush();
    if (!lineOpen_) return;
    std::fputs("\n", stderr);
    std::fflush(stderr);
    lineOpen_ = false;
}

// Not started from a terminal: nobody would see the console, so the message shows in a box as
// well; where the desktop's box cannot open, in a plain window of our own. Without any display
// the message stands on standard error only.
void SdlConsole::showMessageBox(SDL_Window* window) {
    if (message_.empty()) return;
    const std::string shown = message_;
    message_.clear();
    if (::isatty(STDIN_FILENO) != 0) return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) return;
    const std::string text = cp437::toUtf8(shown);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "HANVELO", text.c_str(), window) == 0)
        return;
    showMessageWindow(shown);
}

void SdlConsole::waitKey() {
    flush();
    if (::isatty(STDIN_FILENO) == 0) {
        showMessageBox(nullptr);  // the box waits for its button; there is no terminal to wait on
        return;
    }
    message_.clear();
    termios saved{};
    const bool raw = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios keyAtATime = saved;
        keyAtATime.c_lflag &=
            static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));  // Ctrl+C is a key too
        keyAtATime.c_cc[VMIN] = 1;
        keyAtATime.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &keyAtATime);
    }
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    lineOpen_ = false;
}
