// The readers of the three data files on small files in a temporary folder: records past the
// end and partial records, the file names and their fallbacks, stroke loading and its bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "support/fixtures.h"
#include "support/temp_data.h"

namespace {
// Compares the encoded bytes rather than the structs, so padding between fields of different sizes
// cannot make equal records differ.
bool isCleared(const CharacterRecord& r) {
    CharacterRecord cleared;
    clearRecord(cleared);
    uint8_t a[kCharacterRecordSize], b[kCharacterRecordSize];
    encodeCharacterRecord(r, a);
    encodeCharacterRecord(cleared, b);
    return std::memcmp(a, b, sizeof a) == 0;
}

bool isCleared(const StrokeRecord& s) {
    StrokeRecord cleared;
    clearStrokeRecord(cleared);
    return std::memcmp(&s, &cleared, sizeof s) == 0;
}

// Tag of a stroke written by strokeFileBytes, -1 for a cleared slot.
int tagOf(const StrokeRecord& s) {
    // The cleared test has to come first: a cleared slot has the high bit set in pathX[0], and the
    // sum would turn that into a number that looks like a tag. A tag of 65 can be held as pathX[0]
    // = 1 and pathY[0] = 1.
    return isCleared(s) ? -1 : s.pathX[0] + 64 * s.pathY[0];
}

std::vector<CharacterRecord> fifteenRecords() {
    std::vector<CharacterRecord> records;
    // Record i carries its index twice, as the text "r" + i and as the offset of stroke record i,
    // so a test can tell which record was read. Fifteen of them make 15 * 140 = 2100 bytes.
    for (int i = 0; i < 15; ++i) {
        records.push_back(makeRecord(("r" + std::to_string(i)).c_str(), 1, i * kStrokeRecordSize));
    }
    return records;
}

// Tests either call openWith or write their own files into the folder and open them. The folder is
// a member, so it still exists when TearDown closes the files.
class DataFilesTest : public ScreenTest {
  protected:
    // A character file of the given bytes and stroke files of the given record counts.
    void openWith(std::vector<uint8_t> characters, int traditionalStrokes = 40,
                  int simplifiedStrokes = 40) {
        folder.write("TESSAVIR.DAT", characters);
        // Traditional strokes are tagged from 0 and simplified ones from 64, so with the default
        // 40 strokes each a tag also tells which file was read.
        folder.write("TESSAVIR.CHR", strokeFileBytes(traditionalStrokes, 0));
        folder.write("TESSAVIR.SIM", strokeFileBytes(simplifiedStrokes, 64));
        // A fatal assertion returns from the function it stands in, which is why openWith has to
        // be void.
        ASSERT_TRUE(openDataFiles()) << host.consoleText();
    }
    void TearDown() override {
        closeDataFiles();
        ScreenTest::TearDown();
    }

    TempFolder folder;
};

// The tags of the first n slots of the StrokeBuffer.
std::vector<int> slotTags(int n = kStrokeSlots) {
    std::vector<int> tags;
    for (int k = 0; k < n; ++k) tags.push_back(tagOf(strokeBuffer[k]));
    return tags;
}
}  // namespace

TEST_F(DataFilesTest, ReadRecordPastTheEndLeavesTheClearedRecord) {
    openWith(characterFileBytes(fifteenRecords()));
    EXPECT_EQ(characterFileLength(), 2100);
    ASSERT_EQ(readRecord(14), 1);
    EXPECT_STREQ(currentRecord.mandarin, "r14");
    EXPECT_EQ(currentRecord.traditionalStrokeOffset, 14 * kStrokeRecordSize);

    // The extreme indexes guard the offset arithmetic: INT32_MIN * 140 cut to 32 bits is 0, which
    // would quietly read record 0.
    for (int32_t index : {15, 16, 1000000, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        // A successful read before each bad index puts real data in currentRecord, so the cleared
        // state has to come from the failing call itself.
        readRecord(3);
        EXPECT_EQ(readRecord(index), 0);
        EXPECT_TRUE(isCleared(currentRecord));
        EXPECT_EQ(currentRecord.traditionalStrokeCount, -1);
    }
}

TEST_F(DataFilesTest, TrailingPartialRecordLandsOverTheStartOfTheClearedRecord) {
    std::vector<uint8_t> bytes = characterFileBytes(fifteenRecords());
    bytes.push_back('q');
    openWith(bytes);
    // 2101 / 140 is still 15, so the stray byte does not count as a record.
    EXPECT_EQ(characterFileLength() / kCharacterRecordSize, 15);
    EXPECT_EQ(readRecord(15), 0);
    EXPECT_EQ(currentRecord.mandarin[0], 'q');
    // With the one byte from the file taken away, the remainder must equal a cleared record:
    // clearing happens before the partial read, not after it.
    currentRecord.mandarin[0] = 0;
    EXPECT_TRUE(isCleared(currentRecord));
}

// Record 15 would start at byte 2100, exactly the end, so positioning succeeds and only the read
// comes up short. Record 16 would start at 2240 and is refused with currentRecord untouched.
// readRecord differs here: it leaves a cleared record in both cases.
TEST_F(DataFilesTest, LoadRecordTellsReadEndAndUnreachablePositionApart) {
    openWith(characterFileBytes(fifteenRecords()));
    EXPECT_EQ(loadRecord(2), RecordLoad::Read);
    EXPECT_STREQ(currentRecord.mandarin, "r2");

    EXPECT_EQ(loadRecord(16), RecordLoad::CannotPosition);  // beyond the end: the record is kept
    EXPECT_STREQ(currentRecord.mandarin, "r2");
    EXPECT_EQ(loadRecord(-1), RecordLoad::CannotPosition);
    EXPECT_STREQ(currentRecord.mandarin, "r2");

    EXPECT_EQ(loadRecord(15), RecordLoad::NoWholeRecord);  // at the end: nothing whole to read
    EXPECT_TRUE(isCleared(currentRecord));
    EXPECT_EQ(readRecord(0), 1);  // the file is still usable afterwards
}

TEST(OpenDataFiles, NamesTheFirstMissingFileAndClosesGraphicsFirst) {
    struct Case {
        std::vector<std::string> present;
        const char* message;  // nullptr: all three open
    };
    // The files are checked in the order DAT, CHR, SIM, and each stroke file has its own fallback,
    // so main and fallback names may be mixed. The message gives the main name even where a
    // fallback would have done.
    const Case cases[] = {
        {{}, "Error: Missing file TESSAVIR.DAT"},
        {{"TESSAVIR.CHR", "TESSAVIR.SIM"}, "Error: Missing file TESSAVIR.DAT"},
        {{"TESSAVIR.DAT", "TESSAVIR.SIM"}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.DAT", "KORMALE!.SIM"}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.DAT", "TESSAVIR.CHR"}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.DAT", "KORMALE!.CHR"}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.DAT", "KORMALE!.CHR", "KORMALE!.SIM"}, nullptr},
        {{"TESSAVIR.DAT", "TESSAVIR.CHR", "KORMALE!.SIM"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string present;
        for (const std::string& name : c.present) present += name + " ";
        SCOPED_TRACE("present: " + present);

        // Closing graphics must come before the message, so it shows on the text screen.
        struct WatchingHost : ScriptedHost {
            // The starting text keeps "no message at all" distinct from a message written with the
            // display closed.
            std::string displayWhenWritten = "nothing written";
            void consoleWrite(std::string_view text) override {
                displayWhenWritten = displayOpen() ? "open" : "closed";
                ScriptedHost::consoleWrite(text);
            }
        } h;
        // The host is set before initgraph so that the display being opened, and later watched, is
        // the one of h.
        setHost(&h);
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        // A new folder in each round keeps the files of earlier cases from satisfying this one.
        TempFolder folder;
        // Only presence matters here, so even the character file is filled with stroke bytes.
        for (const std::string& name : c.present) folder.write(name, strokeFileBytes(1));

        const bool opened = openDataFiles();
        if (c.message == nullptr) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(h.consoleText(), "");
            EXPECT_TRUE(h.displayOpen());
        } else {
            EXPECT_FALSE(opened);
            EXPECT_EQ(h.consoleText(), c.message);
            EXPECT_EQ(h.displayWhenWritten, "closed");
        }
        closeDataFiles();
        closegraph();
        // h ends with this round of the loop, so it is detached here, after closegraph has had its
        // last use of it.
        setHost(nullptr);
    }
}

TEST_F(DataFilesTest, FallbackStrokeFilesAreTheOnesRead) {
    folder.write("TESSAVIR.DAT", characterFileBytes(fifteenRecords()));
    folder.write("KORMALE!.CHR", strokeFileBytes(3, 7));
    folder.write("KORMALE!.SIM", strokeFileBytes(3, 50));
    ASSERT_TRUE(openDataFiles());
    loadStrokeRecords(TraditionalStrokeFile, 0, 3);
    EXPECT_EQ(slotTags(4), (std::vector<int>{7, 8, 9, -1}));
    // The offset counts bytes and the count strokes: starting one record in, two strokes give tags
    // 51 and 52. Slot 2 held tag 9 from the load before and must be cleared.
    loadStrokeRecords(SimplifiedStrokeFile, kStrokeRecordSize, 2);
    EXPECT_EQ(slotTags(3), (std::vector<int>{51, 52, -1}));
}

TEST_F(DataFilesTest, StrokeLoadsKeepTheBitmapLayoutOfTheFile) {
    StrokeRecord s;
    clearStrokeRecord(s);
    std::vector<uint8_t> bytes(kStrokeRecordSize);
    // Starting from an encoded cleared record keeps the end mark in the path bytes not set below,
    // so the path stops after its two points.
    encodeStrokeRecord(s, bytes.data());
    bytes[67] = 2;     // cell (9, 3)
    bytes[63] = 1;     // cell (0, 63)
    bytes[448] = 128;  // cell (63, 0)
    bytes[512] = 9;    // the path (9, 3) to (0, 63)
    bytes[552] = 3;
    bytes[513] = 0;
    bytes[553] = 63;
    openWith(characterFileBytes(fifteenRecords()));
    folder.write("TESSAVIR.CHR", bytes);
    // openWith has already opened the generated stroke file; opening again makes the replaced one
    // the file that is read.
    ASSERT_TRUE(openDataFiles());

    loadStrokeRecords(TraditionalStrokeFile, 0, 1);
    // Counting over the whole grid shows that no cell beyond the three is set, which the single
    // checks below could not.
    int set = 0;
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) set += strokeCell(strokeBuffer[0], x, y) ? 1 : 0;
    }
    EXPECT_EQ(set, 3);
    EXPECT_TRUE(strokeCell(strokeBuffer[0], 9, 3));
    EXPECT_TRUE(strokeCell(strokeBuffer[0], 0, 63));
    EXPECT_TRUE(strokeCell(strokeBuffer[0], 63, 0));
    EXPECT_EQ(pathPointCount(strokeBuffer[0]), 2);
}

TEST_F(DataFilesTest, StrokeLoadsClearEverySlotTheyDoNotFill) {
    openWith(characterFileBytes(fifteenRecords()), 40);

    struct Case {
        const char* name;
        int32_t offset;
        int count;
        std::vector<int> firstTags;  // the slots after them are cleared
    };
    // The file holds 40 strokes. Five asked for from record 37 find only three, and 40 asked for
    // from the start stop at the 32 slots although the file has enough. Offsets outside the file
    // are no error to the caller; they just leave all slots cleared.
    const Case cases[] = {
        {"five strokes after a longer load", 2 * kStrokeRecordSize, 5, {2, 3, 4, 5, 6}},
        {"no strokes", 0, 0, {}},
        {"negative count reads nothing", 0, -1, {}},
        {"count above the slots stops at 32", 0, 40, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                      11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                      22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"short file: strokes it lacks stay cleared", 37 * kStrokeRecordSize, 5, {37, 38, 39}},
        {"offset at the end", 40 * kStrokeRecordSize, 3, {}},
        {"offset past the end", 1000 * kStrokeRecordSize, 3, {}},
        {"negative offset", -kStrokeRecordSize, 3, {}},
        {"offset of a cleared record", -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadStrokeRecords(TraditionalStrokeFile, 0, 32);  // fill every slot first
        loadStrokeRecords(TraditionalStrokeFile, c.offset, c.count);
        std::vector<int> want = c.firstTags;
        // The -1 padding checks all slots, so strokes left from the full load above would fail the
        // case.
        want.resize(kStrokeSlots, -1);
        EXPECT_EQ(slotTags(), want);
    }
}

TEST_F(DataFilesTest, TrailingPartialStrokeRecordKeepsItsClearedTail) {
    std::vector<uint8_t> bytes = strokeFileBytes(2, 20);
    // Bit 4 of byte 0 is column 4 of row 0. It lies within the 100 bytes kept, while the path
    // starts at byte 512 of the record and is lost.
    bytes[kStrokeRecordSize] = 0x10;        // record 1, bitmap byte 0: cell (4, 0)
    bytes.resize(kStrokeRecordSize + 100);  // record 1 is cut inside its bitmap
    openWith(characterFileBytes(fifteenRecords()));
    folder.write("TESSAVIR.CHR", bytes);
    ASSERT_TRUE(openDataFiles());
    loadStrokeRecords(TraditionalStrokeFile, 0, 2);
    EXPECT_EQ(tagOf(strokeBuffer[0]), 20);
    EXPECT_TRUE(strokeCell(strokeBuffer[1], 4, 0));  // from the part the file holds
    EXPECT_EQ(pathPointCount(strokeBuffer[1]), 0);   // its path did not
}

TEST_F(DataFilesTest, CharacterStrokesComeFromTheFormInForce) {
    struct Case {
        const char* name;
        int16_t mode;
        CharacterRecord record;
        int16_t result;
        std::vector<int> firstTags;
    };
    // The simplified form is used only if the mode is on and its count is above zero; 0 and -3
    // both fall back to the traditional strokes. An offset of one record in the simplified file
    // gives tags 65 and 66. The result is the number of slots filled, so a count of 100 returns
    // 32.
    const Case cases[] = {
        {"traditional", 0, makeRecord("a", 3, 4 * kStrokeRecordSize), 3, {4, 5, 6}},
        {"simplified form ignored in traditional mode",
         0,
         makeRecord("a", 3, 4 * kStrokeRecordSize, 2, kStrokeRecordSize),
         3,
         {4, 5, 6}},
        {"simplified",
         1,
         makeRecord("a", 3, 4 * kStrokeRecordSize, 2, kStrokeRecordSize),
         2,
         {65, 66}},
        {"no simplified form of its own",
         1,
         makeRecord("a", 3, 4 * kStrokeRecordSize, 0, 0),
         3,
         {4, 5, 6}},
        {"simplified count with the high bit set",
         1,
         makeRecord("a", 3, 4 * kStrokeRecordSize, -3, 0),
         3,
         {4, 5, 6}},
        {"no strokes", 0, makeRecord("a", 0, 0), 0, {}},
        {"count above the slots", 0, makeRecord("a", 100, 0), 32, {0,  1,  2,  3,  4,  5,  6,  7,
                                                                   8,  9,  10, 11, 12, 13, 14, 15,
                                                                   16, 17, 18, 19, 20, 21, 22, 23,
                                                                   24, 25, 26, 27, 28, 29, 30, 31}},
    };
    openWith(characterFileBytes(fifteenRecords()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simplifiedMode = c.mode;
        currentRecord = c.record;
        // Filling all slots first exposes strokes that the next load fails to clear.
        loadStrokeRecords(TraditionalStrokeFile, 0, 32);
        EXPECT_EQ(loadCharacterStrokes(), c.result);
        std::vector<int> want = c.firstTags;
        want.resize(kStrokeSlots, -1);
        EXPECT_EQ(slotTags(), want);
    }
}

// A cleared record has a traditional count of -1 and a simplified count of 0, and the result must
// still be 0 rather than -1, with the slots emptied.
TEST_F(DataFilesTest, ClearedRecordLoadsNoStrokes) {
    openWith(characterFileBytes(fifteenRecords()));
    loadStrokeRecords(TraditionalStrokeFile, 0, 32);
    ASSERT_EQ(readRecord(99), 0);
    EXPECT_EQ(loadCharacterStrokes(), 0);
    EXPECT_EQ(slotTags(), std::vector<int>(kStrokeSlots, -1));
}
