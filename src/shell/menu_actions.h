// The exercises that the lesson menu starts besides the guided tracing.
#pragma once

#include "exercises/drawing_exercise.h"
#include "exercises/pronunciation.h"

// Every entry is set: the table is built whole, and tests put recorders in for the real
// exercises.
struct MenuActions {
    using DrawingExercise = void (*)(DrawingMode mode);       // buttons 2 and 3
    using PronunciationExercise = void (*)(Dialect dialect);  // buttons 4 and 5
    using Exercise = void (*)();                              // buttons 6 and 10

    MenuActions(DrawingExercise drawing, PronunciationExercise pronunciation, Exercise meaning,
                Exercise replay)
        : drawingExercise(drawing),
          pronunciationExercise(pronunciation),
          meaningExercise(meaning),
          exerciseReplay(replay) {}

    DrawingExercise drawingExercise;
    PronunciationExercise pronunciationExercise;
    Exercise meaningExercise;
    Exercise exerciseReplay;
};

// The table the menu calls through.
extern MenuActions menuActions;
