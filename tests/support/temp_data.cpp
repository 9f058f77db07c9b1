/*
 * Builds small data files in memory and writes them to a folder of their own. Records are filled
 * in, encoded back to back into a byte vector and handed to TempFolder::write. The current
 * directory belongs to the whole process, so nested TempFolders must end in reverse order for each
 * to return to the right place.
 */
#include "support/temp_data.h"

#include <cstring>
#include <fstream>
#include <random>

TempFolder::TempFolder() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("hanvelo-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
}

// Goes back first, so the process does not stay in a deleted folder. Errors are dropped because a
// destructor must not throw.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

CharacterRecord makeRecord(const char* mandarin, int traditionalCount, int32_t traditionalOffset,
                           int simplifiedCount, int32_t simplifiedOffset) {
    CharacterRecord r;
    clearRecord(r);
    std::strncpy(r.mandarin, mandarin, sizeof r.mandarin - 1);
    r.traditionalStrokeCount = static_cast<int8_t>(traditionalCount);
    r.traditionalStrokeOffset = traditionalOffset;
    r.simplifiedStrokeCount = static_cast<int8_t>(simplifiedCount);
    r.simplifiedStrokeOffset = simplifiedOffset;
    return r;
}

std::vector<uint8_t> characterFileBytes(const std::vector<CharacterRecord>& records) {
    // No header or gaps: record i starts at i * kCharacterRecordSize.
    std::vector<uint8_t> bytes(records.size() * kCharacterRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        encodeCharacterRecord(records[i], bytes.data() + i * kCharacterRecordSize);
    }
    return bytes;
}

StrokeRecord taggedStroke(int tag) {
    StrokeRecord s;
    clearStrokeRecord(s);
    setStrokeCell(s, tag % 64, 0);
    s.pathX[0] = static_cast<uint8_t>(tag % 64);
    // Tags 6 and 70 set the same cell (6, 0); the path start tells them apart, (6, 0) against (6,
    // 1). From tag 128 on the pattern repeats.
    s.pathY[0] = static_cast<uint8_t>((tag / 64) % 2);
    s.pathX[1] = 63;
    s.pathY[1] = 63;
    return s;
}

std::vector<uint8_t> strokeFileBytes(int count, int firstTag) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count) * kStrokeRecordSize);
    for (int k = 0; k < count; ++k) {
        encodeStrokeRecord(taggedStroke(firstTag + k), bytes.data() + k * kStrokeRecordSize);
    }
    return bytes;
}
