// Picking the shown character's meanings among six lists.
#pragma once

void runMeaningExercise();
