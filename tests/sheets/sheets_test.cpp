// The practice sheets: the tone marks on their letters, the texts of a script, and the sheets
// the build made — one per lesson of the built character file and script, valid PDF with its
// fonts embedded, five characters a page, each block holding its record's readings, meanings
// and stroke count inside the margins, and the same bytes when made again.
#include "sheets.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "chardata.h"
#include "data/records.h"

namespace fs = std::filesystem;
using sheets::Romanization;
using sheets::Script;

namespace {

// The exit status stays -1 when the command could not be started or did not exit by itself, so a
// check for 0 fails in those cases too. The output holds what was read from the command's pipe.
struct Command {
    int status = -1;
    std::string output;
};

Command run(const std::string& command) {
    // Runs the command through the shell and reads its pipe to the end before closing it, so a
    // long output cannot block the child. Standard error is joined to the output, which lets a
    // failing check show the tool's own message.
    Command r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    // pclose gives a wait status, not an exit code: only a normal exit has a code to take out, and
    // a command ended by a signal counts as -1.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep blanks and most shell characters in the path literal, as the commands pass
// through a shell.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The commands run four at a time (each sheet's checks are a process of their own); the
// results in the commands' order.
std::vector<Command> runAll(const std::vector<std::string>& commands) {
    // Sized before the threads start: each worker writes only to elements of its own, so the
    // vector needs no lock, but it must not grow while they run.
    std::vector<Command> results(commands.size());
    // The shared counter hands out the work. next++ gives each index to one worker only; with
    // three commands the fourth worker gets 3 at the earliest, finds it past the end and stops.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (std::size_t k = next++; k < commands.size(); k = next++)
                results[k] = run(commands[k]);
        });
    }
    // The workers hold references to this function's locals, so they must all have ended before it
    // returns.
    for (auto& t : workers) t.join();
    return results;
}

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder the build wrote its sheets to. The tests only read it; the one that makes sheets anew
// writes to a folder of its own.
const fs::path kSheets = HANVELO_SHEETS_DIR;

// The character file is a plain row of records of fixed size, so its length gives their number.
// file_size throws if the file is missing.
int recordCount() {
    return static_cast<int>(fs::file_size(fs::path(HANVELO_DATA_DIR) / "TESSAVIR.DAT")) /
           kCharacterRecordSize;
}

// Rounds up: a single record beyond the last full lesson makes one more, shorter lesson.
int lessonCount() {
    return (recordCount() + kRecordsPerLesson - 1) / kRecordsPerLesson;
}

// Blanks, line ends and no-break spaces as single blanks.
std::string normalized(const std::string& text) {
    // Blanks at the start are dropped and a run of them becomes one, but one blank at the end
    // stays. "a", a no-break space, a blank and "b" come out as "a b": the second blank finds one
    // already at the end of the output.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool nbsp = text.compare(i, 2, "\xC2\xA0") == 0;
        if (nbsp || std::isspace(static_cast<unsigned char>(text[i]))) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
            // The no-break space takes two bytes in UTF-8; this steps over the second one, which
            // would otherwise be copied as a stray byte.
            if (nbsp) ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// ---- Tone marks and the texts of a script ------------------------------------------------

TEST(SheetMarks, TheMarkStandsOnTheLetterEachRomanizationGivesIt) {
    struct Case {
        const char* reading;
        Romanization romanization;
        const char* marked;
    };
    const Case cases[] = {
        // Pinyin: a or e; the o of ou; otherwise the last vowel; ü; no vowel: the first letter.
        {"zhong-", Romanization::Pinyin, "zhōng"},
        {"hao\\", Romanization::Pinyin, "hào"},
        {"xue/", Romanization::Pinyin, "xué"},
        {"er\\", Romanization::Pinyin, "èr"},
        {"gou\\", Romanization::Pinyin, "gòu"},
        {"liu\\", Romanization::Pinyin, "liù"},
        {"gui\\", Romanization::Pinyin, "guì"},
        {"liaov", Romanization::Pinyin, "liǎo"},
        {"nüv", Romanization::Pinyin, "nǚ"},
        {"lüe\\", Romanization::Pinyin, "lüè"},
        {"ngv", Romanization::Pinyin, "ňg"},
        {"le", Romanization::Pinyin, "le"},
        {"shi/", Romanization::Pinyin, "shí"},
        // Yale: the first vowel; m and ng on their first letter; the low tones' h stays.
        {"yahn\\", Romanization::Yale, "yàhn"},
        {"neuih/", Romanization::Yale, "néuih"},
        {"gwai-", Romanization::Yale, "gwāi"},
        {"saam-", Romanization::Yale, "sāam"},
        {"yuht", Romanization::Yale, "yuht"},
        {"ngh/", Romanization::Yale, "ńgh"},
        {"mh\\", Romanization::Yale, "m\u0300h"},
        {"m-", Romanization::Yale, "m\u0304"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheets::markedReading(c.reading, c.romanization), c.marked) << c.reading;
    }
}

// The letter v is the hard case: it is a tone sign after a Pinyin syllable but also ends German
// words such as "aktiv", so the syllable before it decides. A sign may also stand inside a word,
// as in "navr" and "di\yi-", and punctuation around the syllables is kept.
TEST(SheetMarks, PinyinInsideAMeaningsParenthesesGetsItsMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wetter (tian-qi\\)", "Wetter (tiānqì)"},
        {"(Personen-Plural: wovmen wir)", "(Personen-Plural: wǒmen wir)"},
        {"(Nachsilbe -r: navr wo)", "(Nachsilbe -r: nǎr wo)"},
        {"Großvater (ye/ye)", "Großvater (yéye)"},
        {"(Dauer: duo-jiuv? wie lange?)", "(Dauer: duōjiǔ? wie lange?)"},
        {"(bian-...bian-)", "(biān...biān)"},
        {"(Ordinalzahl: di\\yi- erste(r)", "(Ordinalzahl: dìyī erste(r)"},
        {"(Adj + ji/ le)", "(Adj + jí le)"},
        {"Frau (nüvshi\\)", "Frau (nǚshì)"},
        // German stays German: outside parentheses, capitals, words that are no Pinyin.
        {"un- (verneint Adjektive)", "un- (verneint Adjektive)"},
        {"(Dativ, Akkusativ)", "(Dativ, Akkusativ)"},
        {"(privat; aktiv; negativ)", "(privat; aktiv; negativ)"},
        {"(Han-Dynastie) fünf", "(Han-Dynastie) fünf"},
        {"tian-qi\\", "tian-qi\\"},
    };
    for (const auto& [meaning, marked] : cases) EXPECT_EQ(sheets::markedMeaning(meaning), marked);
}

// The record is filled by hand in its stored form: code page 437, readings separated by blanks,
// meanings by zero bytes. The texts come back in UTF-8 with their tone marks set and the star
// removed.
TEST(SheetTexts, ItemsMarkedWithAStarBelongToTheSimplifiedScriptOnly) {
    CharacterRecord record;
    clearRecord(record);
    std::strcpy(record.mandarin, "l\x81v *hou\\");  // ü in code page 437
    std::strcpy(record.cantonese, "leuih/ *leih/");
    // The literal is split before the "e" because a hex escape takes every hex digit that follows;
    // in one piece it would read as \xe1e. The array ends in two zero bytes, the written one and
    // the literal's own.
    const char meanings[] =
        "innen\0Gr\x94\xe1"
        "e\0*Heimatort\0";  // ö, ß
    // memcpy with the array's full size, since a string copy would stop at the zero after the
    // first meaning.
    std::memcpy(record.meanings, meanings, sizeof meanings);

    const auto traditional = sheets::recordTexts(record, Script::Traditional);
    EXPECT_EQ(traditional.mandarin, (std::vector<std::string>{"lǚ"}));
    EXPECT_EQ(traditional.cantonese, (std::vector<std::string>{"léuih"}));
    EXPECT_EQ(traditional.meanings, (std::vector<std::string>{"innen", "Größe"}));

    const auto simplified = sheets::recordTexts(record, Script::Simplified);
    EXPECT_EQ(simplified.mandarin, (std::vector<std::string>{"lǚ", "hòu"}));
    EXPECT_EQ(simplified.cantonese, (std::vector<std::string>{"léuih", "léih"}));
    EXPECT_EQ(simplified.meanings, (std::vector<std::string>{"innen", "Größe", "Heimatort"}));

    // A cleared record has to give empty lists, not lists with one empty text in them.
    clearRecord(record);
    EXPECT_TRUE(sheets::recordTexts(record, Script::Simplified).mandarin.empty());
    EXPECT_TRUE(sheets::recordTexts(record, Script::Simplified).meanings.empty());
}

// An empty variable counts as an unset one. 86399 is 23 * 3600 + 59 * 60 + 59, the last second of
// the first day of 1970 in UTC, so a shift by a time zone would show. Trailing characters after
// the number and a release date in another form are refused with an exception.
TEST(SheetDate, SourceDateEpochOverridesTheReleaseDate) {
    EXPECT_EQ(sheets::creationDate(nullptr, "2026-12-24T00:00:00"), "2026-12-24T00:00:00");
    EXPECT_EQ(sheets::creationDate("", "2026-12-24T00:00:00"), "2026-12-24T00:00:00");
    EXPECT_EQ(sheets::creationDate("86399", "2026-12-24T00:00:00"), "1970-01-01T23:59:59");
    EXPECT_THROW(sheets::creationDate("12x", "2026-12-24T00:00:00"), sheets::SheetError);
    EXPECT_THROW(sheets::creationDate(nullptr, "24.12.2026"), sheets::SheetError);
}

// ---- The sheets the build made -------------------------------------------------------------

struct Sheet {
    fs::path path;
    int lesson;
    Script script;
};

// The sheets that ought to exist, worked out from the number of records and not from the folder.
// The order is fixed, by lesson and traditional first; the tests that run commands rely on it to
// match results to sheets by index.
std::vector<Sheet> builtSheets() {
    std::vector<Sheet> out;
    for (int lesson = 1; lesson <= lessonCount(); ++lesson) {
        for (Script script : {Script::Traditional, Script::Simplified})
            out.push_back({kSheets / sheets::sheetFileName(lesson, script), lesson, script});
    }
    return out;
}

TEST(SheetFiles, OneSheetPerLessonOfTheCharacterFileAndScriptListedOnTheDownloadPage) {
    const auto expected = builtSheets();
    // Stops here if the character file gives fewer than ten lessons, as the comparisons below
    // would then prove little.
    ASSERT_GE(expected.size(), 20u);
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(kSheets)) {
        if (entry.path().extension() == ".pdf") present.insert(entry.path().filename().string());
    }
    std::set<std::string> wanted;
    for (const auto& s : expected) wanted.insert(s.path.filename().string());
    // Comparing whole sets catches both directions: a lesson without its sheet and a PDF that
    // belongs to no lesson.
    EXPECT_EQ(present, wanted);

    std::ifstream in(kSheets / "index.html");
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const auto& name : wanted)
        EXPECT_NE(page.find("href=\"" + name + "\""), std::string::npos) << name;
}

// Each sheet adds two commands, so sheet k finds its qpdf result at 2k and its pdffonts result at
// 2k + 1. Adding a command per sheet means changing these indexes too.
TEST(SheetFiles, EachIsValidPdfWithItsFontsEmbedded) {
    const auto sheets = builtSheets();
    std::vector<std::string> commands;
    for (const auto& s : sheets) {
        commands.push_back("qpdf --check " + quoted(s.path));
        commands.push_back("pdffonts " + quoted(s.path));
    }
    const auto results = runAll(commands);
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        const Sheet& s = sheets[k];
        const Command& check = results[2 * k];
        EXPECT_EQ(check.status, 0) << s.path << "\n" << check.output;
        const Command& fonts = results[2 * k + 1];
        ASSERT_EQ(fonts.status, 0) << fonts.output;
        int rows = 0;
        bool regular = false, bold = false;
        std::istringstream lines(fonts.output);
        std::string line;
        // The first two lines of pdffonts are the column titles and the rule below them; each
        // further line is one font.
        std::getline(lines, line);
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            ++rows;
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
            // Makes sure that counting back from the end of the row, as below, stays inside it.
            // Counting from the end is needed because the type column may be one word or two.
            ASSERT_GE(w.size(), 7u) << line;
            // name, type (one or two words), encoding, emb, sub, uni, object, generation
            const std::string& embedded = w[w.size() - 5];
            EXPECT_EQ(embedded, "yes") << s.path << ": " << line;
            EXPECT_EQ(w[w.size() - 4], "yes") << s.path << ": not a subset: " << line;
            // An embedded subset's name has a tag and a plus sign in front. Matching the end of
            // the name keeps the two fonts apart, as the bold one does not end in "+DejaVuSans".
            regular = regular || w[0].ends_with("+DejaVuSans");
            bold = bold || w[0].ends_with("+DejaVuSans-Bold");
        }
        EXPECT_GT(rows, 0) << s.path;
        EXPECT_TRUE(regular && bold) << s.path << "\n" << fonts.output;
    }
}

// The words of one page as pdftotext finds them, with their boxes in millimetres.
struct Word {
    // The y values grow downwards from the top of the page, so y0 is the upper edge and y1 the
    // lower one.
    std::string text;
    double x0, y0, x1, y1;
};

// The ampersand comes last in the list. Replaced first, "&amp;lt;" would turn into "&lt;" and then
// wrongly into "<"; in this order it stays "&lt;".
std::string unescaped(std::string t) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities) {
        for (std::size_t at; (at = t.find(entity)) != std::string::npos;)
            t.replace(at, std::strlen(entity), c);
    }
    return t;
}

// The final "-" sends the result to standard output, where run() picks it up, instead of to a file
// beside the sheet.
std::string wordsCommand(const fs::path& pdf) {
    return "pdftotext -bbox " + quoted(pdf) + " -";
}

// A failed command is reported with EXPECT, since ASSERT cannot be used in a function that returns
// a value. The caller then gets the pages found so far, perhaps none, and must check their number
// before indexing.
std::vector<std::vector<Word>> pageWords(const Command& r) {
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::vector<Word>> pages;
    // PDF lengths are in points, 72 to an inch of 25.4 mm: 595 points become about 209.9 mm.
    constexpr double mm = 25.4 / 72;
    // <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>, one a line
    auto attribute = [](const std::string& line, const char* name) {
        const auto at = line.find(std::string(name) + "=\"");
        // The 2 skips the equals sign and the opening quote; stod stops by itself at the closing
        // quote. A missing attribute gives -1, a place above or left of the page.
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + std::strlen(name) + 2));
    };
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("<page ") != std::string::npos) pages.emplace_back();
        const auto open = line.find("<word "), text = line.find('>', open),
                   close = line.find("</word>");
        // Skips lines that hold no complete word, and words ahead of the first page, for which
        // there would be no list to add to.
        if (open == std::string::npos || close == std::string::npos || pages.empty()) continue;
        pages.back().push_back({unescaped(line.substr(text + 1, close - text - 1)),
                                attribute(line, "xMin") * mm, attribute(line, "yMin") * mm,
                                attribute(line, "xMax") * mm, attribute(line, "yMax") * mm});
    }
    return pages;
}

// The lesson table's items of a script, "*" items only in the simplified one (without it).
std::vector<std::string> shown(const std::vector<std::string>& items, Script script) {
    // Expects the lesson table's own items with their stars still on, and keeps their order.
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (item[0] != '*') {
            out.push_back(item);
        } else if (script == Script::Simplified) {
            out.push_back(item.substr(1));
        }
    }
    return out;
}

// The counterpart of shown(): the items a sheet must not print. For the simplified script the list
// is empty, as that one shows them all.
std::vector<std::string> hidden(const std::vector<std::string>& items, Script script) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (item[0] == '*' && script == Script::Traditional) out.push_back(item.substr(1));
    }
    return out;
}

// The expected texts come from the lesson table and the stroke counts from the character file.
// Both are indexed by the same record number, hence the check that they are equally long before
// anything else.
TEST(SheetFiles, EveryBlockShowsItsRecordInsideTheMarginsFiveToAPage) {
    const auto entries = chardata::readLessonTable(HANVELO_SHEETS_LESSONS);
    ASSERT_EQ(static_cast<int>(entries.size()), recordCount());
    const auto characterFile = bytesOf(fs::path(HANVELO_DATA_DIR) / "TESSAVIR.DAT");
    int checked = 0;
    const auto sheets = builtSheets();
    std::vector<std::string> commands;
    for (const auto& s : sheets) commands.push_back(wordsCommand(s.path));
    const auto texts = runAll(commands);
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        const Sheet& s = sheets[n];
        const auto pages = pageWords(texts[n]);
        const int first = (s.lesson - 1) * kRecordsPerLesson;
        // The last lesson may have fewer records than the others.
        const int count = std::min(kRecordsPerLesson, recordCount() - first);
        // Rounded up, so a part-filled last page counts. It has to be an ASSERT: the blocks below
        // index the pages by this number.
        ASSERT_EQ(static_cast<int>(pages.size()),
                  (count + sheets::kCharactersPerPage - 1) / sheets::kCharactersPerPage)
            << s.path;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto& words = pages[p];
            for (std::size_t a = 0; a < words.size(); ++a) {
                const Word& w = words[a];
                // Half a millimetre of tolerance at the sides. Above and below, the words may lie
                // outside the margin, at the bottom up to 5 mm from the page's edge.
                EXPECT_TRUE(w.x0 >= sheets::kMargin - 0.5 &&
                            w.x1 <= sheets::kPageWidth - sheets::kMargin + 0.5 && w.y0 >= 0 &&
                            w.y1 <= sheets::kPageHeight - 5)
                    << s.path << " page " << p + 1 << ": \"" << w.text << "\" outside";
                // Starting at a + 1 compares each pair once and no word with itself.
                for (std::size_t b = a + 1; b < words.size(); ++b) {
                    const Word& v = words[b];
                    // Two boxes are apart if they are separate along one axis. Up to 0.2 mm of
                    // overlap is accepted: a word ending at 30.1 and the next starting at 30.0
                    // still pass.
                    const bool apart = w.x1 <= v.x0 + 0.2 || v.x1 <= w.x0 + 0.2 ||
                                       w.y1 <= v.y0 + 0.2 || v.y1 <= w.y0 + 0.2;
                    EXPECT_TRUE(apart) << s.path << " page " << p + 1 << ": \"" << w.text
                                       << "\" overlaps \"" << v.text << "\"";
                }
            }
        }
        for (int k = 0; k < count; ++k) {
            const auto& entry = entries[static_cast<std::size_t>(first + k)];
            CharacterRecord record;
            decodeCharacterRecord(
                &characterFile[static_cast<std::size_t>(first + k) * kCharacterRecordSize], record);
            // A simplified stroke count of 0 means that the record has none of its own; the
            // simplified sheet must then show the traditional count.
            const bool simplified =
                s.script == Script::Simplified && record.simplifiedStrokeCount > 0;
            const int strokes =
                simplified ? record.simplifiedStrokeCount : record.traditionalStrokeCount;
            // The words of the block: below its top, above the next block's.
            const double top =
                sheets::kFirstBlock + (k % sheets::kCharactersPerPage) * sheets::kBlockPitch;
            // With five blocks to a page, k = 7 is the third block of the second page: 7 / 5 = 1
            // and 7 % 5 = 2, so its top lies two pitches below the first block's. Only words
            // wholly inside the block are taken, which leaves out those above the first one.
            std::string text;
            for (const Word& w : pages[static_cast<std::size_t>(k / sheets::kCharactersPerPage)])
                if (w.y0 >= top && w.y1 <= top + sheets::kBlockPitch) text += w.text + " ";
            // The blank in front, and the one each word leaves behind it, let the searches below
            // ask for blanks on both sides even for the first and last word. So " 2 Striche " is
            // not found in "12 Striche".
            text = " " + normalized(text);
            const std::string what =
                s.path.filename().string() + ", " + chardata::utf8(entry.traditional);
            EXPECT_NE(text.find(" " + std::to_string(strokes) +
                                (strokes == 1 ? " Strich " : " Striche ")),
                      std::string::npos)
                << what << text;
            for (const auto& r : shown(entry.mandarin, s.script))
                EXPECT_NE(text.find(sheets::markedReading(r, Romanization::Pinyin)),
                          std::string::npos)
                    << what << ": " << r << " in" << text;
            for (const auto& r : shown(entry.cantonese, s.script))
                EXPECT_NE(text.find(sheets::markedReading(r, Romanization::Yale)),
                          std::string::npos)
                    << what << ": " << r << " in" << text;
            // The meaning goes through the same normalizing as the page's text, so that a line
            // break or a no-break space in it does not matter.
            for (const auto& m : shown(entry.meanings, s.script))
                EXPECT_NE(text.find(" " + normalized(sheets::markedMeaning(m)) + " "),
                          std::string::npos)
                    << what << ": " << m << " in" << text;
            for (const auto& m : hidden(entry.meanings, s.script))
                EXPECT_EQ(text.find(" " + normalized(sheets::markedMeaning(m)) + " "),
                          std::string::npos)
                    << what << ": " << m << " belongs to the simplified form";
            ++checked;
        }
    }
    // Each record must have been checked once in each script; a lesson skipped by the loops would
    // show here.
    EXPECT_EQ(checked, 2 * recordCount());
}

TEST(SheetFiles, TheFirstCharacterReadsAsTheDataGivesIt) {
    // 一 heads lesson 1 in both scripts: the marks on their vowels, its first meaning.
    for (Script script : {Script::Traditional, Script::Simplified}) {
        const auto pages = pageWords(run(wordsCommand(kSheets / sheets::sheetFileName(1, script))));
        ASSERT_FALSE(pages.empty());
        std::string text;
        for (const Word& w : pages[0]) text += w.text + " ";
        EXPECT_NE(text.find("Pinyin yī Yale yāt"), std::string::npos) << text;
        EXPECT_NE(text.find("1 Strich eins"), std::string::npos) << text;
        const std::string head = script == Script::Traditional
                                     ? "HANVELO – Lektion 1 – traditionelle Schrift"
                                     : "HANVELO – Lektion 1 – vereinfachte Schrift";
        // rfind from position 0 can match only at the very start, so this asks whether the page
        // begins with the heading.
        EXPECT_EQ(text.rfind(head, 0), 0u) << text;
        EXPECT_NE(text.find("Seite 1 von 3"), std::string::npos) << text;
        EXPECT_NE(text.find("hanzi-writer-data"), std::string::npos) << text;
    }
}

TEST(SheetFiles, TheSameSourcesGiveTheSameBytes) {
    // A folder of this run's own: other builds may run this test at the same time.
    std::string scratch = (fs::temp_directory_path() / "hanvelo_sheets_XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so the string must be writable
    // and is used as a path only afterwards.
    ASSERT_NE(mkdtemp(scratch.data()), nullptr);
    const fs::path again = scratch;
    // A sheet of a lesson the course no longer has goes; other files stay.
    std::ofstream(again / "hanvelo-lektion-99-vereinfacht.pdf") << "old";
    // The temporary stream closes at the end of its statement, so both files are complete on disk
    // before the sheets are written.
    std::ofstream(again / "notes.txt") << "mine";
    // The same inputs the build used, its version and date included. A difference in one of them
    // could change the bytes without any fault in the writing.
    sheets::Options o;
    o.lessons = HANVELO_SHEETS_LESSONS;
    o.strokes = HANVELO_SHEETS_STROKES;
    o.data = HANVELO_DATA_DIR;
    o.font = HANVELO_SHEETS_FONT;
    o.boldFont = HANVELO_SHEETS_BOLD_FONT;
    o.version = HANVELO_SHEETS_VERSION;
    o.date = sheets::creationDate(std::getenv("SOURCE_DATE_EPOCH"), HANVELO_SHEETS_DATE);
    o.out = again.string();
    const auto files = sheets::writeSheets(o);
    // The returned list counts the sheets alone; the download page is compared separately below.
    EXPECT_EQ(files.size(), builtSheets().size());
    for (const auto& s : builtSheets()) {
        const auto name = s.path.filename();
        // Compared inside EXPECT_TRUE so that a failure prints the sheet's name and not the bytes
        // of two PDFs.
        EXPECT_TRUE(bytesOf(again / name) == bytesOf(s.path)) << name << " differs";
    }
    EXPECT_TRUE(bytesOf(again / "index.html") == bytesOf(kSheets / "index.html"));
    // This holds only while the course has fewer than 99 lessons; with that many, the name would
    // be that of a current sheet.
    EXPECT_FALSE(fs::exists(again / "hanvelo-lektion-99-vereinfacht.pdf"));
    EXPECT_TRUE(fs::exists(again / "notes.txt"));
    fs::remove_all(again);
}

}  // namespace
