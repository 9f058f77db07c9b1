// What the exercises know of one syllable in the data files' notation (letters, then one tone
// mark character of "-", "/", "v", "\" or none): the letter that carries its tone mark, its
// tone as the number a learner types, the low-register "h" of Yale, and Jyutping spelt as Yale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The romanization of a field: `mandarin` holds Pinyin, `cantonese` Yale.
enum class Romanization { Pinyin, Yale };

// Index of the letter of a syllable (its letters only: no "*", no mark character) over which
// the tone mark stands, or -1 for a syllable without a letter that could carry it.
// Pinyin: a or e when there is one, the o of "ou", otherwise the last vowel (ü included).
// Yale: the first vowel. A syllable without vowels (a syllabic m or ng) carries it on its
// first m or n.
int toneLetterIndex(std::string_view letters, Romanization romanization);

// The tone a learner types for a syllable: Pinyin 1 ... 4 and 5 for the neutral tone (no
// mark); Yale as its Jyutping tone 1 ... 6 (the low tones 4 ... 6 written with the "h" after
// the vowels). 0 for a mark the romanization does not use that way.
int toneNumber(std::string_view letters, char mark, Romanization romanization);

// The Yale letters without the "h" that marks the low tones (the one right after the last
// vowel, or after a syllabic m or ng); lowRegister tells whether there was one.
std::string withoutLowRegisterH(std::string_view yale, bool& lowRegister);

// Jyutping letters (small letters, no tone digit) spelt the way the data files spell Yale,
// without tone: "zoeng" becomes "jeung", "jyut" "yut", "gaa" "ga", "liu" stays "liu".
std::string jyutpingAsYale(std::string_view jyutping);

// A meaning as the screens show it. Inside its parentheses a meaning may name a word in Pinyin
// in the notation of the data files ("Druck (ya-li\)", "(wovmen wir)"); such a word is shown
// without its mark characters, each mark over the letter that carries it. A word counts as
// Pinyin only when it is wholly small-letter syllables of Pinyin's shape, each marked one
// followed by its mark, the last one perhaps unmarked (neutral tone) or the "r" ending; German
// words ("(vor Verb: ...)", "(Nachsilbe: -isierung)") stay as they stand. So does a word with a
// mark over a ü ("(nüvshi\)"): between two lines of a list there is no room above its dots.
struct MeaningMark {
    std::size_t letter;  // index into MeaningText::text of the letter under the mark
    char mark;           // "-", "/", "v" or a backslash
};
struct MeaningText {
    std::string text;
    std::vector<MeaningMark> marks;
};
MeaningText meaningText(std::string_view meaning);
