// The built data set: sizes, counts and offsets against the stroke files, the limits of every
// text field, and the stroke records themselves.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dataset_support.h"

using namespace dataset;

namespace {

// These tests read the three built files and check them against the lesson table and the stroke
// medians they were made from. The files and the table are loaded once for the suite and shared by
// all its tests, which must only read them. Record i of the .DAT file belongs to line i of the
// table; its offsets lead to runs of 592-byte stroke records, in .CHR for the traditional form and
// in .SIM for the simplified one. The checks go from sizes to offsets, then to pictures and paths,
// and last to the texts.
class DataSetFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dat = new std::vector<uint8_t>(dataFile("TESSAVIR.DAT"));
        chr = new std::vector<uint8_t>(dataFile("TESSAVIR.CHR"));
        sim = new std::vector<uint8_t>(dataFile("TESSAVIR.SIM"));
        table = new std::vector<TableLine>(lessonTable());
    }
    static void TearDownTestSuite() { delete dat, delete chr, delete sim, delete table; }
    static std::vector<uint8_t>*dat, *chr, *sim;
    static std::vector<TableLine>* table;
};

// Static members need these definitions outside the class. They stay null until SetUpTestSuite
// fills them.
std::vector<uint8_t>* DataSetFiles::dat = nullptr;
std::vector<uint8_t>* DataSetFiles::chr = nullptr;
std::vector<uint8_t>* DataSetFiles::sim = nullptr;
std::vector<TableLine>* DataSetFiles::table = nullptr;

// "v" is a tone mark here, which is why isSyllable refuses it as a letter.
bool isToneMark(char c) {
    return c == '-' || c == '/' || c == 'v' || c == '\\';
}

// [*]letters[mark]: lower-case Latin letters and ü (0x81), no "v" letter, one optional mark.
bool isSyllable(std::string s) {
    if (!s.empty() && s[0] == '*') s.erase(0, 1);
    // The mark goes before the letters are checked, or a final "v" would be refused. The size test
    // leaves a lone mark in place, so "-" fails below as a non-letter. "*da\" becomes "da" and
    // passes; "lvv" becomes "lv" and fails.
    if (s.size() > 1 && isToneMark(s.back())) s.pop_back();
    if (s.empty()) return false;
    for (char c : s) {
        // Where char is signed, the byte 0x81 is negative and would never equal 0x81 without the
        // cast.
        const auto b = static_cast<uint8_t>(c);
        if (!((b >= 'a' && b <= 'z' && b != 'v') || b == 0x81)) return false;
    }
    return true;
}

}  // namespace

TEST_F(DataSetFiles, HoldsSixtyLessonsAndEveryPinnedRecord) {
    // Each lesson record takes 140 bytes, so 900 of them make 126000.
    EXPECT_EQ(dat->size(), table->size() * 140u);
    EXPECT_EQ(table->size() % 15, 0u);
    EXPECT_EQ(table->size(), 900u);  // the course: 60 lessons
    EXPECT_EQ(chr->size() % 592, 0u);
    EXPECT_GE(chr->size(), 1061u * 592u);  // 文 at records 1057-1060 is the last fixed picture
    EXPECT_EQ(sim->size() % 592, 0u);
    EXPECT_GT(sim->size(), 0u);
}

TEST_F(DataSetFiles, CountsAndOffsetsAgreeWithTheStrokeFiles) {
    const auto recs = records(*dat);
    // The maps are sorted by offset, so one pass over neighbours is enough to find overlaps and
    // gaps below.
    std::map<int32_t, int> simplifiedRuns;  // offset -> strokes
    std::map<int32_t, int> traditionalRuns;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + (*table)[i].traditional);
        const Record& r = recs[i];
        ASSERT_EQ(static_cast<std::size_t>(r.traditionalCount),
                  medians((*table)[i].traditional).size());
        ASSERT_GE(r.traditionalCount, 1);
        ASSERT_LE(r.traditionalCount, 28);
        ASSERT_EQ(r.traditionalOffset % 592, 0);
        ASSERT_GE(r.traditionalOffset, 0);
        // The whole run must lie in the file, not just its start. The check against 0 above is
        // needed as well: an offset of -592 with 4 strokes would wrap round to 1776 here and pass.
        ASSERT_LE(static_cast<std::size_t>(r.traditionalOffset) + 592u * r.traditionalCount,
                  chr->size());
        // emplace reports false when the offset is already there, so two lesson records may not
        // point to the same run.
        EXPECT_TRUE(traditionalRuns.emplace(r.traditionalOffset, r.traditionalCount).second);
        // An empty simplified field means that both scripts share the form. The record then says
        // so with count 0 and offset -1, and -1 must not be used as a place in the file.
        if ((*table)[i].simplified.empty()) {
            EXPECT_EQ(r.simplifiedCount, 0);
            EXPECT_EQ(r.simplifiedOffset, -1);
        } else {
            ASSERT_EQ(static_cast<std::size_t>(r.simplifiedCount),
                      medians((*table)[i].simplified).size());
            ASSERT_LE(r.simplifiedCount, 28);
            ASSERT_EQ(r.simplifiedOffset % 592, 0);
            ASSERT_GE(r.simplifiedOffset, 0);
            ASSERT_LE(static_cast<std::size_t>(r.simplifiedOffset) + 592u * r.simplifiedCount,
                      sim->size());
            simplifiedRuns[r.simplifiedOffset] = r.simplifiedCount;
        }
    }
    // The lesson characters' runs never overlap; the simplified file is exactly their runs.
    int32_t end = 0;
    for (const auto& [offset, count] : traditionalRuns) {
        // Gaps are allowed here, as the file also holds records outside the lesson runs. A run of
        // 4 strokes at byte 9472 ends at 11840, and the next may start there or later.
        EXPECT_GE(offset, end) << "run at byte " << offset << " overlaps the one before";
        end = offset + 592 * count;
    }
    int32_t next = 0;
    for (const auto& [offset, count] : simplifiedRuns) {
        // Equality leaves no room for gaps: each run starts where the last one ended, and the
        // final end must be the size of the file.
        EXPECT_EQ(offset, next);
        next = offset + 592 * count;
    }
    EXPECT_EQ(static_cast<std::size_t>(next), sim->size());
}

// Every stroke record of a lesson character shows its stroke: the cells its median passes
// through are set, and the path runs from where the median starts to where it ends.
TEST_F(DataSetFiles, StrokeRecordsShowTheStrokesOfTheirCharacters) {
    const auto recs = records(*dat);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        const struct {
            const std::vector<uint8_t>& file;
            std::string character;
            int32_t offset;
        } forms[] = {{*chr, (*table)[i].traditional, recs[i].traditionalOffset},
                     {*sim, (*table)[i].simplified, recs[i].simplifiedOffset}};
        for (const auto& form : forms) {
            // Without a simplified form the offset is -1, so this has to come before any indexing.
            if (form.character.empty()) continue;
            const auto strokes = medians(form.character);
            for (std::size_t k = 0; k < strokes.size(); ++k) {
                SCOPED_TRACE(form.character + " stroke " + std::to_string(k));
                // Stroke k of the character is the k-th record of its run, so the order of the
                // strokes is checked too.
                const uint8_t* stroke = &form.file[form.offset + 592 * k];
                const auto& median = strokes[k];
                for (const auto& p : median)
                    EXPECT_TRUE(cell(stroke, cellIndex(p[0]), cellIndex(p[1])));
                const auto path = pathOf(stroke);
                // front() and back() need a path that is not empty, so a short one stops the test
                // here.
                ASSERT_GE(path.size(), 2u);
                // Start and end are compared separately, so a path stored backwards fails although
                // its picture is right.
                EXPECT_EQ(path.front(), (std::array<int, 2>{cellIndex(median.front()[0]),
                                                            cellIndex(median.front()[1])}));
                EXPECT_EQ(path.back(), (std::array<int, 2>{cellIndex(median.back()[0]),
                                                           cellIndex(median.back()[1])}));
            }
        }
    }
}

// All records of both stroke files, fillers included.
TEST_F(DataSetFiles, EveryPathHasTwoToThirtyNinePointsInsideTheGrid) {
    for (const auto* file : {chr, sim}) {
        // Bytes after the last whole record would be passed over here; the size test at the top
        // rules them out.
        for (std::size_t at = 0; at + 592 <= file->size(); at += 592) {
            SCOPED_TRACE((file == chr ? "TESSAVIR.CHR record " : "TESSAVIR.SIM record ") +
                         std::to_string(at / 592));
            const uint8_t* stroke = &(*file)[at];
            const auto path = pathOf(stroke);
            ASSERT_GE(path.size(), 2u);
            // The arrays have 40 places, and 39 points leave at least one for the 255 that fills
            // the rest.
            ASSERT_LE(path.size(), 39u);
            for (const auto& p : path) {
                EXPECT_LE(p[0], 63);
                EXPECT_LE(p[1], 63);
            }
            // Every unused place must be 255 in both arrays, x from byte 512 and y from byte 552.
            // A path of 12 points leaves places 12 to 39.
            for (std::size_t k = path.size(); k < 40; ++k) {
                EXPECT_EQ(stroke[512 + k], 255);
                EXPECT_EQ(stroke[552 + k], 255);
            }
            EXPECT_TRUE(cell(stroke, path[0][0], path[0][1])) << "path starts off its stroke";
            EXPECT_NE(path.front(), path.back()) << "a stroke needs a direction";
        }
    }
}

TEST_F(DataSetFiles, TextFieldsKeepTheirLimits) {
    const auto recs = records(*dat);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + (*table)[i].traditional);
        const Record& r = recs[i];
        EXPECT_TRUE(r.mandarinTerminated && r.cantoneseTerminated);
        EXPECT_LE(r.mandarin.size(), 24u);
        EXPECT_LE(r.cantonese.size(), 24u);
        for (const auto* field : {&r.mandarin, &r.cantonese}) {
            const auto readings = words(*field);
            EXPECT_GE(readings.size(), 1u);
            EXPECT_LE(readings.size(), 5u);
            // Two spaces in a row would go unnoticed in the split words, so the raw field is
            // searched.
            EXPECT_EQ(field->find("  "), std::string::npos);
            for (const auto& reading : readings) EXPECT_TRUE(isSyllable(reading)) << reading;
        }
        EXPECT_GE(r.meanings.size(), 1u);
        EXPECT_LE(r.meanings.size(), 9u);
        // Each meaning costs its length and one byte more: texts of 4 and 9 characters take 5 + 10
        // = 15 of the 78.
        std::size_t packed = 0;
        bool starred = false;
        for (const auto& m : r.meanings) {
            EXPECT_LE(m.size(), 40u) << cp437::toUtf8(m);
            packed += m.size() + 1;
            // Meanings with "*" belong to the simplified form only and must come last, so the ones
            // for both forms are an unbroken start of the list.
            if (m[0] == '*')
                starred = true;
            else
                EXPECT_FALSE(starred) << "meaning for both forms after a simplified-only one";
            for (char c : m) EXPECT_GE(static_cast<uint8_t>(c), 0x20) << cp437::toUtf8(m);
        }
        EXPECT_LE(packed, 78u);
        // The last two bytes of the 80 that start at byte 50 stay zero, even when the meanings
        // fill all 78 before them.
        EXPECT_EQ(r.bytes[50 + 78], 0);
        EXPECT_EQ(r.bytes[50 + 79], 0);
    }
}

TEST_F(DataSetFiles, NoTwoRecordsShareASimplifiedFormOrAMeaningList) {
    const auto recs = records(*dat);
    std::set<std::string> simplified, traditionalLists, simplifiedLists;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + (*table)[i].traditional);
        const auto& line = (*table)[i];
        // A character without a simplified form counts as its own, so it also clashes with a
        // record that is simplified to it.
        EXPECT_TRUE(
            simplified.insert(line.simplified.empty() ? line.traditional : line.simplified).second);
        // A form that does not change must be left empty in the table, not written twice.
        EXPECT_NE(line.simplified, line.traditional);
        // The lists as the learner sees them in either mode.
        std::string shownTraditional, shownSimplified;
        for (const auto& m : recs[i].meanings) {
            // Traditional mode leaves out the "*" meanings, simplified mode shows them without the
            // star: "eins" and "*zwei" give "eins|" and "eins|zwei|". The "|" keeps lists apart
            // that would otherwise join to the same text.
            if (m[0] != '*') shownTraditional += m + "|";
            shownSimplified += (m[0] == '*' ? m.substr(1) : m) + "|";
        }
        EXPECT_TRUE(traditionalLists.insert(shownTraditional).second)
            << cp437::toUtf8(shownTraditional);
        EXPECT_TRUE(simplifiedLists.insert(shownSimplified).second)
            << cp437::toUtf8(shownSimplified);
    }
}
