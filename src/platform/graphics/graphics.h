// The graphics kit: a 640 x 480 frame buffer of palette indices (0 ... 15) and the drawing
// operations every screen uses. All drawing clips to the screen; no coordinate, however wild,
// writes outside the buffer.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Result codes of graphresult().
constexpr int grOk = 0;
constexpr int grNotDetected = -2;

// Driver and mode passed to initgraph() at start.
constexpr int VGA = 9;
constexpr int VGAHI = 2;

// The 16 standard palette colours.
enum Colour : int {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHTGRAY = 7,
    DARKGRAY = 8,
    LIGHTBLUE = 9,
    LIGHTGREEN = 10,
    LIGHTCYAN = 11,
    LIGHTRED = 12,
    LIGHTMAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

// Fonts, text direction, fill and line styles, put operation.
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int SANS_SERIF_FONT = 3;
constexpr int HORIZ_DIR = 0;
constexpr int USER_CHAR_SIZE = 0;
constexpr int SOLID_FILL = 1;
constexpr int SOLID_LINE = 0;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;
constexpr int COPY_PUT = 0;

struct Rgb {
    uint8_t r, g, b;
};
// The standard EGA/VGA colours, for display and PNG output.
extern const Rgb kPalette[16];

// Start and stop. initgraph opens the display through the host; on failure graphresult()
// reports the error and grapherrormsg() gives its text (with the host's reason).
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
void closegraph();

// Colour and styles.
void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
void setlinestyle(int style, unsigned pattern, int thickness);

// Shapes.
void bar(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void line(int x1, int y1, int x2, int y2);
void circle(int x, int y, int radius);
void floodfill(int x, int y, int border);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);

// Image blocks: a small header (width, height) and one byte a pixel.
unsigned imagesize(int x1, int y1, int x2, int y2);
void getimage(int x1, int y1, int x2, int y2, void* block);
void putimage(int x, int y, const void* block, int op);

// Text. Strings are code page 437 bytes; the text's top-left corner is at (x, y).
void settextstyle(int font, int direction, int size);
void setusercharsize(int multX, int divX, int multY, int divY);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
// The box the ink of text covers when it is drawn at (0, 0) in the current style, corners
// included; false, and the box untouched, for a text without ink. Beyond the DOS kit's
// operations: the readings set a tone mark over the middle of the letter that carries it.
bool textinkbox(const char* text, int& left, int& top, int& right, int& bottom);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

// The frame buffer itself, row after row, one palette index a pixel. frameVersion() changes
// whenever a drawing operation touched the buffer, so hosts know when to present.
const uint8_t* frameBuffer();
uint32_t frameVersion();

// Writes the frame buffer as a PNG, each pixel scaled to scale x scale. Returns false when the
// file could not be written.
bool writeFramePng(const std::string& path, int scale = 1);
