// Lesson-number prompt and exercise menu; returns on Esc at the prompt.
#pragma once

void runLessonMenu();
