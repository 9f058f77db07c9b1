// The layout of the traditional stroke file and the encoding of the three data files.
//
// The title screen and the introduction pages read fixed records of TESSAVIR.CHR, so some
// characters are pinned to fixed records. The lesson characters fill the gaps between the pins
// (an exact subset-sum fit, smallest gap first, earliest lesson characters preferred); where no
// combination fits exactly, characters of the stroke data that belong to no lesson make up the
// rest. The lesson characters that are left follow the last pin.
#include <algorithm>

#include "chardata.h"

namespace chardata {

namespace {

// A lesson character waiting for its place. Each stroke takes one record, so strokes is also the
// length of its run.
struct Item {
    char32_t character;
    int strokes;
};

// Lexicographically earliest subset of items whose stroke counts sum to exactly `target`;
// empty optional result marked by returning false.
bool exactFit(const std::vector<Item>& items, int target, std::vector<std::size_t>& chosen) {
    const std::size_t n = items.size();
    // can[i][s] says whether some of the items from i to the end add up to exactly s. Past the
    // last item only the sum 0 can be made.
    std::vector<std::vector<char>> can(n + 1, std::vector<char>(target + 1, 0));
    can[n][0] = 1;
    // Runs from the last item back, because row i is computed from row i + 1.
    for (std::size_t i = n; i-- > 0;) {
        for (int s = 0; s <= target; ++s) {
            // Either item i is left out and the later items make s, or it is taken and they make
            // the rest.
            can[i][s] =
                can[i + 1][s] || (s >= items[i].strokes && can[i + 1][s - items[i].strokes]);
        }
    }
    // A target of 0 always succeeds with nothing chosen; the caller's search for a smaller target
    // ends there at the latest.
    if (!can[0][target]) return false;
    chosen.clear();
    // Takes an item as soon as the later ones can still make the rest. With stroke counts 5, 3, 4
    // and target 7, the 5 is passed over because 3 and 4 cannot make 2; then 3 is taken, leaving
    // 4, and 4 is taken, leaving 0. The indices come out in ascending order, which the caller
    // needs when it erases them from its pool.
    int s = target;
    for (std::size_t i = 0; i < n && s > 0; ++i) {
        if (s >= items[i].strokes && can[i + 1][s - items[i].strokes]) {
            chosen.push_back(i);
            s -= items[i].strokes;
        }
    }
    return true;
}

void appendStrokes(std::vector<uint8_t>& file, const Glyph& glyph) {
    for (const auto& stroke : glyph.strokes) {
        // The path goes into a copy, since the glyph is shared and its bitmap record carries no
        // path.
        StrokeRecord record = stroke.bitmap;
        // Relies on the path fitting into pathX and pathY and on coordinates that fit a byte;
        // neither is checked here.
        for (std::size_t k = 0; k < stroke.path.size(); ++k) {
            record.pathX[k] = static_cast<uint8_t>(stroke.path[k][0]);
            record.pathY[k] = static_cast<uint8_t>(stroke.path[k][1]);
        }
        // The old size is kept and the file grown before the address is taken, because growing may
        // move the bytes.
        const std::size_t at = file.size();
        file.resize(at + kStrokeRecordSize);
        encodeStrokeRecord(record, &file[at]);
    }
}

std::string joinReadings(const std::vector<std::string>& readings, const std::string& what) {
    std::string joined;
    // Single spaces separate the readings, with none before the first; no readings give an empty
    // text.
    for (const auto& r : readings) joined += (joined.empty() ? "" : " ") + r;
    return toCodePage(joined, what);
}

std::string pinText(const Pin& p) {
    return "pin at record " + std::to_string(p.record) + " (" + utf8(p.character) + "), line " +
           std::to_string(p.line);
}

}  // namespace

void placePinnedCharacters(const std::vector<Pin>& pins, StrokeData& strokes) {
    for (const auto& pin : pins) {
        // A pin whose character has no stroke data is passed over here; layoutTraditional()
        // reports it. An unshifted pin needs no placement.
        if (pin.placement.isIdentity() || !strokes.has(pin.character)) continue;
        try {
            strokes.place(pin.character, pin.placement);
            // Called for its effect: the character is drawn now, so a shift that pushes it out of
            // the cells fails here, where the pin can still be named.
            strokes.glyph(pin.character);
        } catch (const BuildError& e) {
            throw BuildError(pinText(pin) + ", shift: " + e.what());
        }
    }
}

// Lays out in three passes: the pins in record order, then the gaps before and between them, then
// the remaining lesson characters behind the last pin. A character chosen for a gap moves from
// pool to placed, so it gets one run only. The result is sorted by record and leaves no hole,
// which buildDataSet() checks again.
std::vector<Run> layoutTraditional(const std::vector<Entry>& entries, const std::vector<Pin>& pins,
                                   StrokeData& strokes) {
    std::set<char32_t> lessonCharacters;
    for (const auto& e : entries) lessonCharacters.insert(e.traditional);

    std::vector<Run> runs;
    std::set<char32_t> placed;
    // In record order, a pin needs comparing only with the one before it to find an overlap.
    std::vector<Pin> sorted = pins;
    std::sort(sorted.begin(), sorted.end(),
              [](const Pin& a, const Pin& b) { return a.record < b.record; });
    for (const auto& pin : sorted) {
        if (!strokes.has(pin.character)) {
            throw BuildError(pinText(pin) + ", character: not in the stroke data");
        }
        if (!placed.insert(pin.character).second) {
            throw BuildError(pinText(pin) + ", character: pinned twice");
        }
        Run run{pin.character, pin.record, strokes.strokeCount(pin.character),
                lessonCharacters.count(pin.character) > 0, true};
        // A pin at record 10 with 8 strokes covers 10 to 17, so the next pin may start at 18 at
        // the earliest.
        if (!runs.empty() && runs.back().record + runs.back().strokes > run.record) {
            throw BuildError(pinText(pin) + ", record: overlaps " + utf8(runs.back().character) +
                             " at records " + std::to_string(runs.back().record) + "-" +
                             std::to_string(runs.back().record + runs.back().strokes - 1));
        }
        runs.push_back(run);
    }

    // Kept in table order, which is what makes exactFit() prefer the earliest lessons.
    std::vector<Item> pool;
    for (const auto& e : entries) {
        if (!placed.count(e.traditional))
            pool.push_back({e.traditional, strokes.strokeCount(e.traditional)});
    }

    struct Gap {
        int start, size;
    };
    std::vector<Gap> gaps;
    // The first record not yet covered. After the loop it stands behind the last pin, or at 0
    // without pins, and is used again for the leftover characters.
    int next = 0;
    for (const auto& run : runs) {
        // Pins at record 10 with 4 strokes and at record 20 give the gaps 0 to 9 and 14 to 19;
        // pins that touch give none.
        if (run.record > next) gaps.push_back({next, run.record - next});
        next = run.record + run.strokes;
    }
    // The smallest gap chooses first, while the pool is still full; gaps of equal size keep their
    // record order.
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const Gap& a, const Gap& b) { return a.size < b.size; });

    std::vector<char32_t> fillerCandidates;
    for (const auto& gap : gaps) {
        std::vector<std::size_t> chosen;
        int remainder = 0;
        // Looks for the largest part of the gap that lesson characters can fill exactly. With a
        // gap of 10 and a pool of 8 and 7 strokes, 10 and 9 fail, 8 fits and 2 records remain for
        // fillers.
        for (int target = gap.size; target >= 0; --target) {
            if (exactFit(pool, target, chosen)) {
                remainder = gap.size - target;
                break;
            }
        }
        int at = gap.start;
        for (std::size_t i : chosen) {
            runs.push_back({pool[i].character, at, pool[i].strokes, true, false});
            placed.insert(pool[i].character);
            at += pool[i].strokes;
        }
        // Erased from the highest index down, so the indices still to be erased stay valid. This
        // has to wait until the runs above have been read from the pool.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) pool.erase(pool.begin() + *it);
        // Fillers: characters of the stroke data outside the lessons, lowest code point first.
        while (remainder > 0) {
            if (fillerCandidates.empty()) fillerCandidates = strokes.characters();
            // A long remainder is split into pieces of at most 20 strokes: 45 becomes 20, 20 and
            // 5. Each piece needs a character with exactly that many strokes.
            const int want = std::min(remainder, 20);
            auto found =
                std::find_if(fillerCandidates.begin(), fillerCandidates.end(), [&](char32_t c) {
                    // placed rules out pinned characters and fillers already used;
                    // lessonCharacters also holds back those still waiting in the pool.
                    return !placed.count(c) && !lessonCharacters.count(c) &&
                           strokes.strokeCount(c) == want;
                });
            if (found == fillerCandidates.end()) {
                throw BuildError("records " + std::to_string(at) + "-" +
                                 std::to_string(at + remainder - 1) +
                                 ": no character of the stroke data has " + std::to_string(want) +
                                 " strokes to fill the gap");
            }
            runs.push_back({*found, at, want, false, false});
            placed.insert(*found);
            at += want;
            remainder -= want;
        }
    }
    for (const auto& item : pool) {
        runs.push_back({item.character, next, item.strokes, true, false});
        next += item.strokes;
    }
    // Runs were added pins first and then gap by gap in order of size, but the file is written in
    // record order.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.record < b.record; });
    return runs;
}

namespace {

// Where the stroke data draws a character with another count than Unihan's kTotalStrokes and
// the difference is a counting convention, not a wrong drawing. Reviewed one by one.
struct CountingConvention {
    // Here drawn is the count in the stroke data and unihan the one in kTotalStrokes that it may
    // stand against.
    char32_t character;
    int drawn, unihan;
    const char* reason;
};
constexpr CountingConvention kCountingConventions[] = {
    {U'歡', 22, 21, "the grass radical on top written with four strokes, counted with three"},
    {U'萬', 13, 12, "the grass radical on top written with four strokes, counted with three"},
    {U'莊', 11, 10, "the grass radical on top written with four strokes, counted with three"},
    {U'葉', 13, 12, "the grass radical on top written with four strokes, counted with three"},
    {U'藝', 19, 18, "the grass radical on top written with four strokes, counted with three"},
    {U'藥', 19, 18, "the grass radical on top written with four strokes, counted with three"},
    {U'蓋', 14, 13, "the grass radical on top written with four strokes, counted with three"},
    {U'舊', 18, 17, "the grass radical on top written with four strokes, counted with three"},
    {U'驚', 23, 22, "the grass radical of 敬 written with four strokes, counted with three"},
    {U'護', 21, 20, "the grass radical of 蒦 written with four strokes, counted with three"},
    {U'權', 22, 21, "the grass radical of 雚 written with four strokes, counted with three"},
    {U'過', 12, 11, "咼 written with nine strokes as in Hong Kong and Taiwan, counted with eight"},
    {U'體', 23, 22, "骨 written with ten strokes as in Hong Kong and Taiwan, counted with nine"},
    {U'廣', 15, 14,
     "黃 written with twelve strokes as in Hong Kong and Taiwan, counted with eleven"},
};

// The cells of all strokes of a character.
StrokeRecord wholeBitmap(const Glyph& glyph) {
    StrokeRecord all = clearedStrokeRecord();
    // A cell is inked when at least one stroke covers it, so strokes that cross count once.
    for (const auto& stroke : glyph.strokes)
        for (std::size_t k = 0; k < sizeof all.strokeBitmap; ++k)
            all.strokeBitmap[k] |= stroke.bitmap.strokeBitmap[k];
    return all;
}

}  // namespace

const char* countingConvention(char32_t c, int drawn, const Unihan& unihan) {
    const auto& counts = unihan.readings(c).totalStrokes;
    for (const auto& convention : kCountingConventions) {
        // Character, drawn count and Unihan count must all match. An entry therefore stops
        // applying when either source changes its count, and checkStrokeCount() reports the
        // character again.
        if (convention.character == c && convention.drawn == drawn &&
            std::find(counts.begin(), counts.end(), convention.unihan) != counts.end())
            return convention.reason;
    }
    return nullptr;
}

void checkStrokeCount(const std::string& what, char32_t c, int drawn, const Unihan& unihan) {
    const auto& counts = unihan.readings(c).totalStrokes;
    // A character without a Unihan count passes; with several counts, matching one is enough.
    if (counts.empty() || std::find(counts.begin(), counts.end(), drawn) != counts.end()) return;
    if (countingConvention(c, drawn, unihan)) return;
    std::string given;
    for (int n : counts) given += (given.empty() ? "" : " or ") + std::to_string(n);
    throw BuildError(what + ": " + utf8(c) + " is drawn with " + std::to_string(drawn) +
                     " strokes, Unihan kTotalStrokes gives " + given);
}

bool differVisibly(const Glyph& a, const Glyph& b) {
    if (a.strokes.size() != b.strokes.size()) return true;
    const auto x = wholeBitmap(a), y = wholeBitmap(b);
    // A cell of one picture counts as different when the other has no ink within a cell of
    // it: glyphs drawn alike differ only by such small shifts along their edges.
    auto near = [](const StrokeRecord& bitmap, int cx, int cy) {
        // Looks at the cell and its eight neighbours. At the border this asks strokeCell() for
        // coordinates -1 and 64, so it has to accept them.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (strokeCell(bitmap, cx + dx, cy + dy)) return true;
        return false;
    };
    int ink = 0, differing = 0;
    for (int cy = 0; cy < 64; ++cy) {
        for (int cx = 0; cx < 64; ++cx) {
            const bool inX = strokeCell(x, cx, cy), inY = strokeCell(y, cx, cy);
            if (inX || inY) ++ink;
            // Tested in both directions, so ink that only one glyph has counts whichever glyph it
            // is in.
            if ((inX && !near(y, cx, cy)) || (inY && !near(x, cx, cy))) ++differing;
        }
    }
    // Multiplied out to stay in whole numbers: with 1000 inked cells, 30 differing ones reach the
    // 3 percent, since 30 * 100 = 1000 * 3.
    return differing * 100 >= ink * kVisibleDifferencePercent;
}

void checkStrokeData(const std::vector<Entry>& entries, StrokeData& strokes, const Unihan& unihan) {
    ErrorList errors;
    // Each entry is checked on its own: it stops at its first error, but the entries after it are
    // still checked.
    for (const auto& e : entries) errors.check([&] { checkEntryStrokes(e, strokes, unihan); });
    errors.throwIfAny();
}

void checkEntryStrokes(const Entry& e, StrokeData& strokes, const Unihan& unihan) {
    {
        for (const char32_t c : {e.traditional, e.simplified}) {
            if (c == 0) continue;
            const std::string field = c == e.traditional ? "traditional" : "simplified";
            // Comes before the stroke count is asked for, so that the message names the record and
            // the form.
            if (!strokes.has(c))
                throw BuildError(where(e) + ", " + field + ": " + utf8(c) +
                                 " is not in the stroke data");
            const int count = strokes.strokeCount(c);
            if (count > kMaxStrokes) {
                throw BuildError(where(e) + ", " + field + ": " + std::to_string(count) +
                                 " strokes, at most " + std::to_string(kMaxStrokes));
            }
            checkStrokeCount(where(e) + ", " + field, c, count, unihan);
        }
        // Both forms are known to have stroke data here, because the loop above has thrown
        // otherwise.
        if (e.simplified &&
            !differVisibly(strokes.glyph(e.traditional), strokes.glyph(e.simplified))) {
            throw BuildError(where(e) + ", simplified: " + utf8(e.simplified) +
                             " is drawn like the traditional form " + utf8(e.traditional) +
                             " in the stroke data");
        }
    }
}

// The traditional file is built first, because the character records need its offsets. The
// simplified file grows along with the character records, in table order.
DataSet buildDataSet(const std::vector<Entry>& entries, const std::vector<Pin>& pins,
                     StrokeData& strokes) {
    DataSet set;
    set.traditionalRuns = layoutTraditional(entries, pins, strokes);
    std::map<char32_t, int> traditionalOffset;
    for (const auto& run : set.traditionalRuns) {
        // A run must begin exactly where the bytes so far end: record 12 needs 12 records before
        // it. This also catches a run whose glyph added more or fewer records than the layout
        // counted.
        if (static_cast<int>(set.traditionalFile.size()) != run.record * kStrokeRecordSize) {
            throw BuildError("record " + std::to_string(run.record) + " (" + utf8(run.character) +
                             "): layout leaves a hole in the traditional stroke file");
        }
        appendStrokes(set.traditionalFile, strokes.glyph(run.character));
        traditionalOffset[run.character] = run.record * kStrokeRecordSize;
    }
    for (const auto& e : entries) {
        CharacterRecord record;
        // The texts below are copied without a terminator, so their closing NULs come from this
        // clearing.
        clearRecord(record);
        const std::string mandarin = joinReadings(e.mandarin, where(e) + ", mandarin");
        const std::string cantonese = joinReadings(e.cantonese, where(e) + ", cantonese");
        // The table reader has bounded every text; the fields keep their closing NULs.
        std::copy(mandarin.begin(), mandarin.end(), record.mandarin);
        std::copy(cantonese.begin(), cantonese.end(), record.cantonese);
        std::size_t at = 0;
        for (const auto& meaning : e.meanings) {
            const std::string bytes = toCodePage(meaning, where(e) + ", meanings");
            std::copy(bytes.begin(), bytes.end(), record.meanings + at);
            // Meanings stand one behind the other, each with its NUL: after a first meaning of 5
            // bytes the second starts at 6.
            at += bytes.size() + 1;  // the NUL is already there
        }
        // Without a simplified form, offset and count keep their cleared values and the simplified
        // file does not grow.
        if (e.simplified) {
            record.simplifiedStrokeOffset = static_cast<int32_t>(set.simplifiedFile.size());
            // The count fits the signed byte as long as it keeps to kMaxStrokes, which
            // checkStrokeData() tests and this function does not.
            record.simplifiedStrokeCount = static_cast<int8_t>(strokes.strokeCount(e.simplified));
            appendStrokes(set.simplifiedFile, strokes.glyph(e.simplified));
        }
        // Every traditional form has an offset by now, since the layout places it as a pin, in a
        // gap or behind the last pin.
        record.traditionalStrokeOffset = traditionalOffset.at(e.traditional);
        record.traditionalStrokeCount = static_cast<int8_t>(strokes.strokeCount(e.traditional));
        // Records follow the order of entries, so the entry at index n starts at byte n *
        // kCharacterRecordSize.
        const std::size_t offset = set.characterFile.size();
        set.characterFile.resize(offset + kCharacterRecordSize);
        encodeCharacterRecord(record, &set.characterFile[offset]);
    }
    return set;
}

}  // namespace chardata
