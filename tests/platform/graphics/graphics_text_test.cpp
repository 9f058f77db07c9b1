// Text of the graphics kit: metrics, placement, the German letters and the user size.
#include <climits>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "support/fixtures.h"

namespace {

using GraphicsText = ScreenTest;

struct Style {
    const char* name;
    int font, size;
};
const Style kStyles[] = {
    {"8x8 1", DEFAULT_FONT, 1},     {"8x8 2", DEFAULT_FONT, 2},
    {"small 4", SMALL_FONT, 4},     {"small 5", SMALL_FONT, 5},
    {"small 6", SMALL_FONT, 6},     {"small 7", SMALL_FONT, 7},
    {"small 9", SMALL_FONT, 9},     {"small user", SMALL_FONT, 0},
    {"triplex 4", TRIPLEX_FONT, 4}, {"triplex user", TRIPLEX_FONT, 0},
};

void select(const Style& s) {
    settextstyle(s.font, HORIZ_DIR, s.size);
    setusercharsize(1, 1, 1, 2);
}

struct Ink {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

// The bounding box of the pixels of one colour.
Ink inkOf(int colour) {
    Ink ink;
    const uint8_t* f = frameBuffer();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (f[y * kScreenWidth + x] != colour) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

Ink drawnInk(int x, int y, const char* text) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setcolor(BLACK);
    outtextxy(x, y, text);
    return inkOf(BLACK);
}

std::vector<uint8_t> drawnPixels(const char* text) {
    drawnInk(100, 100, text);
    return std::vector<uint8_t>(frameBuffer(), frameBuffer() + kScreenWidth * kScreenHeight);
}

TEST_F(GraphicsText, WidthOfJoinedTextsIsTheSumOfTheirWidths) {
    const std::string text =
        cp437::fromUtf8("Übung: Wählen Sie bitte (1 - 50) für Straße, ÄÖÜ äöü ß!");
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        select(s);
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string a = text.substr(0, cut), b = text.substr(cut);
            ASSERT_EQ(textwidth(text.c_str()), textwidth(a.c_str()) + textwidth(b.c_str())) << cut;
        }
        EXPECT_GT(textwidth(text.c_str()), 0);
        EXPECT_EQ(textwidth(""), 0);
        // The height is the cell's, whatever the text.
        EXPECT_EQ(textheight("4"), textheight("g"));
        EXPECT_EQ(textheight("4"), textheight(""));
    }
}

TEST_F(GraphicsText, ChainedTextsSitWhereTheWidthsSay) {
    // Drawing "Hal" then "lo" at x + width("Hal") gives the pixels of "Hallo".
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        select(s);
        const std::vector<uint8_t> whole = drawnPixels("Hallo Welt");
        setfillstyle(SOLID_FILL, WHITE);
        bar(0, 0, 639, 479);
        setcolor(BLACK);
        outtextxy(100, 100, "Hallo");
        outtextxy(100 + textwidth("Hallo"), 100, " Welt");
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), frameBuffer()));
    }
}

TEST_F(GraphicsText, TextCellTopIsAtYAndInkStaysInItsColumns) {
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        select(s);
        const char* capitals = "HÄÖÜ"_cp;
        const Ink ink = drawnInk(200, 150, capitals);
        ASSERT_TRUE(ink.any());
        // Capitals and their accents stay inside the cell: from y down to the baseline.
        EXPECT_GE(ink.top, 150);
        EXPECT_LE(ink.bottom, 150 + textheight(capitals));
        EXPECT_GE(ink.left, 200);
        EXPECT_LE(ink.right, 200 + textwidth(capitals));
        // Stroked fonts: the baseline is the bottom of the cell, "H" stands on it.
        if (s.font != DEFAULT_FONT) {
            const Ink h = drawnInk(200, 150, "H");
            EXPECT_GE(h.bottom, 150 + textheight("H") - 1);
        }
    }
    // The 8 x 8 font fills its 8 x 8 cell rows 0 ... 7 and nothing else.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    const Ink block = drawnInk(16, 24, "\xDB");  // full block
    EXPECT_EQ(block.left, 16);
    EXPECT_EQ(block.top, 24);
    EXPECT_EQ(block.right, 23);
    EXPECT_EQ(block.bottom, 31);
}

// The ink box the kit reports is the box of what outtextxy draws, in every style, for single
// letters, tone marks, a whole word and a text without ink.
TEST_F(GraphicsText, InkBoxIsTheBoxOfTheDrawnPixels) {
    for (const Style& s : kStyles) {
        for (const char* text : {"i", "m", "a", "\x81", "-", "/", "v", "\\", "gwaai", " "}) {
            SCOPED_TRACE(std::string(s.name) + " '" + text + "'");
            select(s);
            int left = 0, top = 0, right = 0, bottom = 0;
            const bool any = textinkbox(text, left, top, right, bottom);
            const Ink drawn = drawnInk(200, 150, text);
            ASSERT_EQ(any, drawn.any());
            if (!any) continue;
            EXPECT_EQ(left + 200, drawn.left);
            EXPECT_EQ(right + 200, drawn.right);
            EXPECT_EQ(top + 150, drawn.top);
            EXPECT_EQ(bottom + 150, drawn.bottom);
        }
    }
}

TEST_F(GraphicsText, GermanLettersHaveTheirOwnShapes) {
    const char* letters[][2] = {{"ä"_cp, "a"}, {"ö"_cp, "o"}, {"ü"_cp, "u"},
                                {"Ä"_cp, "A"}, {"Ö"_cp, "O"}, {"Ü"_cp, "U"}};
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        select(s);
        const bool stroked = s.font != DEFAULT_FONT;
        for (const auto& pair : letters) {
            EXPECT_NE(drawnPixels(pair[0]), drawnPixels(pair[1])) << pair[1];
            EXPECT_EQ(textwidth(pair[0]), textwidth(pair[1])) << pair[1];
            if (!stroked) continue;
            // The stroked forms are the base letter with dots above it.
            const Ink umlaut = drawnInk(100, 100, pair[0]);
            const Ink base = drawnInk(100, 100, pair[1]);
            EXPECT_LT(umlaut.top, base.top) << pair[1];
            EXPECT_EQ(umlaut.bottom, base.bottom) << pair[1];
        }
        EXPECT_TRUE(drawnInk(100, 100, "ß"_cp).any());
        if (stroked) {
            // ß stands on the baseline, as tall as b and a little wider than i.
            const Ink sharp = drawnInk(100, 100, "ß"_cp);
            const Ink b = drawnInk(100, 100, "b");
            EXPECT_NEAR(sharp.bottom, b.bottom, 1);
            EXPECT_NEAR(sharp.top, b.top, 1);
            EXPECT_GT(textwidth("ß"_cp), textwidth("i"));
        }
    }
}

TEST_F(GraphicsText, EveryLetterOfTheScreenTextsHasAGlyph) {
    std::string letters = "äöüÄÖÜß"_cp;
    for (int c = 0x21; c <= 0x7E; ++c) letters += static_cast<char>(c);
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        select(s);
        for (char c : letters) {
            const char text[2] = {c, 0};
            EXPECT_TRUE(drawnInk(100, 100, text).any()) << cp437::toUtf8(text);
            EXPECT_GT(textwidth(text), 0) << cp437::toUtf8(text);
        }
    }
    // The 8 x 8 font holds every code page 437 glyph; only the blanks draw nothing.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int c = 0x01; c <= 0xFE; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        EXPECT_EQ(drawnInk(100, 100, text).any(), c != 0x20) << c;
    }
}

TEST_F(GraphicsText, UserSizeHalvesTheHeightAndKeepsTheWidth) {
    for (int font : {SMALL_FONT, TRIPLEX_FONT}) {
        SCOPED_TRACE(font);
        settextstyle(font, HORIZ_DIR, 4);
        const int width = textwidth("Wahl"), height = textheight("Wahl");
        const Ink natural = drawnInk(100, 100, "H");
        settextstyle(font, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(1, 1, 1, 2);
        EXPECT_EQ(textwidth("Wahl"), width);
        EXPECT_NEAR(textheight("Wahl"), height / 2.0, 0.5);
        const Ink half = drawnInk(100, 100, "H");
        EXPECT_EQ(half.right - half.left, natural.right - natural.left);
        EXPECT_NEAR(half.bottom - half.top, (natural.bottom - natural.top) / 2.0, 1.0);
    }
}

TEST_F(GraphicsText, SizesScaleTheNaturalSize) {
    // Size 4 is the natural size; the other sizes scale it by the kit's factors. Heights scale
    // at every size; widths too, but for the whole-pixel fits of sizes 4 and 5, which stay
    // within a few per cent of the scaled design.
    const struct {
        int size;
        double factor;
    } sizes[] = {{4, 1.0},     {5, 4 / 3.0}, {6, 5 / 3.0},  {7, 2.0},
                 {8, 5 / 2.0}, {9, 3.0},     {10, 10 / 3.0}};
    const char* text = "Strichfolge der Ideogramme";
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const Ink h6 = drawnInk(100, 100, "H");
    const double width6 = textwidth(text);
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        settextstyle(SMALL_FONT, HORIZ_DIR, s.size);
        const Ink h = drawnInk(100, 100, "H");
        EXPECT_NEAR(h.bottom - h.top, (h6.bottom - h6.top) * s.factor * 3 / 5, 1.5);
        const double scaled = width6 * s.factor * 3 / 5;
        const double tolerance = s.size <= 5 ? 0.12 : 0.06;
        EXPECT_NEAR(textwidth(text), scaled, tolerance * scaled);
    }
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    EXPECT_EQ(textwidth("ab"), 32);
    EXPECT_EQ(textheight("ab"), 16);
}

TEST_F(GraphicsText, MetricsFitTheScreensLayouts) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textwidth("Änderung des Ideogrammtyps (augenblicklich VEREINFACHTE DRUCKSCHRIFT)"_cp),
              552);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    EXPECT_GE(textheight("4"), 10);
    EXPECT_LE(textheight("4"), 12);
    // The longest body lines of the information pages, bold (one pixel wider) at x = 10, end
    // before the page's right border at x = 634.
    for (const char* line :
         {"Jahrhunderte alte Regeln, die in 90% aller Fälle die Strichfolge"_cp,
          "die nächste freie Nummer. Mißlingt das Speichern, ertönt der Warnton."_cp,
          "in dem Ordner, den die Umgebungsvariable HANVELO_PRINT_DIR nennt,"_cp,
          "Programmparameter N gestartet werden: Geben Sie dazu im Terminal"_cp}) {
        EXPECT_LT(10 + textwidth(line) + 1, 634) << cp437::toUtf8(line);
        const Ink ink = drawnInk(10, 100, line);
        EXPECT_LT(ink.right + 1, 634) << cp437::toUtf8(line);
    }
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    const Ink title = drawnInk(200, 174, "HANVELO");
    EXPECT_NEAR(title.bottom - title.top + 1, 30, 2);
}

// The hyphen of the stroked fonts is a short bar in the middle of the small letters, not a dash:
// narrower than an "n" in ink and in advance, so that "Esc-Taste" reads as one word.
TEST_F(GraphicsText, HyphenIsShorterThanALetter) {
    for (const Style& s : kStyles) {
        if (s.font == DEFAULT_FONT || s.size == USER_CHAR_SIZE) continue;
        SCOPED_TRACE(s.name);
        select(s);
        const Ink hyphen = drawnInk(100, 100, "-");
        const Ink n = drawnInk(100, 100, "n");
        EXPECT_LT(hyphen.right - hyphen.left, (n.right - n.left) * 3 / 4 + 1);
        EXPECT_LT(textwidth("-"), textwidth("n"));
        EXPECT_GT(hyphen.top, n.top);
        EXPECT_LT(hyphen.bottom, n.bottom);
    }
}

TEST_F(GraphicsText, CurrentPositionMovesOnlyWhenAsked) {
    moveto(10, 20);
    moverel(5, -3);
    EXPECT_EQ(getx(), 15);
    EXPECT_EQ(gety(), 17);
    outtextxy(100, 100, "text");
    line(0, 0, 50, 50);
    EXPECT_EQ(getx(), 15);
    EXPECT_EQ(gety(), 17);
    moveto(INT_MAX - 1, INT_MIN + 1);
    moverel(5, -5);  // saturates rather than wrapping
    EXPECT_EQ(getx(), INT_MAX);
    EXPECT_EQ(gety(), INT_MIN);
}

}  // namespace
