// Figures of the screen texts on the built data set, through the scripted host:
//   - the stroke names of introduction page 3: each name's ink middle against its picture's;
//   - "NOCHMAL VERSUCHEN" of the meaning exercise: the rightmost red pixel (the area ends at 145);
//   - the tone marks of every reading in both displays and both scripts: the narrowest blank
//     between a mark and any letter (in pixels, Chebyshev), and how far a mark's middle stands
//     from the middle of the vowel that carries it.
//
//     bench_screen_text_figures
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "exercises/meaning.h"
#include "exercises/stroke_panel.h"
#include "exercises/syllables.h"
#include "info/introduction.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"

namespace {

using Frame = std::vector<uint8_t>;

// Copies the whole screen, one byte per pixel in row order, so drawing done later leaves a grabbed
// frame unchanged.
Frame grab() {
    return Frame(frameBuffer(), frameBuffer() + kScreenWidth * kScreenHeight);
}

// Every colour other than WHITE counts as ink. There is no range check here, so callers must keep
// x and y on the screen.
bool inked(const Frame& f, int x, int y) {
    return f[y * kScreenWidth + x] != WHITE;
}

// The whole script is queued before showIntroduction() runs. The grab at 3600 has to come before
// key 27 at 3700, because page3 is measured only after the call has returned.
void captionFigures() {
    ScriptedHost host;
    setHost(&host);
    Frame page3;
    host.at(100).key(' ').at(2100).key(' ').at(3600).call([&] { page3 = grab(); });
    host.at(3700).key(27);
    showIntroduction();
    const char* names[] = {"Punkt",           "Waagerecht",       "Senkrecht",
                           "Linker Abstrich", "Rechter Abstrich", "Aufstrich"};
    std::printf("stroke names of introduction page 3 (ink middle - picture middle):\n");
    for (int k = 0; k < 6; ++k) {
        const int frameLeft = 20 + 100 * k;
        // Starting values lie outside the screen, so the first inked pixel replaces both. A name
        // without ink would print as 640 ... -1.
        int left = 640, right = -1;
        // The windows are 100 pixels wide and adjoin: 3 to 102 for the first name, 103 to 202 for
        // the second. Each is centred on its picture's middle, frameLeft + 32.5, and no column is
        // counted for two names.
        for (int x = frameLeft - 17; x < frameLeft + 83; ++x) {
            for (int y = 151; y <= 174; ++y) {
                if (x < 0 || x >= kScreenWidth || !inked(page3, x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A positive offset means the name stands too far right. With frameLeft 20 the picture
        // middle is 52.5, so ink from 30 to 77 has its middle at 53.5 and gives +1.0.
        std::printf("  %-17s ink %3d ... %3d  offset %+5.1f px\n", names[k], left, right,
                    (left + right) / 2.0 - (frameLeft + 32.5));
    }
}

void noticeFigure() {
    ScriptedHost host;
    setHost(&host);
    int rightmost = -1;
    host.at(300);
    for (int m = 0; m < 6; ++m) {
        // Walks two columns of three rows, top to bottom: m = 4 clicks at x = 405, y = 220.
        host.click(160 + 245 * (m / 3), 100 + 120 * (m % 3));
        host.after(500).call([&] {
            const Frame f = grab();
            for (int y = 345; y <= 380; ++y) {
                // Scans the full width rather than stopping at 145, so that text running past its
                // area shows up in the figure. The maximum is kept over all six clicks.
                for (int x = 0; x < kScreenWidth; ++x) {
                    if (f[y * kScreenWidth + x] == LIGHTRED) rightmost = std::max(rightmost, x);
                }
            }
        });
        host.after(1200);
    }
    host.key(27);
    currentRecordIndex = 0;
    runMeaningExercise();
    std::printf("\"NOCHMAL VERSUCHEN\": rightmost pixel at x = %d (area 0 ... 145)\n", rightmost);
}

// The readings of a field, split at its blanks.
std::vector<std::string> readingsOf(const std::string& field) {
    // Starting with one empty reading keeps back() valid and makes an empty field one empty line.
    // Double blanks give an empty reading too, so joined() restores the field exactly and line
    // numbers stay aligned.
    std::vector<std::string> readings(1);
    for (char c : field) {
        if (c == ' ') {
            readings.emplace_back();
        } else {
            readings.back() += c;
        }
    }
    return readings;
}

std::string joined(const std::vector<std::string>& readings) {
    std::string field;
    for (size_t i = 0; i < readings.size(); ++i) field += (i ? " " : "") + readings[i];
    return field;
}

bool endsInMark(const std::string& r) {
    return !r.empty() && std::strchr("v-/\\", r.back()) != nullptr;
}

// The gap keeps its starting 1000 if no letter is found near a mark. The offset keeps its sign but
// is compared by size.
struct MarkFigures {
    int narrowestGap = 1000;
    double worstOffVowel = 0;
    int marks = 0;
};

using Show = void (*)(int, int, const char*, Romanization);

// Clears the screen first, so two frames drawn at the same position differ only by what their
// fields differ in.
Frame shown(Show show, int x, int y, const std::string& field, Romanization romanization) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setcolor(BLACK);
    show(x, y, field.c_str(), romanization);
    return grab();
}

// One field in one display: the blank between every mark pixel and the nearest letter pixel,
// and each line's mark middle against the middle of the vowel that carries it.
void measureField(Show show, int x, int y, int readingX, int lineHeight, const std::string& field,
                  Romanization romanization, MarkFigures& out) {
    std::vector<std::string> bare = readingsOf(field);
    for (std::string& r : bare) {
        if (endsInMark(r)) r.pop_back();
    }
    const Frame all = shown(show, x, y, field, romanization);
    const Frame letters = shown(show, x, y, joined(bare), romanization);
    const std::vector<std::string> readings = readingsOf(field);
    for (int line = 0; line < std::min<int>(5, static_cast<int>(readings.size())); ++line) {
        const int lineY = y + line * lineHeight;
        int markLeft = 640, markRight = -1;
        // The band starts half a line above the line's y to take in marks over the letters. Bands
        // adjoin without overlap: for y = 170 and height 14 they are 163 to 176, then 177 to 190.
        for (int py = lineY - lineHeight / 2; py < lineY + lineHeight / 2; ++py) {
            for (int px = 0; px < kScreenWidth; ++px) {
                // A mark pixel is one inked with the marks and blank without them; where a mark
                // covers a letter, the pixel is not counted.
                if (!inked(all, px, py) || inked(letters, px, py)) continue;
                markLeft = std::min(markLeft, px);
                markRight = std::max(markRight, px);
                int gap = 1000;
                for (int qy = std::max(0, py - 6); qy <= std::min(479, py + 6); ++qy) {
                    for (int qx = std::max(0, px - 6); qx <= std::min(639, px + 6); ++qx) {
                        if (inked(letters, qx, qy)) {
                            // Chebyshev distance less one gives the blank pixels between: 3 across
                            // and 2 down is a gap of 2, and touching, even diagonally, is 0. The
                            // search reaches 6 pixels, so 5 is the largest gap it can report.
                            gap = std::min(gap, std::max(std::abs(qx - px), std::abs(qy - py)) - 1);
                        }
                    }
                }
                out.narrowestGap = std::min(out.narrowestGap, gap);
            }
        }
        if (markRight < 0 || !endsInMark(readings[line])) continue;
        ++out.marks;
        // The vowel's ink: what the reading cut after it inks and the reading cut before not.
        const std::string star = bare[line].starts_with("*") ? "*" : "";
        // The leading star is left out of the index lookup and put back for drawing, so both cuts
        // keep the letters where the full reading has them.
        const std::string syllable = bare[line].substr(star.size());
        const int v = toneLetterIndex(syllable, romanization);
        if (v < 0) continue;
        std::vector<std::string> cut = bare;
        // Only this line is shortened, so the other lines cancel out. For "hao" with index 1 the
        // frames show "ha" and "h", and their difference is the ink of "a".
        cut[line] = star + syllable.substr(0, v + 1);
        const Frame upTo = shown(show, x, y, joined(cut), romanization);
        cut[line] = star + syllable.substr(0, v);
        const Frame before = shown(show, x, y, joined(cut), romanization);
        int inkLeft = 640, inkRight = -1;
        for (int py = lineY; py < lineY + lineHeight; ++py) {
            for (int px = x + readingX; px < kScreenWidth; ++px) {
                if (!inked(upTo, px, py) || inked(before, px, py)) continue;
                inkLeft = std::min(inkLeft, px);
                inkRight = std::max(inkRight, px);
            }
        }
        if (inkRight < 0) continue;
        const double off = (markLeft + markRight) / 2.0 - (inkLeft + inkRight) / 2.0;
        // Compares sizes but stores the signed value, so the report tells whether the mark stands
        // left (negative) or right of its vowel.
        if (std::abs(off) > std::abs(out.worstOffVowel)) out.worstOffVowel = off;
    }
}

void markFigures() {
    ScriptedHost host;
    setHost(&host);
    // Whole-number division ignores an incomplete record at the end.
    const int32_t records = characterFileLength() / kCharacterRecordSize;
    MarkFigures small, large;
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        simplifiedMode = mode;
        for (int32_t r = 0; r < records; ++r) {
            readRecord(r);
            for (Romanization romanization : {Romanization::Pinyin, Romanization::Yale}) {
                const char* text = romanization == Romanization::Pinyin ? currentRecord.mandarin
                                                                        : currentRecord.cantonese;
                // Bounded at 25 characters, so the text field need not end in a null.
                const std::string field(text, strnlen(text, 25));
                measureField(showRomanization, 35, 170, 16, 14, field, romanization, small);
                measureField(showRomanizationLarge, 165, 250, 24, 24, field, romanization, large);
            }
        }
    }
    // The mode is a global, so it is put back to 0 after both scripts are measured.
    simplifiedMode = 0;
    std::printf(
        "tone marks of %d records, both scripts (gap: blank pixels to the nearest letter):\n",
        records);
    std::printf("  small display: %5d marks, narrowest gap %d px, worst off its vowel %+4.1f px\n",
                small.marks, small.narrowestGap, small.worstOffVowel);
    std::printf("  large display: %5d marks, narrowest gap %d px, worst off its vowel %+4.1f px\n",
                large.marks, large.narrowestGap, large.worstOffVowel);
}

}  // namespace

int main() {
    // Comes before openDataFiles(), so relative file names resolve in the data folder.
    if (::chdir(HANVELO_DATA_DIR) != 0) {
        std::fprintf(stderr, "no data folder %s\n", HANVELO_DATA_DIR);
        return 1;
    }
    ScriptedHost host;
    setHost(&host);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (!openDataFiles()) {
        std::fprintf(stderr, "cannot open the data files\n");
        return 1;
    }
    resetMouseServices();
    captionFigures();
    noticeFigure();
    markFigures();
    closeDataFiles();
    closegraph();
    setHost(nullptr);
    return 0;
}
