// The exercises behind the lesson menu's buttons; each owner fills in its entry.
#include "shell/menu_actions.h"

#include "exercises/pronunciation.h"
#include "exercises/replay.h"

MenuActions menuActions{
    .drawingExercise = nullptr,
    .pronunciationExercise = runPronunciationExercise,
    .meaningExercise = nullptr,
    .exerciseReplay = runExerciseReplay,
};
