// The start-up check of the three data files: a damaged file is said at start, not shown as
// empty canvases, empty lessons or garbage readings later. It reads the files through the
// program's own readers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/records.h"

// A run of records of the traditional stroke file that a screen reads at a fixed place (the
// title's characters, the introduction's pictures).
struct StrokeRun {
    int32_t firstRecord;
    int strokes;
};

enum class DataCheck {
    Whole,
    Damaged,     // sizes, counts, offsets, texts or path points are not what the files promise
    Unreadable,  // a read failed
};

struct DataCheckResult {
    DataCheck outcome = DataCheck::Whole;
    std::string file;    // the file at fault, by the name it was opened under
    std::string reason;  // what is wrong: the system's reason when Unreadable
};

// The rules every character record and every stroke is held to: by this check at start and by
// the readers of data/datafiles.h at every read. recordFault says what breaks them in a record
// whose strokes lie in stroke files of the given lengths, or returns nullptr when it keeps them.
const char* recordFault(const CharacterRecord& record, int64_t traditionalLength,
                        int64_t simplifiedLength);
// A stroke paints at least one cell and has a path of 2 ... 39 points inside the 64 x 64 grid.
bool strokeWhole(const StrokeRecord& stroke);

// Checks the open data files:
// - the character file holds a whole number of records (at least minimumRecords and at least
//   one, at most 32767), the stroke files a whole number of stroke records;
// - every run of fixedRuns lies inside the traditional stroke file;
// - every character record has its readings NUL-terminated within their fields and its list of
//   meanings ended within the field; its traditional stroke count lies in 1 ... 28, its
//   simplified one in 0 ... 28 (0: no simplified form), and its strokes lie inside their
//   stroke file, at a multiple of the stroke record size;
// - every stroke a record or a fixed run points at paints at least one cell and has 2 ... 39
//   path points, all inside the 64 x 64 grid.
// Leaves the current record and the stroke buffer cleared.
DataCheckResult checkDataFiles(std::span<const StrokeRun> fixedRuns, int32_t minimumRecords = 1);

// The check on the start-up path: on a failure it closes the data files and graphics, writes
// "Error: Damaged file %s" or "Error: Cannot read file %s: <reason>" and returns false (the
// program then ends with exit code 1).
bool dataFilesWhole(std::span<const StrokeRun> fixedRuns, int32_t minimumRecords = 1);
