// The record formats: field positions and byte order, the cleared states, meanings unpacking
// and the band layout of stroke bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/records.h"

namespace {
// Clearing first leaves zeros after a field shorter than the array, and taking the smaller size
// keeps a longer one from writing past r.meanings.
CharacterRecord withMeanings(const std::vector<uint8_t>& field) {
    CharacterRecord r;
    clearRecord(r);
    std::memcpy(r.meanings, field.data(), std::min<std::size_t>(field.size(), sizeof r.meanings));
    return r;
}

// Lays the texts end to end, each closed by a NUL, and pads with zeros to the 80 bytes of the
// field. packed({"eins"}) is four letters, a NUL and 75 zeros, so the byte after the last NUL
// reads as an empty text, which ends the list.
std::vector<uint8_t> packed(std::initializer_list<std::string> texts) {
    std::vector<uint8_t> field;
    for (const std::string& t : texts) {
        field.insert(field.end(), t.begin(), t.end());
        field.push_back(0);
    }
    field.resize(80, 0);
    return field;
}

// strnlen keeps the read inside one slot even if its NUL is absent. Empty slots come out as empty
// strings, so the result has one element per slot.
std::vector<std::string> slotsOf(const MeaningSlots& slots) {
    std::vector<std::string> out;
    for (const auto& slot : slots) out.emplace_back(slot, strnlen(slot, sizeof slot));
    return out;
}
}  // namespace

TEST(CharacterRecordFormat, DecodesLittleEndianFieldsAtTheirOffsets) {
    uint8_t bytes[kCharacterRecordSize] = {};
    std::memcpy(bytes, "zho-ng", 6);
    std::memcpy(bytes + 25, "jung-", 5);
    std::memcpy(bytes + 50, "Mitte", 5);
    // As a signed byte, 0xFB is 251 - 256 = -5.
    bytes[130] = 0xFB;  // -5
    // Lowest byte first, so 78 56 34 12 must come out as 0x12345678; reading in the other order
    // would give 0x78563412.
    const uint8_t traditional[4] = {0x78, 0x56, 0x34, 0x12};
    const uint8_t simplified[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(bytes + 131, traditional, 4);
    std::memcpy(bytes + 135, simplified, 4);
    bytes[139] = 28;

    CharacterRecord r;
    decodeCharacterRecord(bytes, r);
    EXPECT_STREQ(r.mandarin, "zho-ng");
    EXPECT_STREQ(r.cantonese, "jung-");
    EXPECT_STREQ(r.meanings, "Mitte");
    EXPECT_EQ(r.simplifiedStrokeCount, -5);
    EXPECT_EQ(r.traditionalStrokeOffset, 0x12345678);
    EXPECT_EQ(r.simplifiedStrokeOffset, -1);
    EXPECT_EQ(r.traditionalStrokeCount, 28);

    uint8_t again[kCharacterRecordSize];
    // The round trip compares the unused tails of the text fields too, so encoding has to write
    // zeros there.
    encodeCharacterRecord(r, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
}

TEST(CharacterRecordFormat, ClearedRecordEncodesAsTheFileWouldHoldIt) {
    CharacterRecord r;
    // The 0x5A filling makes a field that clearRecord forgets visible in the encoded bytes.
    std::memset(&r, 0x5A, sizeof r);
    clearRecord(r);
    uint8_t bytes[kCharacterRecordSize];
    encodeCharacterRecord(r, bytes);
    for (int i = 0; i < 130; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // The simplified stroke count clears to 0, while the two offsets and the traditional count
    // behind it clear to -1, which is 0xFF in each byte.
    EXPECT_EQ(bytes[130], 0);
    for (int i = 131; i < 140; ++i) EXPECT_EQ(bytes[i], 0xFF) << "byte " << i;
}

TEST(Meanings, UnpacksIntoSlotsAndStopsAtTheFirstEmptyText) {
    struct Case {
        const char* name;
        std::vector<uint8_t> field;
        std::vector<std::string> expected;  // the non-empty slots
    };
    std::vector<uint8_t> nine;
    // Ten texts of three bytes take only 30 of the 80 bytes, so "m9" is dropped for want of a
    // slot, not of room in the field.
    for (int k = 0; k < 10; ++k) {
        const std::string t = "m" + std::to_string(k);
        nine.insert(nine.end(), t.begin(), t.end());
        nine.push_back(0);
    }
    nine.resize(80, 0);
    std::vector<uint8_t> unterminated(80, 'a');
    std::vector<uint8_t> overlong(80, 0);
    // The L's fill bytes 0 to 49 and byte 50 stays zero. After keeping 40 of them the unpacking
    // has to skip to that NUL; going on straight after the cut would return the other ten as a
    // second meaning.
    std::memset(overlong.data(), 'L', 50);
    std::memcpy(overlong.data() + 51, "zwei", 4);
    std::vector<uint8_t> runsOff = packed({"eins"});
    // "eins" and its NUL take bytes 0 to 4, so the r's reach byte 79 and leave no NUL before the
    // end of the field.
    std::memset(runsOff.data() + 5, 'r', 75);

    const Case cases[] = {
        {"no meaning", packed({}), {}},
        {"two meanings", packed({"Mitte", "innen"}), {"Mitte", "innen"}},
        {"starred meaning kept for the display to filter",
         packed({"Wolke", "*sagen"}),
         {"Wolke", "*sagen"}},
        {"at most nine slots", nine, {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}},
        {"text without NUL ends at the field, cut to the slot",
         unterminated,
         {std::string(40, 'a')}},
        {"overlong meaning cut, the next still found", overlong, {std::string(40, 'L'), "zwei"}},
        {"last text runs off the end of the field", runsOff, {"eins", std::string(40, 'r')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeaningSlots slots;
        std::memset(slots, 'x', sizeof slots);  // leftovers of an earlier record
        unpackMeanings(withMeanings(c.field), slots);
        std::vector<std::string> expected = c.expected;
        // Padding with empty strings demands that the slots after the last text are emptied as
        // well.
        expected.resize(kMeaningSlots);
        EXPECT_EQ(slotsOf(slots), expected);
        for (const auto& slot : slots) EXPECT_EQ(slot[kMeaningSlotSize - 1], 0);
    }
}

TEST(StrokeRecordFormat, CellsLieInEightBandsOfEightColumns) {
    struct Case {
        int x, y, byte;
        uint8_t value;
    };
    // The byte is 64 * (x / 8) + y and the bit is x % 8. Cell (9, 3) lies in band 1, so byte 64 +
    // 3 = 67 and bit 1, value 2; cell (63, 0) lies in band 7, so byte 448 and bit 7, value 128.
    const Case cases[] = {{9, 3, 67, 2}, {0, 63, 63, 1}, {63, 0, 448, 128}, {8, 0, 64, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ")");
        StrokeRecord s;
        clearStrokeRecord(s);
        setStrokeCell(s, c.x, c.y);
        for (int i = 0; i < 512; ++i) {
            ASSERT_EQ(s.strokeBitmap[i], i == c.byte ? c.value : 0) << "byte " << i;
        }
        EXPECT_TRUE(strokeCell(s, c.x, c.y));
    }
}

TEST(StrokeRecordFormat, CellsOutsideTheGridAreNeitherReadNorWritten) {
    StrokeRecord s;
    clearStrokeRecord(s);
    // With all bits set, a false answer can only come from the range check. Without one, (0, 64)
    // would land on byte 64, which belongs to cell (8, 0).
    std::memset(s.strokeBitmap, 0xFF, sizeof s.strokeBitmap);
    for (auto [x, y] : {std::pair{-1, 0}, {64, 0}, {0, -1}, {0, 64}, {-100000, 5}}) {
        EXPECT_FALSE(strokeCell(s, x, y));
    }
    clearStrokeRecord(s);
    for (auto [x, y] : {std::pair{-1, 0}, {64, 0}, {0, -1}, {0, 64}, {70000, 70000}}) {
        setStrokeCell(s, x, y);
    }
    StrokeRecord cleared;
    clearStrokeRecord(cleared);
    // Comparing the whole record also catches a write that lands in the path arrays instead of the
    // bitmap.
    EXPECT_EQ(std::memcmp(&s, &cleared, sizeof s), 0);
}

TEST(StrokeRecordFormat, PathEndsAtTheFirstHighBitOfPathXAndAt39Points) {
    StrokeRecord s;
    clearStrokeRecord(s);
    EXPECT_EQ(pathPointCount(s), 0);
    // The values 0 to 39 all lack the high bit, so the count is stopped by the limit alone.
    for (int k = 0; k < 40; ++k) s.pathX[k] = static_cast<uint8_t>(k);
    EXPECT_EQ(pathPointCount(s), 39);  // byte 39 always ends the list
    s.pathX[5] = 128;
    EXPECT_EQ(pathPointCount(s), 5);
    s.pathX[5] = 255;
    EXPECT_EQ(pathPointCount(s), 5);
    s.pathX[5] = 127;
    s.pathY[2] = 255;  // only pathX ends the list
    EXPECT_EQ(pathPointCount(s), 39);
}

TEST(StrokeRecordFormat, DecodeAndEncodeKeepTheFieldOrder) {
    uint8_t bytes[kStrokeRecordSize];
    // The pattern tells the fields apart: cut to a byte, the three expected values are 249, 0 and
    // 24, so swapped path arrays would fail.
    for (int i = 0; i < kStrokeRecordSize; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    StrokeRecord s;
    decodeStrokeRecord(bytes, s);
    EXPECT_EQ(s.strokeBitmap[511], static_cast<uint8_t>(511 * 7));
    EXPECT_EQ(s.pathX[0], static_cast<uint8_t>(512 * 7));
    EXPECT_EQ(s.pathY[0], static_cast<uint8_t>(552 * 7));
    uint8_t again[kStrokeRecordSize];
    encodeStrokeRecord(s, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
}
