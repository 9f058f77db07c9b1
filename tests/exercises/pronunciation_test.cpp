// The pronunciation exercise: splitting a romanization field into the readings an answer may
// name and the check of typed answers; then scenarios on the real data set: answers right and
// wrong, HILFE, moving on after praise, leaving with Esc, and the screen around the question.
#include "exercises/pronunciation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/exercise_scenarios.h"
#include "exercises/stroke_panel.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "support/fixtures.h"
#include "support/scenario.h"
#include "widgets/text.h"

using namespace scenario;

namespace {

using enum Dialect;

// ---- Splitting a field and checking an answer ----------------------------------------------

std::vector<std::string> entriesOf(const AcceptedReadings& r) {
    std::vector<std::string> entries;
    for (int k = 0; k < kAcceptedReadings; ++k) entries.emplace_back(r.entry[k]);
    return entries;
}

TEST(SplitReadings, TakesOffTheToneMarksAndKeepsTheStar) {
    AcceptedReadings r;
    splitReadings("de di/ *di\\ mav ma-", r);
    const std::vector<std::string> want{"de", "di", "*di", "ma", "ma", "", "", "", "", ""};
    EXPECT_EQ(entriesOf(r), want);
    EXPECT_EQ(std::string(r.toneMark, 5), " /\\v-");
    for (int k = 0; k < kAcceptedReadings; ++k) EXPECT_FALSE(r.cut[k]) << k;
}

TEST(SplitReadings, BoundsReadingsTooLongOrTooManyAndFieldsWithoutEnd) {
    AcceptedReadings r;
    splitReadings("abcdefghijk- b", r);  // 11 letters: more than an entry holds
    EXPECT_STREQ(r.entry[0], "abcdefghi");
    EXPECT_TRUE(r.cut[0]);
    EXPECT_EQ(r.toneMark[0], '-');
    EXPECT_STREQ(r.entry[1], "b");
    EXPECT_FALSE(r.cut[1]);

    splitReadings("a b c d e f g h i j k l", r);  // twelve readings: the first ten are kept
    EXPECT_STREQ(r.entry[9], "j");

    // A field of 25 letters without its end: nothing past the field is read.
    char field[kRomanizationFieldSize];
    std::memset(field, 'x', sizeof field);
    splitReadings(field, r);
    EXPECT_STREQ(r.entry[0], "xxxxxxxxx");
    EXPECT_TRUE(r.cut[0]);
    EXPECT_STREQ(r.entry[1], "");
}

struct AnswerCase {
    const char* field;
    int16_t simplified;
    const char* answer;
    bool right;
};

class AnswerCheck : public ::testing::TestWithParam<AnswerCase> {};

// Answers without a tone digit are judged alike in both dialects.
TEST_P(AnswerCheck, Judges) {
    const AnswerCase& c = GetParam();
    resetProgramState();
    simplifiedMode = c.simplified;
    AcceptedReadings r;
    splitReadings(c.field, r);
    for (Dialect dialect : {Mandarin, Cantonese}) {
        EXPECT_EQ(judgeAnswer(c.answer, r, dialect),
                  c.right ? AnswerVerdict::Right : AnswerVerdict::Wrong)
            << c.field << " / " << c.answer << " / mode " << c.simplified;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerCheck,
    ::testing::Values(
        AnswerCase{"yi-", 0, "yi", true}, AnswerCase{"yi-", 0, "YI", true},
        AnswerCase{"yi-", 0, "yI", true}, AnswerCase{"yi-", 0, "yi ", false},
        AnswerCase{"yi-", 0, " yi", false}, AnswerCase{"yi-", 0, "yi-", false},
        AnswerCase{"yi-", 0, "y", false}, AnswerCase{"yi-", 0, "", false},
        AnswerCase{"", 0, "", false},
        // Any reading of several; the whole string, never a part of it.
        AnswerCase{"de di/ di\\", 0, "di", true}, AnswerCase{"de di/ di\\", 0, "de di", false},
        // ü: "nu" stands for "nü"; umlauts keep their case.
        AnswerCase{"n\x81v", 0, "nu", true}, AnswerCase{"n\x81v", 0, "NU", true},
        AnswerCase{"n\x81v", 0, "n\x81", true}, AnswerCase{"n\x81v", 0, "N\x81", true},
        AnswerCase{"n\x81v", 0, "N\x9A", false}, AnswerCase{"n\x81v", 0, "n\x9A", false},
        AnswerCase{"l\x81\\", 0, "L\x81", true}, AnswerCase{"l\x81\\", 0, "lu", false},
        AnswerCase{"nu/", 0, "nu", true}, AnswerCase{"nu/", 0, "n\x81", false},
        // Readings of the simplified form: tried only in simplified mode, without the "*".
        AnswerCase{"le *liaov", 0, "liao", false}, AnswerCase{"le *liaov", 1, "liao", true},
        AnswerCase{"le *liaov", 1, "*liao", false}, AnswerCase{"le *liaov", 0, "le", true},
        AnswerCase{"*a- b/", 0, "b", false}, AnswerCase{"*a- b/", 1, "b", true},
        AnswerCase{"*a- b/", 1, "a", true},
        // A reading cut short matches neither its whole nor its cut form; the others still do.
        AnswerCase{"abcdefghijk b", 0, "abcdefghijk", false},
        AnswerCase{"abcdefghijk b", 0, "abcdefghi", false},
        AnswerCase{"abcdefghijk b", 0, "b", true},
        AnswerCase{"a b c d e f g h i j k", 0, "j", true},
        AnswerCase{"a b c d e f g h i j k", 0, "k", false}));

struct ToneCase {
    Dialect dialect;
    const char* field;
    int16_t simplified;
    const char* answer;
    AnswerVerdict verdict;
};

class ToneCheck : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneCheck, Judges) {
    const ToneCase& c = GetParam();
    resetProgramState();
    simplifiedMode = c.simplified;
    AcceptedReadings r;
    splitReadings(c.field, r);
    EXPECT_EQ(static_cast<int>(judgeAnswer(c.answer, r, c.dialect)), static_cast<int>(c.verdict))
        << c.field << " / " << c.answer << " / mode " << c.simplified;
}

constexpr AnswerVerdict kRight = AnswerVerdict::Right;
constexpr AnswerVerdict kWrongTone = AnswerVerdict::WrongTone;
constexpr AnswerVerdict kWrong = AnswerVerdict::Wrong;

INSTANTIATE_TEST_SUITE_P(Pinyin, ToneCheck,
                         ::testing::Values(
                             // The digit after the syllable names the tone of the same reading; 5
                             // and 0 the neutral one.
                             ToneCase{Mandarin, "ren/", 0, "ren2", kRight},
                             ToneCase{Mandarin, "ren/", 0, "REN2", kRight},
                             ToneCase{Mandarin, "ren/", 0, "ren3", kWrongTone},
                             ToneCase{Mandarin, "ren/", 0, "ren5", kWrongTone},
                             ToneCase{Mandarin, "ren/", 0, "ren6", kWrongTone},
                             ToneCase{Mandarin, "ren/", 0, "re2", kWrong},
                             ToneCase{Mandarin, "ren/", 0, "ren 2", kWrong},
                             ToneCase{Mandarin, "ren/", 0, "ren22", kWrong},
                             ToneCase{Mandarin, "ren/", 0, "2", kWrong},
                             ToneCase{Mandarin, "ren/", 0, "ren/", kWrong},
                             ToneCase{Mandarin, "le liaov", 0, "le5", kRight},
                             ToneCase{Mandarin, "le liaov", 0, "le0", kRight},
                             ToneCase{Mandarin, "le liaov", 0, "liao3", kRight},
                             ToneCase{Mandarin, "le liaov", 0, "le3", kWrongTone},
                             ToneCase{Mandarin, "le liaov", 0, "liao5", kWrongTone},
                             ToneCase{Mandarin, "de di/ di\\", 0, "di4", kRight},
                             ToneCase{Mandarin, "de di/ di\\", 0, "di2", kRight},
                             ToneCase{Mandarin, "de di/ di\\", 0, "di1", kWrongTone},
                             ToneCase{Mandarin, "de di/ di\\", 0, "de1", kWrongTone},
                             ToneCase{Mandarin, "yi-", 0, "yi1", kRight},
                             ToneCase{Mandarin, "yi-", 0, "yi4", kWrongTone},
                             ToneCase{Mandarin, "n\x81v", 0, "nu3", kRight},
                             ToneCase{Mandarin, "n\x81v", 0,
                                      "n\x81"
                                      "3",
                                      kRight},
                             ToneCase{Mandarin, "n\x81v", 0, "nu4", kWrongTone},
                             // Readings of the simplified form only in simplified mode.
                             ToneCase{Mandarin, "le *liaov", 0, "liao3", kWrong},
                             ToneCase{Mandarin, "le *liaov", 1, "liao3", kRight},
                             ToneCase{Mandarin, "le *liaov", 1, "liao2", kWrongTone},
                             // A cut reading matches nothing, with or without its tone.
                             ToneCase{Mandarin, "abcdefghijk-", 0, "abcdefghi1", kWrong}));

INSTANTIATE_TEST_SUITE_P(
    Cantonese, ToneCheck,
    ::testing::Values(
        // Yale as it stands: the "h" of the low tones is needed without a digit.
        ToneCase{Cantonese, "liuh/", 0, "liuh", kRight},
        ToneCase{Cantonese, "liuh/", 0, "liu", kWrong},
        // With a digit: Jyutping, or Yale with or without the "h".
        ToneCase{Cantonese, "liuh/", 0, "liu5", kRight},
        ToneCase{Cantonese, "liuh/", 0, "liuh5", kRight},
        ToneCase{Cantonese, "liuh/", 0, "LIU5", kRight},
        ToneCase{Cantonese, "liuh/", 0, "liu2", kWrongTone},
        ToneCase{Cantonese, "liuh/", 0, "liuh2", kWrongTone},
        ToneCase{Cantonese, "liuh/", 0, "liu6", kWrongTone},
        ToneCase{Cantonese, "liuh/", 0, "liu0", kWrongTone},
        ToneCase{Cantonese, "liuh/", 0, "lio5", kWrong},
        ToneCase{Cantonese, "yahn\\", 0, "jan4", kRight},
        ToneCase{Cantonese, "yahn\\", 0, "yan4", kRight},
        ToneCase{Cantonese, "yahn\\", 0, "yahn4", kRight},
        ToneCase{Cantonese, "yahn\\", 0, "jan1", kWrongTone},
        ToneCase{Cantonese, "yahn\\", 0, "yan", kWrong},
        ToneCase{Cantonese, "yahn\\", 0, "jan", kWrong},
        ToneCase{Cantonese, "neuih/", 0, "neoi5", kRight},
        ToneCase{Cantonese, "neuih/", 0, "neui5", kRight},
        ToneCase{Cantonese, "neuih/", 0, "neoi6", kWrongTone},
        ToneCase{Cantonese, "jeung-", 0, "zoeng1", kRight},
        ToneCase{Cantonese, "jeung-", 0, "jeung1", kRight},
        ToneCase{Cantonese, "jeung-", 0, "zoeng3", kWrongTone},
        ToneCase{Cantonese, "yuh/", 0, "jyu5", kRight},
        ToneCase{Cantonese, "yuh/", 0, "yu5", kRight},
        ToneCase{Cantonese, "yuh/", 0, "jyu4", kWrongTone},
        ToneCase{Cantonese, "ga-", 0, "gaa1", kRight}, ToneCase{Cantonese, "ga-", 0, "ga1", kRight},
        ToneCase{Cantonese, "ga-", 0, "gaa", kWrong},
        ToneCase{Cantonese, "saam-", 0, "saam1", kRight},
        ToneCase{Cantonese, "saam-", 0, "sam1", kWrong},
        ToneCase{Cantonese, "chi", 0, "ci3", kRight}, ToneCase{Cantonese, "chi", 0, "chi3", kRight},
        ToneCase{Cantonese, "chi", 0, "ci1", kWrongTone},
        // Syllabic ng and m carry the "h" after the nasal.
        ToneCase{Cantonese, "ngh/", 0, "ng5", kRight},
        ToneCase{Cantonese, "ngh/", 0, "ngh", kRight}, ToneCase{Cantonese, "ngh/", 0, "ng", kWrong},
        ToneCase{Cantonese, "ngh/", 0, "ng2", kWrongTone},
        ToneCase{Cantonese, "mh\\", 0, "m4", kRight},
        // An "h" typed says the tone is low: a high tone with it is a wrong tone.
        ToneCase{Cantonese, "si", 0, "sih3", kWrongTone},
        ToneCase{Cantonese, "si", 0, "si3", kRight},
        ToneCase{Cantonese, "si sih", 0, "si6", kRight},
        ToneCase{Cantonese, "si sih", 0, "si3", kRight},
        ToneCase{Cantonese, "si sih", 0, "si2", kWrongTone},
        // The first tone also when Yale writes it falling.
        ToneCase{Cantonese, "gwong\\", 0, "gwong1", kRight},
        ToneCase{Cantonese, "ngoh/ *ngoh", 0, "ngo6", kWrongTone},
        ToneCase{Cantonese, "ngoh/ *ngoh", 1, "ngo6", kRight}));

// ---- Scenarios on the real data set ----------------------------------------------------------

// Reading k of a romanization field, without its tone mark (withMark: as it stands).
std::string readingOf(const char* field, int k, bool withMark = false) {
    std::string text(field, strnlen(field, kRomanizationFieldSize));
    for (int i = 0; i < k; ++i) {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? "" : text.substr(blank + 1);
    }
    text = text.substr(0, text.find(' '));
    if (!withMark && !text.empty() && std::strchr("v-/\\", text.back())) text.pop_back();
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// ---- Tone digits on every reading of the data set --------------------------------------------

// Jyutping letters and tone (1 ... 6) in the data files' Yale: the initials z, c, j become j,
// ch, y ("jyu" y); a final "aa" alone becomes "a", "oe" and "eo" become "eu"; the low tones 4,
// 5, 6 write an "h" after the last vowel (at the end without one), then the mark of the tone.
std::string yaleOf(const std::string& jyutping, int tone) {
    std::string initial, final = jyutping;
    for (const char* i : {"gw", "kw", "ng", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
                          "w", "z", "c", "s", "j"}) {
        const std::string candidate = i;
        if (jyutping.size() > candidate.size() && jyutping.starts_with(candidate)) {
            initial = candidate;
            final = jyutping.substr(candidate.size());
            break;
        }
    }
    if (initial == "j") {
        initial = final.starts_with("yu") ? "" : "y";
    } else if (initial == "z") {
        initial = "j";
    } else if (initial == "c") {
        initial = "ch";
    }
    if (final == "aa") final = "a";
    if (final.starts_with("oe") || final.starts_with("eo")) final = "eu" + final.substr(2);
    std::string yale = initial + final;
    if (tone >= 4) {
        const std::size_t vowel = yale.find_last_of("aeiou");
        yale.insert(vowel == std::string::npos ? yale.size() : vowel + 1, "h");
    }
    const char* marks[] = {"", "-", "/", "", "\\", "/", ""};
    return yale + marks[tone];
}

// The way back, letters only: every "h" but an initial one ("h", "ch") goes, then the
// initials and finals are spelt as Jyutping spells them.
std::string jyutpingOf(const std::string& yaleLetters) {
    std::string y;
    for (std::size_t i = 0; i < yaleLetters.size(); ++i) {
        const bool initialH = i == 0 || (i == 1 && yaleLetters[0] == 'c');
        if (yaleLetters[i] != 'h' || initialH) y += yaleLetters[i];
    }
    std::string initial;
    if (y.starts_with("ch")) {
        initial = "c";
        y = y.substr(2);
    } else if (y.starts_with("j")) {
        initial = "z";
        y = y.substr(1);
    } else if (y.starts_with("yu")) {
        initial = "j";
    } else if (y.starts_with("y")) {
        initial = "j";
        y = y.substr(1);
    } else {
        for (const char* i :
             {"gw", "kw", "ng", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "w", "s"}) {
            const std::string candidate = i;
            if (y.size() > candidate.size() && y.starts_with(candidate)) {
                initial = candidate;
                y = y.substr(candidate.size());
                break;
            }
        }
    }
    if (y == "a") y = "aa";
    if (y.starts_with("eu"))
        y = (y.size() > 2 && std::strchr("int", y[2]) ? "eo" : "oe") + y.substr(2);
    return initial + y;
}

// The readings of a field a learner is asked for in the script in force, marks included.
std::vector<std::string> shownReadings(const char* field) {
    std::vector<std::string> shown;
    for (int k = 0; k < kAcceptedReadings; ++k) {
        std::string r = readingOf(field, k, true);
        if (r.empty()) break;
        if (r[0] == '*') {
            if (simplifiedMode == 0) break;
            r = r.substr(1);
        }
        shown.push_back(r);
    }
    return shown;
}

std::string withoutMark(std::string reading) {
    if (!reading.empty() && std::strchr("v-/\\", reading.back())) reading.pop_back();
    return reading;
}

class ToneDataSetTest : public DataSetTest {};

// Every reading of every record, in both scripts, typed with each digit: in Pinyin; in
// Cantonese as Jyutping, as Yale without the "h" and as Yale as it stands. A digit is right
// exactly when one of the readings has that syllable with that tone, a wrong tone otherwise;
// without a digit the reading is right as it stands.
TEST_F(ToneDataSetTest, EveryReadingTypedWithEachToneDigit) {
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    ASSERT_GT(records, 0);
    int judged = 0, jyutpingRight = 0, wrongTones = 0;
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        simplifiedMode = mode;
        for (int32_t index = 0; index < records; ++index) {
            ASSERT_EQ(readRecord(index), 1);
            AcceptedReadings mandarin, cantonese;
            splitReadings(currentRecord.mandarin, mandarin);
            splitReadings(currentRecord.cantonese, cantonese);
            const std::vector<std::string> pinyin = shownReadings(currentRecord.mandarin);
            const std::vector<std::string> yale = shownReadings(currentRecord.cantonese);
            auto has = [](const std::vector<std::string>& list, const std::string& r) {
                return std::find(list.begin(), list.end(), r) != list.end();
            };
            auto expect = [&](const std::string& typed, const AcceptedReadings& readings,
                              Dialect dialect, bool right) {
                const AnswerVerdict want = right ? kRight : kWrongTone;
                EXPECT_EQ(static_cast<int>(judgeAnswer(typed.c_str(), readings, dialect)),
                          static_cast<int>(want))
                    << "record " << index << " mode " << mode << ": '" << typed << "'";
                ++judged;
                wrongTones += !right;
            };
            for (const std::string& p : pinyin) {
                const std::string letters = withoutMark(p);
                EXPECT_EQ(judgeAnswer(letters.c_str(), mandarin, Mandarin), kRight) << letters;
                for (int d = 0; d <= 9; ++d) {
                    const char* marks[] = {"", "-", "/", "v", "\\", ""};
                    const bool right = d <= 5 && has(pinyin, letters + marks[d]);
                    expect(letters + char('0' + d), mandarin, Mandarin, right);
                }
            }
            for (const std::string& y : yale) {
                const std::string letters = withoutMark(y);
                const std::string jyutping = jyutpingOf(letters);
                int tone = 0;
                for (int t = 1; t <= 6; ++t) tone = yaleOf(jyutping, t) == y ? t : tone;
                ASSERT_GT(tone, 0) << "no Jyutping for " << y << " (read as " << jyutping << ")";
                EXPECT_EQ(judgeAnswer(letters.c_str(), cantonese, Cantonese), kRight) << letters;
                const std::string highLetters = withoutMark(yaleOf(jyutping, 1));
                for (int d = 0; d <= 9; ++d) {
                    const bool right = d >= 1 && d <= 6 && has(yale, yaleOf(jyutping, d));
                    const std::string digit(1, char('0' + d));
                    expect(jyutping + digit, cantonese, Cantonese, right);
                    expect(highLetters + digit, cantonese, Cantonese, right);
                    expect(letters + digit, cantonese, Cantonese, right && (tone < 4 || d >= 4));
                    jyutpingRight += right;
                }
            }
        }
    }
    EXPECT_GT(jyutpingRight, records);
    EXPECT_GT(wrongTones, judged / 2);
}

// Both readings of the current record with their labels, as a right answer or HILFE shows them.
void drawRevealedReadings() {
    exercise_test::drawReadingBlock(15, 125, 300, "MANDARINISCH", currentRecord.mandarin,
                                    Romanization::Pinyin, false);
    exercise_test::drawReadingBlock(15, 125, 380, "KANTONESISCH", currentRecord.cantonese,
                                    Romanization::Yale, false);
}

// The line under the question that says how an answer may be typed.
const char* answerForms(Dialect dialect) {
    return dialect == Mandarin
               ? "Ohne Tonzeichen (ma) oder mit Tonziffer 1-5 (ma3; neutraler Ton 5 oder 0)"
               : "Yale ohne Tonzeichen (mah) oder mit Tonziffer 1-6 (ma5, Jyutping maa5)";
}

void drawAnswerForms(Dialect dialect) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(DARKGRAY);
    outtextxy(25, 282, answerForms(dialect));
    setcolor(BLACK);
}

class PronunciationTest : public DataSetTest {
  protected:
    // A right answer for record index: its first reading in the dialect.
    std::string answerFor(int32_t index, Dialect dialect = Mandarin) {
        readRecord(index);
        return readingOf(dialect == Mandarin ? currentRecord.mandarin : currentRecord.cantonese, 0);
    }
    // Starts the exercise on record index; the script must end it.
    void run(int32_t index, Dialect dialect = Mandarin) {
        currentRecordIndex = index;
        runPronunciationExercise(dialect);
    }
    // Where the typed answer starts: right after the second prompt line.
    int answerX(Dialect dialect = Mandarin) const {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        return 25 + textwidth(dialect == Mandarin ? "Ideogramms im mandarinischen Dialekt: "
                                                  : "Ideogramms im kantonesischen Dialekt: ");
    }
    // What a right answer shows below the question, on a white page.
    Frame praiseReference() const {
        return renderReference([] {
            drawAnswerForms(Mandarin);
            drawRevealedReadings();
            settextstyle(SMALL_FONT, HORIZ_DIR, 6);
            outTextBold(250, 400, "SEHR GUT");
            outTextWide(250 + textwidth("SEHR GUT"), 400, "!");
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            setcolor(LIGHTRED);
            outtextxy(500, 464, "Eingabe drücken"_cp);
        });
    }
};

struct TypedCase {
    int32_t record;
    Dialect dialect;
    std::string typed;
    bool right;
};

// Answers typed on real characters, each followed by Esc: a right answer sounds the chime (and
// the Esc after it ends the exercise from the praise), a wrong one the warning tone (and the
// Esc, the first key of the next answer, ends it).
TEST_F(PronunciationTest, TypedAnswersAreJudgedOnTheRealCharacters) {
    readRecord(0);
    const std::string mandarin = readingOf(currentRecord.mandarin, 0);
    const std::string marked = readingOf(currentRecord.mandarin, 0, true);
    const std::string cantonese = readingOf(currentRecord.cantonese, 0);
    ASSERT_FALSE(mandarin.empty());
    ASSERT_NE(mandarin, cantonese);
    std::string capitalised = mandarin;
    capitalised[0] = upper(capitalised.substr(0, 1))[0];
    std::vector<TypedCase> cases{
        {0, Mandarin, mandarin, true},    {0, Mandarin, upper(mandarin), true},
        {0, Mandarin, capitalised, true}, {0, Mandarin, mandarin + " ", false},
        {0, Mandarin, "", false},         {0, Mandarin, cantonese, false},
        {0, Cantonese, cantonese, true},  {0, Cantonese, upper(cantonese), true},
        {0, Cantonese, mandarin, false},
    };
    if (marked != mandarin) cases.push_back({0, Mandarin, marked, false});

    const int32_t nu = exercise_test::firstRecordWhere(
        [](const CharacterRecord& r) { return readingOf(r.mandarin, 0) == "n\x81"; });
    ASSERT_GE(nu, 0) << "no reading n\x81 in the data set";
    for (const char* typed : {"nu", "Nu", "NU", "n\x81", "N\x81"})
        cases.push_back({nu, Mandarin, typed, true});
    for (const char* typed : {"N\x9A", "n\x9A", "nu "})
        cases.push_back({nu, Mandarin, typed, false});

    const int32_t two = exercise_test::firstRecordWhere([](const CharacterRecord& r) {
        return !readingOf(r.mandarin, 1).empty() && r.mandarin[0] != '*' &&
               std::strchr(r.mandarin, '*') == nullptr;
    });
    ASSERT_GE(two, 0);
    readRecord(two);
    const std::string first = readingOf(currentRecord.mandarin, 0);
    const std::string second = readingOf(currentRecord.mandarin, 1);
    cases.push_back({two, Mandarin, first, true});
    cases.push_back({two, Mandarin, second, true});
    cases.push_back({two, Mandarin, first + " " + second, false});

    for (const TypedCase& c : cases) {
        host.clearSpeakerLog();
        host.after(300).type(c.typed).key(13).after(1500).key(27);
        run(c.record, c.dialect);
        const std::vector<int> hz = tones(host);
        EXPECT_EQ(containsRun(hz, kChime), c.right) << c.record << " '" << c.typed << "'";
        EXPECT_EQ(containsRun(hz, {512}), !c.right) << c.record << " '" << c.typed << "'";
        EXPECT_FALSE(host.pointerVisible());
        EXPECT_EQ(host.keysQueued(), 0u);
    }
}

TEST_F(PronunciationTest, RightAnswerPraisesRevealsBothReadingsAndAKeyMovesOn) {
    Frame asked, praised, next;
    int32_t shownAfterKey = -1;
    host.at(300).call([&] { asked = snapshot(); });
    host.type(answerFor(0)).after(50).key(13).after(600).call([&] { praised = snapshot(); });
    host.key('x').after(300).call([&] {
        next = snapshot();
        shownAfterKey = currentRecordIndex;
    });
    host.after(100).key(27);
    run(0);

    readRecord(0);
    const Frame want = praiseReference();
    EXPECT_EQ(differingPixels(praised, want, 0, 280, 639, 479), 0);
    // The answer stays where it was typed.
    const int x0 = answerX();
    EXPECT_GT(countColour(praised, x0, 258, x0 + 30, 274, BLACK), 0);
    EXPECT_EQ(countColour(asked, x0, 258, x0 + 30, 274, BLACK), 0);
    // The key is not taken as an answer: the next character is asked, nothing revealed.
    EXPECT_EQ(shownAfterKey, 1);
    EXPECT_EQ(countColour(next, 0, 280, 639, 479, BLACK), 0);
    EXPECT_NE(differingPixels(asked, next, kPronunciationCanvasX, kCanvasY,
                              kPronunciationCanvasX + 150, kCanvasY + 150),
              0);
    EXPECT_EQ(tones(host), (std::vector<int>{523, 880, 1024, 0}));
}

TEST_F(PronunciationTest, WrongAnswerShowsTheNoticeForASecondAndLeavesTheQuestionAsItWas) {
    Frame asked, typing, notice, after;
    uint64_t enterUs = 0;
    host.at(300).call([&] { asked = snapshot(); });
    host.type("xyz").after(100).call([&] { typing = snapshot(); });
    host.key(13).call([&] { enterUs = host.nowUs(); });
    host.after(1100).call([&] { notice = snapshot(); });
    host.after(300).call([&] { after = snapshot(); });
    host.after(100).key(27);
    run(0);

    const int x0 = answerX();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int w = textwidth("4");
    // The echo: three cells of the width of "4" right after the prompt, nothing before it.
    EXPECT_GT(countColour(typing, x0, 258, x0 + 3 * w, 274, BLACK), 0);
    EXPECT_EQ(differingPixels(asked, typing, 0, 29, x0 - 1, 479), 0);
    // During the second after the warning tone "NOCHMAL VERSUCHEN" stands in light red.
    const Frame want = exercise_test::tryAgainReference(200, 400, 6);
    EXPECT_EQ(differingPixels(notice, want, 0, 390, 639, 440), 0);
    // Then the notice and the typed answer are gone; the question is exactly as it was.
    EXPECT_EQ(differingPixels(asked, after, 0, 0, 639, 479), 0);
    const std::vector<ToneEvent>& log = host.speakerLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].hz, 512);
    EXPECT_NEAR(static_cast<double>(log[0].timeUs - enterUs) / 1000.0, 0.0, 5.0);
}

// The first reading of record 0 with its own tone digit is praised; with another digit it gets
// "TON FALSCH" where "NOCHMAL VERSUCHEN" stands for a wrong syllable, and then the question is
// as it was.
TEST_F(PronunciationTest, ToneDigitsAreJudgedAndAWrongToneIsNamed) {
    readRecord(0);
    const std::string marked = readingOf(currentRecord.mandarin, 0, true);
    const std::string letters = readingOf(currentRecord.mandarin, 0);
    const std::string marks = "-/v\\";
    const std::size_t at = marks.find(marked.back());
    const int tone = at == std::string::npos ? 5 : static_cast<int>(at) + 1;
    const int otherTone = tone == 1 ? 2 : 1;
    std::vector<std::string> others;
    for (int k = 0; k < kAcceptedReadings; ++k)
        others.push_back(readingOf(currentRecord.mandarin, k, true));
    ASSERT_EQ(std::count(others.begin(), others.end(), letters + "-/"[otherTone - 1]), 0)
        << "record 0 has the other tone too";

    host.after(300).type(letters + std::to_string(tone)).key(13).after(1500).key(27);
    run(0);
    EXPECT_TRUE(containsRun(tones(host), kChime));

    host.clearSpeakerLog();
    Frame asked, notice, after;
    host.after(300).call([&] { asked = snapshot(); });
    host.type(letters + std::to_string(otherTone)).key(13).after(500).call([&] {
        notice = snapshot();
    });
    host.after(900).call([&] { after = snapshot(); }).key(27);
    run(0);
    EXPECT_FALSE(containsRun(tones(host), kChime));
    EXPECT_EQ(tones(host).front(), 512);
    const Frame want = renderReference([] {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        setcolor(LIGHTRED);
        outTextBold(200, 400, "TON FALSCH");
    });
    EXPECT_EQ(differingPixels(notice, want, 0, 390, 639, 440), 0);
    EXPECT_EQ(differingPixels(asked, after, 0, 0, 639, 479), 0);
}

TEST_F(PronunciationTest, EscEndsTheExerciseAsFirstKeyOfAnAnswerAndAfterPraise) {
    host.at(300).key(27);
    run(0);
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_TRUE(host.speakerLog().empty());

    // Esc after some letters ends the line input and the exercise as well.
    host.after(300).type(answerFor(0)).key(27);
    run(0);
    EXPECT_TRUE(host.speakerLog().empty());

    host.after(300).type(answerFor(0)).key(13).after(500).key(27);
    run(0);
    EXPECT_TRUE(containsRun(tones(host), kChime));
    EXPECT_TRUE(host.scriptDone());
    EXPECT_FALSE(host.pointerVisible());
}

// After the praise a key goes on to the next character; from the 15th that is the 1st. The
// buttons keep working after the praise.
TEST_F(PronunciationTest, AfterPraiseTheNextCharacterWrapsInsideTheLesson) {
    std::vector<int32_t> shown;
    auto note = [&] { shown.push_back(currentRecordIndex); };
    const std::string last = answerFor(14), first = answerFor(0);
    host.at(300).call(note).type(last).key(13).after(500).key(' ').after(300).call(note);
    host.type(first).key(13).after(500);
    host.click(kVorher.first, kVorher.second).after(300).call(note);
    host.type(last).key(13).after(500);
    host.click(kNaechstes.first, kNaechstes.second).after(300).call(note);
    host.key(27);
    run(14);
    EXPECT_EQ(shown, (std::vector<int32_t>{14, 0, 14, 0}));
    EXPECT_EQ(currentRecordIndex, 0);
    int chimes = 0;
    const std::vector<int> hz = tones(host);
    for (std::size_t i = 0; i + 2 < hz.size(); ++i) chimes += hz[i] == 523 && hz[i + 1] == 880;
    EXPECT_EQ(chimes, 3);
}

TEST_F(PronunciationTest, HelpShowsBothReadingsForOneAndAHalfSecondsUntilTheAnswerIsRight) {
    Frame asked, during, late, wiped, praised, afterHelp;
    host.at(300).call([&] { asked = snapshot(); });
    host.click(kHilfe.first, kHilfe.second).after(100).call([&] { during = snapshot(); });
    host.after(1300).call([&] { late = snapshot(); });
    host.after(300).call([&] { wiped = snapshot(); });
    host.type(answerFor(0)).key(13).after(500).call([&] { praised = snapshot(); });
    host.click(kHilfe.first, kHilfe.second).after(1700).call([&] { afterHelp = snapshot(); });
    host.key(27);
    run(0);

    readRecord(0);
    const Frame readings = renderReference([] {
        drawAnswerForms(Mandarin);
        drawRevealedReadings();
    });
    EXPECT_EQ(differingPixels(during, readings, 0, 280, 639, 479), 0);
    EXPECT_EQ(differingPixels(late, readings, 0, 280, 639, 479), 0);
    EXPECT_EQ(differingPixels(asked, wiped, 0, 29, 639, 479), 0);
    // After the praise HILFE wipes nothing.
    EXPECT_EQ(differingPixels(praised, afterHelp, 0, 29, 639, 479), 0);
}

TEST_F(PronunciationTest, ScreenShowsTheWholeCharacterItsMeaningsAndTheQuestion) {
    // A character without a simplified form whose meanings all belong to both forms.
    const int32_t index = exercise_test::firstRecordWhere([](const CharacterRecord& r) {
        unpackMeanings(r, meaningSlots);
        for (const auto& slot : meaningSlots) {
            if (slot[0] == '*') return false;
        }
        return r.simplifiedStrokeCount <= 0 && meaningSlots[1][0] != '\0';
    });
    ASSERT_GE(index, 0);
    std::strcpy(lessonNumberText, "07");  // as the lesson menu left it
    Frame f;
    host.at(300).call([&] { f = snapshot(); }).key(27);
    run(index, Cantonese);

    readRecord(index);
    const int n = loadCharacterStrokes();
    ASSERT_GE(n, 1);
    // The canvas keeps only its frame of the grid and holds every stroke.
    EXPECT_EQ(countColour(f, kPronunciationCanvasX, kCanvasY, kPronunciationCanvasX + 150,
                          kCanvasY + 150, LIGHTGRAY),
              0);
    EXPECT_EQ(pixelAt(f, kPronunciationCanvasX, kCanvasY), BLACK);
    EXPECT_EQ(pixelAt(f, kPronunciationCanvasX + 150, kCanvasY + 150), BLACK);
    for (int k = 0; k < n; ++k) {
        EXPECT_TRUE(
            exercise_test::strokePaintedOn(f, kPronunciationCanvasX, kCanvasY, strokeBuffer[k]))
            << k;
    }
    unpackMeanings(currentRecord, meaningSlots);
    const Frame want = renderReference([] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(288, 35, "LEKTION");
        outtextxy(354, 35, "07");
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        for (int i = 0; i < kMeaningSlots && meaningSlots[i][0] != '\0'; ++i) {
            outTextBold(300, 100 + 20 * i, meaningSlots[i]);
        }
        outTextBold(300, 70, "BEDEUTUNGEN");
        outTextBold(25, 240, "Schreiben Sie die Aussprache dieses");
        outTextBold(25, 260, "Ideogramms im kantonesischen Dialekt: ");
        drawAnswerForms(Cantonese);
    });
    EXPECT_EQ(differingPixels(f, want, 260, 29, 639, 479), 0);
    EXPECT_EQ(differingPixels(f, want, 0, 230, 639, 479), 0);
    EXPECT_STREQ(lessonNumberText, "07");
    // No WIEDERHOLUNG, no script switch for a character without a simplified form.
    EXPECT_EQ(pixelAt(f, 450, 15), WHITE);
    EXPECT_EQ(pixelAt(f, 84, 15), WHITE);
    EXPECT_EQ(pixelAt(f, 577, 15), LIGHTGRAY);
}

TEST_F(PronunciationTest, ScriptSwitchShowsTheOtherFormAndItsLabel) {
    const int32_t index = exercise_test::firstRecordWhere(
        [](const CharacterRecord& r) { return r.simplifiedStrokeCount > 0; });
    ASSERT_GE(index, 0);
    const std::string answer = answerFor(index);
    Frame traditional, simplified;
    host.at(300).call([&] { traditional = snapshot(); });
    host.click(kSchreibweise.first, kSchreibweise.second).after(300).call([&] {
        simplified = snapshot();
    });
    host.type(answer).key(13).after(500).key(27);
    run(index);

    const auto label = [](int x, const char* text) {
        return renderReference([&] {
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            setcolor(LIGHTRED);
            outtextxy(x, 225, text);
        });
    };
    EXPECT_EQ(differingPixels(traditional, label(132, "herkömmlich"_cp), 0, 222, 260, 236), 0);
    EXPECT_EQ(differingPixels(simplified, label(136, "vereinfacht"), 0, 222, 260, 236), 0);
    EXPECT_NE(differingPixels(traditional, simplified, kPronunciationCanvasX, kCanvasY,
                              kPronunciationCanvasX + 150, kCanvasY + 150),
              0);
    EXPECT_EQ(simplifiedMode, 1);
    EXPECT_EQ(currentRecordIndex, index);
    EXPECT_TRUE(containsRun(tones(host), kChime));
}

TEST_F(PronunciationTest, EndeLeavesWithoutAnAnswer) {
    host.at(300).click(kEnde.first, kEnde.second);
    run(3);
    EXPECT_FALSE(host.pointerVisible());
    EXPECT_TRUE(host.speakerLog().empty());
    EXPECT_EQ(currentRecordIndex, 3);
}

}  // namespace
