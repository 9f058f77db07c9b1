// Readings from the Unicode Unihan database (Unihan_Readings.txt, bzip2-compressed as Debian
// ships it) and their conversion to the notation of the character file: Pinyin with the tone
// as a mark character after the syllable, Cantonese as Yale converted from Jyutping.
#include <bzlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "chardata.h"
#include "platform/cp437.h"

namespace chardata {

namespace {

// Indexed by the tone number that pinyinToFile finds: 0 is a syllable without a tone and adds
// nothing, 1 to 4 add their mark.
constexpr const char* kToneMarks[] = {"", "-", "/", "v", "\\"};

// One character that pinyinToFile may meet beyond plain letters. The base is what it adds to the
// syllable, in UTF-8 and possibly empty; a tone of 0 means the character says nothing about the
// tone.
struct ToneVowel {
    char32_t code;
    const char* base;
    int tone;
};

// Each code stands here once, since the lookup does not stop at the first match. Where a letter
// and its tone arrive as two characters, two rows work together: ê adds "e" with tone 0, then
// U+0304 adds no letter but sets tone 1, which gives "e-".
constexpr ToneVowel kToneVowels[] = {
    {U'ā', "a", 1},
    {U'á', "a", 2},
    {U'ǎ', "a", 3},
    {U'à', "a", 4},
    {U'ē', "e", 1},
    {U'é', "e", 2},
    {U'ě', "e", 3},
    {U'è', "e", 4},
    {U'ī', "i", 1},
    {U'í', "i", 2},
    {U'ǐ', "i", 3},
    {U'ì', "i", 4},
    {U'ō', "o", 1},
    {U'ó', "o", 2},
    {U'ǒ', "o", 3},
    {U'ò', "o", 4},
    {U'ū', "u", 1},
    {U'ú', "u", 2},
    {U'ǔ', "u", 3},
    {U'ù', "u", 4},
    {U'ǖ', "ü", 1},
    {U'ǘ', "ü", 2},
    {U'ǚ', "ü", 3},
    {U'ǜ', "ü", 4},
    {U'ü', "ü", 0},
    {U'ê', "e", 0},
    {U'ḿ', "m", 2},
    {U'ń', "n", 2},
    {U'ň', "n", 3},
    {U'ǹ', "n", 4},
    // Combining marks after a plain letter (as in ê̄).
    {0x0304, "", 1},
    {0x0301, "", 2},
    {0x030C, "", 3},
    {0x0300, "", 4},
};

// The letter y is not counted, so in a syllable such as "yut" the vowel found is the u.
bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Returns the whole decompressed file as one string. Anything but a clean end of the stream
// throws, so a truncated file cannot pass for a shorter one.
std::string readBzip2(const std::string& path) {
    // BZ2_bzReadClose does not close the FILE below it; this pointer does so on return and when an
    // exception leaves the function.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw BuildError(path + ": cannot be read (Debian package unicode-data)");
    std::string text;
    int error = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&error, file.get(), 0, 0, nullptr, 0);
    char buffer[1 << 16];
    while (error == BZ_OK) {
        const int n = BZ2_bzRead(&error, bz, buffer, sizeof buffer);
        // The last block arrives together with BZ_STREAM_END, so it has to be appended too. After
        // any other code the buffer is not used.
        if (error == BZ_OK || error == BZ_STREAM_END) text.append(buffer, n);
    }
    // The null pointer keeps the close from overwriting error, which the next line still needs to
    // tell the normal end from damage.
    BZ2_bzReadClose(nullptr, bz);
    if (error != BZ_STREAM_END) throw BuildError(path + ": damaged bzip2 data");
    return text;
}

// The syllables of one Unihan value: "zhōng" (kMandarin), "0121.041:cháng 1456.021:zhǎng"
// (kXHC1983), "guò(5174) guo(30)" (kHanyuPinlu, each with its count), "zung1" (kCantonese).
// counts, when given, receives the count of each syllable (0 where the value has none).
std::vector<std::string> syllables(const std::string& value, std::vector<int>* counts = nullptr) {
    std::vector<std::string> out;
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
        // The location goes before the word is split at commas; otherwise commas inside it would
        // produce false syllables.
        const auto colon = word.find(':');
        if (colon != std::string::npos) word = word.substr(colon + 1);
        int n = 0;
        const auto count = word.find('(');
        if (count != std::string::npos) {
            // atoi stops at the closing bracket: "guò(5174)" gives 5174, and the erase leaves
            // "guò". The count must be read before the erase removes it.
            n = std::atoi(word.c_str() + count + 1);
            word.erase(count);
        }
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, ',')) {
            if (part.empty()) continue;
            out.push_back(part);
            // Pushed in step with out, so that the same index finds a syllable and its count.
            // Syllables joined by commas share the count of their word.
            if (counts) counts->push_back(n);
        }
    }
    return out;
}

}  // namespace

// Collects the bare letters and remembers the tone, which goes to the end: "zhōng" becomes
// "zhong-". One unknown character makes the whole result empty, and the callers skip an empty
// result instead of treating it as an error.
std::string pinyinToFile(const std::string& syllable) {
    std::string letters;
    int tone = 0;
    std::size_t i = 0;
    while (i < syllable.size()) {
        const char32_t c = cp437::decodeUtf8(syllable, i);
        if (c >= 'a' && c <= 'z') {
            letters.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            letters.push_back(static_cast<char>(c - 'A' + 'a'));
            continue;
        }
        bool known = false;
        for (const auto& v : kToneVowels) {
            if (v.code == c) {
                letters += v.base;
                // A row with tone 0 must not erase a tone found earlier in the syllable.
                if (v.tone) tone = v.tone;
                known = true;
            }
        }
        if (!known) return "";
    }
    return letters.empty() ? "" : letters + kToneMarks[tone];
}

// Splits off the tone digit, rewrites initial and final separately, then marks the tone: "zung1"
// becomes "jung-", "coeng4" becomes "cheuhng\". Anything that is not lower-case letters followed
// by a digit from 1 to 6 gives an empty string, which callers skip.
std::string jyutpingToYale(const std::string& syllable) {
    if (syllable.size() < 2) return "";
    const char toneDigit = syllable.back();
    if (toneDigit < '1' || toneDigit > '6') return "";
    std::string body = syllable.substr(0, syllable.size() - 1);
    for (char c : body) {
        if (c < 'a' || c > 'z') return "";
    }
    std::string initial, final;
    // These syllables have no vowel and keep their spelling. For a low tone the "h" then goes to
    // the end: "ng5" becomes "ngh/".
    const bool syllabic = body == "m" || body == "ng" || body == "hm" || body == "hng";
    if (syllabic) {
        initial = body;
    } else {
        // The two-letter initials come first, as "g" would otherwise match "gwong" and leave
        // "wong" as the final. A syllable that starts with a vowel, such as "aa", matches nothing
        // and keeps an empty initial.
        for (const char* candidate : {"gw", "kw", "ng", "b", "p", "m", "f", "d", "t", "n", "l", "g",
                                      "k", "h", "w", "z", "c", "s", "j"}) {
            const std::string s = candidate;
            if (body.compare(0, s.size(), s) == 0 && body.size() > s.size()) {
                initial = s;
                break;
            }
        }
        final = body.substr(initial.size());
        // This must stay one else-if chain: a "z" that has become "j" must not go on to become
        // "y". Jyutping "j" disappears before "yu", so "jyut" gives "yut", while "jan" gives
        // "yan".
        if (initial == "z")
            initial = "j";
        else if (initial == "c")
            initial = "ch";
        else if (initial == "j")
            initial = final.compare(0, 2, "yu") == 0 ? "" : "y";
        // Only a final that is exactly "aa" is shortened; "aau" or "aan" keep both letters. In the
        // other case the rest of the final is kept, so "eoi" becomes "eui".
        if (final == "aa")
            final = "a";
        else if (final.compare(0, 2, "oe") == 0 || final.compare(0, 2, "eo") == 0)
            final = "eu" + final.substr(2);
    }
    std::string yale = initial + final;
    const int tone = toneDigit - '0';
    if (tone >= 4) {
        // The low tones write "h" after the vowels (after the whole syllable when it has none).
        std::size_t at = yale.size();
        // Searches backwards for the last vowel; k is already the position after it. "jyut6" has
        // become "yut" here, and the "h" after the u gives "yuht".
        for (std::size_t k = yale.size(); k > 0; --k) {
            if (isVowel(yale[k - 1])) {
                at = k;
                break;
            }
        }
        yale.insert(at, "h");
    }
    // Indexed by the Jyutping tone. Tones 2 and 5 share a mark, and 3 and 6 have none; the "h"
    // inserted above tells the members of each pair apart.
    constexpr const char* kYaleMarks[] = {"", "-", "/", "", "\\", "/", ""};
    return yale + kYaleMarks[tone];
}

namespace {

// Calls f(code point, field, value, line) for every entry line of a Unihan file.
template <typename F>
void forEachEntry(const std::string& bz2Path, F f) {
    // The file is decompressed completely before the first call of f, so damaged data throws
    // before any entry has been handled.
    std::istringstream text(readBzip2(bz2Path));
    std::string line;
    while (std::getline(text, line)) {
        if (line.compare(0, 2, "U+") != 0) continue;
        const auto tab1 = line.find('\t');
        // Without a first tab, tab1 + 1 wraps round to 0 and this search finds nothing either, so
        // both results can be tested together afterwards.
        const auto tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        // Parses the hexadecimal digits between "U+" and the tab: "U+4E2D" gives 0x4E2D.
        const auto c = static_cast<char32_t>(std::stoul(line.substr(2, tab1 - 2), nullptr, 16));
        f(c, line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1), line);
    }
}

// The same for the lines about a wanted character.
template <typename F>
void forEachLine(const std::string& bz2Path, const std::set<char32_t>& wanted, F f) {
    forEachEntry(bz2Path, [&](char32_t c, const std::string& field, const std::string& value,
                              const std::string& line) {
        if (wanted.count(c)) f(c, field, value, line);
    });
}

}  // namespace

// Works in two passes. The first collects the readings from all lines; the second derives
// mainMandarin, which has to wait because a share depends on every kHanyuPinlu count of the
// character.
Unihan::Unihan(const std::string& bz2Path, const std::set<char32_t>& wanted) {
    forEachLine(bz2Path, wanted,
                [&](char32_t c, const std::string& field, const std::string& value,
                    const std::string& line) {
                    auto& r = readings_[c];
                    // All three Mandarin fields feed r.mandarin, the set a stored reading is
                    // checked against. Each also goes to its own list, from which the main
                    // readings and the texts of the report are made.
                    if (field == "kMandarin" || field == "kXHC1983" || field == "kHanyuPinlu") {
                        std::vector<int> counts;
                        const auto list = syllables(value, &counts);
                        for (std::size_t k = 0; k < list.size(); ++k) {
                            const auto converted = pinyinToFile(list[k]);
                            if (converted.empty()) continue;
                            r.mandarin.insert(converted);
                            if (field == "kMandarin") r.kMandarin.push_back(converted);
                            if (field == "kXHC1983") r.xhc.insert(converted);
                            if (field == "kHanyuPinlu") r.pinlu.push_back({converted, counts[k]});
                        }
                    } else if (field == "kCantonese") {
                        for (const auto& s : syllables(value)) {
                            const auto converted = jyutpingToYale(s);
                            if (converted.empty()) continue;
                            r.cantonese.insert(converted);
                            r.mainCantonese.push_back(converted);
                        }
                    } else {
                        return;
                    }
                    // Lines of other fields have returned above, so only lines that belong to a
                    // field used here are kept as sources.
                    lines_.insert(line);
                });
    for (auto& entry : readings_) {
        Readings& r = entry.second;
        // Largest count first; being stable, the sort leaves readings with equal counts in the
        // order Unihan lists them.
        std::stable_sort(
            r.pinlu.begin(), r.pinlu.end(),
            [](const CountedReading& a, const CountedReading& b) { return a.count > b.count; });
        // A reading often stands in both kHanyuPinlu and kMandarin; it keeps its first place, the
        // one its frequency gave it.
        auto add = [&](const std::string& reading) {
            if (std::find(r.mainMandarin.begin(), r.mainMandarin.end(), reading) ==
                r.mainMandarin.end())
                r.mainMandarin.push_back(reading);
        };
        // The frequent readings come first, by count, and the kMandarin ones follow whatever their
        // share. With counts of 5174 and 30 the shares are 99.4 and 0.6 percent.
        // checkEntryReadings relies on this order.
        for (const auto& p : r.pinlu)
            if (r.pinluShare(p.reading) >= kMainShare) add(p.reading);
        for (const auto& m : r.kMandarin) add(m);
    }
}

// The share in percent, from 0 to 100, or -1 when there is nothing to base it on. own starts at -1
// to keep a reading that is not listed apart from one listed with count 0; a reading listed twice
// has its counts added.
double Readings::pinluShare(const std::string& reading) const {
    int total = 0, own = -1;
    for (const auto& p : pinlu) {
        total += p.count;
        if (p.reading == reading) own = std::max(own, 0) + p.count;
    }
    return own < 0 || total == 0 ? -1 : 100.0 * own / total;
}

// Adds to the entries the constructor made, and creates one for a character that had none. A value
// may hold several counts, which are kept in their order; a second call with the same file would
// append them again.
void Unihan::readStrokeCounts(const std::string& bz2Path, const std::set<char32_t>& wanted) {
    forEachLine(
        bz2Path, wanted,
        [&](char32_t c, const std::string& field, const std::string& value, const std::string&) {
            if (field != "kTotalStrokes") return;
            std::istringstream counts(value);
            int n = 0;
            while (counts >> n) readings_[c].totalStrokes.push_back(n);
        });
}

// Ranks characters by the sum of their kHanyuPinlu counts. The readings must be read before the
// variants, because a variant is recorded only for a character that already has a count.
std::vector<FrequentCharacter> commonestCharacters(const std::string& unihanDir, std::size_t n) {
    std::map<char32_t, FrequentCharacter> all;
    auto each = [](const std::string& path, auto f) {
        forEachEntry(path, [&](char32_t c, const std::string& field, const std::string& value,
                               const std::string&) { f(c, field, value); });
    };
    each(unihanDir + "/Unihan_Readings.txt.bz2",
         [&](char32_t c, const std::string& field, const std::string& value) {
             if (field != "kHanyuPinlu") return;
             std::vector<int> counts;
             syllables(value, &counts);
             int total = 0;
             for (int k : counts) total += k;
             all[c] = {c, total, 0};
         });
    // "U+4E2A U+500B": the first code point that is not the character itself.
    auto other = [](char32_t c, const std::string& value) -> char32_t {
        std::istringstream codes(value);
        std::string code;
        while (codes >> code) {
            // The substr drops "U+". When no other code point is listed the function returns 0,
            // which the loop below takes as no separate simplified form.
            const auto v = static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16));
            if (v != c) return v;
        }
        return 0;
    };
    each(unihanDir + "/Unihan_Variants.txt.bz2",
         [&](char32_t c, const std::string& field, const std::string& value) {
             const auto it = all.find(c);
             if (it != all.end() && field == "kSimplifiedVariant")
                 it->second.simplified = other(c, value);
         });
    // kHanyuPinlu counts a simplified form with the traditional character it stands for (过
    // as often as 過): such a form is left to its traditional character.
    std::set<char32_t> simplifiedOnly;
    // The simplified form is dropped only if its count is no higher than the traditional one's. At
    // 30 against 30 it goes; at 31 against 30 both characters stay in the list.
    for (const auto& [c, f] : all) {
        const auto s = all.find(f.simplified);
        if (f.simplified && s != all.end() && s->second.count <= f.count)
            simplifiedOnly.insert(f.simplified);
    }
    std::vector<FrequentCharacter> out;
    for (const auto& [c, f] : all)
        if (!simplifiedOnly.count(c)) out.push_back(f);
    // The map delivers the characters by code point, and the stable sort keeps that order among
    // equal counts, so the cut at n comes out the same on every run.
    std::stable_sort(
        out.begin(), out.end(),
        [](const FrequentCharacter& a, const FrequentCharacter& b) { return a.count > b.count; });
    if (out.size() > n) out.resize(n);
    return out;
}

// Keeps the readings of the wanted characters, converted to Yale and sorted by weight. A body line
// holds character, Jyutping and an optional weight, separated by tabs.
JyutpingDictionary::JyutpingDictionary(const std::string& path, const std::set<char32_t>& wanted) {
    std::ifstream in(path);
    if (!in) throw BuildError(path + ": cannot be read (Debian package rime-data-jyut6ping3)");
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
        if (!body) {
            // The line must be exactly "..."; if none is found, body stays false and the check
            // after the loop throws.
            body = line == "...";  // the YAML header ends here
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string character, jyutping, weight;
        std::getline(fields, character, '\t');
        std::getline(fields, jyutping, '\t');
        std::getline(fields, weight, '\t');
        const char32_t c = singleCharacter(character);
        if (c == 0 || !wanted.count(c)) continue;
        const std::string yale = jyutpingToYale(jyutping);
        if (yale.empty()) continue;
        // A missing weight counts as 100, which puts the reading ahead of those with a smaller
        // percentage and lets extraSource recognise it as a usual one. A weight that does not end
        // in a percent sign drops the line, also from the source lines.
        double percent = 100;
        if (!weight.empty()) {
            if (weight.back() != '%') continue;
            percent = std::strtod(weight.c_str(), nullptr);
        }
        readings_[c].push_back({yale, percent});
        lines_.insert(line);
    }
    if (!body) throw BuildError(path + ": no dictionary body after the header");
    for (auto& [c, list] : readings_) {
        // Heaviest first; readings of equal weight keep their order in the dictionary.
        std::stable_sort(list.begin(), list.end(),
                         [](const Reading& a, const Reading& b) { return a.weight > b.weight; });
    }
}

const std::vector<JyutpingDictionary::Reading>& JyutpingDictionary::readings(char32_t c) const {
    // A static object, so that the reference returned for an unknown character stays valid.
    // Looking up with find leaves the map unchanged.
    static const std::vector<Reading> none;
    const auto it = readings_.find(c);
    return it == readings_.end() ? none : it->second;
}

std::vector<std::string> JyutpingDictionary::sourceLines() const {
    return {lines_.begin(), lines_.end()};
}

const Readings& Unihan::readings(char32_t c) const {
    // Gives an unknown character empty lists and sets, so callers need no test for a missing
    // entry.
    static const Readings none;
    const auto it = readings_.find(c);
    return it == readings_.end() ? none : it->second;
}

std::vector<std::string> Unihan::sourceLines() const {
    return {lines_.begin(), lines_.end()};
}

namespace {

// An empty list gives an empty string here, not "none", because the result is also measured
// against the size of the field.
std::string joined(const std::vector<std::string>& readings) {
    std::string out;
    for (const auto& r : readings) out += (out.empty() ? "" : " ") + r;
    return out;
}

std::string joined(const std::set<std::string>& readings) {
    const std::string out = joined(std::vector<std::string>(readings.begin(), readings.end()));
    return out.empty() ? "none" : out;
}

// Length in the file: ü is one byte there.
std::size_t fileLength(const std::string& reading) {
    return toCodePage(reading, "reading").size();
}

}  // namespace

namespace {

// Why a stored reading that is not a main one is in a source, for the build report.
std::string extraSource(const Readings& r, const std::string& reading, bool cantonese,
                        const std::vector<JyutpingDictionary::Reading>& dictionary) {
    char share[64];
    // Expects a reading that one of the sources is known to give. The dictionary is asked first
    // because it can state a weight; what it does not list must then come from kCantonese.
    if (cantonese) {
        for (const auto& d : dictionary) {
            if (d.yale != reading) continue;
            // A reading without a weight is one of the character's usual ones.
            if (d.weight >= 100) return "the Jyutping dictionary, a usual reading (no weight)";
            std::snprintf(share, sizeof share, "%.1f %%", d.weight);
            return std::string("the Jyutping dictionary, weight ") + share;
        }
        return "Unihan kCantonese";
    }
    // Called for readings that are not main ones. A kMandarin reading is always a main one, so
    // without a kHanyuPinlu share only kXHC1983 remains.
    if (const double p = r.pinluShare(reading); p >= 0) {
        std::snprintf(share, sizeof share, "%.1f %%", p);
        return std::string("kHanyuPinlu, ") + share + " of the character's uses";
    }
    return "kXHC1983 only";
}

// Why a reading is a main one: its place in the sources.
std::string mainSource(const Readings& r, const std::string& reading, bool cantonese,
                       const std::vector<JyutpingDictionary::Reading>& dictionary) {
    if (cantonese) {
        // kCantonese is named first even if the dictionary has the reading too. Otherwise mainFor
        // can only have taken it from the dictionary, where extraSource finds its weight.
        if (std::find(r.mainCantonese.begin(), r.mainCantonese.end(), reading) !=
            r.mainCantonese.end())
            return "Unihan kCantonese";
        return "common in " + extraSource(r, reading, true, dictionary);
    }
    // Mirrors how the constructor built mainMandarin: a reading below the threshold can only have
    // come in through kMandarin.
    if (const double p = r.pinluShare(reading); p >= kMainShare) {
        char share[32];
        std::snprintf(share, sizeof share, "%.1f %%", p);
        return std::string("kHanyuPinlu, ") + share + " of the character's uses";
    }
    return "Unihan kMandarin";
}

}  // namespace

ReadingReport checkReadings(const std::vector<Entry>& entries, const Unihan& unihan,
                            const JyutpingDictionary& jyutping) {
    ReadingReport report;
    ErrorList errors;
    for (const auto& entry : entries) {
        // checkEntryReadings throws at the first problem it meets, so one entry adds at most one
        // error; throwing for the whole build waits until the loop is done.
        errors.check([&] { checkEntryReadings(entry, unihan, jyutping, report); });
    }
    errors.throwIfAny();
    return report;
}

// Checks the Mandarin field, then the Cantonese one, each in both directions: what is stored must
// have a source, and what is a main reading must be stored. Problems throw; readings beyond the
// main ones, and main ones with no room, go to the report.
void checkEntryReadings(const Entry& entry, const Unihan& unihan,
                        const JyutpingDictionary& jyutping, ReadingReport& report) {
    for (const bool cantonese : {false, true}) {
        const auto& list = cantonese ? entry.cantonese : entry.mandarin;
        const std::string field = cantonese ? "cantonese" : "mandarin";
        const std::string language = cantonese ? "Cantonese" : "Mandarin";
        // The wide set of permitted readings. Unlike mainFor it includes the dictionary for a
        // simplified form as well, so such a reading may be stored but is not demanded.
        auto givenFor = [&](char32_t c) {
            std::set<std::string> given =
                cantonese ? unihan.readings(c).cantonese : unihan.readings(c).mandarin;
            if (cantonese)
                for (const auto& r : jyutping.readings(c)) given.insert(r.yale);
            return given;
        };
        auto mainFor = [&](char32_t c) {
            const bool own = c == entry.traditional;
            std::vector<std::string> main =
                cantonese ? unihan.readings(c).mainCantonese : unihan.readings(c).mainMandarin;
            // The dictionary describes traditional text: its readings of a simplified form are
            // those of the old character of that shape (听 "yahn/"), not of the word the
            // simplified form writes, so only Unihan speaks for simplified forms.
            if (cantonese && own) {
                // Common dictionary readings follow those of kCantonese, without repeating any.
                for (const auto& r : jyutping.readings(c))
                    if (JyutpingDictionary::common(r) &&
                        std::find(main.begin(), main.end(), r.yale) == main.end())
                        main.push_back(r.yale);
            }
            return main;
        };
        // Every stored reading is in a source.
        std::set<std::string> plain, starred;
        std::vector<ExtraReading> extras;
        for (const auto& reading : list) {
            // The star marks a reading of the simplified form; it is cut off before comparing,
            // because the sources do not have it.
            const bool star = reading[0] == '*';
            const std::string syllable = star ? reading.substr(1) : reading;
            const char32_t c = star && entry.simplified ? entry.simplified : entry.traditional;
            // Plain and starred readings are kept in separate sets, so the same syllable may stand
            // once in each form; a repeat within one form throws.
            if (!(star ? starred : plain).insert(syllable).second) {
                throw BuildError(where(entry) + ", " + field + ": \"" + reading +
                                 "\" written twice");
            }
            const auto given = givenFor(c);
            if (!given.count(syllable)) {
                throw BuildError(where(entry) + ", " + field + ": \"" + reading +
                                 "\" is not a reading " +
                                 (cantonese ? "Unihan or the Jyutping dictionary gives"
                                            : "kHanyuPinlu, kMandarin or kXHC1983 gives") +
                                 " for " + utf8(c) + " (sources: " + joined(given) + ")");
            }
            const auto main = mainFor(c);
            // Not an error by itself: the reading is only noted, and it matters below if a main
            // reading finds no room.
            if (std::find(main.begin(), main.end(), syllable) == main.end()) {
                extras.push_back(
                    {c, language, syllable,
                     extraSource(unihan.readings(c), syllable, cantonese, jyutping.readings(c))});
            }
        }
        // Every main reading is stored: the traditional form's as plain readings, the
        // simplified form's as plain or starred ones; only where the field is full may one be
        // left out, and then the field holds no reading beyond the main ones.
        const std::size_t length = list.empty() ? 0 : fileLength(joined(list));
        for (const char32_t c : {entry.traditional, entry.simplified}) {
            if (c == 0) continue;
            const bool own = c == entry.traditional;
            std::vector<std::string> missing;
            for (const auto& m : mainFor(c)) {
                const bool stored = plain.count(m) || (!own && starred.count(m));
                if (!stored && std::find(missing.begin(), missing.end(), m) == missing.end())
                    missing.push_back(m);
            }
            // Each missing reading is measured on its own against the field as stored, with a
            // separating space and, for the simplified form, a star. If the field holds "zhong-"
            // (6), adding "chang/" needs 6 + 1 + 6 = 13, or 14 with the star.
            for (const auto& m : missing) {
                const std::size_t needed =
                    length + (length ? 1 : 0) + (own ? 0 : 1) + fileLength(m);
                const std::string source =
                    mainSource(unihan.readings(c), m, cantonese, jyutping.readings(c));
                // Two limits apply, the length of the field and five readings. Only if both leave
                // room is the missing reading an error of the entry.
                if (needed <= static_cast<std::size_t>(kReadingField) && list.size() < 5) {
                    throw BuildError(where(entry) + ", " + field + ": main reading \"" + m +
                                     "\" of " + utf8(c) + " is missing (" + source + ")");
                }
                if (!extras.empty()) {
                    throw BuildError(where(entry) + ", " + field + ": main reading \"" + m +
                                     "\" of " + utf8(c) + " does not fit while \"" +
                                     extras.front().reading +
                                     "\", not a main reading, takes room in the field");
                }
                // With five readings stored, that limit is named as the reason even if the length
                // would not suffice either.
                const std::string why =
                    list.size() >= 5 ? "the field already holds 5 readings, the most it can hold"
                                     : "with it the field would need " + std::to_string(needed) +
                                           " characters, it holds " + std::to_string(kReadingField);
                report.leftOut.push_back({c, language, m, source + "; " + why});
            }
        }
        // The main readings keep their order: the commonest comes first.
        if (!cantonese) {
            // Only the plain readings of the traditional form are compared; starred ones and
            // extras may stand between them. Both lists hold the same main readings, one in stored
            // order and one in source order, so a difference means a wrong order.
            const auto& main = unihan.readings(entry.traditional).mainMandarin;
            std::vector<std::string> storedOrder;
            for (const auto& r : list)
                if (r[0] != '*' && std::find(main.begin(), main.end(), r) != main.end())
                    storedOrder.push_back(r);
            std::vector<std::string> expected;
            for (const auto& m : main)
                if (plain.count(m)) expected.push_back(m);
            // The second test also refuses an extra or a starred reading in first place, and a
            // field that leaves out the commonest reading. It relies on the check for missing
            // readings, which has already thrown for an empty list if a main reading would have
            // fitted.
            if (storedOrder != expected || (!main.empty() && list[0] != main[0])) {
                throw BuildError(where(entry) + ", mandarin: \"" + joined(list) +
                                 "\" does not start with the main readings in their order, "
                                 "commonest first (\"" +
                                 joined(main) + "\")");
            }
        }
        // Reached only if no check for this language threw.
        report.extra.insert(report.extra.end(), extras.begin(), extras.end());
    }
}

}  // namespace chardata
