// Reading the built data set for the tests: the three files of HANVELO_DATA_DIR decoded byte by
// byte, the lesson table that names the character of every record, and the stroke data the
// files were made from.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace dataset {

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> dataFile(const char* name) {
    return readBytes(std::string(HANVELO_DATA_DIR) + "/" + name);
}

inline std::string builderPath() {
    return std::string(HANVELO_BINARY_DIR) + "/tools/chardata/hanvelo_chardata";
}
inline std::string lessonTablePath() {
    return std::string(HANVELO_SOURCE_DIR) + "/lessons/lessons.txt";
}
inline std::string pinsPath() {
    return std::string(HANVELO_SOURCE_DIR) + "/lessons/pins.txt";
}
inline std::string strokeDataDir() {
    return std::string(HANVELO_SOURCE_DIR) + "/node_modules/hanzi-writer-data";
}
inline constexpr const char* kUnihanDir = "/usr/share/unicode";
inline constexpr const char* kJyutping = "/usr/share/rime-data/jyut6ping3.chars.dict.yaml";

inline int32_t int32At(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

// A NUL-terminated text of a field, or the whole field when it has no NUL.
inline std::string fieldText(const uint8_t* p, int size) {
    int n = 0;
    while (n < size && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

struct Record {
    std::string mandarin, cantonese;    // code page 437
    std::vector<std::string> meanings;  // code page 437
    bool mandarinTerminated = false, cantoneseTerminated = false;
    int simplifiedCount = 0, traditionalCount = 0;
    int32_t traditionalOffset = 0, simplifiedOffset = 0;
    const uint8_t* bytes = nullptr;
};

inline Record decodeRecord(const uint8_t* p) {
    Record r;
    r.bytes = p;
    r.mandarin = fieldText(p, 25);
    r.cantonese = fieldText(p + 25, 25);
    r.mandarinTerminated = r.mandarin.size() < 25;
    r.cantoneseTerminated = r.cantonese.size() < 25;
    for (int at = 50; at < 130;) {
        const std::string m = fieldText(p + at, 130 - at);
        if (m.empty()) break;
        r.meanings.push_back(m);
        at += static_cast<int>(m.size()) + 1;
    }
    r.simplifiedCount = static_cast<int8_t>(p[130]);
    r.traditionalOffset = int32At(p + 131);
    r.simplifiedOffset = int32At(p + 135);
    r.traditionalCount = static_cast<int8_t>(p[139]);
    return r;
}

inline std::vector<Record> records(const std::vector<uint8_t>& dat) {
    std::vector<Record> out;
    for (std::size_t at = 0; at + 140 <= dat.size(); at += 140)
        out.push_back(decodeRecord(&dat[at]));
    return out;
}

inline bool cell(const uint8_t* stroke, int x, int y) {
    return stroke[(x / 8) * 64 + y] & (1 << (x % 8));
}

// Path points of a 592-byte stroke record up to the first pathX byte with the high bit set.
inline std::vector<std::array<int, 2>> pathOf(const uint8_t* stroke) {
    std::vector<std::array<int, 2>> points;
    for (int k = 0; k < 40 && stroke[512 + k] < 128; ++k)
        points.push_back({stroke[512 + k], stroke[552 + k]});
    return points;
}

// One line of the lesson table: the characters of a record.
struct TableLine {
    std::string traditional, simplified;  // UTF-8; simplified empty when "-"
};

inline std::vector<TableLine> lessonTable(const std::string& path = lessonTablePath()) {
    std::vector<TableLine> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const std::string simplified = line.substr(tab1 + 1, tab2 - tab1 - 1);
        out.push_back({line.substr(0, tab1), simplified == "-" ? "" : simplified});
    }
    return out;
}

inline int recordOf(const std::vector<TableLine>& table, const std::string& traditional) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].traditional == traditional) return static_cast<int>(i);
    return -1;
}

// The cells a pinned character is moved by ("shift DX DY" in the pins file), {0, 0} for others.
inline std::array<int, 2> pinShift(const std::string& character) {
    std::ifstream in(pinsPath());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string record, pinned, word;
        std::array<int, 2> shift{0, 0};
        fields >> record >> pinned >> word;
        if (pinned == character && word == "shift" && fields >> shift[0] >> shift[1]) return shift;
    }
    return {0, 0};
}

// The medians of a character in cells (x right, y down), from the stroke data, where the data
// set draws it (moved as the pins file says).
inline std::vector<std::vector<std::array<double, 2>>> medians(const std::string& character) {
    std::ifstream in(strokeDataDir() + "/" + character + ".json");
    const auto json = nlohmann::json::parse(in);
    const auto shift = pinShift(character);
    std::vector<std::vector<std::array<double, 2>>> out;
    for (const auto& median : json.at("medians")) {
        out.emplace_back();
        for (const auto& p : median)
            out.back().push_back({p[0].get<double>() / 16.0 + shift[0],
                                  (900.0 - p[1].get<double>()) / 16.0 + shift[1]});
    }
    return out;
}

// One run of the traditional stroke file as the builder laid it out (its layout file).
struct LayoutRun {
    int first = 0, last = 0;
    std::string character;  // UTF-8
    bool pinned = false, lesson = false;
};

inline std::vector<LayoutRun> layoutRuns() {
    std::vector<LayoutRun> out;
    std::ifstream in(std::string(HANVELO_BINARY_DIR) + "/tools/chardata/layout.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        LayoutRun run;
        std::string kind;
        fields >> run.first >> run.last >> run.character;
        std::getline(fields, kind);
        run.pinned = kind.find("pinned") != std::string::npos;
        run.lesson = kind.find("lesson") != std::string::npos;
        out.push_back(run);
    }
    return out;
}

// The run that starts at `record`, or nullptr.
inline const LayoutRun* runAt(const std::vector<LayoutRun>& runs, int record) {
    for (const auto& r : runs)
        if (r.first == record) return &r;
    return nullptr;
}

inline int cellIndex(double v) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, 63);
}

}  // namespace dataset
