/*
 * Defines the shared program state and a random generator whose own state is reachable only
 * through the functions here.
 */
#include "data/state.h"

#include <cstring>

#include "platform/host/host.h"

int32_t currentRecordIndex = 0;
int32_t lessonFirstRecord = 0;
int16_t recordCount = 0;
int16_t simplifiedMode = 0;
int16_t mouseSensitivity = 5;
char lessonNumberText[40] = {};
int16_t tuneCounter = 0;
int16_t inkColour = 0;

namespace {
uint32_t randomState = 1;
}

// The values repeat the initialisers above, so a changed start value must be changed in both
// places.
void resetProgramState() {
    currentRecordIndex = 0;
    lessonFirstRecord = 0;
    recordCount = 0;
    simplifiedMode = 0;
    mouseSensitivity = 5;
    std::memset(lessonNumberText, 0, sizeof lessonNumberText);
    tuneCounter = 0;
    inkColour = 0;
    randomState = 1;
}

void seedRandom() {
    seedRandomWith(static_cast<uint16_t>(host().timeOfDaySeconds()));
}

void seedRandomWith(uint16_t seed) {
    randomState = seed;
}

int nextRandom() {
    // A linear congruential generator; the upper bits of the state are the best mixed.
    randomState = randomState * 22695477u + 1u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

int randomBelow(int n) {
    // With n = 6 and r = 16384 the result is 98304 / 32768 = 3. The product stays within 32 bits
    // for n up to 65538.
    const int32_t r = nextRandom();
    return static_cast<int>((r * static_cast<int32_t>(n)) / 32768);
}
