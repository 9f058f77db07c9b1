#include "data/datafiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_check.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"

CharacterRecord currentRecord = {};
MeaningSlots meaningSlots = {};
StrokeBuffer strokeBuffer = {};

namespace {
// An open data file and the name it was opened under.
struct DataFile {
    std::FILE* stream = nullptr;
    const char* name = "";
};

DataFile characterFile;
DataFile traditionalFile;
DataFile simplifiedFile;
std::string readError;

void closeStream(DataFile& file) {
    if (file.stream != nullptr) std::fclose(file.stream);
    file = DataFile{};
}

// Opens name, else fallback (when given). A file that is there but cannot be opened does not
// stop the fallback from being tried; when neither opens, the first such file is reported.
bool openFirst(DataFile& file, const char* name, const char* fallback) {
    const char* unreadable = nullptr;
    std::string reason;
    for (const char* candidate : {name, fallback}) {
        if (candidate == nullptr) continue;
        OpenedFile opened = openRegularFile(candidate);
        if (opened.outcome == OpenOutcome::Opened) {
            // Unbuffered: every read is one read of the file as it is now, never bytes a buffer
            // kept from before another program changed it.
            std::setvbuf(opened.stream, nullptr, _IONBF, 0);
            file = DataFile{opened.stream, candidate};
            return true;
        }
        if (opened.outcome == OpenOutcome::Unreadable && unreadable == nullptr) {
            unreadable = candidate;
            reason = opened.reason;
        }
    }
    if (unreadable != nullptr) {
        endWithDataFileMessage(std::string("Error: Cannot read file ") + unreadable + ": " +
                               reason);
    } else {
        endWithDataFileMessage(std::string("Error: Missing file ") + name);
    }
    return false;
}

std::FILE* strokeStream(StrokeFile file) {
    return file == SimplifiedStrokeFile ? simplifiedFile.stream : traditionalFile.stream;
}

// Length of an open stream's file in bytes, as it is now (another program may have changed it);
// one system call, the read position untouched.
int64_t streamLength(std::FILE* stream) {
    struct stat st {};
    if (stream == nullptr || ::fstat(::fileno(stream), &st) != 0) return 0;
    return st.st_size > 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Reads up to size bytes at offset into bytes; returns the number of bytes read. An offset
// outside the file reads nothing.
std::size_t readAt(std::FILE* stream, int64_t offset, uint8_t* bytes, std::size_t size) {
    if (stream == nullptr || offset < 0 || offset >= streamLength(stream)) return 0;
    if (std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    errno = 0;
    const std::size_t got = std::fread(bytes, 1, size, stream);
    if (got < size && std::ferror(stream) != 0) {
        readError = errno != 0 ? std::strerror(errno) : "read error";
        std::clearerr(stream);
    }
    return got;
}

// Clears the current record and reads record index over it; the bytes of a trailing partial
// record land over the start of the cleared record. Returns the bytes read.
std::size_t readCurrentRecord(int32_t index) {
    uint8_t bytes[kCharacterRecordSize];
    clearRecord(currentRecord);
    encodeCharacterRecord(currentRecord, bytes);
    const std::size_t got =
        readAt(characterFile.stream, int64_t{index} * kCharacterRecordSize, bytes, sizeof bytes);
    decodeCharacterRecord(bytes, currentRecord);
    return got;
}

// Reads record index as readCurrentRecord does; a whole record that breaks the rules is cleared
// again and counts as not read. Returns the bytes that count as read.
std::size_t readCheckedRecord(int32_t index) {
    const std::size_t got = readCurrentRecord(index);
    if (got == kCharacterRecordSize &&
        recordFault(currentRecord, streamLength(traditionalFile.stream),
                    streamLength(simplifiedFile.stream)) != nullptr) {
        clearRecord(currentRecord);
        return 0;
    }
    return got;
}
}  // namespace

bool openDataFiles() {
    closeDataFiles();
    readError.clear();
    return openFirst(characterFile, "TESSAVIR.DAT", nullptr) &&
           openFirst(traditionalFile, "TESSAVIR.CHR", "KORMALE!.CHR") &&
           openFirst(simplifiedFile, "TESSAVIR.SIM", "KORMALE!.SIM");
}

void endWithDataFileMessage(const std::string& message) {
    closeDataFiles();
    closegraph();
    host().consoleWrite(message);
}

const char* characterFileName() {
    return characterFile.name;
}

const char* strokeFileName(StrokeFile file) {
    return file == SimplifiedStrokeFile ? simplifiedFile.name : traditionalFile.name;
}

const std::string& dataFileReadError() {
    return readError;
}

void closeDataFiles() {
    closeStream(characterFile);
    closeStream(traditionalFile);
    closeStream(simplifiedFile);
}

int readRecord(int32_t index) {
    return readCheckedRecord(index) == kCharacterRecordSize ? 1 : 0;
}

int readStoredRecord(int32_t index) {
    return readCurrentRecord(index) == kCharacterRecordSize ? 1 : 0;
}

RecordLoad loadRecord(int32_t index) {
    // The record is kept when the file cannot be positioned at it: before the start or beyond
    // the end. At the end itself the read delivers nothing and the record is left cleared.
    const int64_t offset = int64_t{index} * kCharacterRecordSize;
    if (characterFile.stream == nullptr || offset < 0 ||
        offset > streamLength(characterFile.stream)) {
        return RecordLoad::CannotPosition;
    }
    if (readCheckedRecord(index) == kCharacterRecordSize) return RecordLoad::Read;
    std::fseek(characterFile.stream, 0, SEEK_END);
    return RecordLoad::NoWholeRecord;
}

int32_t characterFileLength() {
    return static_cast<int32_t>(std::min<int64_t>(streamLength(characterFile.stream), INT32_MAX));
}

int64_t strokeFileLength(StrokeFile file) {
    return streamLength(strokeStream(file));
}

int loadStrokeRecords(StrokeFile file, int32_t offset, int count) {
    for (StrokeRecord& slot : strokeBuffer) clearStrokeRecord(slot);
    const int slots = std::clamp(count, 0, kStrokeSlots);
    if (slots == 0) return 0;

    // One read of every record into a buffer that starts as cleared records, so records the
    // file does not deliver stay cleared and a trailing partial record keeps its cleared tail.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(slots) * kStrokeRecordSize);
    for (int k = 0; k < slots; ++k) {
        encodeStrokeRecord(strokeBuffer[k], bytes.data() + k * kStrokeRecordSize);
    }
    const std::size_t got = readAt(strokeStream(file), offset, bytes.data(), bytes.size());
    const int delivered = static_cast<int>(got / kStrokeRecordSize);
    for (int k = 0; k < slots; ++k) {
        decodeStrokeRecord(bytes.data() + k * kStrokeRecordSize, strokeBuffer[k]);
        // A stroke that breaks the rules draws and judges nothing, as one never read.
        if (k < delivered && !strokeWhole(strokeBuffer[k])) clearStrokeRecord(strokeBuffer[k]);
    }
    return delivered;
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
