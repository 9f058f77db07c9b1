/*
 * Steps the host's tone through fixed pitches, with delayMs() holding each one, and switches it
 * off last.
 */
#include "input/tones.h"

#include "platform/host/host.h"

void delayMs(int ms) {
    host().waitMs(ms);
}

void successChime() {
    host().toneOn(523);
    delayMs(40);
    host().toneOn(880);
    delayMs(40);
    host().toneOn(1024);
    delayMs(40);
    host().toneOff();
}

void warningTone() {
    host().toneOn(512);
    delayMs(250);
    host().toneOff();
}
