/*
 * Reads the host's keyboard bytes, joins them into key codes and keeps the one input hint in
 * force. A KeyWait saves the current hint, sets its own and restores the saved one when it ends.
 * Nested objects therefore have to end in reverse order of creation.
 */
#include "input/keys.h"

#include <utility>

#include "platform/host/host.h"

bool keyWaiting() {
    return host().keyWaiting();
}

int readKeyByte() {
    return host().readKeyByte();
}

KeyCode readKeyCode() {
    const int first = readKeyByte();
    // An extended key arrives as 0 followed by its scan code: F1 sends 0 and 59, giving 1059.
    if (first == 0) return static_cast<KeyCode>(1000 + readKeyByte());
    return static_cast<KeyCode>(first);
}

void flushKeys() {
    while (keyWaiting()) readKeyByte();
}

namespace {
InputWait waitNow = InputWait::Pointer;
std::string promptNow;

void give(InputWait wait, std::string prompt) {
    // The host hears only of real changes.
    if (wait == waitNow && prompt == promptNow) return;
    waitNow = wait;
    promptNow = std::move(prompt);
    host().inputHint(waitNow, promptNow);
}
}  // namespace

KeyWait::KeyWait(InputWait wait, std::string prompt)
    : previousWait_(waitNow), previousPrompt_(promptNow) {
    give(wait, std::move(prompt));
}

KeyWait::~KeyWait() {
    give(previousWait_, std::move(previousPrompt_));
}

void KeyWait::change(InputWait wait, std::string prompt) {
    give(wait, std::move(prompt));
}

InputWait keyWaitNow() {
    return waitNow;
}

const std::string& keyWaitPrompt() {
    return promptNow;
}
