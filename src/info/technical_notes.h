// The four pages of technical notes.
#pragma once

void showTechnicalNotes();
