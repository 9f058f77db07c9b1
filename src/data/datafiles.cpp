#include "data/datafiles.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/state.h"
#include "platform/graphics.h"
#include "platform/host.h"

CharacterRecord currentRecord = {};
MeaningSlots meaningSlots = {};
StrokeBuffer strokeBuffer = {};

namespace {
std::FILE* characterFile = nullptr;
std::FILE* traditionalFile = nullptr;
std::FILE* simplifiedFile = nullptr;

void closeStream(std::FILE*& stream) {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
}

// Opens name, else fallback (when given), for binary reading.
std::FILE* openFirst(const char* name, const char* fallback) {
    std::FILE* stream = std::fopen(name, "rb");
    if (stream == nullptr && fallback != nullptr) stream = std::fopen(fallback, "rb");
    return stream;
}

bool reportMissing(const char* name) {
    closeDataFiles();
    closegraph();
    host().consoleWrite(std::string("Error: Missing file ") + name);
    return false;
}

// Length of an open stream in bytes; its read position is kept.
int64_t streamLength(std::FILE* stream) {
    if (stream == nullptr) return 0;
    const long here = std::ftell(stream);
    if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(stream);
    if (here >= 0) std::fseek(stream, here, SEEK_SET);
    return end > 0 ? end : 0;
}

// Reads up to size bytes at offset into bytes; returns the number of bytes read. An offset
// outside the file reads nothing.
std::size_t readAt(std::FILE* stream, int64_t offset, uint8_t* bytes, std::size_t size) {
    if (stream == nullptr || offset < 0 || offset >= streamLength(stream)) return 0;
    if (std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    return std::fread(bytes, 1, size, stream);
}

// Clears the current record and reads record index over it; the bytes of a trailing partial
// record land over the start of the cleared record. Returns the bytes read.
std::size_t readCurrentRecord(int32_t index) {
    uint8_t bytes[kCharacterRecordSize];
    clearRecord(currentRecord);
    encodeCharacterRecord(currentRecord, bytes);
    const std::size_t got =
        readAt(characterFile, int64_t{index} * kCharacterRecordSize, bytes, sizeof bytes);
    decodeCharacterRecord(bytes, currentRecord);
    return got;
}
}  // namespace

bool openDataFiles() {
    closeDataFiles();
    characterFile = openFirst("TESSAVIR.DAT", nullptr);
    if (characterFile == nullptr) return reportMissing("TESSAVIR.DAT");
    traditionalFile = openFirst("TESSAVIR.CHR", "KORMALE!.CHR");
    if (traditionalFile == nullptr) return reportMissing("TESSAVIR.CHR");
    simplifiedFile = openFirst("TESSAVIR.SIM", "KORMALE!.SIM");
    if (simplifiedFile == nullptr) return reportMissing("TESSAVIR.SIM");
    return true;
}

void closeDataFiles() {
    closeStream(characterFile);
    closeStream(traditionalFile);
    closeStream(simplifiedFile);
}

int readRecord(int32_t index) {
    return readCurrentRecord(index) == kCharacterRecordSize ? 1 : 0;
}

int loadRecord(int32_t index) {
    // The record is kept when the file cannot be positioned at it: before the start or beyond
    // the end. At the end itself the read delivers nothing and the record is left cleared.
    const int64_t offset = int64_t{index} * kCharacterRecordSize;
    if (characterFile == nullptr || offset < 0 || offset > streamLength(characterFile)) return 1;
    if (readCurrentRecord(index) == kCharacterRecordSize) return 0;
    std::fseek(characterFile, 0, SEEK_END);
    return 2;
}

int32_t characterFileLength() {
    return static_cast<int32_t>(std::min<int64_t>(streamLength(characterFile), INT32_MAX));
}

void loadStrokeRecords(StrokeFile file, int32_t offset, int count) {
    for (StrokeRecord& slot : strokeBuffer) clearStrokeRecord(slot);
    const int slots = std::clamp(count, 0, kStrokeSlots);
    if (slots == 0) return;

    // One read of every record into a buffer that starts as cleared records, so records the
    // file does not deliver stay cleared and a trailing partial record keeps its cleared tail.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(slots) * kStrokeRecordSize);
    for (int k = 0; k < slots; ++k) {
        encodeStrokeRecord(strokeBuffer[k], bytes.data() + k * kStrokeRecordSize);
    }
    std::FILE* stream = file == SimplifiedStrokeFile ? simplifiedFile : traditionalFile;
    readAt(stream, offset, bytes.data(), bytes.size());
    for (int k = 0; k < slots; ++k) {
        decodeStrokeRecord(bytes.data() + k * kStrokeRecordSize, strokeBuffer[k]);
    }
}

int16_t loadCharacterStrokes() {
    const bool simplified = simplifiedMode != 0 && currentRecord.simplifiedStrokeCount > 0;
    const StrokeFile file = simplified ? SimplifiedStrokeFile : TraditionalStrokeFile;
    const int32_t offset =
        simplified ? currentRecord.simplifiedStrokeOffset : currentRecord.traditionalStrokeOffset;
    const int count =
        simplified ? currentRecord.simplifiedStrokeCount : currentRecord.traditionalStrokeCount;
    loadStrokeRecords(file, offset, count);
    // The count of the form now in the buffer: a count outside the slots loads (and reports) no
    // more strokes than the buffer holds.
    return static_cast<int16_t>(std::clamp(count, 0, kStrokeSlots));
}
