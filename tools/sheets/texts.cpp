// The texts of a record as a sheet prints them: readings with their accents, meanings, the "*"
// of the simplified form handled as the screen handles it.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

#include "chardata.h"
#include "platform/cp437.h"
#include "sheets.h"

namespace sheets {

namespace {

// The accents of the four marks of the notation: level, rising, dipping, falling.
enum class Tone { Level, Rising, Dipping, Falling };

struct Accented {
    char32_t base;
    std::array<char32_t, 4> letters;  // 0: Unicode has no precomposed letter
};

constexpr Accented kAccented[] = {
    {U'a', {U'ā', U'á', U'ǎ', U'à'}}, {U'e', {U'ē', U'é', U'ě', U'è'}},
    {U'i', {U'ī', U'í', U'ǐ', U'ì'}}, {U'o', {U'ō', U'ó', U'ǒ', U'ò'}},
    {U'u', {U'ū', U'ú', U'ǔ', U'ù'}}, {U'ü', {U'ǖ', U'ǘ', U'ǚ', U'ǜ'}},
    {U'm', {0, U'ḿ', 0, 0}},          {U'n', {0, U'ń', U'ň', U'ǹ'}},
};
constexpr std::array<char32_t, 4> kCombining = {0x0304, 0x0301, 0x030C, 0x0300};

bool isVowel(char32_t c) {
    return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' || c == U'ü';
}

std::u32string decode(const std::string& text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) out.push_back(cp437::decodeUtf8(text, i));
    return out;
}

// The letter of the syllable that carries the mark.
std::size_t carrier(const std::u32string& s, Romanization romanization) {
    std::size_t first = std::u32string::npos, last = std::u32string::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isVowel(s[i])) continue;
        if (first == std::u32string::npos) first = i;
        last = i;
    }
    if (first == std::u32string::npos) return 0;  // m, ng: the first letter
    if (romanization == Romanization::Yale) return first;
    for (char32_t v : {U'a', U'e'}) {
        if (const auto at = s.find(v); at != std::u32string::npos) return at;
    }
    if (const auto at = s.find(U"ou"); at != std::u32string::npos) return at;
    return last;
}

// The texts of a field up to its NUL, but never past the field.
std::string fieldText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// The items of a script: "*" items only in the simplified script, without their "*".
void addShown(std::vector<std::string>& out, const std::string& item, Script script) {
    if (!item.empty() && item[0] == '*') {
        if (script == Script::Simplified) out.push_back(item.substr(1));
    } else {
        out.push_back(item);
    }
}

std::vector<std::string> readings(const char* field, std::size_t size, Script script,
                                  Romanization romanization) {
    std::vector<std::string> shown;
    const std::string text = cp437::toUtf8(fieldText(field, size));
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) addShown(shown, text.substr(start, end - start), script);
        start = end + 1;
    }
    for (auto& r : shown) r = markedReading(r, romanization);
    return shown;
}

// A syllable of Pinyin's shape: an initial (or none) and a final. Lenient (it takes a few
// shapes Mandarin has no syllable of), but no German word inside parentheses passes it whole.
bool isPinyinSyllable(std::u32string_view s) {
    static constexpr std::u32string_view kInitials[] = {
        U"zh", U"ch", U"sh", U"b", U"p", U"m", U"f", U"d", U"t", U"n", U"l", U"g",
        U"k",  U"h",  U"j",  U"q", U"x", U"r", U"z", U"c", U"s", U"y", U"w"};
    static constexpr std::u32string_view kFinals[] = {
        U"a",   U"o",    U"e",    U"i",   U"u",    U"ü",  U"ai", U"ei",  U"ao",  U"ou",
        U"an",  U"en",   U"ang",  U"eng", U"ong",  U"er", U"ia", U"ie",  U"iao", U"iu",
        U"ian", U"in",   U"iang", U"ing", U"iong", U"ua", U"uo", U"uai", U"ui",  U"uan",
        U"un",  U"uang", U"ueng", U"üe",  U"üan",  U"ün", U"ue"};
    auto isFinal = [](std::u32string_view f) {
        return std::find(std::begin(kFinals), std::end(kFinals), f) != std::end(kFinals);
    };
    if (isFinal(s)) return true;
    for (std::u32string_view initial : kInitials) {
        if (s.size() > initial.size() && s.substr(0, initial.size()) == initial &&
            isFinal(s.substr(initial.size())))
            return true;
    }
    return false;
}

bool isPinyinMark(char32_t c) {
    return c == U'-' || c == U'/' || c == U'v' || c == U'\\';
}

// A word of Pinyin in the notation ("wovmen", "tian-qi\\", "navr"), tone-marked; or nothing
// when the word is not wholly Pinyin syllables, each marked one followed by its mark.
std::string markedPinyinWord(const std::u32string& word) {
    std::string out;
    std::u32string syllable;
    bool marked = false;
    for (char32_t c : word) {
        if (!isPinyinMark(c)) {
            syllable.push_back(c);
            continue;
        }
        if (!isPinyinSyllable(syllable)) return {};
        std::string text;
        for (char32_t l : syllable + c) text += chardata::utf8(l);
        out += markedReading(text, Romanization::Pinyin);
        syllable.clear();
        marked = true;
    }
    // A last syllable in the neutral tone, or the "r" of a syllable with the r ending.
    if (!syllable.empty() && syllable != U"r" && !isPinyinSyllable(syllable)) return {};
    for (char32_t l : syllable) out += chardata::utf8(l);
    return marked ? out : std::string{};
}

}  // namespace

std::string markedMeaning(const std::string& meaning) {
    const std::u32string s = decode(meaning);
    std::string out;
    int depth = 0;
    std::size_t i = 0;
    auto inWord = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'ü' || c == U'ä' ||
               c == U'ö' || c == U'ß' || c == U'Ä' || c == U'Ö' || c == U'Ü' || c == U'-' ||
               c == U'/' || c == U'\\';
    };
    while (i < s.size()) {
        if (!inWord(s[i])) {
            depth += s[i] == U'(' ? 1 : s[i] == U')' && depth > 0 ? -1 : 0;
            out += chardata::utf8(s[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && inWord(s[end])) ++end;
        const std::u32string word = s.substr(i, end - i);
        const std::string marked = depth > 0 ? markedPinyinWord(word) : std::string{};
        if (!marked.empty()) {
            out += marked;
        } else {
            for (char32_t c : word) out += chardata::utf8(c);
        }
        i = end;
    }
    return out;
}

std::string markedReading(const std::string& reading, Romanization romanization) {
    std::u32string s = decode(reading);
    if (s.size() < 2) return reading;
    const char32_t mark = s.back();
    Tone tone;
    if (mark == U'-') {
        tone = Tone::Level;
    } else if (mark == U'/') {
        tone = Tone::Rising;
    } else if (mark == U'v' && romanization == Romanization::Pinyin) {
        tone = Tone::Dipping;
    } else if (mark == U'\\') {
        tone = Tone::Falling;
    } else {
        return reading;  // neutral tone, Yale's mid and low level tones
    }
    s.pop_back();
    const std::size_t at = carrier(s, romanization);
    const auto t = static_cast<std::size_t>(tone);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i != at) {
            out += chardata::utf8(s[i]);
            continue;
        }
        char32_t letter = 0;
        for (const Accented& a : kAccented) {
            if (a.base == s[i]) letter = a.letters[t];
        }
        out +=
            letter ? chardata::utf8(letter) : chardata::utf8(s[i]) + chardata::utf8(kCombining[t]);
    }
    return out;
}

RecordTexts recordTexts(const CharacterRecord& record, Script script) {
    RecordTexts texts;
    texts.mandarin =
        readings(record.mandarin, sizeof record.mandarin, script, Romanization::Pinyin);
    texts.cantonese =
        readings(record.cantonese, sizeof record.cantonese, script, Romanization::Yale);
    MeaningSlots slots;
    unpackMeanings(record, slots);
    for (const auto& slot : slots) {
        const std::string meaning = cp437::toUtf8(fieldText(slot, kMeaningSlotSize));
        if (meaning.empty()) break;
        addShown(texts.meanings, meaning, script);
    }
    for (auto& m : texts.meanings) m = markedMeaning(m);
    return texts;
}

}  // namespace sheets
