// Helpers for the scenarios of the exercises, the lesson menu and the pages: synthetic
// characters written as a small data set, and the tones of a run. The screen helpers come with
// it (support/screen.h), the drag along a stroke's path from drawing/stroke_path.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "drawing/stroke_path.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "support/screen.h"
#include "support/temp_data.h"

namespace scenario {

// A stroke three cells wide along the polyline through the vertices (bitmap cells), with path
// points at the vertices and about every 5 cells between them.
inline StrokeRecord polylineStroke(const std::vector<std::pair<int, int>>& vertices) {
    StrokeRecord s;
    clearStrokeRecord(s);
    int points = 0;
    auto addPoint = [&](int x, int y) {
        if (points < kMaxPathPoints) {
            s.pathX[points] = static_cast<uint8_t>(x);
            s.pathY[points] = static_cast<uint8_t>(y);
            ++points;
        }
    };
    addPoint(vertices[0].first, vertices[0].second);
    for (std::size_t v = 1; v < vertices.size(); ++v) {
        const auto [x0, y0] = vertices[v - 1];
        const auto [x1, y1] = vertices[v];
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        const bool flat = std::abs(x1 - x0) >= std::abs(y1 - y0);
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps);
            const int y = y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps);
            for (int d = -1; d <= 1; ++d) setStrokeCell(s, flat ? x : x + d, flat ? y + d : y);
        }
        const int pieces = std::max(1, (steps + 2) / 5);
        for (int k = 1; k <= pieces; ++k) {
            addPoint(x0 + (x1 - x0) * k / pieces, y0 + (y1 - y0) * k / pieces);
        }
    }
    return s;
}

inline StrokeRecord lineStroke(int x0, int y0, int x1, int y1) {
    return polylineStroke({{x0, y0}, {x1, y1}});
}

// One character of a fixture data set.
struct FixtureCharacter {
    std::string mandarin;
    std::string cantonese;
    std::vector<std::string> meanings;  // code page 437
    std::vector<StrokeRecord> traditional;
    std::vector<StrokeRecord> simplified;
};

// Writes TESSAVIR.DAT, .CHR and .SIM for the characters into the folder.
inline void writeFixtureDataSet(const TempFolder& folder,
                                const std::vector<FixtureCharacter>& chars) {
    std::vector<CharacterRecord> records;
    std::vector<uint8_t> traditional, simplified;
    auto append = [](std::vector<uint8_t>& file, const std::vector<StrokeRecord>& strokes) {
        const auto offset = static_cast<int32_t>(file.size());
        for (const StrokeRecord& s : strokes) {
            file.resize(file.size() + kStrokeRecordSize);
            encodeStrokeRecord(s, file.data() + file.size() - kStrokeRecordSize);
        }
        return offset;
    };
    for (const FixtureCharacter& c : chars) {
        CharacterRecord r;
        clearRecord(r);
        std::strncpy(r.mandarin, c.mandarin.c_str(), sizeof r.mandarin - 1);
        std::strncpy(r.cantonese, c.cantonese.c_str(), sizeof r.cantonese - 1);
        std::size_t at = 0;
        for (const std::string& m : c.meanings) {
            std::memcpy(r.meanings + at, m.c_str(), m.size() + 1);
            at += m.size() + 1;
        }
        r.traditionalStrokeCount = static_cast<int8_t>(c.traditional.size());
        r.traditionalStrokeOffset = append(traditional, c.traditional);
        r.simplifiedStrokeCount = static_cast<int8_t>(c.simplified.size());
        r.simplifiedStrokeOffset = c.simplified.empty() ? -1 : append(simplified, c.simplified);
        records.push_back(r);
    }
    folder.write("TESSAVIR.DAT", characterFileBytes(records));
    folder.write("TESSAVIR.CHR", traditional);
    folder.write("TESSAVIR.SIM", simplified);
}

// The tones of the speaker log, in order (0 for silence).
inline std::vector<int> tones(const ScriptedHost& host) {
    std::vector<int> hz;
    for (const ToneEvent& e : host.speakerLog()) hz.push_back(e.hz);
    return hz;
}

inline bool containsRun(const std::vector<int>& hz, const std::vector<int>& run) {
    return std::search(hz.begin(), hz.end(), run.begin(), run.end()) != hz.end();
}

inline const std::vector<int> kChime{523, 880, 1024};

// The exercises' button bar: where a click presses each button.
constexpr ScriptedHost::Point kEnde{20, 15}, kSchreibweise{84, 15}, kVorher{210, 15},
    kNaechstes{354, 15}, kWiederholung{450, 15}, kHilfe{577, 15};

// Top left corners of the exercises' writing canvases.
constexpr int kGuidedCanvasX = 205, kDrawingCanvasX = 245, kPronunciationCanvasX = 100;
constexpr int kCanvasY = 70;

}  // namespace scenario
