// Typing the Mandarin or Cantonese reading of the character, and the check of a typed answer
// against the readings of a romanization field.
#pragma once

#include <cstdint>

// The two readings the pronunciation exercise asks for, by their menu codes.
enum class Dialect : int16_t {
    Mandarin = 4,   // Pinyin
    Cantonese = 5,  // Yale
};

void runPronunciationExercise(Dialect dialect);

constexpr int kAcceptedReadings = 10;
constexpr int kAcceptedReadingLength = 9;
constexpr int kRomanizationFieldSize = 25;

// The readings of one romanization field, without their tone marks. Entries beyond the field's
// readings are empty. A reading longer than an entry holds is kept cut short and marked as cut.
struct AcceptedReadings {
    char entry[kAcceptedReadings][kAcceptedReadingLength + 1];
    char toneMark[kAcceptedReadings];  // the removed mark, or a blank
    bool cut[kAcceptedReadings];
};

// Splits a romanization field (at most 25 bytes, readings separated by blanks) into the
// table. Readings after the tenth are left out.
void splitReadings(const char* field, AcceptedReadings& readings);

enum class AnswerVerdict {
    Right,
    WrongTone,  // the syllable of a reading, with a tone digit none of its readings has
    Wrong,
};

// Whether a typed answer names one of the readings. Without a tone digit: whole strings, the
// case of a-z ignored, "nu" for "nü". With a digit after the syllable (Pinyin 1 ... 5 or 0 for
// the neutral tone, Cantonese 1 ... 6): the syllable as before and the tone of the same
// reading; Cantonese is then also taken in Jyutping, and the Yale "h" of the low tones may be
// left out. A reading marked "*" is tried only in simplified mode (without the "*"); in
// traditional mode the check stops at it. An empty answer and a cut reading match nothing.
AnswerVerdict judgeAnswer(const char* answer, const AcceptedReadings& readings, Dialect dialect);
