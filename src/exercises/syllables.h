// What the exercises know of one syllable in the data files' notation (letters, then one tone
// mark character of "-", "/", "v", "\" or none): the letter that carries its tone mark, its
// tone as the number a learner types, the low-register "h" of Yale, and Jyutping spelt as Yale.
#pragma once

#include <string>
#include <string_view>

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
