// Picking the shown character's meanings among six lists.
#pragma once

#include <cstdint>

void runMeaningExercise();

constexpr int kMeaningChoices = 6;

// Fills the six choices: currentRecordIndex at the random place rightChoice, the other five
// drawn at random from the whole character file, all six different; in simplified mode records
// 239 and 275 never stand together. A file of fewer than six records offers each of its records
// once and leaves the remaining places empty (-1).
void pickChoices(int16_t (&choices)[kMeaningChoices], int16_t& rightChoice);
