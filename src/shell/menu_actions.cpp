// The exercises behind the lesson menu's buttons.
#include "shell/menu_actions.h"

#include "exercises/meaning.h"
#include "exercises/replay.h"

MenuActions menuActions{runDrawingExercise, runPronunciationExercise, runMeaningExercise,
                        runExerciseReplay};
