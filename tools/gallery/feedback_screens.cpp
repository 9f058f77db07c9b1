// What the learner is told: readings with each tone mark over its vowel in both displays,
// the notice that names why a stroke was rejected, one picture a reason, and the stroke drawn
// for the learner after its third miss.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "drawing/canvas.h"
#include "evaluation/accept.h"
#include "evaluation/capture.h"
#include "evaluation/compare.h"
#include "exercises/drawing_exercise.h"
#include "exercises/guided.h"
#include "exercises/rejection.h"
#include "exercises/stroke_panel.h"
#include "gallery.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

// Fields that show each rule, and the first fields of the data set with several readings.
struct Sample {
    const char* field;
    Romanization romanization;
};
const Sample kRuleSamples[] = {
    {"shi\\", Romanization::Pinyin},
    {"de di/ di\\", Romanization::Pinyin},
    {"hao\\ shuov dou-", Romanization::Pinyin},
    {"liu/ gui\\ n\x81v xue/", Romanization::Pinyin},
    {"yahn\\", Romanization::Yale},
    {"neuih/ heui- gwaai/", Romanization::Yale},
    {"ngh/ mh\\", Romanization::Yale},
};

void renderReadingMarks(ScriptedHost&) {
    for (bool large : {false, true}) {
        whitePage(large ? "Lesungen, große Anzeige"_cp : "Lesungen, kleine Anzeige"_cp);
        const int lineHeight = large ? 24 : 14;
        int x = 20, y = 60;
        auto show = [&](const char* field, Romanization romanization) {
            int lines = 1;
            for (const char* c = field; *c; ++c) lines += *c == ' ';
            if (y + lines * lineHeight > 470) {
                x += 210;
                y = 60;
            }
            setcolor(BLACK);
            if (large) {
                showRomanizationLarge(x, y, field, romanization);
            } else {
                showRomanization(x, y, field, romanization);
            }
            y += lines * lineHeight + (large ? 14 : 10);
        };
        for (const Sample& s : kRuleSamples) show(s.field, s.romanization);
        // Characters of the data set with several readings, both romanizations.
        const int32_t records = characterFileLength() / kCharacterRecordSize;
        int shown = 0;
        for (int32_t r = 0; r < records && shown < (large ? 2 : 6); ++r) {
            readRecord(r);
            const std::string m(currentRecord.mandarin), c(currentRecord.cantonese);
            if (m.find(' ') == std::string::npos && c.find(' ') == std::string::npos) continue;
            show(currentRecord.mandarin, Romanization::Pinyin);
            show(currentRecord.cantonese, Romanization::Yale);
            ++shown;
        }
        galleryShot(large ? "readings-marks-large" : "readings-marks-small");
    }
}

using Cell = std::pair<int, int>;

// Canvas cells from a to b, each next to the one before.
void appendCells(std::vector<Cell>& cells, Cell a, Cell b) {
    const int steps = std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
    for (int i = cells.empty() ? 0 : 1; i <= steps; ++i) {
        const int d = std::max(steps, 1);
        cells.push_back(
            {a.first + (b.first - a.first) * i / d, a.second + (b.second - a.second) * i / d});
    }
}

// A model stroke given by its path (bitmap cells) and a trace of it (canvas cells).
struct Rejected {
    const char* shot;
    std::vector<Cell> path;
    std::vector<Cell> trace;
};

std::vector<Rejected> rejectedStrokes() {
    const std::vector<Cell> horizontal = {{8, 30},  {13, 30}, {18, 30}, {23, 30},
                                          {27, 30}, {32, 30}, {37, 30}, {42, 30},
                                          {46, 30}, {51, 30}, {56, 30}};
    std::vector<Rejected> all;
    auto add = [&](const char* shot, std::vector<Cell> path, std::vector<Cell> points) {
        std::vector<Cell> trace;
        for (std::size_t i = 0; i < points.size(); ++i)
            appendCells(trace, points[i - (i > 0)], points[i]);
        all.push_back({shot, std::move(path), std::move(trace)});
    };
    add("rejection-place", horizontal, {{14, 52}, {62, 52}});
    add("rejection-direction", {{31, 30}, {34, 30}}, {{39, 38}, {39, 35}});
    add("rejection-too-short", {{4, 4}, {18, 18}, {32, 32}, {46, 46}, {60, 60}},
        {{21, 21}, {55, 55}});
    std::vector<Cell> zigzag;
    for (int x = 14; x <= 62; ++x) {
        const double off = x == 62 ? 0 : 2 * std::sin(2 * M_PI * (x - 14) / 4);
        zigzag.push_back({x, 36 + static_cast<int>(std::lround(off))});
    }
    add("rejection-too-long", horizontal, zigzag);
    std::vector<Cell> bow;
    for (int x = 14; x <= 62; ++x) {
        bow.push_back(
            {x, 36 + static_cast<int>(std::lround(12 * std::sin(M_PI * (x - 14) / 48.0)))});
    }
    add("rejection-shape", horizontal, bow);
    add("rejection-extra-corner", horizontal, {{14, 36}, {36, 36}, {38, 40}, {40, 36}, {62, 36}});
    return all;
}

// Each rejected trace on the guided exercise's canvas, the notice a moment after the warning
// tone.
void renderRejections(ScriptedHost& host) {
    for (const Rejected& r : rejectedStrokes()) {
        whitePage("Zurückgewiesener Strich"_cp);
        CharacterCanvas canvas;
        canvas.moveTo(205, 70);
        canvas.setStrokeCount(1);
        canvas.show();
        StrokeRecord& s = strokeBuffer[0];
        clearStrokeRecord(s);
        for (std::size_t i = 0; i < r.path.size(); ++i) {
            s.pathX[i] = static_cast<uint8_t>(r.path[i].first);
            s.pathY[i] = static_cast<uint8_t>(r.path[i].second);
        }
        std::vector<ScriptedHost::Point> drag;
        for (auto [x, y] : r.trace) drag.emplace_back(205 + 2 * x + 1, 70 + 2 * y + 1);
        host.at(host.nowUs() / 1000 + 1).drag(drag, 2);
        while (!mouseAnyDown()) {
        }
        while (mouseAnyDown()) captureTracePoint(canvas);
        StrokeMetrics m;
        uint16_t mask = 0;
        compareStroke(canvas, m);
        acceptStroke(canvas, m, mask);
        const char* shot = r.shot;
        host.at(host.nowUs() / 1000 + 700).call([shot] { galleryShot(shot); });
        showRejection(210, 120, m, mask);
    }
}

// A stroke far from every stroke of the character, missed three times: the third miss draws
// the due stroke as HILFE does.
void renderHint(ScriptedHost& host) {
    // A character of some strokes, so that the drawn stroke stands among those still due.
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    int32_t index = 0;
    while (index + 1 < records &&
           !(readRecord(index) == 1 && currentRecord.traditionalStrokeCount >= 4)) {
        ++index;
    }
    const std::vector<ScriptedHost::Point> miss = {{215, 210}, {225, 210}, {235, 210}};
    currentRecordIndex = index;
    host.at(300);
    // Each miss: the warning tone and the notice; after the third the stroke is drawn.
    for (int k = 0; k < 3; ++k) host.drag(miss).after(k < 2 ? 2000 : 4000);
    host.call([] { galleryShot("guided-hint-after-third-miss"); });
    host.after(200).key(27);
    runGuidedTracing();

    currentRecordIndex = index;
    host.after(300);
    for (int k = 0; k < 3; ++k) {
        host.drag({{255, 210}, {265, 210}, {275, 210}}).after(k < 2 ? 2000 : 4000);
    }
    host.call([] { galleryShot("drawing-mode2-hint-after-third-miss"); });
    host.after(200).key(27);
    runDrawingExercise(DrawingMode::TracingWithoutStrip);
}

}  // namespace

HANVELO_GALLERY_SCREEN("readings-marks", renderReadingMarks);
HANVELO_GALLERY_SCREEN("rejection", renderRejections);
HANVELO_GALLERY_SCREEN("hint", renderHint);
