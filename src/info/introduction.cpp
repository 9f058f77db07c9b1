// The five introduction pages: how many characters one needs, the rules of stroke order with
// drawn examples, the basic and compound strokes, the brush's decorations, and the
// acknowledgements. The pictures are single strokes taken from fixed records of the
// traditional stroke file, each in a small framed panel, some with coloured arrows.
#include "info/introduction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/datafiles.h"
#include "drawing/canvas.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "widgets/text.h"

namespace {

constexpr int kPanelSpan = 65;   // x2 - x1 and y2 - y1
constexpr int kPanelCount = 24;  // created at once, though the pages use only 16
constexpr int kPanelsInUse = 16;

// ---- Arrows -----------------------------------------------------------------------------

enum class ArrowShape : uint8_t { Right, Down, UpRight, DownRight };

// An arrow as pixel offsets from its tip: the shaft runs shaftLength pixels back from the tip
// in steps of (stepX, stepY); the head is a list of single pixels.
struct ArrowForm {
    int8_t stepX, stepY, shaftLength;
    int8_t headCount;
    int8_t head[6][2];
};

constexpr ArrowForm kArrowForms[] = {
    {-1, 0, 9, 4, {{-1, 1}, {-1, -1}, {-2, 2}, {-2, -2}}},                   // Right
    {0, -1, 9, 4, {{-1, -1}, {1, -1}, {-2, -2}, {2, -2}}},                   // Down
    {-1, 1, 7, 6, {{-1, 0}, {-2, 0}, {-3, 0}, {0, 1}, {0, 2}, {0, 3}}},      // UpRight
    {-1, -1, 7, 6, {{-1, 0}, {-2, 0}, {-3, 0}, {0, -1}, {0, -2}, {0, -3}}},  // DownRight
};

// Draws the arrow with its tip at interior point (x, y) of the panel.
void drawArrow(IllustrationPanel& panel, ArrowShape shape, int x, int y, int colour) {
    const ArrowForm& form = kArrowForms[static_cast<int>(shape)];
    for (int i = 0; i < form.shaftLength; ++i) {
        panel.putPanelPixel(x + i * form.stepX, y + i * form.stepY, colour);
    }
    for (int i = 0; i < form.headCount; ++i) {
        panel.putPanelPixel(x + form.head[i][0], y + form.head[i][1], colour);
    }
}

// ---- Page contents ----------------------------------------------------------------------

struct TextLine {
    int16_t x, y;
    const char* text;
};

struct ArrowMark {
    ArrowShape shape;
    int8_t x, y;
    int8_t colour;
};

// One framed picture: strokes first ... last of the run of `strokes` records that starts at
// record `record` of the traditional stroke file, then its arrows.
struct Picture {
    int8_t panel;
    int16_t x, y;
    int16_t record;
    int8_t strokes;
    int8_t first, last;
    int8_t arrowCount = 0;
    std::array<ArrowMark, 2> arrows{};
};

// Text lines, then a group of pictures: every panel of the group is placed and shown before
// any of its strokes is drawn. A caption, drawn plain in the small font at size 4, comes
// between the panels and their strokes.
struct Section {
    std::span<const TextLine> lines;
    std::span<const Picture> pictures = {};
    const TextLine* caption = nullptr;
};

struct Page {
    std::span<const Section> sections;
    bool hidePanelsFirst = false;  // panels of earlier pages put back the white they covered
    bool endsWithWarning = false;  // the blinking warning, which also waits for the learner
};

constexpr int8_t kRed = LIGHTRED;
constexpr int8_t kBlue = LIGHTBLUE;
constexpr ArrowShape kRight = ArrowShape::Right;
constexpr ArrowShape kDown = ArrowShape::Down;
constexpr ArrowShape kUpRight = ArrowShape::UpRight;
constexpr ArrowShape kDownRight = ArrowShape::DownRight;

// Page 1: the number of characters one needs, and the first two rules of stroke order.
constexpr TextLine kPage1Text[] = {
    {10, 10, "                Über die chinesischen Ideogramme"_cp},
    {10, 42, "Um einigermaßen gewandt Chinesisch lesen und schreiben zu können,"_cp},
    {10, 58, "muß man mindestens 3000 Ideogramme kennen. Es ist jedoch "_cp},
    {10, 74, "einfacher, Chinesisch lesen zu lernen, als es scheint, da 300 "_cp},
    {10, 90, "dieser Ideogramme so häufig gebraucht werden, daß sie 2/3 alles"_cp},
    {10, 106, "gedruckten Textes ausmachen. Das intensive Studium dieser 300"_cp},
    {10, 122, "Ideogramme hilft dem Beginner über viele Anfangsschwierig-"_cp},
    {10, 138, "keiten hinweg."_cp},
    {10, 234, "Sie können sich das Erlernen der Ideogramme erleichtern, indem"_cp},
    {10, 250, "Sie die Reihenfolge beachten, in welcher die einzelnen Striche"_cp},
    {10, 266, "geschrieben werden. Gelegentlich vertreten chinesische Schreiber"_cp},
    {10, 282, "in dieser Beziehung unterschiedliche Auffassungen, doch gibt es"_cp},
    {10, 298, "jahrhundertealte Regeln, die in 90% aller Fälle die Strichfolge"_cp},
    {10, 314, "bestimmen."_cp},
    {10, 346, "Die wichtigsten Regeln sind:"_cp},
    {10, 405, "Von oben"_cp},
    {380, 405, "Links vor"_cp},
    {12, 421, "nach unten"_cp},
    {380, 421, "rechts"_cp},
};
constexpr Picture kTopBeforeBottom[] = {
    {0, 125, 390, 6, 3, 0, 0},
    {1, 195, 390, 6, 3, 0, 1},
    {2, 265, 390, 6, 3, 0, 2},
};
constexpr Picture kLeftBeforeRight[] = {
    {3, 485, 390, 60, 5, 0, 1},
    {4, 555, 390, 60, 5, 0, 4},
};
constexpr Section kPage1[] = {
    {kPage1Text, kTopBeforeBottom},
    {{}, kLeftBeforeRight},
};

// Page 2: four more rules, each beside its pictures.
constexpr TextLine kHorizontalsText[] = {
    {10, 42, "Waagerechte Linien vor einer"_cp},
    {10, 58, "überschneidenden senkrechten Linie"_cp},
};
constexpr Picture kHorizontalsPictures[] = {
    {5, 390, 34, 30, 8, 0, 6},
    {6, 460, 34, 30, 8, 0, 7},
};
constexpr TextLine kLeftFallingText[] = {
    {10, 122, "Linien schräg nach links vor einer"_cp},
    {10, 138, "Linie schräg nach rechts"_cp},
};
constexpr Picture kLeftFallingPictures[] = {
    {7, 390, 114, 328, 2, 0, 0},
    {8, 460, 114, 328, 2, 0, 1},
};
constexpr TextLine kMiddleText[] = {
    {10, 202, "Mittlerer Teil vor"_cp},
    {10, 218, "symmetrischen 'Flügeln'"_cp},
};
constexpr Picture kMiddlePictures[] = {
    {9, 390, 194, 737, 3, 0, 0},
    {10, 460, 194, 737, 3, 0, 2},
};
constexpr TextLine kOutsideText[] = {
    {10, 282, "Außen vor innen. Der untere Strich"_cp},
    {10, 298, "eines vierseitigen Rahmens wird erst"_cp},
    {10, 314, "nach Vollendung der inneren Striche"_cp},
    {10, 330, "gesetzt."_cp},
};
constexpr Picture kOutsidePictures[] = {
    {11, 390, 274, 467, 6, 0, 1},
    {12, 460, 274, 467, 6, 0, 4},
    {13, 530, 274, 467, 6, 0, 5},
};
constexpr TextLine kExceptionsText[] = {
    {10, 362, "Es gibt Ausnahmen dieser Regeln; auch kommt es vor, daß"_cp},
    {10, 378, "zwei Regeln einander widersprechen. In solchen Fällen gelten"_cp},
    {10, 394, "besondere, auswendig zu lernende Strichfolgen, die man am"_cp},
    {10, 410, "besten durch Übung erlernt. Zu diesem Zweck wurde das"_cp},
    {10, 426, "vorliegende Programm entwickelt."_cp},
};
constexpr Section kPage2[] = {
    {kHorizontalsText, kHorizontalsPictures},
    {kLeftFallingText, kLeftFallingPictures},
    {kMiddleText, kMiddlePictures},
    {kOutsideText, kOutsidePictures},
    {kExceptionsText},
};

// Page 3: the six basic strokes and the compound strokes, with the corners the program checks.
constexpr TextLine kBasicText[] = {
    {10, 16, "Die chinesischen Ideogramme setzen sich aus über dreißig"_cp},
    {10, 32, "verschiedenen Stricharten zusammen, von denen sechs die"_cp},
    {10, 48, "Grundlage bilden:"_cp},
};
constexpr Picture kBasicStrokes[] = {
    {0, 20, 84, 723, 14, 13, 13}, {1, 120, 84, 3, 1, 0, 0},  {2, 220, 84, 16, 4, 3, 3},
    {3, 320, 84, 12, 4, 1, 1},    {4, 420, 84, 54, 2, 1, 1}, {5, 520, 84, 69, 4, 1, 1},
};
constexpr TextLine kBasicCaption = {
    10, 160,
    "    Punkt           Waagerecht       Senkrecht     Linker Abstrich  Rechter Abstrich     "
    "Aufstrich"_cp};
constexpr TextLine kCompoundText[] = {
    {10, 176, "Zusammengesetzte Striche entstehen durch Kombinationen der sechs"_cp},
    {10, 192, "Grundstricharten. Oft werden diese mit einem Haken versehen:"_cp},
};
constexpr Picture kCompoundStrokes[] = {
    {6, 20, 228, 634, 16, 12, 12, 1, {{{kUpRight, 46, 29, kRed}}}},
    {7, 120, 228, 737, 3, 0, 0, 1, {{{kDownRight, 28, 44, kRed}}}},
    {8, 220, 228, 209, 8, 2, 2, 2, {{{kUpRight, 49, 27, kRed}, {kDownRight, 46, 48, kRed}}}},
    {9, 320, 228, 594, 3, 0, 0, 1, {{{kRight, 16, 41, kRed}}}},
    {10, 420, 228, 27, 3, 2, 2, 1, {{{kDownRight, 52, 48, kRed}}}},
};
constexpr TextLine kCornersText[] = {
    {520, 258, "etc."_cp},
    {10, 304, "In der in diesem Programm gelehrten vereinfachten Druckschrift"_cp},
    {10, 320, "müssen die Winkel zwischen den Grundstrichen eines zusammen-"_cp},
    {10, 336, "gesetzten Striches klar und deutlich erscheinen. Bis Sie einige"_cp},
    {10, 352, "Übung haben, empfiehlt es sich, KURZE PAUSEN zwischen den"_cp},
    {10, 368, "Grundstrichen eines zusammengesetzten Striches einzulegen."_cp},
    {10, 384, "Dieses Programm prüft, ob die Winkel in Ihren zusammengesetzten"_cp},
    {10, 400, "Strichen an den durch rote Pfeile gekennzeichneten Stellen klar"_cp},
    {10, 416, "und deutlich sind."_cp},
};
constexpr Section kPage3[] = {
    {kBasicText, kBasicStrokes, &kBasicCaption},
    {kCompoundText, kCompoundStrokes},
    {kCornersText},
};
constexpr TextLine kWarning[] = {
    {10, 432, "Falls Ihre Winkel undeutlich sind, ignoriert das Programm Ihre"_cp},
    {10, 448, "Striche."_cp},
};

// Page 4: where a brush decorates a stroke (red) and where it draws a sharp tip (blue).
constexpr TextLine kBrushText[] = {
    {10, 21, "Der mit einem PINSEL schreibende chinesische Kalligraph"_cp},
    {10, 37, "verziert seine Striche an gewissen Stellen (siehe rote"_cp},
    {10, 53, "Pfeile) und erzeugt scharfe Spitzen an anderen (siehe"_cp},
    {10, 69, "blaue Pfeile):"_cp},
};
constexpr Picture kBrushStrokes[] = {
    {11, 20, 105, 16, 4, 3, 3, 1, {{{kRight, 25, 7, kRed}}}},
    {12, 120, 105, 12, 4, 1, 1, 1, {{{kDown, 6, 43, kBlue}}}},
    {13, 220, 105, 54, 2, 1, 1, 2, {{{kRight, 42, 53, kRed}, {kDown, 61, 50, kBlue}}}},
    {14, 320, 105, 69, 4, 1, 1, 2, {{{kDown, 5, 47, kRed}, {kRight, 21, 30, kBlue}}}},
    {15, 420, 105, 737, 3, 0, 0, 2, {{{kRight, 26, 9, kRed}, {kRight, 20, 47, kBlue}}}},
};
constexpr TextLine kPlainStrokesText[] = {
    {10, 181, "Dem Anfänger ist NICHT ZU RATEN, diese mit einem Pinsel"_cp},
    {10, 197, "möglichen Verzierungen mit dem Kugelschreiber oder der Maus"_cp},
    {10, 213, "(in diesem Programm) nachzuahmen. Versuche von Schülern,"_cp},
    {10, 229, "Malarbeit mit dem Schreibstift zu imitieren, scheinen oft"_cp},
    {10, 245, "grotesk. Bis Sie genügend Erfahrung gewonnen haben, um die"_cp},
    {10, 261, "Eigenheiten des Pinsels zu verstehen, halten Sie Ihre mit "_cp},
    {10, 277, "dem Schreibstift oder der Maus gezeichneten Striche einfach"_cp},
    {10, 293, "und ohne unnötige Verzierungen."_cp},
    {10, 325, "Achten Sie darauf, daß die Striche Ihrer Ideogramme die"_cp},
    {10, 341, "richtigen Proportionen aufweisen. Dies läßt sich nur durch"_cp},
    {10, 357, "wiederholtes Üben erreichen, und durch sorgfältiges"_cp},
    {10, 373, "Vergleichen mit Ideogrammen gelernter Kalligraphen. Denken"_cp},
    {10, 389, "Sie daran, daß Schreiben im Verlauf der chinesischen"_cp},
    {10, 405, "Geschichte als Kunst angesehen wurde, nicht als bloßes Können."_cp},
};
constexpr Section kPage4[] = {
    {kBrushText, kBrushStrokes},
    {kPlainStrokesText},
};

// Page 5: where the data and the fonts of this edition come from.
constexpr TextLine kAcknowledgements[] = {
    {10, 96, "                   Acknowledgements"_cp},
    {10, 128, "Our thanks to the Make Me a Hanzi project for the stroke data of the"_cp},
    {10, 144, "characters, used as packaged in hanzi-writer-data under the Arphic"_cp},
    {10, 160, "Public License, and to Arphic Technology, whose fonts they come from."_cp},
    {10, 192, "Fonts: the Hershey Fonts, created by Dr. A. V. Hershey at the U. S."_cp},
    {10, 208, "National Bureau of Standards; format by James Hurt, Cognition, Inc."_cp},
    {10, 240, "Our thanks for the readings to the Unicode Consortium (Unihan) and,"_cp},
    {10, 256, "for Cantonese, to rime-cantonese: its Jyutping dictionary, CC BY 4.0,"_cp},
    {10, 272, "in Debian's rime-data-jyut6ping3. The German meanings are our own."_cp},
};
constexpr Section kPage5[] = {
    {kAcknowledgements},
};

constexpr Page kPages[] = {
    {kPage1}, {kPage2}, {kPage3, true, true}, {kPage4}, {kPage5},
};

// ---- Drawing ----------------------------------------------------------------------------

using Panels = std::array<IllustrationPanel, kPanelCount>;

void clearPage() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
}

void drawLines(std::span<const TextLine> lines) {
    for (const TextLine& line : lines) outTextBold(line.x, line.y, line.text);
}

void drawSection(const Section& section, Panels& panels) {
    drawLines(section.lines);
    for (const Picture& picture : section.pictures) {
        IllustrationPanel& panel = panels[picture.panel];
        panel.moveTo(picture.x, picture.y);
        panel.show();
    }
    if (section.caption != nullptr) {
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        outtextxy(section.caption->x, section.caption->y, section.caption->text);
    }
    for (const Picture& picture : section.pictures) {
        IllustrationPanel& panel = panels[picture.panel];
        loadStrokeRecords(TraditionalStrokeFile, kStrokeRecordSize * int32_t{picture.record},
                          picture.strokes);
        for (int k = picture.first; k <= picture.last; ++k) panel.drawPanelStroke(k);
        for (int a = 0; a < picture.arrowCount; ++a) {
            const ArrowMark& arrow = picture.arrows[a];
            drawArrow(panel, arrow.shape, arrow.x, arrow.y, arrow.colour);
        }
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
}

// The warning's two pictures, shown and gone, kept as image blocks of the strip it stands in:
// it changes twice in every 72 ticks for as long as the learner reads the page, and putting
// back a block costs a fraction of drawing the bold stroked text again.
class WarningBlink {
  public:
    // Draws the warning, red, and keeps the strip as it was before and as it is now.
    WarningBlink() {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        int width = 0;
        for (const TextLine& line : kWarning) width = std::max(width, textwidth(line.text));
        const TextLine& last = kWarning[std::size(kWarning) - 1];
        // The bold text is drawn a pixel right and down of its place as well; a stroked glyph
        // may reach a few pixels past its box, and the strip is blank but for the warning.
        x1_ = kWarning[0].x - kStripMargin;
        y1_ = kWarning[0].y - kStripMargin;
        x2_ = std::min(kWarning[0].x + width + 1 + kStripMargin, 639);
        y2_ = std::min(last.y + textheight(last.text) + 1 + kStripMargin, 479);
        gone_.resize(imagesize(x1_, y1_, x2_, y2_));
        shown_.resize(gone_.size());
        getimage(x1_, y1_, x2_, y2_, gone_.data());
        setcolor(LIGHTRED);
        drawLines(kWarning);
        getimage(x1_, y1_, x2_, y2_, shown_.data());
    }

    void show(bool shown) { putimage(x1_, y1_, (shown ? shown_ : gone_).data(), COPY_PUT); }

  private:
    static constexpr int kStripMargin = 4;
    int x1_, y1_, x2_, y2_;
    std::vector<unsigned char> gone_, shown_;
};

// The warning under page 3: red at once and for a full second, then red for 60 and gone for
// 12 of every 72 clock ticks, until a key or a click. Between the ticks at which it changes the
// program sleeps until input comes or the next of those ticks. Returns false when the learner
// left with Esc.
bool blinkWarningUntilInput() {
    constexpr uint32_t kCycle = 72;
    constexpr uint32_t kVanish = 60;
    constexpr uint32_t kTicksPerDay = 1573040;  // the count starts again at 0 at midnight
    flushKeys();
    WarningBlink warning;
    delayMs(1000);
    // Each tick is acted on once, however often it is seen.
    uint32_t lastTick = UINT32_MAX;
    while (!keyWaiting() && !mouseClicked()) {
        const uint32_t tick = host().biosTicks();
        if (tick != lastTick) {
            lastTick = tick;
            if (tick % kCycle == 0) warning.show(true);
            if (tick % kCycle == kVanish) warning.show(false);
        }
        const uint32_t phase = tick % kCycle;
        const uint32_t toChange = phase < kVanish ? kVanish - phase : kCycle - phase;
        host().waitForInput(host().tickTimeMs(std::min(toChange, kTicksPerDay - tick)));
    }
    setcolor(BLACK);
    return !(keyWaiting() && readKeyByte() == kKeyEsc);
}

}  // namespace

IllustrationPanel::IllustrationPanel() : ScreenRegion(0, 0, kPanelSpan, kPanelSpan) {}

void IllustrationPanel::show() {
    mouseHide();
    saveBackground();
    setcolor(BLACK);
    rectangle(x1, y1, x2, y2);
    mouseShow();
    visible = 1;
}

void IllustrationPanel::putPanelPixel(int x, int y, int colour) {
    putpixel(x1 + 1 + x, y1 + 1 + y, colour);
}

void IllustrationPanel::drawPanelStroke(int k) {
    drawStrokeBitmap(k, x1 + 1, y1 + 1, BLACK);
}

void showIntroduction() {
    const KeyWait keys(InputWait::NextOrEscape,
                       "Einführung: weiter mit Tippen oder einer Taste, Esc zurück"_cp);
    Panels panels;
    setcolor(BLACK);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    for (const Page& page : kPages) {
        clearPage();
        if (page.hidePanelsFirst) {
            for (int p = 0; p < kPanelsInUse; ++p) panels[p].hide();
        }
        for (const Section& section : page.sections) drawSection(section, panels);
        if (page.endsWithWarning) {
            if (!blinkWarningUntilInput()) return;
            continue;
        }
        flushKeys();
        if (waitClickOrKey() == kKeyEsc) return;
    }
}

std::vector<StrokeRun> introductionStrokeRuns() {
    std::vector<StrokeRun> runs;
    for (const Page& page : kPages) {
        for (const Section& section : page.sections) {
            for (const Picture& picture : section.pictures) {
                runs.push_back({picture.record, picture.strokes});
            }
        }
    }
    return runs;
}
