// The pronunciation exercise: the character stands complete on the canvas with its meanings;
// the learner types its Mandarin or Cantonese reading without tone marks and presses Enter.
// A right answer is praised and reveals both readings; a wrong one may be tried again.
#include "exercises/pronunciation.h"

#include <cstring>
#include <string>
#include <string_view>

#include "data/datafiles.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "exercises/answer_common.h"
#include "exercises/exercise_common.h"
#include "exercises/stroke_panel.h"
#include "exercises/syllables.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

constexpr char kUUmlaut = static_cast<char>(0x81);  // ü in code page 437

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lowerAscii(*a) != lowerAscii(*b)) return false;
    }
    return *a == *b;
}

bool matchesReading(const char* answer, const char* reading) {
    if (sameIgnoringAsciiCase(answer, reading)) return true;
    const char nuUmlaut[] = {'n', kUUmlaut, '\0'};
    return std::strcmp(reading, nuUmlaut) == 0 && sameIgnoringAsciiCase(answer, "nu");
}

}  // namespace

void splitReadings(const char* field, AcceptedReadings& readings) {
    for (int k = 0; k < kAcceptedReadings; ++k) {
        readings.entry[k][0] = '\0';
        readings.toneMark[k] = ' ';
        readings.cut[k] = false;
    }
    int k = 0;
    int i = 0;
    while (k < kAcceptedReadings) {
        // One reading: the bytes up to the next blank or the end of the field.
        const int start = i;
        while (i < kRomanizationFieldSize && field[i] != '\0' && field[i] != ' ') ++i;
        int length = i - start;
        if (length > 0 && isToneMark(field[start + length - 1])) {
            readings.toneMark[k] = field[start + length - 1];
            --length;
        }
        if (length > kAcceptedReadingLength) {
            readings.cut[k] = true;
            length = kAcceptedReadingLength;
        }
        std::memcpy(readings.entry[k], field + start, static_cast<std::size_t>(length));
        readings.entry[k][length] = '\0';
        ++k;
        if (i >= kRomanizationFieldSize || field[i] != ' ') break;
        ++i;  // past the blank
    }
}

namespace {

// The small letters of a typed Cantonese syllable, ASCII letters only lowered.
std::string lowered(std::string_view text) {
    std::string letters(text);
    for (char& c : letters) c = lowerAscii(c);
    return letters;
}

// Whether a typed syllable with tone digit names this reading with its tone; sameSyllable
// tells whether it names the reading's syllable at all.
bool namesReadingWithTone(std::string_view typed, int tone, const char* reading, char mark,
                          Dialect dialect, bool& sameSyllable) {
    const std::string typedText(typed);
    if (dialect == Dialect::Mandarin) {
        if (!matchesReading(typedText.c_str(), reading)) return false;
        sameSyllable = true;
        const int stored = toneNumber(reading, mark, Romanization::Pinyin);
        return tone == stored || (tone == 0 && stored == 5);
    }
    const int stored = toneNumber(reading, mark, Romanization::Yale);
    bool storedLow = false, typedLow = false;
    const std::string storedLetters = withoutLowRegisterH(lowered(reading), storedLow);
    // As Yale, with or without the "h" of the low tones: an "h" typed says the tone is low.
    const std::string asYale = withoutLowRegisterH(lowered(typed), typedLow);
    bool right = false;
    if (asYale == storedLetters) {
        sameSyllable = true;
        right = tone == stored && (!typedLow || storedLow);
    }
    if (jyutpingAsYale(lowered(typed)) == storedLetters) {
        sameSyllable = true;
        right = right || tone == stored;
    }
    return right;
}

}  // namespace

AnswerVerdict judgeAnswer(const char* answer, const AcceptedReadings& readings, Dialect dialect) {
    const std::string_view typed(answer);
    if (typed.empty()) return AnswerVerdict::Wrong;
    const char last = typed.back();
    const bool withTone = last >= '0' && last <= '9' && typed.size() > 1;
    const std::string_view syllable = typed.substr(0, typed.size() - 1);
    bool sameSyllable = false;
    for (int k = 0; k < kAcceptedReadings; ++k) {
        const char* reading = readings.entry[k];
        if (reading[0] == '*') {
            if (simplifiedMode == 0) break;
            ++reading;
        }
        if (readings.cut[k]) continue;
        // An answer that is a reading as it stands is right, whatever it ends with.
        if (matchesReading(answer, reading)) return AnswerVerdict::Right;
        if (withTone && namesReadingWithTone(syllable, last - '0', reading, readings.toneMark[k],
                                             dialect, sameSyllable)) {
            return AnswerVerdict::Right;
        }
    }
    return sameSyllable ? AnswerVerdict::WrongTone : AnswerVerdict::Wrong;
}

namespace {

constexpr TextStyle kPromptText{SMALL_FONT, 6, true};
constexpr int kPromptX = 25;
constexpr int kAnswerY = 260;
constexpr int kAnswerFormsY = 282;

class PronunciationScreen {
  public:
    explicit PronunciationScreen(Dialect dialect)
        : dialect_(dialect), mandarin_(dialect == Dialect::Mandarin), buttons_(false, true) {}

    void run();

  private:
    // Returns false when the learner left with Esc.
    bool answer();
    void help();
    // Returns false when the learner left with Esc.
    bool load(NavigationClicks clicks);

    void drawPrompt();
    void drawAnswerForms();
    const char* askedPrompt() const;
    void startAnswer();
    void drawBothReadings();

    Dialect dialect_;
    bool mandarin_;
    ExerciseButtons buttons_;
    CharacterCanvas canvas_;
    AcceptedReadings readings_{};
    char typed_[40] = {};
    int answerX_ = kPromptX;
    bool accepted_ = false;
    bool firstPass_ = true;
    KeyWait* keys_ = nullptr;  // what the screen reads from the keyboard, while it runs
};

void PronunciationScreen::run() {
    KeyWait keys(InputWait::Text, askedPrompt());
    keys_ = &keys;
    beginLessonExercise();
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    canvas_.moveTo(100, 70);
    buttons_.showRow();
    flushKeys();
    mouseShow();
    for (;;) {
        // The line input starts only once a character is shown.
        if (!firstPass_ && !accepted_ && keyWaiting() && !answer()) break;
        if (buttons_.help->isClicked() && !accepted_) help();

        NavigationClicks clicks = buttons_.readNavigation();
        const bool keyMovesOn = accepted_ && keyWaiting();
        if (firstPass_ || clicks.any() || keyMovesOn) {
            if (keyMovesOn) clicks.next = true;
            if (!load(clicks)) break;
        }

        if (buttons_.end.isClicked()) break;
    }
    mouseHide();
    flushKeys();
}

bool PronunciationScreen::answer() {
    startAnswer();
    if (inputLine(typed_) == 1) return false;
    mouseHide();
    const AnswerVerdict verdict = judgeAnswer(typed_, readings_, dialect_);
    if (verdict == AnswerVerdict::Right) {
        accepted_ = true;
        keys_->change(InputWait::NextOrEscape,
                      "SEHR GUT. Weiter mit einer Taste oder NÄCHSTES, Esc Ende"_cp);
        successChime();
        drawPraise(250, 400);
        setcolor(LIGHTRED);
        drawText(500, 464, "Eingabe drücken"_cp, kDefaultText);
        setcolor(BLACK);
        drawBothReadings();
    } else {
        warningTone();
        mouseShow();
        const char* notice =
            verdict == AnswerVerdict::WrongTone ? "TON FALSCH" : "NOCHMAL VERSUCHEN";
        flashNotice(200, 400, notice, kPromptText, LIGHTRED, 1000);
        mouseHide();
        setfillstyle(SOLID_FILL, WHITE);
        bar(200, 400, 375, 430);
        // Wipes the typed answer with the prompt; the prompt is drawn again.
        bar(0, 250, 639, 280);
        drawPrompt();
    }
    mouseShow();
    return true;
}

void PronunciationScreen::help() {
    mouseHide();
    drawBothReadings();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    delayMs(1500);
    setfillstyle(SOLID_FILL, WHITE);
    bar(15, 280, 240, 479);
    drawAnswerForms();  // its start lay in the wiped area
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    mouseShow();
}

bool PronunciationScreen::load(NavigationClicks clicks) {
    if (keyWaiting()) {
        if (readKeyCode() == kKeyEsc) return false;
        flushKeys();
    }
    applyNavigation(clicks, firstPass_);
    const int16_t count = readShownCharacter();
    canvas_.hide();
    clearExerciseArea();
    drawLessonHeading();
    // The whole character on the bare canvas: only its frame stays of the grid.
    canvas_.setStrokeCount(count);
    canvas_.show();
    canvas_.removeGuideLines();
    for (int k = 0; k < count; ++k) canvas_.animateNextStroke(0);
    splitReadings(mandarin_ ? currentRecord.mandarin : currentRecord.cantonese, readings_);
    buttons_.showScriptSwitch({.traditionalX = 132, .simplifiedX = 136, .y = 225});
    setcolor(BLACK);
    const int entries = drawMeaningList(300, 100, 20, kPromptText);
    drawMeaningHeader(300, 70, entries, kPromptText);
    drawPrompt();
    drawAnswerForms();
    startAnswer();
    flushKeys();
    accepted_ = false;
    keys_->change(InputWait::Text, askedPrompt());
    mouseShow();
    return true;
}

// What the screen asks while no right answer was given, in words.
const char* PronunciationScreen::askedPrompt() const {
    return mandarin_ ? "Aussprache: Pinyin des Ideogramms eingeben"_cp
                     : "Aussprache: Yale des Ideogramms eingeben"_cp;
}

// The two prompt lines; the answer is typed right after the second.
void PronunciationScreen::drawPrompt() {
    const char* second = mandarin_ ? "Ideogramms im mandarinischen Dialekt: "
                                   : "Ideogramms im kantonesischen Dialekt: ";
    setcolor(BLACK);
    drawText(kPromptX, 240, "Schreiben Sie die Aussprache dieses", kPromptText);
    drawText(kPromptX, kAnswerY, second, kPromptText);
    answerX_ = kPromptX + textwidth(second);
    moveto(answerX_, kAnswerY);
}

// Under the prompt, in dark grey: how an answer may be typed, with and without its tone.
void PronunciationScreen::drawAnswerForms() {
    const char* forms =
        mandarin_ ? "Ohne Tonzeichen (ma) oder mit Tonziffer 1-5 (ma3; neutraler Ton 5 oder 0)"
                  : "Yale ohne Tonzeichen (mah) oder mit Tonziffer 1-6 (ma5, Jyutping maa5)";
    setcolor(DARKGRAY);
    drawText(kPromptX, kAnswerFormsY, forms, kDefaultText);
    setcolor(BLACK);
}

// The line input echoes in the prompt's font, black, right after the second prompt line.
void PronunciationScreen::startAnswer() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(BLACK);
    moveto(answerX_, kAnswerY);
}

void PronunciationScreen::drawBothReadings() {
    setcolor(BLACK);
    drawText(15, 300, "MANDARINISCH", kDefaultText);
    showRomanization(125, 300, currentRecord.mandarin, Romanization::Pinyin);
    drawText(15, 380, "KANTONESISCH", kDefaultText);
    showRomanization(125, 380, currentRecord.cantonese, Romanization::Yale);
}

}  // namespace

void runPronunciationExercise(Dialect dialect) {
    PronunciationScreen screen(dialect);
    screen.run();
}
