// Syllables of Pinyin and Yale in the data files' notation.
#include "exercises/syllables.h"

#include <array>

namespace {

constexpr char kUUmlaut = static_cast<char>(0x81);         // ü in code page 437
constexpr char kUUmlautCapital = static_cast<char>(0x9A);  // Ü
constexpr char kECircumflex = static_cast<char>(0x88);     // ê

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

int firstNasal(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = lowerAscii(letters[i]);
        if (c == 'm' || c == 'n') return static_cast<int>(i);
    }
    return -1;
}

int pinyinToneLetter(std::string_view letters) {
    int last = -1;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = lowerAscii(letters[i]);
        if (c == 'a' || c == 'e' || c == kECircumflex) return static_cast<int>(i);
        if (c == 'o' && i + 1 < letters.size() && lowerAscii(letters[i + 1]) == 'u') {
            return static_cast<int>(i);
        }
        if (isPinyinVowel(c)) last = static_cast<int>(i);
    }
    return last >= 0 ? last : firstNasal(letters);
}

int yaleToneLetter(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (isPlainVowel(letters[i])) return static_cast<int>(i);
    }
    return firstNasal(letters);
}

// Where the low-register "h" of a Yale syllable stands, or npos.
std::size_t lowRegisterH(std::string_view yale) {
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
    if (afterVowels < yale.size() && lowerAscii(yale[afterVowels]) == 'h') return afterVowels;
    return std::string_view::npos;
}

}  // namespace

int toneLetterIndex(std::string_view letters, Romanization romanization) {
    return romanization == Romanization::Pinyin ? pinyinToneLetter(letters)
                                                : yaleToneLetter(letters);
}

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
            return low ? 6 : 3;
    }
}

std::string withoutLowRegisterH(std::string_view yale, bool& lowRegister) {
    std::string letters(yale);
    const std::size_t at = lowRegisterH(yale);
    lowRegister = at != std::string_view::npos;
    if (lowRegister) letters.erase(at, 1);
    return letters;
}

std::string jyutpingAsYale(std::string_view jyutping) {
    if (jyutping == "m" || jyutping == "ng" || jyutping == "hm" || jyutping == "hng") {
        return std::string(jyutping);  // syllabic nasals are spelt alike
    }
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
        yale = final.starts_with("yu") ? "" : "y";
    } else {
        yale = initial;
    }
    if (final == "aa") {
        final = "a";
    } else if (final.starts_with("oe") || final.starts_with("eo")) {
        final.replace(0, 2, "eu");
    }
    return yale + final;
}
