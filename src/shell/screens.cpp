// The screens the main loop runs.
#include "info/introduction.h"
#include "info/technical_notes.h"
#include "shell/lesson_menu.h"
#include "shell/program.h"
#include "shell/title.h"

const Screens& programScreens() {
    static const Screens screens{titleScreen, showIntroduction, showTechnicalNotes, runLessonMenu};
    return screens;
}
