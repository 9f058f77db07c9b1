// The exercises behind the lesson menu's buttons; each owner fills in its entry.
#include "shell/menu_actions.h"

#include "exercises/drawing_exercise.h"
#include "exercises/meaning.h"
#include "exercises/pronunciation.h"
#include "exercises/replay.h"

MenuActions menuActions{
    .drawingExercise = runDrawingExercise,
    .pronunciationExercise = runPronunciationExercise,
    .meaningExercise = runMeaningExercise,
    .exerciseReplay = runExerciseReplay,
};
