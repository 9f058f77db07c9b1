// The character data set builder: turns the lesson table, the pins of the traditional stroke
// file, the stroke outlines and medians of hanzi-writer-data and the Unihan readings into
// TESSAVIR.DAT, TESSAVIR.CHR and TESSAVIR.SIM.
//
// Every failure is a BuildError whose text names the record, the character and the field; the
// builder prints it and exits non-zero without leaving a data file behind.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/records.h"

namespace chardata {

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string utf8(char32_t c);
char32_t singleCharacter(const std::string& text);  // 0 unless exactly one code point

// One line of the lesson table: one CharacterRecord.
struct Entry {
    int line = 0;    // line number in the table file
    int record = 0;  // record index in TESSAVIR.DAT
    char32_t traditional = 0;
    char32_t simplified = 0;             // 0: no simplified form of its own
    std::vector<std::string> mandarin;   // readings as written (UTF-8, "*" kept)
    std::vector<std::string> cantonese;  // likewise
    std::vector<std::string> meanings;   // UTF-8, "*" kept
};

// "record 12 (不), line 20" for messages.
std::string where(const Entry& entry);

// Where a character stands in its 64 x 64 cells: the stroke data's own place, moved by whole
// cells (dx to the right, dy down). Outlines and medians move together, so the picture is the
// stroke data's, cell for cell, and its path and a trace along its median move with it.
struct Placement {
    int dx = 0, dy = 0;

    bool isIdentity() const { return dx == 0 && dy == 0; }
};

// A character that must start at a fixed record of TESSAVIR.CHR, placed in its cells where an
// introduction page's arrows need it elsewhere than the stroke data puts it.
struct Pin {
    int line = 0;
    int record = 0;
    char32_t character = 0;
    Placement placement;
};

constexpr int kLessonSize = 15;
constexpr int kReadingField = 24;   // characters of a reading field, NUL not counted
constexpr int kMeaningLength = 40;  // characters of one meaning
// Characters of one meaning that the screens show: the guided exercise from x 400 and each
// column of the meaning exercise have room for 30 characters of the 8-pixel font.
constexpr int kMeaningShown = 30;
constexpr int kMeaningCount = 9;     // slots of the file
constexpr int kMeaningsShown = 6;    // meanings one form may show: the lists on screen hold six
constexpr int kMeaningsPacked = 78;  // bytes of the packed meanings, NULs included
constexpr int kMaxStrokes = 28;

// Reads and checks the lesson table: columns, field limits, code page, uniqueness.
std::vector<Entry> readLessonTable(const std::string& path);
std::vector<Pin> readPins(const std::string& path);

// The code page 437 bytes of a UTF-8 text; throws naming `what` when a character is missing.
std::string toCodePage(const std::string& text, const std::string& what);

// A reading of kHanyuPinlu with its count in that frequency dictionary of modern Mandarin.
struct CountedReading {
    std::string reading;
    int count = 0;
};

// Readings in the file's notation, "ü" kept as UTF-8.
struct Readings {
    std::set<std::string> mandarin;   // every reading of kHanyuPinlu, kMandarin and kXHC1983
    std::set<std::string> cantonese;  // kCantonese
    // The readings a learner hears: kHanyuPinlu's readings of at least kMainShare percent of
    // its count for the character, commonest first, then kMandarin's readings not among them.
    std::vector<std::string> mainMandarin;
    std::vector<CountedReading> pinlu;       // kHanyuPinlu, commonest first
    std::vector<std::string> kMandarin;      // kMandarin, in its order
    std::set<std::string> xhc;               // kXHC1983
    std::vector<std::string> mainCantonese;  // kCantonese, in its order
    std::vector<int> totalStrokes;           // kTotalStrokes (simplified count first when two)

    // The share of kHanyuPinlu's count of a reading, in percent; -1 when it has none there.
    double pinluShare(const std::string& reading) const;
};
constexpr double kMainShare = 1.0;

// Tone-marked Pinyin ("zhōng", "nǚ") to the file's notation ("zhong-", "nüv").
std::string pinyinToFile(const std::string& syllable);
// Jyutping ("jan4", "neoi5", "ng5") to Yale in the file's notation ("yahn\", "neuih/", "ngh/").
std::string jyutpingToYale(const std::string& syllable);

class Unihan {
  public:
    // Reads the bzip2-compressed Unihan_Readings.txt, keeping the wanted characters only.
    Unihan(const std::string& bz2Path, const std::set<char32_t>& wanted);
    // Adds kTotalStrokes from the bzip2-compressed Unihan_IRGSources.txt.
    void readStrokeCounts(const std::string& bz2Path, const std::set<char32_t>& wanted);
    const Readings& readings(char32_t c) const;
    // The kept source lines (kMandarin, kXHC1983, kHanyuPinlu, kCantonese), sorted.
    std::vector<std::string> sourceLines() const;

  private:
    std::map<char32_t, Readings> readings_;
    std::set<std::string> lines_;
};

// A character of modern Mandarin by its count in kHanyuPinlu.
struct FrequentCharacter {
    char32_t character = 0;
    int count = 0;            // kHanyuPinlu, all readings together
    char32_t simplified = 0;  // kSimplifiedVariant, 0 when the character is its own
};
// The n commonest traditional characters of kHanyuPinlu (forms that are only the simplified
// form of another character left out), commonest first, from the folder of the Unihan files.
std::vector<FrequentCharacter> commonestCharacters(const std::string& unihanDir, std::size_t n);

// The Cantonese character dictionary of rime-data-jyut6ping3 (jyut6ping3.chars.dict.yaml):
// one line per character and Jyutping reading, with an optional weight in percent. A reading
// without a weight is the character's usual one; the weights rank the others.
class JyutpingDictionary {
  public:
    struct Reading {
        std::string yale;  // in the file's notation
        double weight;     // percent; 100 for a reading without a weight
    };
    JyutpingDictionary(const std::string& path, const std::set<char32_t>& wanted);
    // The readings of c, commonest first (file order among equal weights).
    const std::vector<Reading>& readings(char32_t c) const;
    // A reading a learner meets every day: no weight, or a weight of at least 5 %.
    static bool common(const Reading& r) { return r.weight >= kCommonWeight; }
    std::vector<std::string> sourceLines() const;  // the kept lines, sorted

    static constexpr double kCommonWeight = 5;

  private:
    std::map<char32_t, std::vector<Reading>> readings_;
    std::set<std::string> lines_;
};

// Collects the errors of many lines or records, so that one run of the builder names them all.
class ErrorList {
  public:
    template <typename F>
    void check(F f) {
        try {
            f();
        } catch (const BuildError& e) {
            messages_.push_back(e.what());
        }
    }
    void add(const std::string& message) { messages_.push_back(message); }
    // Throws one BuildError holding every message, each on its own line.
    void throwIfAny() const;

  private:
    std::vector<std::string> messages_;
};

// A main reading that the 24 characters or 5 readings of its field could not hold.
struct LeftOutReading {
    char32_t character;
    std::string language;  // "Mandarin" or "Cantonese"
    std::string reading;
    std::string why;  // the source that makes it a main reading, and why it is not stored
};

// A stored reading beyond the main ones: for a meaning of its line, or a colloquial one.
struct ExtraReading {
    char32_t character;
    std::string language;
    std::string reading;
    std::string source;  // where it stands in the sources
};

struct ReadingReport {
    std::vector<LeftOutReading> leftOut;
    std::vector<ExtraReading> extra;
};

// Checks every reading of the table against its sources, both ways. Every stored reading is
// one that its sources give for its form (Mandarin: kHanyuPinlu, kMandarin, kXHC1983;
// Cantonese: Unihan kCantonese or the Jyutping dictionary): plain readings belong to the
// traditional form, readings marked "*" to the simplified one. Every main reading is stored
// (Mandarin: see Readings::mainMandarin, in that order and first; Cantonese: kCantonese and the
// dictionary's common readings), unless the field cannot hold one more. Throws naming the
// record, the character and the reading of every line at fault.
ReadingReport checkReadings(const std::vector<Entry>& entries, const Unihan& unihan,
                            const JyutpingDictionary& jyutping);
void checkEntryReadings(const Entry& entry, const Unihan& unihan,
                        const JyutpingDictionary& jyutping, ReadingReport& report);

struct CellPoint {
    double x = 0, y = 0;  // cell units: x to the right, y downward, 0 ... 64
};

// A stroke record in its cleared state (empty picture, no path point).
StrokeRecord clearedStrokeRecord();

struct Stroke {
    StrokeRecord bitmap = clearedStrokeRecord();  // the picture; the path is written on encoding
    std::vector<std::array<int, 2>> path;
    std::vector<CellPoint> median;
};

struct Glyph {
    char32_t character = 0;
    std::vector<Stroke> strokes;
};

// The commands of an SVG outline (M, L, Q, C, Z) with their points in the stroke data's own
// units (the 1024 box, y upward, top at 900): one point for M and L, two for Q, three for C.
// Throws on a command it does not know and on one cut short.
struct OutlineCommand {
    char op = 'Z';
    std::array<std::array<double, 2>, 3> points{};
};
std::vector<OutlineCommand> outlineCommands(const std::string& svg);

// The cells of an SVG outline (M, L, Q, C, Z in the 1024 box, y upward, top at 900) that are
// at least half covered, the outline placed by `placement`. Throws when the placed outline
// leaves the 64 x 64 cells.
StrokeRecord rasterizeOutline(const std::string& svg, const Placement& placement = {});
// The stroke path: the median resampled to points about 4 cells apart, corners kept, but cut
// where they turn more sharply than a trace along the median can.
std::vector<std::array<int, 2>> resampleMedian(const std::vector<CellPoint>& median);

class StrokeData {
  public:
    explicit StrokeData(std::string dir) : dir_(std::move(dir)) {}
    // Draws c with `placement` from now on (before its glyph is first asked for).
    void place(char32_t c, const Placement& placement);
    bool has(char32_t c) const;
    const Glyph& glyph(char32_t c);  // throws when the character is missing
    // The outline of every stroke of c in stroke order, as the stroke data writes it (SVG path
    // commands, see outlineCommands), the stroke data's own place; throws when c is missing.
    std::vector<std::string> outlines(char32_t c) const;
    int strokeCount(char32_t c);
    // Every character of the stroke data in code point order (filler candidates).
    std::vector<char32_t> characters() const;

  private:
    std::string dir_;
    std::map<char32_t, Glyph> cache_;
    std::map<char32_t, int> counts_;
    std::map<char32_t, Placement> placements_;
};

// One run of consecutive records in TESSAVIR.CHR.
struct Run {
    char32_t character = 0;
    int record = 0;
    int strokes = 0;
    bool lesson = false;  // false: a filler that belongs to no lesson
    bool pinned = false;
};

// Draws the pinned characters where their pins place them (before anything else draws them);
// throws naming the pin when a character so placed leaves the 64 x 64 cells.
void placePinnedCharacters(const std::vector<Pin>& pins, StrokeData& strokes);

// Places the traditional forms so that every pin holds; lesson characters fill the gaps and
// fillers from the stroke data make up what no combination of them fits exactly.
std::vector<Run> layoutTraditional(const std::vector<Entry>& entries, const std::vector<Pin>& pins,
                                   StrokeData& strokes);

// Both forms of every record are in the stroke data, with at most 28 strokes, as many as
// Unihan's kTotalStrokes gives (or a reviewed counting convention explains the difference),
// and two forms with different code points differ visibly.
void checkStrokeData(const std::vector<Entry>& entries, StrokeData& strokes, const Unihan& unihan);
void checkEntryStrokes(const Entry& entry, StrokeData& strokes, const Unihan& unihan);
// Throws naming `what` when `drawn` is neither Unihan's count for c nor a reviewed convention.
void checkStrokeCount(const std::string& what, char32_t c, int drawn, const Unihan& unihan);
// The reviewed reason why c is drawn with `drawn` strokes where kTotalStrokes gives another
// count, or nullptr when no reviewed convention says so.
const char* countingConvention(char32_t c, int drawn, const Unihan& unihan);
// Two glyphs differ visibly: other stroke counts, or at least kVisibleDifferencePercent of
// their inked cells without ink of the other within a cell.
constexpr int kVisibleDifferencePercent = 3;
bool differVisibly(const Glyph& a, const Glyph& b);

// The three files in memory.
struct DataSet {
    std::vector<uint8_t> characterFile;
    std::vector<uint8_t> traditionalFile;
    std::vector<uint8_t> simplifiedFile;
    std::vector<Run> traditionalRuns;
};

DataSet buildDataSet(const std::vector<Entry>& entries, const std::vector<Pin>& pins,
                     StrokeData& strokes);

// The builder's report on the course: characters per lesson with their mean stroke counts in
// both scripts, the main readings left out and the readings stored beyond them, the
// exceptions to kTotalStrokes.
std::string courseReport(const std::vector<Entry>& entries, StrokeData& strokes,
                         const Unihan& unihan, const ReadingReport& readings,
                         const std::vector<FrequentCharacter>& commonest);
// One line of the build log on a main reading that is not stored.
std::string leftOutText(const LeftOutReading& r);

// Review pictures: contact sheets of the lessons and the pictures of the introduction pages.
void writeContactSheets(const std::string& dir, const std::vector<Entry>& entries,
                        StrokeData& strokes);
void writeIntroPictures(const std::string& dir, const std::vector<uint8_t>& traditionalFile);

// The build tools' command line: "--name value" pairs into options, every required name
// present. False after a message on standard error (naming program) when it is not so.
bool readOptions(int argc, char** argv, const char* program,
                 std::initializer_list<const char*> required,
                 std::map<std::string, std::string>& options);

}  // namespace chardata
