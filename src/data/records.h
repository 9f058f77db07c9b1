// The fixed-width records of the data files: the 140-byte CharacterRecord of TESSAVIR.DAT and
// the 592-byte StrokeRecord of the two stroke files. Integers are little-endian in the files;
// records are decoded field by field, never by casting file bytes onto a struct.
#pragma once

#include <array>
#include <cstdint>

constexpr int kCharacterRecordSize = 140;
constexpr int kStrokeRecordSize = 592;
constexpr int kStrokeSlots = 32;
constexpr int kMaxPathPoints = 39;
constexpr int kMeaningSlots = 9;
constexpr int kMeaningSlotSize = 41;
constexpr int kRecordsPerLesson = 15;

struct CharacterRecord {
    char mandarin[25];
    char cantonese[25];
    char meanings[80];
    int8_t simplifiedStrokeCount;
    int32_t traditionalStrokeOffset;
    int32_t simplifiedStrokeOffset;
    int8_t traditionalStrokeCount;
};

// Cleared state: texts all zero, simplified count 0, both offsets -1, traditional count -1.
void clearRecord(CharacterRecord& record);
void decodeCharacterRecord(const uint8_t* bytes, CharacterRecord& record);  // 140 bytes
void encodeCharacterRecord(const CharacterRecord& record, uint8_t* bytes);  // 140 bytes

using MeaningSlots = char[kMeaningSlots][kMeaningSlotSize];
// Fills the 9 slots from the packed meanings; slots after the first empty one are empty.
// Never reads past the 80-byte field nor writes past a slot.
void unpackMeanings(const CharacterRecord& record, MeaningSlots& slots);

struct StrokeRecord {
    uint8_t strokeBitmap[512];  // 8 bands of 8 columns: cell (x, y) is bit x % 8 of byte (x / 8) *
                                // 64 + y
    uint8_t pathX[40];          // path ends at the first byte with the high bit set
    uint8_t pathY[40];
};

// Cleared state: empty bitmap, all path bytes 255.
void clearStrokeRecord(StrokeRecord& record);
void decodeStrokeRecord(const uint8_t* bytes, StrokeRecord& record);  // 592 bytes
void encodeStrokeRecord(const StrokeRecord& record, uint8_t* bytes);  // 592 bytes
bool strokeCell(const StrokeRecord& record, int x, int y);            // false outside 0 ... 63
void setStrokeCell(StrokeRecord& record, int x, int y);
int pathPointCount(const StrokeRecord& record);  // 0 ... 39 (stops at byte 39 at the latest)

using StrokeBuffer = std::array<StrokeRecord, kStrokeSlots>;
