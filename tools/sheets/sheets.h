// The practice sheets: for every lesson and both scripts one A4 PDF, drawn with Cairo from the
// stroke outlines of the stroke data (vector graphics, sharp at any size), with the readings
// and meanings of the built character file.
//
// Each character of a lesson gets a block: its model in a large 田字格 cell, beside it the
// readings (Pinyin and Yale with their tone marks), the stroke count, the German meanings and
// the stroke order as a strip of growing steps (the newest stroke red); below it a row of
// practice cells, the first three with grey copies to trace, lighter each, the rest empty.
// Five characters a page.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/records.h"

namespace sheets {

struct SheetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Script { Traditional, Simplified };
enum class Romanization { Pinyin, Yale };

// The page in millimetres: A4, its side margins, where the first character's block begins
// and how far apart the blocks stand.
constexpr double kPageWidth = 210, kPageHeight = 297;
constexpr double kMargin = 12;
constexpr double kFirstBlock = 23;
constexpr double kBlockPitch = 51.4;
constexpr int kCharactersPerPage = 5;

// A reading in the data files' notation, as UTF-8 ("zhong-", "nüv", "yahn\\"): the tone mark
// at its end becomes the accent over the letter that carries it ("zhōng", "nǚ", "yàhn"). Pinyin
// puts it on a or e, on the o of ou, else on the last vowel; Yale on the first vowel; a syllable
// without a vowel (m, ng) on its first letter. Where Unicode has no precomposed letter for it
// (m̀, n̄) the letter is followed by the combining accent.
std::string markedReading(const std::string& reading, Romanization romanization);

// A meaning as UTF-8 with the Pinyin written in the notation inside its parentheses
// tone-marked: "Wetter (tian-qi\\)" -> "Wetter (tiānqì)", "(Personen-Plural: wovmen wir)" ->
// "(Personen-Plural: wǒmen wir)". Only words that are wholly Pinyin syllables with a mark
// change; everything else stays as it is.
std::string markedMeaning(const std::string& meaning);

// What one record shows in one script, as UTF-8: readings and meanings marked "*" belong to
// the simplified form only; the simplified script shows them without the "*", the traditional
// script leaves them out. Readings carry their tone marks, and so does the Pinyin in the
// meanings (markedMeaning).
struct RecordTexts {
    std::vector<std::string> mandarin;
    std::vector<std::string> cantonese;
    std::vector<std::string> meanings;
};
RecordTexts recordTexts(const CharacterRecord& record, Script script);

// One character of a sheet: the form the script shows and its strokes' outlines.
struct SheetCharacter {
    char32_t character = 0;
    std::vector<std::string> outlines;  // SVG path commands, stroke order
    RecordTexts texts;
};

struct Fonts;  // the two faces of the sheets' font, loaded once

// Where the sheet maker finds its sources and what it stamps into the files.
struct Options {
    std::string lessons;  // the lesson table (which character each record is)
    std::string strokes;  // folder of the stroke data
    std::string data;     // folder of the built TESSAVIR.DAT
    std::string font;     // the regular and the bold face of the font, TrueType files
    std::string boldFont;
    std::string date;     // creation date of the files, "YYYY-MM-DDThh:mm:ss" (UTC)
    std::string version;  // the program's version, named as the files' creator
    std::string out;      // folder the sheets are written to
};

struct SheetFile {
    std::string name;
    int lesson = 0;
    Script script = Script::Traditional;
    int pages = 0;
    std::uintmax_t bytes = 0;
    std::vector<char32_t> characters;
};

// "hanvelo-lektion-07-traditionell.pdf"
std::string sheetFileName(int lesson, Script script);

// The creation date for the files: the SOURCE_DATE_EPOCH of the environment when it is set,
// else `fallback`, checked to be "YYYY-MM-DDThh:mm:ss".
std::string creationDate(const char* sourceDateEpoch, const std::string& fallback);

// Writes one PDF of the characters of one lesson in one script; returns its page count.
int writeSheet(const std::string& path, const Fonts& fonts, int lesson, Script script,
               const std::vector<SheetCharacter>& characters, const Options& options);

// Writes every lesson's sheets in both scripts and the download page index.html into
// options.out (files written under temporary names first); returns what was written.
std::vector<SheetFile> writeSheets(const Options& options);

}  // namespace sheets
