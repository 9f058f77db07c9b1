// Lesson-number prompt and exercise menu; returns on Esc at the prompt.
#pragma once

void runLessonMenu();

// The highest lesson number the prompt accepts: the number of lessons of 15 records the open
// character file holds, a lesson it only begins counting as well (10 for 150 records).
int highestLesson();
