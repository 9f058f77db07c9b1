// The lesson laid out as practice sheets for the screen print.
#pragma once

void runExerciseReplay();
