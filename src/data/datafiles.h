// The three data files, opened at start and kept open for the whole run, the current
// CharacterRecord with its meaning slots, and the StrokeBuffer of the current character.
#pragma once

#include <cstdint>

#include "data/records.h"

enum StrokeFile { TraditionalStrokeFile, SimplifiedStrokeFile };

// Opens TESSAVIR.DAT, TESSAVIR.CHR (or KORMALE!.CHR) and TESSAVIR.SIM (or KORMALE!.SIM) from the
// current directory. On a missing file: closes graphics, writes "Error: Missing file %s" and
// returns false (the caller ends with exit code 1).
bool openDataFiles();
// Closes the character file, then the traditional and the simplified stroke file.
void closeDataFiles();

extern CharacterRecord currentRecord;
extern MeaningSlots meaningSlots;
extern StrokeBuffer strokeBuffer;

int readRecord(int32_t index);  // 1 when a whole record was read, else 0 (record cleared)
int loadRecord(int32_t index);  // 0 read, 1 cannot position, 2 no whole record
int32_t characterFileLength();

void loadStrokeRecords(StrokeFile file, int32_t offset, int count);
int16_t loadCharacterStrokes();  // the form selected by simplifiedMode; returns its count
