// Lesson-number prompt and exercise menu; returns on Esc at the prompt.
#pragma once

void runLessonMenu();

// The highest lesson number the prompt accepts: the character file must hold its records.
int highestLesson();
