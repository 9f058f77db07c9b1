#include "input/keys.h"

#include "platform/host/host.h"

bool keyWaiting() {
    return host().keyWaiting();
}

int readKeyByte() {
    return host().readKeyByte();
}

KeyCode readKeyCode() {
    const int first = readKeyByte();
    if (first == 0) return static_cast<KeyCode>(1000 + readKeyByte());
    return static_cast<KeyCode>(first);
}

void flushKeys() {
    while (keyWaiting()) readKeyByte();
}
