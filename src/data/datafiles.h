// The three data files, opened at start and kept open for the whole run, the current
// CharacterRecord with its meaning slots, and the StrokeBuffer of the current character.
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"

enum StrokeFile { TraditionalStrokeFile, SimplifiedStrokeFile };

// Opens TESSAVIR.DAT, TESSAVIR.CHR (or KORMALE!.CHR) and TESSAVIR.SIM (or KORMALE!.SIM) from the
// current directory; only regular files count. On a missing file: closes graphics, writes
// "Error: Missing file %s" and returns false (the caller ends with exit code 1); on a file that
// is there but cannot be opened, "Error: Cannot read file %s: <the system's reason>".
bool openDataFiles();
// Closes the character file, then the traditional and the simplified stroke file.
void closeDataFiles();
// The start-up failure path: closes the data files and graphics, then writes message.
void endWithDataFileMessage(const std::string& message);

// The name of the file that is open as the character file or as a stroke file (the fallback
// name when that one was opened), or "" when none is open.
const char* characterFileName();
const char* strokeFileName(StrokeFile file);
// The system's reason for the last read of a data file that failed, "" while none failed.
const std::string& dataFileReadError();

extern CharacterRecord currentRecord;
extern MeaningSlots meaningSlots;
extern StrokeBuffer strokeBuffer;

// Every record and every stroke read is held to the start-up check's rules again (recordFault
// and strokeWhole of data/data_check.h): one that breaks them, as a file changed while the
// program runs may, counts as unreadable and is left in its cleared state.
int readRecord(int32_t index);  // 1 when a whole record was read, else 0 (record cleared)
// The record as the file holds it, unchecked, for the start-up check that names what is wrong.
int readStoredRecord(int32_t index);
// What loadRecord did, by its old result codes.
enum class RecordLoad {
    Read = 0,            // the record is the current one
    CannotPosition = 1,  // before the start or beyond the end: the current record is kept
    NoWholeRecord = 2,   // at the end, cut short or damaged: the current record is left cleared
};
RecordLoad loadRecord(int32_t index);
int32_t characterFileLength();
int64_t strokeFileLength(StrokeFile file);  // bytes; 0 when the file is not open

// Returns the number of whole records the file delivered (0 ... 32), those cleared for breaking
// the rules among them.
int loadStrokeRecords(StrokeFile file, int32_t offset, int count);
int16_t loadCharacterStrokes();  // the form selected by simplifiedMode; returns its count
