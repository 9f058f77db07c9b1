// The exercises behind the lesson menu's buttons; each owner fills in its entry.
#include "shell/menu_actions.h"

MenuActions menuActions{
    .drawingExercise = nullptr,
    .pronunciationExercise = nullptr,
    .meaningExercise = nullptr,
    .exerciseReplay = nullptr,
};
