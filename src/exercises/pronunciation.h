// Typing the Mandarin (dialect 4) or Cantonese (any other value) reading of the character.
#pragma once

#include <cstdint>

void runPronunciationExercise(int16_t dialect);
