/*
 * Converts the two record types between file bytes and structs, and answers cell and path queries
 * on a stroke. Each decode and encode pair shares one set of offsets, so both directions must
 * change together when the layout does. Cell reads and writes go through the same bounds check,
 * byte index and mask, which keeps them in agreement about the bit order.
 */
#include "data/records.h"

#include <algorithm>
#include <cstring>

namespace {
// Field offsets of the 140-byte CharacterRecord.
constexpr int kMandarinAt = 0;
constexpr int kCantoneseAt = 25;
constexpr int kMeaningsAt = 50;
constexpr int kSimplifiedCountAt = 130;
// Both 32-bit offsets start at odd positions, so they are assembled byte by byte instead of being
// read as aligned integers.
constexpr int kTraditionalOffsetAt = 131;
constexpr int kSimplifiedOffsetAt = 135;
constexpr int kTraditionalCountAt = 139;

// Field offsets of the 592-byte StrokeRecord.
constexpr int kBitmapAt = 0;
constexpr int kPathXAt = 512;
constexpr int kPathYAt = 552;

constexpr int kMeaningsFieldSize = sizeof(CharacterRecord::meanings);
constexpr int kCellsPerSide = 64;

// The bytes are joined as unsigned values, so shifting into the top bit is well defined. Four
// bytes of 0xFF give -1, the cleared offset.
int32_t readLe32(const uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void writeLe32(int32_t value, uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

bool insideGrid(int x, int y) {
    return x >= 0 && x < kCellsPerSide && y >= 0 && y < kCellsPerSide;
}

// Cell (10, 5) lies in band 1, so its byte is 1 * 64 + 5 = 69 and its mask is 1 << 2 = 4. Callers
// check insideGrid first.
int cellByte(int x, int y) {
    return (x / 8) * kCellsPerSide + y;
}

uint8_t cellMask(int x) {
    return static_cast<uint8_t>(1u << (x % 8));
}
}  // namespace

void clearRecord(CharacterRecord& record) {
    std::memset(record.mandarin, 0, sizeof record.mandarin);
    std::memset(record.cantonese, 0, sizeof record.cantonese);
    std::memset(record.meanings, 0, sizeof record.meanings);
    record.simplifiedStrokeCount = 0;
    record.traditionalStrokeOffset = -1;
    record.simplifiedStrokeOffset = -1;
    record.traditionalStrokeCount = -1;
}

void decodeCharacterRecord(const uint8_t* bytes, CharacterRecord& record) {
    // The text fields are copied whole and no NUL is added, so a text that fills its field stays
    // unterminated.
    std::memcpy(record.mandarin, bytes + kMandarinAt, sizeof record.mandarin);
    std::memcpy(record.cantonese, bytes + kCantoneseAt, sizeof record.cantonese);
    std::memcpy(record.meanings, bytes + kMeaningsAt, sizeof record.meanings);
    record.simplifiedStrokeCount = static_cast<int8_t>(bytes[kSimplifiedCountAt]);
    record.traditionalStrokeOffset = readLe32(bytes + kTraditionalOffsetAt);
    record.simplifiedStrokeOffset = readLe32(bytes + kSimplifiedOffsetAt);
    // The cast through int8_t turns a stored 0xFF into -1, the cleared count.
    record.traditionalStrokeCount = static_cast<int8_t>(bytes[kTraditionalCountAt]);
}

// The fields cover all 140 bytes without gaps, so the target needs no clearing beforehand.
void encodeCharacterRecord(const CharacterRecord& record, uint8_t* bytes) {
    std::memcpy(bytes + kMandarinAt, record.mandarin, sizeof record.mandarin);
    std::memcpy(bytes + kCantoneseAt, record.cantonese, sizeof record.cantonese);
    std::memcpy(bytes + kMeaningsAt, record.meanings, sizeof record.meanings);
    bytes[kSimplifiedCountAt] = static_cast<uint8_t>(record.simplifiedStrokeCount);
    writeLe32(record.traditionalStrokeOffset, bytes + kTraditionalOffsetAt);
    writeLe32(record.simplifiedStrokeOffset, bytes + kSimplifiedOffsetAt);
    bytes[kTraditionalCountAt] = static_cast<uint8_t>(record.traditionalStrokeCount);
}

void unpackMeanings(const CharacterRecord& record, MeaningSlots& slots) {
    // Zeroing first supplies the NUL behind each copied text and leaves the unreached slots empty.
    for (auto& slot : slots) std::memset(slot, 0, sizeof slot);
    int offset = 0;
    for (auto& slot : slots) {
        // An unterminated last text moves offset to 81; without this check the remaining size
        // would go negative and become a huge length for memchr.
        if (offset >= kMeaningsFieldSize) break;
        const char* text = record.meanings + offset;
        const void* nul = std::memchr(text, 0, kMeaningsFieldSize - offset);
        // A text that runs to the end of the field without its NUL ends there.
        const int length = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - text)
                                          : kMeaningsFieldSize - offset;
        if (length == 0) break;
        // A text longer than a slot is cut to the slot; the next text still starts after it.
        std::memcpy(slot, text, std::min(length, kMeaningSlotSize - 1));
        // The extra 1 steps over the NUL. A text of 50 characters at offset 0 stores 40 of them,
        // and the next text is read from 51.
        offset += length + 1;
    }
}

void clearStrokeRecord(StrokeRecord& record) {
    std::memset(record.strokeBitmap, 0, sizeof record.strokeBitmap);
    // 0xFF has the high bit set, so pathPointCount gives 0 for a cleared record.
    std::memset(record.pathX, 0xFF, sizeof record.pathX);
    std::memset(record.pathY, 0xFF, sizeof record.pathY);
}

void decodeStrokeRecord(const uint8_t* bytes, StrokeRecord& record) {
    std::memcpy(record.strokeBitmap, bytes + kBitmapAt, sizeof record.strokeBitmap);
    std::memcpy(record.pathX, bytes + kPathXAt, sizeof record.pathX);
    std::memcpy(record.pathY, bytes + kPathYAt, sizeof record.pathY);
}

void encodeStrokeRecord(const StrokeRecord& record, uint8_t* bytes) {
    std::memcpy(bytes + kBitmapAt, record.strokeBitmap, sizeof record.strokeBitmap);
    std::memcpy(bytes + kPathXAt, record.pathX, sizeof record.pathX);
    std::memcpy(bytes + kPathYAt, record.pathY, sizeof record.pathY);
}

bool strokeCell(const StrokeRecord& record, int x, int y) {
    // Without this check x = 64 would read past the bitmap, and (0, 64) would silently alias cell
    // (8, 0).
    if (!insideGrid(x, y)) return false;
    return (record.strokeBitmap[cellByte(x, y)] & cellMask(x)) != 0;
}

void setStrokeCell(StrokeRecord& record, int x, int y) {
    if (!insideGrid(x, y)) return;
    record.strokeBitmap[cellByte(x, y)] |= cellMask(x);
}

// Only pathX marks the end; pathY is not examined. The count is tested before the byte is read.
int pathPointCount(const StrokeRecord& record) {
    int count = 0;
    while (count < kMaxPathPoints && (record.pathX[count] & 0x80) == 0) ++count;
    return count;
}
