/*
 * Walks the open data files once at start and stops at the first thing that breaks the rules,
 * returning it as a result with outcome, file name and reason. File sizes are judged first because
 * the later steps derive the record count from them; then come the fixed stroke runs, then each
 * character record with the strokes it points at. The record and stroke rules are separate
 * functions, which the readers in datafiles.cpp also apply on their own reads. The work passes
 * through the shared current record and stroke buffer, so both are overwritten and finally
 * cleared.
 */
#include "data/data_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

#include "data/datafiles.h"
#include "data/records.h"

namespace {
constexpr int kMaxStrokeCount = 28;
constexpr int kMaxRecords = 32767;  // recordCount is 16-bit
constexpr int kMinPathPoints = 2;
constexpr int kGridSize = 64;

DataCheckResult damaged(const char* file, std::string reason) {
    return {DataCheck::Damaged, file, std::move(reason)};
}

// A short read without a stream error leaves no system reason, hence the substitute text. The
// stored reason is reset only when the files are opened, so it may stem from an earlier failed
// read.
DataCheckResult unreadable(const char* file) {
    const std::string& reason = dataFileReadError();
    return {DataCheck::Unreadable, file, reason.empty() ? "the file ended early" : reason};
}

bool terminated(const char* text, std::size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

// True when the packed meanings end with an empty text inside the field.
bool meaningsEnded(const CharacterRecord& record) {
    // Steps from text to text. With "a", NUL, "bc", NUL, NUL the offsets are 0, 2 and 5, and the
    // empty text at 5 ends the list.
    constexpr std::size_t kField = sizeof record.meanings;
    std::size_t offset = 0;
    while (offset < kField) {
        const void* nul = std::memchr(record.meanings + offset, 0, kField - offset);
        if (nul == nullptr) return false;
        const std::size_t length = static_cast<const char*>(nul) - (record.meanings + offset);
        if (length == 0) return true;
        offset += length + 1;
    }
    // Reached when the last text's NUL is the field's final byte: that text is ended, but no room
    // is left for the empty one that ends the list.
    return false;
}

// Loads count strokes at offset through the stroke reader and checks their paths; strokes that
// would lie past the end of the file mean the file is shorter than the records say. what names
// the strokes for the reason.
DataCheckResult checkStrokes(StrokeFile file, int64_t offset, int count, const std::string& what) {
    const char* name = strokeFileName(file);
    const int64_t length = strokeFileLength(file);
    // The sum is taken in 64 bits so that it cannot wrap; strokes ending exactly at the file's end
    // pass.
    if (offset < 0 || offset + int64_t{count} * kStrokeRecordSize > length) {
        return damaged(name, what + ": strokes past the end of the file");
    }
    // The loader delivers at most as many strokes as the buffer has slots, so a larger count would
    // come back short and be reported as unreadable.
    if (loadStrokeRecords(file, static_cast<int32_t>(offset), count) != count) {
        return unreadable(name);
    }
    // The loader has already cleared strokes that break the rules, so a bad path also arrives here
    // as an empty slot; the reason therefore names both possibilities.
    for (int k = 0; k < count; ++k) {
        if (!strokeWhole(strokeBuffer[k])) {
            return damaged(name, what + ": stroke " + std::to_string(k + 1) +
                                     " without cells or without a path inside the grid");
        }
    }
    return {};
}

DataCheckResult checkSizes(int32_t minimumRecords) {
    const int64_t length = characterFileLength();
    if (length == 0) return damaged(characterFileName(), "empty");
    if (length % kCharacterRecordSize != 0) {
        return damaged(characterFileName(), "not a whole number of records");
    }
    if (length / kCharacterRecordSize < minimumRecords) {
        return damaged(characterFileName(), "fewer records than the lessons offered");
    }
    if (length / kCharacterRecordSize > kMaxRecords) {
        return damaged(characterFileName(), "more records than the program can count");
    }
    // An empty stroke file passes here and is caught only when a run or record needs strokes from
    // it.
    for (StrokeFile file : {TraditionalStrokeFile, SimplifiedStrokeFile}) {
        if (strokeFileLength(file) % kStrokeRecordSize != 0) {
            return damaged(strokeFileName(file), "not a whole number of stroke records");
        }
    }
    return {};
}

DataCheckResult checkRecord(int32_t index) {
    const std::string what = "record " + std::to_string(index);
    // The unchecked reader is needed: readRecord would clear a faulty record and return 0, making
    // damage look like a failed read.
    if (readStoredRecord(index) != 1) return unreadable(characterFileName());
    const CharacterRecord& r = currentRecord;
    // Strokes past the end of their file are found below, where the stroke file is named.
    if (const char* fault = recordFault(r, INT64_MAX, INT64_MAX)) {
        return damaged(characterFileName(), what + ": " + fault);
    }
    const int traditional = r.traditionalStrokeCount;
    const int simplified = r.simplifiedStrokeCount;
    // Copies: loading strokes leaves the record alone, but the fields are read once here.
    const int32_t traditionalOffset = r.traditionalStrokeOffset;
    const int32_t simplifiedOffset = r.simplifiedStrokeOffset;
    if (traditional > 0) {
        DataCheckResult result =
            checkStrokes(TraditionalStrokeFile, traditionalOffset, traditional, what);
        if (result.outcome != DataCheck::Whole) return result;
    }
    // A count of 0 is legal here and means there is nothing to load.
    if (simplified > 0) {
        DataCheckResult result =
            checkStrokes(SimplifiedStrokeFile, simplifiedOffset, simplified, what);
        if (result.outcome != DataCheck::Whole) return result;
    }
    return {};
}

DataCheckResult runChecks(std::span<const StrokeRun> fixedRuns, int32_t minimumRecords) {
    DataCheckResult result = checkSizes(minimumRecords);
    if (result.outcome != DataCheck::Whole) return result;
    for (const StrokeRun& run : fixedRuns) {
        result = checkStrokes(TraditionalStrokeFile, int64_t{run.firstRecord} * kStrokeRecordSize,
                              run.strokes, "stroke record " + std::to_string(run.firstRecord));
        if (result.outcome != DataCheck::Whole) return result;
    }
    // checkSizes has ruled out a remainder and more than 32767 records, so the division is exact.
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    for (int32_t i = 0; i < records; ++i) {
        result = checkRecord(i);
        if (result.outcome != DataCheck::Whole) return result;
    }
    return result;
}
}  // namespace

// The reasons are string literals, so the returned pointer stays valid after the record is
// overwritten.
const char* recordFault(const CharacterRecord& r, int64_t traditionalLength,
                        int64_t simplifiedLength) {
    if (!terminated(r.mandarin, sizeof r.mandarin) ||
        !terminated(r.cantonese, sizeof r.cantonese)) {
        return "a reading without its end";
    }
    if (!meaningsEnded(r)) return "meanings without their end";
    const int traditional = r.traditionalStrokeCount;
    const int simplified = r.simplifiedStrokeCount;
    // Every character has strokes of its own; a simplified count of 0 means no simplified form.
    if (traditional < 1 || traditional > kMaxStrokeCount || simplified < 0 ||
        simplified > kMaxStrokeCount) {
        return "stroke count outside its range";
    }
    for (const auto& [count, offset, length] :
         {std::tuple{traditional, r.traditionalStrokeOffset, traditionalLength},
          std::tuple{simplified, r.simplifiedStrokeOffset, simplifiedLength}}) {
        // Without strokes the offset is never used, so its value is not judged.
        if (count == 0) continue;
        if (offset < 0 || offset % kStrokeRecordSize != 0) {
            return "stroke offset not at a stroke record";
        }
        if (int64_t{offset} + int64_t{count} * kStrokeRecordSize > length) {
            return "strokes past the end of the file";
        }
    }
    return nullptr;
}

bool strokeWhole(const StrokeRecord& stroke) {
    const bool painted = std::any_of(std::begin(stroke.strokeBitmap), std::end(stroke.strokeBitmap),
                                     [](uint8_t cells) { return cells != 0; });
    if (!painted) return false;
    const int points = pathPointCount(stroke);
    if (points < kMinPathPoints) return false;
    // Coordinates 0 to 63 pass; 64 is the first one refused.
    for (int k = 0; k < points; ++k) {
        if (stroke.pathX[k] >= kGridSize || stroke.pathY[k] >= kGridSize) return false;
    }
    return true;
}

DataCheckResult checkDataFiles(std::span<const StrokeRun> fixedRuns, int32_t minimumRecords) {
    DataCheckResult result = runChecks(fixedRuns, minimumRecords);
    // Done on every outcome, so the last record checked does not linger as the current one; the
    // result holds its own strings and is unaffected.
    clearRecord(currentRecord);
    for (StrokeRecord& slot : strokeBuffer) clearStrokeRecord(slot);
    return result;
}

bool dataFilesWhole(std::span<const StrokeRun> fixedRuns, int32_t minimumRecords) {
    const DataCheckResult result = checkDataFiles(fixedRuns, minimumRecords);
    switch (result.outcome) {
        case DataCheck::Whole:
            return true;
        case DataCheck::Damaged:
            endWithDataFileMessage("Error: Damaged file " + result.file);
            return false;
        case DataCheck::Unreadable:
            endWithDataFileMessage("Error: Cannot read file " + result.file + ": " + result.reason);
            return false;
    }
    return false;
}
