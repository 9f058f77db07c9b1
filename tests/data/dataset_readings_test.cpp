// The readings of the built character file against their sources: Unihan, and for Cantonese
// the Jyutping dictionary of rime-data-jyut6ping3. The source lines come from the extract the
// build writes next to the builder; the conversions to the file's notation are done here on
// their own, from the rules of the notation, not with the builder's code.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dataset_support.h"

using namespace dataset;

namespace {

// Pinyin with tone diacritics ("zhōng", "nǚ") to the file's notation ("zhong-", "nüv"), with ü as
// code page 437 byte 0x81. Empty when the syllable holds anything else.
std::string filePinyin(const std::string& syllable) {
    static const std::map<std::string, std::pair<char, int>> marked = {
        {"ā", {'a', 1}},    {"á", {'a', 2}},    {"ǎ", {'a', 3}},    {"à", {'a', 4}},
        {"ē", {'e', 1}},    {"é", {'e', 2}},    {"ě", {'e', 3}},    {"è", {'e', 4}},
        {"ī", {'i', 1}},    {"í", {'i', 2}},    {"ǐ", {'i', 3}},    {"ì", {'i', 4}},
        {"ō", {'o', 1}},    {"ó", {'o', 2}},    {"ǒ", {'o', 3}},    {"ò", {'o', 4}},
        {"ū", {'u', 1}},    {"ú", {'u', 2}},    {"ǔ", {'u', 3}},    {"ù", {'u', 4}},
        {"ǖ", {'\x81', 1}}, {"ǘ", {'\x81', 2}}, {"ǚ", {'\x81', 3}}, {"ǜ", {'\x81', 4}},
        {"ü", {'\x81', 0}}};
    std::string out;
    int tone = 0;
    for (std::size_t i = 0; i < syllable.size();) {
        const auto c = static_cast<unsigned char>(syllable[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const std::string two = syllable.substr(i, 2);
        const auto it = marked.find(two);
        if (it == marked.end()) return "";
        out.push_back(it->second.first);
        if (it->second.second) tone = it->second.second;
        i += 2;
    }
    return out + std::string(tone ? 1 : 0, "?-/v\\"[tone]);
}

// Jyutping to Yale in the file's notation.
std::string fileYale(std::string jyutping) {
    const int tone = jyutping.back() - '0';
    jyutping.pop_back();
    std::string initial, rest = jyutping;
    if (rest != "m" && rest != "ng") {
        for (const std::string candidate : {"ng", "gw", "kw", "b", "c", "d", "f", "g", "h", "j",
                                            "k", "l", "m", "n", "p", "s", "t", "w", "z"}) {
            if (rest.rfind(candidate, 0) == 0) {
                initial = candidate;
                rest = rest.substr(candidate.size());
                break;
            }
        }
    }
    static const std::map<std::string, std::string> initials = {
        {"z", "j"}, {"c", "ch"}, {"j", "y"}};
    if (initials.count(initial)) initial = initials.at(initial);
    if (initial == "y" && rest.rfind("yu", 0) == 0) initial.clear();
    if (rest == "aa") rest = "a";
    if (rest.rfind("oe", 0) == 0 || rest.rfind("eo", 0) == 0) rest.replace(0, 2, "eu");
    std::string yale = initial + rest;
    if (tone >= 4) {
        const auto lastVowel = yale.find_last_of("aeiou");
        yale.insert(lastVowel == std::string::npos ? yale.size() : lastVowel + 1, "h");
    }
    static const char* const marks[] = {"", "-", "/", "", "\\", "/", ""};
    return yale + marks[tone];
}

// A code point of the Basic Multilingual Plane as UTF-8 (all Unihan lines kept are there).
std::string utf8Of(char32_t cp) {
    std::string s;
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return s;
}

struct SourceReadings {
    std::set<std::string> mandarin, cantonese;  // every reading of the sources
    // kHanyuPinlu's readings of at least 1 % of the character's count there, commonest first,
    // then kMandarin's others.
    std::vector<std::string> mainMandarin;
    std::vector<std::string> kMandarin;
    std::vector<std::pair<int, std::string>> pinlu;  // count, reading
    std::vector<std::string> mainCantonese;  // kCantonese and the common dictionary readings
};

// character (UTF-8) -> readings in the file's notation
void readExtract(std::map<std::string, SourceReadings>& out) {
    std::ifstream in(std::string(HANVELO_BINARY_DIR) + "/tools/chardata/unihan_readings.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string code, field, value;
        std::getline(fields, code, '\t');
        if (code == "jyutping") {
            // "jyutping<TAB>character<TAB>reading[<TAB>weight %]"; no weight: the usual reading.
            std::string character, jyutping, weight;
            std::getline(fields, character, '\t');
            std::getline(fields, jyutping, '\t');
            std::getline(fields, weight);
            const std::string yale = fileYale(jyutping);
            out[character].cantonese.insert(yale);
            if (weight.empty() || std::stod(weight) >= 5)
                out[character].mainCantonese.push_back(yale);
            continue;
        }
        std::getline(fields, field, '\t');
        std::getline(fields, value);
        const auto cp = static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16));
        const std::string character = utf8Of(cp);
        for (auto w : words(value)) {
            w = w.substr(w.find(':') + 1);  // kXHC1983 starts with a location
            const auto paren = w.find('(');
            const int count = paren == std::string::npos ? 0 : std::stoi(w.substr(paren + 1));
            w = w.substr(0, paren);  // kHanyuPinlu ends with a count
            std::istringstream parts(w);
            std::string part;
            while (std::getline(parts, part, ',')) {
                if (field == "kCantonese") {
                    out[character].cantonese.insert(fileYale(part));
                    out[character].mainCantonese.push_back(fileYale(part));
                } else {
                    ASSERT_TRUE(field == "kMandarin" || field == "kHanyuPinlu" ||
                                field == "kXHC1983")
                        << field;
                    out[character].mandarin.insert(filePinyin(part));
                    if (field == "kMandarin") out[character].kMandarin.push_back(filePinyin(part));
                    if (field == "kHanyuPinlu")
                        out[character].pinlu.push_back({count, filePinyin(part)});
                }
            }
        }
    }
    for (auto& [character, source] : out) {
        int total = 0;
        for (const auto& p : source.pinlu) total += p.first;
        std::stable_sort(source.pinlu.begin(), source.pinlu.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        auto& main = source.mainMandarin;
        for (const auto& [count, reading] : source.pinlu)
            if (count * 100 >= total) main.push_back(reading);
        for (const auto& m : source.kMandarin)
            if (std::find(main.begin(), main.end(), m) == main.end()) main.push_back(m);
    }
}

std::map<std::string, SourceReadings> sourceExtract() {
    std::map<std::string, SourceReadings> out;
    readExtract(out);
    return out;
}

}  // namespace

TEST(DataSetReadings, ConversionsOfTheseTestsFollowTheNotation) {
    EXPECT_EQ(filePinyin("zhōng"), "zhong-");
    EXPECT_EQ(filePinyin("nǚ"), "n\x81v");
    EXPECT_EQ(filePinyin("de"), "de");
    EXPECT_EQ(fileYale("jan4"), "yahn\\");
    EXPECT_EQ(fileYale("neoi5"), "neuih/");
    EXPECT_EQ(fileYale("ng5"), "ngh/");
    EXPECT_EQ(fileYale("saam1"), "saam-");
    EXPECT_EQ(fileYale("gaa1"), "ga-");
    EXPECT_EQ(fileYale("jyut6"), "yuht");
    EXPECT_EQ(fileYale("zung1"), "jung-");
    EXPECT_EQ(fileYale("coeng4"), "cheuhng\\");
}

// Every syllable with its tone is one that a source gives: plain readings for the traditional
// character, readings marked "*" for the simplified one (it may stand for a second
// traditional character with a reading of its own).
TEST(DataSetReadings, EveryReadingIsOneItsSourcesGive) {
    const auto table = lessonTable();
    const auto recs = records(dataFile("TESSAVIR.DAT"));
    const auto sources = sourceExtract();
    ASSERT_EQ(recs.size(), table.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + table[i].traditional);
        for (const bool cantonese : {false, true}) {
            for (std::string reading : words(cantonese ? recs[i].cantonese : recs[i].mandarin)) {
                const bool starred = reading[0] == '*';
                if (starred) reading.erase(0, 1);
                const std::string character = starred && !table[i].simplified.empty()
                                                  ? table[i].simplified
                                                  : table[i].traditional;
                ASSERT_TRUE(sources.count(character)) << character << " has no readings";
                const auto& given =
                    cantonese ? sources.at(character).cantonese : sources.at(character).mandarin;
                EXPECT_TRUE(given.count(reading)) << character << ": " << cp437::toUtf8(reading);
            }
        }
    }
}

// The other way round: every main reading of the traditional form is stored unless the 24
// characters or 5 readings of the field are used up; the Mandarin ones first and in their
// order, the commonest first.
TEST(DataSetReadings, EveryMainReadingIsStored) {
    const auto table = lessonTable();
    const auto recs = records(dataFile("TESSAVIR.DAT"));
    const auto sources = sourceExtract();
    std::vector<std::string> leftOut;
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " " + table[i].traditional);
        const auto& source = sources.at(table[i].traditional);
        const auto mandarin = words(recs[i].mandarin);
        std::size_t k = 0;
        for (; k < source.mainMandarin.size() && k < mandarin.size(); ++k)
            EXPECT_EQ(mandarin[k], source.mainMandarin[k]) << "main reading " << k;
        if (k < source.mainMandarin.size()) {
            EXPECT_TRUE(mandarin.size() == 5 ||
                        recs[i].mandarin.size() + 1 + source.mainMandarin[k].size() > 24)
                << cp437::toUtf8(source.mainMandarin[k]) << " is missing though the field has room";
        }
        const auto cantonese = words(recs[i].cantonese);
        for (const auto& main : source.mainCantonese) {
            if (std::find(cantonese.begin(), cantonese.end(), main) != cantonese.end()) continue;
            EXPECT_TRUE(cantonese.size() == 5 || recs[i].cantonese.size() + 1 + main.size() > 24)
                << cp437::toUtf8(main) << " is missing though the field has room";
            leftOut.push_back(table[i].traditional + " " + main);
        }
    }
    // The readings the field cannot hold, for the record.
    for (const auto& l : leftOut) std::printf("not stored, field full: %s\n", l.c_str());
}

// The readings learners and teachers asked for by name.
TEST(DataSetReadings, KnownReadingsStandAsWritten) {
    const auto table = lessonTable();
    const auto recs = records(dataFile("TESSAVIR.DAT"));
    const struct {
        const char* character;
        const char* mandarin;
        const char* cantonese;
    } cases[] = {{"人", "ren/ ren", "yahn\\ yan/"},
                 {"大", "da\\ dai\\", "daaih"},        // dai as in the word for "doctor"
                 {"和", "he/ he\\ huo", "woh\\ woh"},  // huo as in the word for "warm"
                 {"那", "na\\ nei\\", "nah/"},         // the colloquial nei
                 {"哪", "nav na neiv", "nah/"},
                 {"這", "zhe\\ zhei\\", "je/ jeh/"},
                 {"謝", "xie\\ xie", "jeh"},  // the neutral tone of the word for "thanks"
                 {"女", "n\x81v n\x81", "neuih/ neui/"},
                 {"五", "wuv", "ngh/"},
                 {"三", "san-", "saam-"},
                 {"家", "jia- jia", "ga-"},
                 {"中", "zhong- zhong\\", "jung- jung"},
                 {"們", "men", "muhn\\"},
                 {"子", "zi ziv", "ji/"},
                 {"行", "xing/ hang/", "haahng\\ hahng\\ hohng\\"},
                 {"看", "kan\\ kan-", "hon hon-"},
                 {"什", "shen/ shi/", "sahm sahp jaahp"},
                 {"裡", "li liv", "leuih/ *leih/"}};
    for (const auto& c : cases) {
        const int r = recordOf(table, c.character);
        ASSERT_GE(r, 0) << c.character;
        EXPECT_EQ(recs[r].mandarin, c.mandarin) << c.character;
        EXPECT_EQ(recs[r].cantonese, c.cantonese) << c.character;
    }
}
