// Syllables of Pinyin and Yale in the data files' notation.
#include "exercises/syllables.h"

#include <array>

namespace {

// The cast keeps comparisons char against char. Where char is signed, this byte is negative and
// would not equal the int 0x81.
constexpr char kUUmlaut = static_cast<char>(0x81);         // ü in code page 437
constexpr char kUUmlautCapital = static_cast<char>(0x9A);  // Ü
constexpr char kECircumflex = static_cast<char>(0x88);     // ê

// Changes A to Z only and leaves bytes above ASCII alone, so a capital Ü stays as it is and
// isPinyinVowel has to test both forms.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isPlainVowel(char c) {
    c = lowerAscii(c);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

bool isPinyinVowel(char c) {
    return isPlainVowel(c) || c == kUUmlaut || c == kUUmlautCapital || c == kECircumflex;
}

// Index of the first m or n, or -1. "ng" gives 0 and "hng" gives 1.
int firstNasal(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = lowerAscii(letters[i]);
        if (c == 'm' || c == 'n') return static_cast<int>(i);
    }
    return -1;
}

// One pass from the left: a, e, ê or the o of "ou" ends it at once, while other vowels only
// overwrite last. So "hao" gives 1, "liu" gives 2 and "guo" gives 2.
int pinyinToneLetter(std::string_view letters) {
    int last = -1;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = lowerAscii(letters[i]);
        if (c == 'a' || c == 'e' || c == kECircumflex) return static_cast<int>(i);
        // Without this test the u would overwrite last, and "dou" would give 2 instead of 1.
        if (c == 'o' && i + 1 < letters.size() && lowerAscii(letters[i + 1]) == 'u') {
            return static_cast<int>(i);
        }
        if (isPinyinVowel(c)) last = static_cast<int>(i);
    }
    return last >= 0 ? last : firstNasal(letters);
}

// The y is no vowel here, so "yut" gives 1. "ngh" has no vowel and falls back to its n at 0.
int yaleToneLetter(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (isPlainVowel(letters[i])) return static_cast<int>(i);
    }
    return firstNasal(letters);
}

// Where the low-register "h" of a Yale syllable stands, or npos.
std::size_t lowRegisterH(std::string_view yale) {
    // One past the last vowel, found from the end. 0 can only mean that there is no vowel, since a
    // vowel at index 0 already gives 1.
    std::size_t afterVowels = 0;
    for (std::size_t i = yale.size(); i > 0; --i) {
        if (isPlainVowel(yale[i - 1])) {
            afterVowels = i;
            break;
        }
    }
    if (afterVowels == 0) {
        // A syllabic m or ng ("mh", "ngh") writes it at the end.
        if (yale.size() >= 2 && lowerAscii(yale.back()) == 'h') return yale.size() - 1;
        return std::string_view::npos;
    }
    // Only the position right after the last vowel counts, so "sihk" gives 2 and "yauh" gives 3,
    // while the initial h of "hou" is not taken.
    if (afterVowels < yale.size() && lowerAscii(yale[afterVowels]) == 'h') return afterVowels;
    return std::string_view::npos;
}

// A syllable of Pinyin's shape: an initial (or none) and a final. Lenient (it takes a few shapes
// Mandarin has no syllable of), but no German word inside the meanings' parentheses passes.
bool isPinyinSyllable(std::string_view s) {
    static constexpr std::string_view kInitials[] = {"zh", "ch", "sh", "b", "p", "m", "f", "d",
                                                     "t",  "n",  "l",  "g", "k", "h", "j", "q",
                                                     "x",  "r",  "z",  "c", "s", "y", "w"};
    // The literals are split after \x81 because a hex escape takes in every hex digit that
    // follows: an a or e written directly behind it would become part of the number. The
    // comparison is exact, so a syllable with a capital letter fails.
    static constexpr std::string_view kFinals[] = {"a",
                                                   "o",
                                                   "e",
                                                   "i",
                                                   "u",
                                                   "\x81",
                                                   "ai",
                                                   "ei",
                                                   "ao",
                                                   "ou",
                                                   "an",
                                                   "en",
                                                   "ang",
                                                   "eng",
                                                   "ong",
                                                   "er",
                                                   "ia",
                                                   "ie",
                                                   "iao",
                                                   "iu",
                                                   "ian",
                                                   "in",
                                                   "iang",
                                                   "ing",
                                                   "iong",
                                                   "ua",
                                                   "uo",
                                                   "uai",
                                                   "ui",
                                                   "uan",
                                                   "un",
                                                   "uang",
                                                   "ueng",
                                                   "\x81"
                                                   "e",
                                                   "\x81"
                                                   "an",
                                                   "\x81"
                                                   "n",
                                                   "ue"};
    auto isFinal = [](std::string_view f) {
        for (std::string_view final : kFinals) {
            if (f == final) return true;
        }
        return false;
    };
    // Syllables without an initial, such as "er" or "an", pass here.
    if (isFinal(s)) return true;
    for (std::string_view initial : kInitials) {
        if (s.size() > initial.size() && s.starts_with(initial) &&
            isFinal(s.substr(initial.size()))) {
            return true;
        }
    }
    return false;
}

bool isMarkCharacter(char c) {
    return c == '-' || c == '/' || c == 'v' || c == '\\';
}

// Compared as an unsigned byte, because the codes above 0x7F would not match a signed char. The
// mark v needs no test of its own, being among the small letters.
bool isWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters, the umlauts and sharp s of code page 437, and the notation's mark characters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte == 0x81 || byte == 0x84 ||
           byte == 0x94 || byte == 0x8E || byte == 0x99 || byte == 0x9A || byte == 0xE1 ||
           c == '-' || c == '/' || c == '\\';
}

// A word written in the notation, as shown: its letters, and its marks at indices into them.
// False when the word is not Pinyin.
bool pinyinWord(std::string_view word, std::string& letters, std::vector<MeaningMark>& marks) {
    // Collects letters up to the next mark character. "wovmen" gives "wo" with the mark v at index
    // 1, then "men" is left for the check after the loop.
    std::string syllable;
    bool marked = false;
    for (char c : word) {
        if (!isMarkCharacter(c)) {
            syllable.push_back(c);
            continue;
        }
        // An empty syllable fails too, which rejects a word that starts with a mark, such as
        // "-isierung", or has two marks in a row.
        if (!isPinyinSyllable(syllable)) return false;
        const int carrier = pinyinToneLetter(syllable);
        // Between two lines of a list there is no room for a mark over the dots of a ü.
        if (carrier < 0 || syllable[static_cast<std::size_t>(carrier)] == kUUmlaut) return false;
        // The index counts from the letters gathered so far, so it must be taken before the
        // syllable is appended. In "ya-li\" the marks land at 1 and 3 of "yali".
        marks.push_back({letters.size() + static_cast<std::size_t>(carrier), c});
        letters += syllable;
        syllable.clear();
        marked = true;
    }
    // A last syllable in the neutral tone, or the "r" of a syllable with the r ending.
    if (!syllable.empty() && syllable != "r" && !isPinyinSyllable(syllable)) return false;
    letters += syllable;
    // A word without marks is refused even if its shape fits, so the caller copies it unchanged.
    return marked;
}

}  // namespace

// Goes through the meaning once, copying single characters outside words and deciding word by word
// inside parentheses. The marks index the text being built, not the meaning, which is longer by
// the mark characters removed.
MeaningText meaningText(std::string_view meaning) {
    MeaningText shown;
    int depth = 0;
    std::size_t i = 0;
    while (i < meaning.size()) {
        const char c = meaning[i];
        if (!isWordCharacter(c)) {
            if (c == '(') ++depth;
            // A stray closing parenthesis must not take the depth below 0, or the next opening one
            // would only bring it back to 0 and its words would be passed over.
            if (c == ')' && depth > 0) --depth;
            shown.text.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < meaning.size() && isWordCharacter(meaning[end])) ++end;
        const std::string_view word = meaning.substr(i, end - i);
        std::string letters;
        std::vector<MeaningMark> marks;
        // On failure letters and marks may be partly filled. They are dropped and the word is
        // copied from the source.
        if (depth > 0 && pinyinWord(word, letters, marks)) {
            for (MeaningMark& m : marks) {
                // Shifts the index from the word to the whole text, so it must run before the
                // letters are appended. In "Druck (ya-li\)" seven characters precede the word, and
                // 1 and 3 become 8 and 10.
                m.letter += shown.text.size();
                shown.marks.push_back(m);
            }
            shown.text += letters;
        } else {
            shown.text += word;
        }
        i = end;
    }
    return shown;
}

int toneLetterIndex(std::string_view letters, Romanization romanization) {
    return romanization == Romanization::Pinyin ? pinyinToneLetter(letters)
                                                : yaleToneLetter(letters);
}

// For Pinyin the mark alone decides. For Yale the mark gives one of two tones and the low-register
// h chooses between them: "yauh" with "/" is 5, "yau" with "/" is 2.
int toneNumber(std::string_view letters, char mark, Romanization romanization) {
    if (romanization == Romanization::Pinyin) {
        switch (mark) {
            case '-':
                return 1;
            case '/':
                return 2;
            case 'v':
                return 3;
            case '\\':
                return 4;
            default:
                return 5;
        }
    }
    bool low = false;
    // Called only for the flag; the shortened letters are not needed.
    withoutLowRegisterH(letters, low);
    switch (mark) {
        case '-':
            return low ? 0 : 1;
        case '/':
            return low ? 5 : 2;
        case '\\':
            return low ? 4 : 1;  // the high falling tone counts as the first
        case 'v':
            return 0;
        default:
            // Any character that is not a mark counts as unmarked, so a blank will do: "sihk"
            // gives 6.
            return low ? 6 : 3;
    }
}

std::string withoutLowRegisterH(std::string_view yale, bool& lowRegister) {
    std::string letters(yale);
    const std::size_t at = lowRegisterH(yale);
    lowRegister = at != std::string_view::npos;
    // The test is needed because erase throws when given npos as its position.
    if (lowRegister) letters.erase(at, 1);
    return letters;
}

std::string jyutpingAsYale(std::string_view jyutping) {
    if (jyutping == "m" || jyutping == "ng" || jyutping == "hm" || jyutping == "hng") {
        return std::string(jyutping);  // syllabic nasals are spelt alike
    }
    // "ng" must come before "n" and "gw" before "g", since the first match wins. With "n" taken
    // first, "ngaa" would leave "gaa", the test for "aa" would fail, and the result would be
    // "ngaa" instead of "nga".
    constexpr std::array<std::string_view, 19> kInitials = {"gw", "kw", "ng", "b", "p", "m", "f",
                                                            "d",  "t",  "n",  "l", "g", "k", "h",
                                                            "w",  "z",  "c",  "s", "j"};
    std::string_view initial;
    for (std::string_view candidate : kInitials) {
        if (jyutping.size() > candidate.size() &&
            jyutping.substr(0, candidate.size()) == candidate) {
            initial = candidate;
            break;
        }
    }
    std::string final(jyutping.substr(initial.size()));
    std::string yale;
    if (initial == "z") {
        yale = "j";
    } else if (initial == "c") {
        yale = "ch";
    } else if (initial == "j") {
        // Before "yu" the final already supplies the y: "jyut" becomes "yut", while "jau" becomes
        // "yau".
        yale = final.starts_with("yu") ? "" : "y";
    } else {
        yale = initial;
    }
    // Only a final that is exactly "aa" is shortened, so "saam" keeps both letters. A tone digit
    // left on the end would also prevent the match.
    if (final == "aa") {
        final = "a";
    } else if (final.starts_with("oe") || final.starts_with("eo")) {
        // Both spellings become "eu", so "zoeng" gives "jeung" and "seon" gives "seun". The
        // Jyutping final cannot be told from the result.
        final.replace(0, 2, "eu");
    }
    return yale + final;
}
