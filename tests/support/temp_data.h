// Small data files for tests of the readers and the start-up, written into a fresh temporary
// folder that is the current directory while the TempFolder lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    const std::filesystem::path& path() const { return folder_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// A character record with the given readings and stroke fields, meanings empty.
CharacterRecord makeRecord(const char* mandarin, int traditionalCount, int32_t traditionalOffset,
                           int simplifiedCount = 0, int32_t simplifiedOffset = -1);
std::vector<uint8_t> characterFileBytes(const std::vector<CharacterRecord>& records);

// A stroke record whose cell (tag % 64, 0) is set and whose path runs from (tag % 64, tag / 64)
// to (63, 63), so every record of a test file (tags 0 ... 127) can be told apart and keeps the
// rules the readers hold strokes to.
StrokeRecord taggedStroke(int tag);
std::vector<uint8_t> strokeFileBytes(int count, int firstTag = 0);
