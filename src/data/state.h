// The program state that the screens share. It lives for the whole run; nothing is saved.
#pragma once

#include <cstdint>

extern int32_t currentRecordIndex;  // record being practised
extern int32_t lessonFirstRecord;   // first record of the chosen lesson, (lesson - 1) * 15
extern int16_t recordCount;         // records in the character file
extern int16_t simplifiedMode;      // 0 traditional, 1 simplified characters
extern int16_t mouseSensitivity;    // pointer speed 1 (slowest) ... 10 (fastest)
extern char lessonNumberText[40];   // the lesson number as shown after "LEKTION "
extern int16_t tuneCounter;         // chooses the next start-up tune
extern int16_t inkColour;           // colour of the model strokes, always black

// Puts every value back to its start value (program start, and between tests).
void resetProgramState();

// The run-time random generator: 15-bit values 0 ... 32767.
void seedRandom();  // from the time of day in seconds, truncated to the 16-bit seed
void seedRandomWith(uint16_t seed);
int nextRandom();
// (r * n) / 32768 in 32-bit arithmetic with r the next random value: 0 ... n - 1 for n >= 1.
int randomBelow(int n);
