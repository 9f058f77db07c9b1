// Keyboard helpers. A KeyCode is the character code of an ordinary key, or 1000 + the scan code
// of an extended key (F1 = 1059).
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host.h"

using KeyCode = int16_t;

constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyF1 = 1059;
constexpr KeyCode kKeyF2 = 1060;

bool keyWaiting();
int readKeyByte();
KeyCode readKeyCode();
void flushKeys();

// Tells the host what the screen reads from the keyboard (Host::inputHint) for as long as the
// object lives; when it ends, the hint before it is given again. prompt: the screen and what
// it asks, in words (code page 437).
class KeyWait {
  public:
    KeyWait(InputWait wait, std::string prompt);
    ~KeyWait();
    KeyWait(const KeyWait&) = delete;
    KeyWait& operator=(const KeyWait&) = delete;
    // Another hint while the object lives (a screen that reads other keys in another state).
    void change(InputWait wait, std::string prompt);

  private:
    InputWait previousWait_;
    std::string previousPrompt_;
};
// The hint in force, and its prompt.
InputWait keyWaitNow();
const std::string& keyWaitPrompt();
