// The lesson table and the pins file: plain text, one item a line, "#" starts a comment line.
//
// Lesson table, tab-separated:
//   traditional  simplified or "-"  Mandarin readings  Cantonese readings  meanings
// Readings are separated by spaces and written in the file's notation (tone mark at the end of
// the syllable); meanings are separated by "|". Record i belongs to lesson i / 15 + 1.
//
// Pins file, tab- or space-separated: record, character, optionally "shift DX DY" (the
// character drawn DX cells further right and DY further down than the stroke data puts it),
// and a free comment.
#include <fstream>
#include <sstream>

#include "chardata.h"
#include "platform/cp437.h"

namespace chardata {

// Picks the UTF-8 length by range: one byte below 0x80, two below 0x800, three below 0x10000, four
// above. The lead byte carries the top bits and each following byte six more. U+4E00 gives E4 B8
// 80: 0x4E00 >> 12 is 4, the next six bits are 0x38, the last six are 0.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

// Returns 0 for empty text, for text that does not decode, and when bytes remain after the first
// code point. Callers take 0 as "not one character", so a letter followed by a separate combining
// mark is refused too.
char32_t singleCharacter(const std::string& text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    const char32_t c = cp437::decodeUtf8(text, i);
    return (c == 0xFFFFFFFF || i != text.size()) ? 0 : c;
}

std::string where(const Entry& entry) {
    return "record " + std::to_string(entry.record) + " (" + utf8(entry.traditional) + "), line " +
           std::to_string(entry.line);
}

// The result has one byte per character, so callers use its size as the length in characters; the
// size of the UTF-8 text would count "ü" twice. The argument `what` names the place in the table
// and opens the error message.
std::string toCodePage(const std::string& text, const std::string& what) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = cp437::decodeUtf8(text, i);
        const int byte = c == 0xFFFFFFFF ? -1 : cp437::fromCodePoint(c);
        // Control codes (below 0x20, and 0x7F) are refused along with characters the code page
        // lacks, so a stray tab inside a field ends here as an error.
        if (byte <= 0 || byte < 0x20 || byte == 0x7F) {
            throw BuildError(what + ": character not in code page 437 in \"" + text + "\"");
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

namespace {

// Empty text gives no parts at all, not one empty part; readReadings relies on this to report "no
// reading".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added by hand.
    // "a|" gives "a" and "", which lets the callers see a trailing blank, a trailing "|" or an
    // empty last column.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// Strips spaces and carriage returns but not tabs, so a line holding just tabs does not count as
// blank.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \r");
    return text.substr(first, last - first + 1);
}

// The letter v doubles as a tone mark, which is why checkReading does not accept it as a letter of
// the syllable.
bool isToneMark(char c) {
    return c == '-' || c == '/' || c == 'v' || c == '\\';
}

// A reading: optional "*", Latin letters (ü allowed), at most one tone mark at the end.
void checkReading(const std::string& reading, const std::string& what) {
    std::string body = reading;
    if (!body.empty() && body[0] == '*') body.erase(0, 1);
    // A mark is taken off only if something stands before it; a lone "-" stays and fails the
    // letter test below. One mark goes at most: "ma--" leaves "ma-", which is refused.
    if (body.size() > 1 && isToneMark(body.back())) body.pop_back();
    const std::string bytes = toCodePage(body, what);
    bool letters = !bytes.empty();
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        // 0x81 is ü in code page 437. Capitals fail as well, and so does an empty body, as left by
        // a lone "*".
        if (!((b >= 'a' && b <= 'z' && b != 'v') || b == 0x81)) letters = false;
    }
    if (!letters) throw BuildError(what + ": \"" + reading + "\" is not a romanized syllable");
}

std::vector<std::string> readReadings(const std::string& field, const std::string& what) {
    std::vector<std::string> readings;
    for (const auto& part : split(field, ' ')) {
        if (part.empty()) throw BuildError(what + ": empty reading (double space?)");
        checkReading(part, what);
        readings.push_back(part);
    }
    if (readings.empty()) throw BuildError(what + ": no reading");
    if (readings.size() > 5) throw BuildError(what + ": more than 5 readings");
    // The limit applies to the readings joined by single spaces, with stars and tone marks
    // counted: "ma- ma/" takes 7 characters.
    std::string joined;
    for (const auto& r : readings) joined += (joined.empty() ? "" : " ") + r;
    const auto length = toCodePage(joined, what).size();
    if (length > kReadingField) {
        throw BuildError(what + ": " + std::to_string(length) + " characters, at most " +
                         std::to_string(kReadingField));
    }
    return readings;
}

std::vector<std::string> readMeanings(const std::string& field, const std::string& what) {
    std::vector<std::string> meanings = split(field, '|');
    // Size of the list when each meaning takes its characters and one byte more: "eat|food" comes
    // to 3 + 1 + 4 + 1 = 9.
    std::size_t packed = 0;
    bool starred = false;
    for (const auto& meaning : meanings) {
        if (meaning.empty() || meaning != trim(meaning)) {
            throw BuildError(what + ": empty meaning or blanks around \"" + meaning + "\"");
        }
        // A leading "*" counts toward this length, and so toward the limits below.
        const auto length = toCodePage(meaning, what).size();
        if (length > kMeaningLength) {
            throw BuildError(what + ": \"" + meaning + "\" has " + std::to_string(length) +
                             " characters, at most " + std::to_string(kMeaningLength));
        }
        if (length > kMeaningShown) {
            throw BuildError(what + ": \"" + meaning + "\" has " + std::to_string(length) +
                             " characters, the screens show at most " +
                             std::to_string(kMeaningShown));
        }
        // Starred meanings must form the tail of the list: "a|*b" passes, "a|*b|c" fails at "c".
        // The plain meanings are therefore always a prefix of the list.
        if (meaning[0] == '*') {
            starred = true;
        } else if (starred) {
            throw BuildError(what + ": \"" + meaning + "\" stands after a meaning marked \"*\"");
        }
        packed += length + 1;
    }
    // The simplified form shows every meaning, the traditional form the plain ones.
    if (meanings.size() > kMeaningsShown) {
        throw BuildError(what + ": " + std::to_string(meanings.size()) +
                         " meanings shown for the simplified form, at most " +
                         std::to_string(kMeaningsShown));
    }
    if (packed > kMeaningsPacked) {
        throw BuildError(what + ": packed into " + std::to_string(packed) + " bytes, at most " +
                         std::to_string(kMeaningsPacked));
    }
    return meanings;
}

}  // namespace

namespace {

// What the lines before tell about the next: the records of each form and meaning list.
struct TableState {
    // Each form maps to the record that first used it. The second map holds the form shown to a
    // learner of simplified characters, so readLine enters the traditional form there when the
    // column is "-".
    std::map<char32_t, int> traditional, simplified;
    std::map<std::string, int> meaningLists;
};

void readLine(const std::string& text, int lineNumber, int record, const std::string& path,
              TableState& state, std::vector<Entry>& entries);

}  // namespace

// Joins the messages one to a line and adds a closing count when there are several; does nothing
// when the list is empty.
void ErrorList::throwIfAny() const {
    if (messages_.empty()) return;
    std::string all;
    for (const auto& m : messages_) all += (all.empty() ? "" : "\n") + m;
    if (messages_.size() > 1) all += "\n" + std::to_string(messages_.size()) + " errors";
    throw BuildError(all);
}

std::vector<Entry> readLessonTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BuildError(path + ": cannot be read");
    std::vector<Entry> entries;
    TableState state;
    std::string text;
    int lineNumber = 0, records = 0;
    ErrorList errors;
    while (std::getline(in, text)) {
        ++lineNumber;
        // A file with CRLF line ends would otherwise leave "\r" on the last column, and
        // readMeanings would refuse it as a blank around the last meaning.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (trim(text).empty() || text[0] == '#') continue;
        errors.check([&] { readLine(text, lineNumber, records, path, state, entries); });
        ++records;
    }
    // Two characters of one lesson never show the same meaning: the learner could not tell
    // from it which one is meant.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Index of the lesson's first entry: for i = 17 it is 17 / 15 * 15 = 15, so entry 17 is
        // compared with 15 and 16. Looking back only reports a pair once, at its later entry.
        const std::size_t first = i / kLessonSize * kLessonSize;
        for (const auto& meaning : entries[i].meanings) {
            // The star is dropped before comparing, so "*tree" and "tree" clash. Reading
            // meaning[0] relies on readMeanings having refused empty meanings.
            const std::string shown = meaning[0] == '*' ? meaning.substr(1) : meaning;
            for (std::size_t j = first; j < i; ++j) {
                for (const auto& other : entries[j].meanings) {
                    if ((other[0] == '*' ? other.substr(1) : other) != shown) continue;
                    errors.add(where(entries[i]) + ", meanings: \"" + shown +
                               "\" is also a meaning of " + where(entries[j]) +
                               " in the same lesson");
                }
            }
        }
    }
    // Must come before the count check: a line that failed is not in the entries, and the wrong
    // total would hide the real error.
    errors.throwIfAny();
    // Zero entries are tested separately because 0 % kLessonSize is 0 and would pass as whole
    // lessons.
    if (entries.empty() || entries.size() % kLessonSize != 0) {
        throw BuildError(path + ": " + std::to_string(entries.size()) +
                         " characters, expected whole lessons of 15");
    }
    return entries;
}

namespace {

void readLine(const std::string& text, int lineNumber, int record, const std::string& path,
              TableState& state, std::vector<Entry>& entries) {
    // The names bind to the members of TableState by position. The first two have the same type,
    // so swapping them there would still compile and mix up the two checks.
    auto& [traditional, simplified, meaningLists] = state;
    {
        Entry entry;
        entry.line = lineNumber;
        entry.record = record;
        const auto columns = split(text, '\t');
        const std::string at =
            path + ":" + std::to_string(lineNumber) + ": record " + std::to_string(entry.record);
        if (columns.size() != 5) {
            throw BuildError(at + ": " + std::to_string(columns.size()) +
                             " tab-separated columns, expected 5");
        }
        entry.traditional = singleCharacter(columns[0]);
        if (entry.traditional == 0)
            throw BuildError(at + ": traditional form is not one character");
        const std::string who = at + " (" + columns[0] + ")";
        if (columns[1] != "-") {
            entry.simplified = singleCharacter(columns[1]);
            if (entry.simplified == 0) throw BuildError(who + ", simplified: not one character");
            if (entry.simplified == entry.traditional) {
                throw BuildError(who + ", simplified: same as the traditional form, write \"-\"");
            }
        }
        entry.mandarin = readReadings(columns[2], who + ", mandarin");
        entry.cantonese = readReadings(columns[3], who + ", cantonese");
        entry.meanings = readMeanings(columns[4], who + ", meanings");
        // emplace leaves an existing key alone, so on a clash `it` points to the earlier record,
        // which the message names.
        if (auto [it, fresh] = traditional.emplace(entry.traditional, entry.record); !fresh) {
            throw BuildError(who + ", traditional: also record " + std::to_string(it->second));
        }
        // The simplified form a learner sees: its own, or the traditional one.
        const char32_t shown = entry.simplified ? entry.simplified : entry.traditional;
        // Two traditional characters that share a simplified form cannot both be in the table:
        // with 發 and 髮, both written 发, the second is refused.
        if (auto [it, fresh] = simplified.emplace(shown, entry.record); !fresh) {
            throw BuildError(who + ", simplified: " + utf8(shown) + " is also the form of record " +
                             std::to_string(it->second));
        }
        // Neither form may show the same list as another record's form: the meaning exercise
        // would offer two right answers.
        std::string plainList;
        // The list a learner of the traditional form sees: "hair|*send" gives "hair" here, while
        // the simplified form shows the whole column.
        for (const auto& m : entry.meanings)
            if (m[0] != '*') plainList += (plainList.empty() ? "" : "|") + m;
        for (const auto& [list, form] :
             {std::pair{plainList, "traditional"}, std::pair{columns[4], "simplified"}}) {
            // If all meanings are starred, the plain list is empty and there is nothing to
            // compare.
            if (list.empty()) continue;
            // Both forms share one map, so the plain list of one record also clashes with the full
            // list of another. Without starred meanings the two lists are equal and the second
            // emplace finds this record's own entry, hence the comparison of record numbers. Order
            // matters: "a|b" and "b|a" count as different lists.
            if (auto [it, fresh] = meaningLists.emplace(list, entry.record);
                !fresh && it->second != entry.record) {
                throw BuildError(who + ", meanings: the " + form +
                                 " form shows the same list as record " +
                                 std::to_string(it->second));
            }
        }
        // Appended last, after each check that can throw, so a refused line adds no entry.
        entries.push_back(std::move(entry));
    }
}

}  // namespace

// Unlike readLessonTable, this stops at the first bad line. Pins are returned in file order, and
// neither repeated records nor the lesson table are checked here.
std::vector<Pin> readPins(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BuildError(path + ": cannot be read");
    std::vector<Pin> pins;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (trim(text).empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        std::string record, character;
        // Extraction skips tabs, spaces and a trailing "\r" alike. A missing field leaves its
        // string empty, which the checks below turn into an error.
        fields >> record >> character;
        Pin pin;
        pin.line = lineNumber;
        pin.character = singleCharacter(character);
        const std::string at = path + ":" + std::to_string(lineNumber);
        try {
            std::size_t used = 0;
            pin.record = std::stoi(record, &used);
            // stoi stops at the first non-digit, so "12a" would read as 12; comparing the used
            // length with the size catches that. The exceptions of stoi for no number and for
            // overflow both derive from logic_error, as does the one thrown here, so one handler
            // serves the three cases.
            if (used != record.size() || pin.record < 0) throw std::invalid_argument(record);
        } catch (const std::logic_error&) {
            throw BuildError(at + ": pin record \"" + record + "\" is not a record number");
        }
        if (pin.character == 0) {
            throw BuildError(at + ": pin at record " + record + ": \"" + character +
                             "\" is not one character");
        }
        // An optional placement before the comment: "shift DX DY", whole cells right and down.
        if (std::string word; fields >> word && word == "shift") {
            // A free comment that begins with the word "shift" is read as a placement too, and
            // fails unless two whole numbers follow.
            std::string dx, dy;
            fields >> dx >> dy;
            try {
                std::size_t usedX = 0, usedY = 0;
                // Negative values are accepted: "shift -2 1" moves the character two cells left
                // and one down.
                pin.placement.dx = std::stoi(dx, &usedX);
                pin.placement.dy = std::stoi(dy, &usedY);
                if (usedX != dx.size() || usedY != dy.size()) throw std::invalid_argument(dx);
            } catch (const std::logic_error&) {
                throw BuildError(at + ": pin at record " + record + " (" + character +
                                 "): shift needs two whole numbers of cells, not \"" + dx + " " +
                                 dy + "\"");
            }
        }
        pins.push_back(pin);
    }
    return pins;
}

}  // namespace chardata
