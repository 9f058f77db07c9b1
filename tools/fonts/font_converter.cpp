// Font converter: writes the compiled-in font tables of the graphics layer as C++ source.
//
//     hanvelo_font_converter OUT.cpp PRIMARY-8x8.psf.gz SECOND-8x8.psf.gz SMALL.jhf TRIPLEX.jhf
//
// The 8 x 8 font is laid out in code page 437 order. The primary console font is in code page
// 850, the second in code page 865; every code page 437 position is looked up through its
// Unicode code point, first in the primary font, then in the second.
//
// The stroked fonts come from Hershey ".jhf" files (ASCII 32 ... 126). The German letters
// ä ö ü Ä Ö Ü are composed from the base letter and two copies of the font's own i-dot; ß is
// drawn from strokes of our own. The Hershey minus, as long as a dash, becomes a hyphen.
//
// The small font has a second glyph table for the user size (full width, half height), at which
// the program sets the tone marks above its readings: there "-", "/", the backslash and "v"
// are drawn as small marks that fill the gap between two lines of readings and touch neither.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// Unicode code points of code page 850, bytes 0x80 ... 0xFF.
constexpr char32_t kCp850Upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 865 equals code page 437 except at three positions.
char32_t cp865ToUnicode(int byte) {
    if (byte == 0x9B) return 0x00F8;
    if (byte == 0x9D) return 0x00D8;
    if (byte == 0xAF) return 0x00A4;
    return cp437::toCodePoint(static_cast<uint8_t>(byte));
}

char32_t cp850ToUnicode(int byte) {
    return byte < 0x80 ? static_cast<char32_t>(byte) : kCp850Upper[byte - 0x80];
}

bool fail(const std::string& message) {
    std::cerr << "hanvelo_font_converter: " << message << "\n";
    return false;
}

// Reads a gzip-compressed PSF1 font with 8-pixel-high glyphs: 256 glyphs of 8 bytes.
bool readPsf8x8(const std::string& path, std::vector<uint8_t>& glyphs) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return fail("cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    gzclose(file);
    if (n < 0) return fail("cannot decompress " + path);
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04)
        return fail(path + " is no PSF1 font");
    if (bytes[3] != 8) return fail(path + " has no 8-pixel-high glyphs");
    if (bytes.size() < 4 + 256 * 8) return fail(path + " is cut short");
    glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + 256 * 8);
    return true;
}

bool buildBitmapFont(const std::vector<uint8_t>& cp850, const std::vector<uint8_t>& cp865,
                     std::vector<uint8_t>& out) {
    out.assign(256 * 8, 0);
    for (int b = 0; b < 256; ++b) {
        const char32_t want = cp437::toCodePoint(static_cast<uint8_t>(b));
        const uint8_t* glyph = nullptr;
        for (int k = 0; k < 256 && !glyph; ++k) {
            if (cp850ToUnicode(k) == want) glyph = &cp850[k * 8];
        }
        for (int k = 0; k < 256 && !glyph; ++k) {
            if (cp865ToUnicode(k) == want) glyph = &cp865[k * 8];
        }
        if (!glyph) return fail("no 8 x 8 glyph for code page 437 byte " + std::to_string(b));
        std::copy(glyph, glyph + 8, out.begin() + b * 8);
    }
    return true;
}

struct Point {
    int x, y;
};
using Stroke = std::vector<Point>;

struct Glyph {
    int left = 0, right = 0;
    std::vector<Stroke> strokes;
    bool defined = false;
};

// Parses a Hershey ".jhf" file: one glyph a line (a glyph may continue on following lines),
// 5 digits of number, 3 of vertex count, then coordinate pairs as letters offset from 'R';
// " R" lifts the pen. The first pair holds the left and right margins.
bool readHershey(const std::string& path, std::vector<Glyph>& glyphs) {
    std::ifstream in(path);
    if (!in) return fail("cannot open " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 8) continue;
        const int count = std::atoi(line.substr(5, 3).c_str());
        std::string data = line.substr(8);
        std::string more;
        while (data.size() < static_cast<size_t>(2 * count) && std::getline(in, more)) {
            if (!more.empty() && more.back() == '\r') more.pop_back();
            data += more;
        }
        if (data.size() < static_cast<size_t>(2 * count) || count < 1) {
            return fail(path + ": glyph cut short");
        }
        Glyph g;
        g.defined = true;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        Stroke current;
        for (int i = 1; i < count; ++i) {
            const char cx = data[2 * i], cy = data[2 * i + 1];
            if (cx == ' ' && cy == 'R') {
                if (!current.empty()) g.strokes.push_back(current);
                current.clear();
            } else {
                current.push_back({cx - 'R', cy - 'R'});
            }
        }
        if (!current.empty()) g.strokes.push_back(current);
        glyphs.push_back(g);
    }
    if (glyphs.size() < 95) return fail(path + ": fewer than 95 glyphs");
    return true;
}

struct Box {
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
};

Box inkBox(const std::vector<Stroke>& strokes) {
    Box b;
    for (const Stroke& s : strokes) {
        for (const Point& p : s) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

std::vector<Stroke> translated(const std::vector<Stroke>& strokes, int dx, int dy) {
    std::vector<Stroke> out = strokes;
    for (Stroke& s : out) {
        for (Point& p : s) {
            p.x += dx;
            p.y += dy;
        }
    }
    return out;
}

// Accents over the Latin letters of code page 437. A small letter's accent sits where the
// i-dot sits; a capital's just above the capital. Heavy (triplex) accents double their lines.
enum class Accent { Dots, Acute, Grave, Circumflex, Ring, Tilde, Cedilla };

struct FontStyle {
    bool heavy;  // triplex: strokes doubled, serifs
};

// The i-dot of the font: the strokes of "i" above the small letters.
std::vector<Stroke> fontDot(const std::vector<Glyph>& ascii) {
    std::vector<Stroke> dot;
    for (const Stroke& s : ascii['i' - 32].strokes) {
        if (std::all_of(s.begin(), s.end(), [](const Point& p) { return p.y < -8; })) {
            dot.push_back(s);
        }
    }
    return dot;
}

// The accent's strokes around x = 0, the bottom at y = 0.
std::vector<Stroke> accentShape(Accent accent, const std::vector<Stroke>& dot, bool upper,
                                bool heavy) {
    std::vector<Stroke> shape;
    switch (accent) {
        case Accent::Dots: {
            const Box b = inkBox(dot);
            const int spacing = upper ? 5 : 4;
            for (int side : {-1, 1}) {
                for (const Stroke& s :
                     translated(dot, side * spacing - (b.minX + b.maxX) / 2, -b.maxY)) {
                    shape.push_back(s);
                }
            }
            return shape;
        }
        case Accent::Acute:
            shape = {{{-1, 0}, {2, -3}}};
            break;
        case Accent::Grave:
            shape = {{{1, 0}, {-2, -3}}};
            break;
        case Accent::Circumflex:
            shape = {{{-3, 0}, {0, -3}, {3, 0}}};
            break;
        case Accent::Ring:
            shape = {{{-1, -4},
                      {1, -4},
                      {2, -3},
                      {2, -1},
                      {1, 0},
                      {-1, 0},
                      {-2, -1},
                      {-2, -3},
                      {-1, -4}}};
            return shape;
        case Accent::Tilde:
            shape = {{{-4, 0}, {-3, -2}, {-1, -2}, {1, 0}, {3, 0}, {4, -2}}};
            break;
        case Accent::Cedilla:
            shape = {{{0, 0}, {1, 2}, {2, 3}, {1, 5}, {-2, 5}}};
            break;
    }
    if (heavy) {
        const std::vector<Stroke> copy = translated(shape, 1, 0);
        shape.insert(shape.end(), copy.begin(), copy.end());
    }
    return shape;
}

// The base letter without the dot of i and j, so that accents can take its place.
std::vector<Stroke> withoutDot(const Glyph& g) {
    std::vector<Stroke> out;
    for (const Stroke& s : g.strokes) {
        if (!std::all_of(s.begin(), s.end(), [](const Point& p) { return p.y < -8; })) {
            out.push_back(s);
        }
    }
    return out;
}

Glyph accented(const std::vector<Glyph>& ascii, char base, Accent accent, const FontStyle& style,
               int capTop) {
    const Glyph& letter = ascii[base - 32];
    Glyph g = letter;
    g.strokes = withoutDot(letter);
    const Box box = inkBox(g.strokes);
    const bool upper = base >= 'A' && base <= 'Z';
    const std::vector<Stroke> shape = accentShape(accent, fontDot(ascii), upper, style.heavy);
    const int cx = (box.minX + box.maxX + 1) / 2;
    int bottom;
    if (accent == Accent::Cedilla) {
        bottom = box.maxY - inkBox(shape).minY;  // hangs from the baseline
    } else if (upper) {
        bottom = capTop - 2;
    } else {
        bottom = inkBox(fontDot(ascii)).maxY;  // where the i-dot ends
    }
    for (const Stroke& s : translated(shape, cx, bottom)) g.strokes.push_back(s);
    return g;
}

// ß: a stem rising from the baseline into an arch, an upper bowl closing in the middle and a
// larger lower bowl ending at the baseline. The heavy (triplex) form thickens the stem and the
// right-hand curves and adds a foot serif.
Glyph sharpS(const FontStyle& style) {
    Glyph g;
    g.defined = true;
    g.left = -9;
    g.right = 10;
    const Stroke stemAndUpper = {{-5, 9},  {-5, -5}, {-4, -9}, {-3, -11}, {-1, -12}, {1, -12},
                                 {3, -11}, {4, -9},  {4, -7},  {3, -5},   {1, -4},   {-1, -4}};
    const Stroke lower = {{1, -4}, {4, -3}, {6, -1}, {7, 2}, {7, 4},
                          {6, 7},  {4, 8},  {2, 9},  {0, 9}, {-2, 8}};
    g.strokes = {stemAndUpper, lower};
    if (style.heavy) {
        g.strokes.push_back({{-4, 9}, {-4, -5}, {-3, -9}, {-1, -11}});
        g.strokes.push_back({{-6, 9}, {-6, -5}, {-5, -9}});
        g.strokes.push_back({{5, -9}, {5, -7}, {4, -5}});
        g.strokes.push_back({{5, -3}, {6, -2}, {7, 0}, {8, 2}, {8, 4}, {7, 7}, {5, 8}});
        g.strokes.push_back({{-8, 9}, {-3, 9}});
        g.left = -10;
        g.right = 11;
    }
    return g;
}

// The caret: the Hershey sets draw an arrow in its place.
Glyph caret(const FontStyle& style) {
    Glyph g;
    g.defined = true;
    g.left = -8;
    g.right = 8;
    g.strokes = {{{-5, -7}, {0, -12}, {5, -7}}};
    if (style.heavy) g.strokes.push_back({{-4, -7}, {0, -11}, {4, -7}});
    return g;
}

// The hyphen: a third of the Hershey minus's length, on the minus's line.
Glyph hyphen(const FontStyle& style) {
    Glyph g;
    g.defined = true;
    if (style.heavy) {
        g.left = -8;
        g.right = 8;
        g.strokes = {{{-4, -1}, {4, -1}, {4, 0}}, {{-4, -1}, {-4, 0}, {4, 0}}};
    } else {
        g.left = -7;
        g.right = 7;
        g.strokes = {{{-3, 0}, {3, 0}}};
    }
    return g;
}

// The tone marks at the user size of the small font. The program draws a mark with its cell
// top 7 pixels above the line of its reading (6 for "-") in the 8 x 8 font, and 1 pixel above
// it (0 for "-") in the small font at size 7; at full width and half height one pixel is
// 3.125 units across and about 7.6 units down. The marks fill pixel rows 2 to 5 of their cell
// and columns 1 to 5, so that they keep a blank row to the letters below and to the descenders
// of the line above in both displays, and stand over the middle of their reading; "-" lies on
// row 3, a little nearer to its own reading than to the line above.
// Unit y = 38 * r / 5 - 16 gives pixel row r: -1 row 2, 7 row 3, 14 row 4, 22 row 5.
Glyph userSizeMark(char mark) {
    constexpr int kLeft = 3, kMiddle = 9, kRight = 16;  // columns 1, 3 and 5
    constexpr int kTop = -1, kBottom = 22;              // rows 2 and 5
    constexpr int kLevel = 7;                           // row 3
    Glyph g;
    g.defined = true;
    g.left = 0;
    g.right = 19;
    switch (mark) {
        case '-':
            g.strokes = {{{kLeft, kLevel}, {kRight, kLevel}}};
            break;
        case '/':
            g.strokes = {{{kRight, kTop}, {kLeft, kBottom}}};
            break;
        case '\\':
            g.strokes = {{{kLeft, kTop}, {kRight, kBottom}}};
            break;
        case 'v':
            g.strokes = {{{kLeft, kTop}, {kMiddle, kBottom}, {kRight, kTop}}};
            break;
    }
    return g;
}

struct StrokeTable {
    std::vector<Glyph> glyphs;      // 256, code page 437 order
    std::vector<Glyph> userGlyphs;  // the same at the user size, but for the tone marks
    int cellTop = 0, baseline = 0;
};

// The letters with accents that code page 437 holds, from their base letters.
struct Composite {
    char32_t codePoint;
    char base;
    Accent accent;
};
constexpr Composite kComposites[] = {
    {0x00E4, 'a', Accent::Dots},       {0x00F6, 'o', Accent::Dots},
    {0x00FC, 'u', Accent::Dots},       {0x00C4, 'A', Accent::Dots},
    {0x00D6, 'O', Accent::Dots},       {0x00DC, 'U', Accent::Dots},
    {0x00EB, 'e', Accent::Dots},       {0x00EF, 'i', Accent::Dots},
    {0x00FF, 'y', Accent::Dots},       {0x00E9, 'e', Accent::Acute},
    {0x00E1, 'a', Accent::Acute},      {0x00ED, 'i', Accent::Acute},
    {0x00F3, 'o', Accent::Acute},      {0x00FA, 'u', Accent::Acute},
    {0x00C9, 'E', Accent::Acute},      {0x00E8, 'e', Accent::Grave},
    {0x00E0, 'a', Accent::Grave},      {0x00EC, 'i', Accent::Grave},
    {0x00F2, 'o', Accent::Grave},      {0x00F9, 'u', Accent::Grave},
    {0x00E2, 'a', Accent::Circumflex}, {0x00EA, 'e', Accent::Circumflex},
    {0x00EE, 'i', Accent::Circumflex}, {0x00F4, 'o', Accent::Circumflex},
    {0x00FB, 'u', Accent::Circumflex}, {0x00E5, 'a', Accent::Ring},
    {0x00C5, 'A', Accent::Ring},       {0x00F1, 'n', Accent::Tilde},
    {0x00D1, 'N', Accent::Tilde},      {0x00E7, 'c', Accent::Cedilla},
    {0x00C7, 'C', Accent::Cedilla},
};

// Repairs the margins of a glyph whose advance is narrower than its ink (the triplex "J").
void repairMargins(Glyph& g) {
    if (g.strokes.empty()) return;
    const Box b = inkBox(g.strokes);
    if (g.right - g.left < b.maxX - b.minX) {
        g.left = b.minX - 2;
        g.right = b.maxX + 2;
    }
}

bool buildStrokeFont(const std::string& path, const FontStyle& style, StrokeTable& table) {
    std::vector<Glyph> ascii;
    if (!readHershey(path, ascii)) return false;
    for (Glyph& g : ascii) repairMargins(g);
    // The small letter k leaves two units right of its leg and four left of its stem, so a tone
    // mark centred on the advance of a reading ending in k ("bak-") stood off the middle of its
    // ink; its ink moves one unit left within the same advance.
    if (ascii['k' - 32].defined) {
        ascii['k' - 32].left += 1;
        ascii['k' - 32].right += 1;
    }
    ascii['^' - 32] = caret(style);
    ascii['-' - 32] = hyphen(style);
    // The text cell reaches from a little above the capitals (room for the accents of
    // capitals) to the baseline; the capitals' top is measured on "H".
    const Box h = inkBox(ascii['H' - 32].strokes);
    table.cellTop = h.minY - 4;
    table.baseline = h.maxY;
    table.glyphs.assign(256, Glyph{});
    for (int c = 32; c <= 126; ++c) table.glyphs[c] = ascii[c - 32];
    for (const Composite& c : kComposites) {
        table.glyphs[cp437::fromCodePoint(c.codePoint)] =
            accented(ascii, c.base, c.accent, style, h.minY);
    }
    table.glyphs[cp437::fromCodePoint(0x00DF)] = sharpS(style);
    table.userGlyphs = table.glyphs;
    if (!style.heavy) {
        for (char mark : {'-', '/', '\\', 'v'}) {
            table.userGlyphs[static_cast<uint8_t>(mark)] = userSizeMark(mark);
        }
    }
    return true;
}

// Appends the points of a table's glyphs and returns the glyph entries that index them.
std::string glyphEntries(const std::vector<Glyph>& table, std::vector<int>& points) {
    std::ostringstream glyphs;
    const Glyph& blank = table[' '];
    for (int c = 0; c < 256; ++c) {
        const Glyph& g = table[c];
        const std::size_t first = points.size() / 2;
        for (const Stroke& s : g.strokes) {
            for (const Point& p : s) {
                points.push_back(p.x);
                points.push_back(p.y);
            }
            points.push_back(-128);
            points.push_back(-128);
        }
        const std::size_t count = points.size() / 2 - first;
        // Undefined glyphs draw nothing and advance like a blank.
        const int left = g.defined ? g.left : blank.left;
        const int right = g.defined ? g.right : blank.right;
        glyphs << "    {" << left << ", " << right << ", " << first << ", " << count << "},\n";
    }
    return glyphs.str();
}

void writeStrokeFont(std::ostream& out, const std::string& name, const StrokeTable& table) {
    std::vector<int> points;
    const std::string glyphs = glyphEntries(table.glyphs, points);
    const std::string userGlyphs = glyphEntries(table.userGlyphs, points);
    out << "const int8_t " << name << "Points[] = {";
    for (std::size_t i = 0; i < points.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << points[i] << ",";
    }
    out << "\n};\n";
    out << "const StrokeGlyph " << name << "Glyphs[256] = {\n" << glyphs << "};\n";
    out << "const StrokeGlyph " << name << "UserGlyphs[256] = {\n" << userGlyphs << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: hanvelo_font_converter OUT.cpp CP850.psf.gz CP865.psf.gz SMALL.jhf "
                     "TRIPLEX.jhf\n";
        return 2;
    }
    std::vector<uint8_t> cp850, cp865, bitmap;
    if (!readPsf8x8(argv[2], cp850) || !readPsf8x8(argv[3], cp865)) return 1;
    if (!buildBitmapFont(cp850, cp865, bitmap)) return 1;
    StrokeTable small, triplex;
    if (!buildStrokeFont(argv[4], {false}, small)) return 1;
    if (!buildStrokeFont(argv[5], {true}, triplex)) return 1;

    std::ostringstream out;
    out << "// Generated by hanvelo_font_converter from the console 8 x 8 fonts and the Hershey\n"
           "// stroke fonts. Do not edit.\n"
           "#include \"platform/graphics/fonts.h\"\n\n"
           "namespace gfx {\nnamespace {\n";
    writeStrokeFont(out, "kSmall", small);
    writeStrokeFont(out, "kTriplex", triplex);
    out << "}  // namespace\n\n";
    out << "const uint8_t kBitmapFont8x8[256 * 8] = {";
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", bitmap[i]);
        out << (i % 8 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n\n";
    out << "const StrokeFont kSmallStrokeFont = {kSmallGlyphs, kSmallUserGlyphs, kSmallPoints, "
        << small.cellTop << ", " << small.baseline << "};\n";
    out << "const StrokeFont kTriplexStrokeFont = {kTriplexGlyphs, kTriplexUserGlyphs, "
           "kTriplexPoints, "
        << triplex.cellTop << ", " << triplex.baseline << "};\n";
    out << "\n}  // namespace gfx\n";

    std::ofstream file(argv[1]);
    file << out.str();
    if (!file) {
        std::cerr << "hanvelo_font_converter: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
