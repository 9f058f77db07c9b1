// Review pictures for people checking the data set: a contact sheet per lesson (both forms of
// every character, strokes in colours, path points and stroke numbers drawn over the bitmaps)
// and the pictures that the title screen and the introduction pages take from fixed records of
// the traditional stroke file, with their arrows.
#include <png.h>

#include <cstdio>
#include <memory>

#include "chardata.h"

namespace chardata {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{200, 200, 200}, kRed{255, 85, 85},
    kBlue{85, 85, 255}, kPaper{245, 245, 235};
// Indexed by stroke number modulo the twelve entries, so stroke 12 has the colour of stroke 0
// again.
constexpr Rgb kStrokeColours[] = {{230, 25, 75},  {60, 180, 75},  {0, 130, 200},  {245, 130, 48},
                                  {145, 30, 180}, {70, 200, 200}, {240, 50, 230}, {150, 150, 0},
                                  {0, 128, 128},  {170, 110, 40}, {128, 0, 0},    {0, 0, 128}};

// 3 x 5 digits, one row of three bits per entry, top row first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Pixels are kept row by row from the top left. The drawing methods all end in set(), and later
// drawing covers earlier, so the order of calls decides what stays visible until save() writes the
// result.
class Picture {
  public:
    Picture(int width, int height, Rgb fill)
        : w_(width), h_(height), pixels_(width * height, fill) {}

    // Points outside the picture are dropped, so shapes may run over the edge without a check by
    // the caller.
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) pixels_[y * w_ + x] = c;
    }
    void box(int x, int y, int w, int h, Rgb c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) set(x + i, y + j, c);
    }
    void line(int x0, int y0, int x1, int y1, Rgb c) {
        // One step per pixel of the longer axis leaves no gaps. From (0,0) to (4,2) n is 4 and y
        // runs 0, 0, 1, 1, 2. For a single point n is 0; the tests below then avoid a division by
        // zero and one pixel is set.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int k = 0; k <= n; ++k) {
            set(x0 + (n ? (x1 - x0) * k / n : 0), y0 + (n ? (y1 - y0) * k / n : 0), c);
        }
    }
    // A digit is 3 columns wide and the next starts 4 columns on, so at scale 2 digits are 6 by 10
    // pixels and 8 apart. The value must not be negative, as a minus sign would index outside
    // kDigits.
    void number(int x, int y, int value, int scale, Rgb c) {
        const std::string text = std::to_string(value);
        for (std::size_t d = 0; d < text.size(); ++d) {
            const auto& glyph = kDigits[text[d] - '0'];
            // The highest of the three bits is the left column: a row of 6 sets the left and
            // middle cells.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph[row] & (4 >> col))
                        box(x + (static_cast<int>(d) * 4 + col) * scale, y + row * scale, scale,
                            scale, c);
        }
    }
    void save(const std::string& path) const {
        // The pointer closes the file on each way out, including the exceptions below.
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
        if (!file) throw BuildError(path + ": cannot be written");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here, where setjmp then returns nonzero. It has
        // to be set before the writing calls, or an error in them would have no place to return
        // to.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            throw BuildError(path + ": PNG error");
        }
        png_init_io(png, file.get());
        // The header must be complete before png_write_info, and h_ rows must follow, top row
        // first, before png_write_end.
        png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<uint8_t> row(3 * w_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Rgb c = pixels_[y * w_ + x];
                row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }

  private:
    int w_, h_;
    std::vector<Rgb> pixels_;
};

// One character at `scale` pixels a cell: strokes in colours, then paths and stroke numbers.
void drawGlyph(Picture& pic, int x0, int y0, int scale, const Glyph& glyph) {
    // All bitmaps are drawn before the first path, otherwise the cells of a later stroke would
    // cover the points and numbers of an earlier one.
    pic.box(x0, y0, 64 * scale, 64 * scale, kWhite);
    for (std::size_t k = 0; k < glyph.strokes.size(); ++k) {
        const Rgb colour = kStrokeColours[k % std::size(kStrokeColours)];
        // One third colour and two thirds white, so that the path in full colour stands out: 230,
        // 25, 75 becomes 246, 178, 195.
        const Rgb light{static_cast<uint8_t>((colour.r + 2 * 255) / 3),
                        static_cast<uint8_t>((colour.g + 2 * 255) / 3),
                        static_cast<uint8_t>((colour.b + 2 * 255) / 3)};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (strokeCell(glyph.strokes[k].bitmap, x, y))
                    pic.box(x0 + x * scale, y0 + y * scale, scale, scale, light);
    }
    // Turns a path point in cells into the middle pixel of its cell. With x0 8 and scale 3, cell
    // 10 gives 8 + 30 + 1 = 39.
    auto centre = [&](const std::array<int, 2>& p, int axis) {
        return (axis ? y0 : x0) + p[axis] * scale + scale / 2;
    };
    for (std::size_t k = 0; k < glyph.strokes.size(); ++k) {
        const Rgb colour = kStrokeColours[k % std::size(kStrokeColours)];
        const auto& path = glyph.strokes[k].path;
        // Written as i + 1 < size because size - 1 would wrap around for an empty path.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            pic.line(centre(path[i], 0), centre(path[i], 1), centre(path[i + 1], 0),
                     centre(path[i + 1], 1), colour);
        }
        for (std::size_t i = 0; i < path.size(); ++i) {
            // The start of the stroke is a larger black square, which shows the direction of the
            // path; the other points have the stroke's colour.
            const int size = i == 0 ? 5 : 3;
            pic.box(centre(path[i], 0) - size / 2, centre(path[i], 1) - size / 2, size, size,
                    i == 0 ? kBlack : colour);
        }
        // Strokes are numbered from 0, as in the panels below. The offset of 3 clears the start
        // square, which reaches 2 pixels from its centre.
        if (!path.empty())
            pic.number(centre(path[0], 0) + 3, centre(path[0], 1) + 3, static_cast<int>(k), 1,
                       kBlack);
    }
}

// The records of the traditional file, decoded as the program decodes them.
Glyph strokesAt(const std::vector<uint8_t>& file, int record, int count) {
    Glyph glyph;
    for (int k = 0; k < count; ++k) {
        Stroke stroke;
        const std::size_t at = static_cast<std::size_t>(record + k) * kStrokeRecordSize;
        // A record beyond the end of the file is not decoded, but its stroke is still added. The
        // glyph so has count strokes whatever the file's length, and stroke k belongs to record +
        // k.
        if (at + kStrokeRecordSize <= file.size()) {
            decodeStrokeRecord(&file[at], stroke.bitmap);
            for (int i = 0; i < pathPointCount(stroke.bitmap); ++i)
                stroke.path.push_back({stroke.bitmap.pathX[i], stroke.bitmap.pathY[i]});
        }
        glyph.strokes.push_back(stroke);
    }
    return glyph;
}

enum class Arrow { Right, Down, UpRight, DownRight };

// The position is in cells of the 64 x 64 interior, without the frame.
struct ArrowMark {
    Arrow kind;
    int x, y;
    Rgb colour;
};

// The entries of shown are offsets from record and must be below count, because drawPanels indexes
// the strokes with them unchecked. Record 6 with {0, 1} shows records 6 and 7.
struct Panel {
    int record, count;
    std::vector<int> shown;
    std::vector<ArrowMark> arrows;
};

// The arrow shapes of the introduction pages, tip at interior point (x, y).
void drawArrow(Picture& pic, int px, int py, int scale, const ArrowMark& a) {
    auto put = [&](int x, int y) {
        pic.box(px + x * scale, py + y * scale, scale, scale, a.colour);
    };
    const int x = a.x, y = a.y;
    switch (a.kind) {
        case Arrow::Right:
            // The shaft runs back from the tip: a tip at (25, 7) fills x 17 to 25 in row 7. The
            // head adds two cells on either side.
            for (int i = 0; i <= 8; ++i) put(x - i, y);
            put(x - 1, y + 1), put(x - 1, y - 1), put(x - 2, y + 2), put(x - 2, y - 2);
            break;
        case Arrow::Down:
            for (int i = 0; i <= 8; ++i) put(x, y - i);
            put(x - 1, y - 1), put(x + 1, y - 1), put(x - 2, y - 2), put(x + 2, y - 2);
            break;
        case Arrow::UpRight:
            // y grows downwards, so the shaft comes from the lower left. The head runs three cells
            // left of the tip and three below it.
            for (int i = 0; i <= 6; ++i) put(x - i, y + i);
            put(x - 1, y), put(x - 2, y), put(x - 3, y), put(x, y + 1), put(x, y + 2),
                put(x, y + 3);
            break;
        case Arrow::DownRight:
            for (int i = 0; i <= 6; ++i) put(x - i, y - i);
            put(x - 1, y), put(x - 2, y), put(x - 3, y), put(x, y - 1), put(x, y - 2),
                put(x, y - 3);
            break;
    }
}

void drawPanels(const std::string& path, const std::vector<uint8_t>& file,
                const std::vector<Panel>& panels) {
    // A panel is 64 cells plus a frame of one cell on each side, 264 pixels. The last 12 pixels of
    // the height make room for the record number; three panels give a picture of 840 by 300.
    constexpr int kScale = 4, kSize = 66 * kScale, kGap = 12;
    Picture pic(static_cast<int>(panels.size()) * (kSize + kGap) + kGap, kSize + 2 * kGap + 12,
                kPaper);
    for (std::size_t n = 0; n < panels.size(); ++n) {
        const Panel& p = panels[n];
        const int px = kGap + static_cast<int>(n) * (kSize + kGap), py = kGap;
        // The white square leaves a black frame one cell wide.
        pic.box(px, py, kSize, kSize, kBlack);
        pic.box(px + kScale, py + kScale, 64 * kScale, 64 * kScale, kWhite);
        const Glyph glyph = strokesAt(file, p.record, p.count);
        for (int k : p.shown) {
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (strokeCell(glyph.strokes[k].bitmap, x, y))
                        pic.box(px + (1 + x) * kScale, py + (1 + y) * kScale, kScale, kScale,
                                kBlack);
        }
        for (const auto& a : p.arrows) drawArrow(pic, px + kScale, py + kScale, kScale, a);
        // Faint grid every 8 cells to read positions off the picture.
        for (int g = 8; g < 64; g += 8) {
            // Every second pixel is set, which makes the lines dotted. They are drawn after the
            // strokes and arrows and so stay visible on top of them.
            for (int t = 0; t < 64 * kScale; t += 2) {
                pic.set(px + kScale + g * kScale, py + kScale + t, kGrey);
                pic.set(px + kScale + t, py + kScale + g * kScale, kGrey);
            }
        }
        pic.number(px, py + kSize + 3, p.record, 2, kBlack);
    }
    pic.save(path);
}

}  // namespace

void writeContactSheets(const std::string& dir, const std::vector<Entry>& entries,
                        StrokeData& strokes) {
    constexpr int kScale = 3, kTile = 64 * kScale, kGap = 8, kPerRow = 3;
    for (std::size_t first = 0; first < entries.size(); first += kLessonSize) {
        // Rounds up, so that an incomplete row gets its space: 10 characters at 3 per row need (10
        // + 2) / 3 = 4 rows. The size follows from a full lesson, and a short last one leaves bare
        // paper.
        const int rows = (kLessonSize + kPerRow - 1) / kPerRow;
        Picture pic(kPerRow * (2 * kTile + 3 * kGap) + kGap, rows * (kTile + 3 * kGap) + kGap,
                    kPaper);
        for (int i = 0; i < kLessonSize && first + i < entries.size(); ++i) {
            const Entry& e = entries[first + i];
            // A place holds two tiles of 192 pixels and 24 of gaps, so columns are 408 apart and
            // rows 216. Character 4 is in column 1 of row 1, at (416, 224).
            const int x = kGap + (i % kPerRow) * (2 * kTile + 3 * kGap),
                      y = kGap + (i / kPerRow) * (kTile + 3 * kGap);
            drawGlyph(pic, x, y, kScale, strokes.glyph(e.traditional));
            if (e.simplified) {
                drawGlyph(pic, x + kTile + kGap / 2, y, kScale, strokes.glyph(e.simplified));
            } else {
                // A grey tile marks a character without a simplified form.
                pic.box(x + kTile + kGap / 2, y, kTile, kTile, kGrey);
            }
            pic.number(x, y + kTile + 3, e.record, 2, kBlack);
        }
        char name[32];
        // Lessons count from 1 in the names, giving lesson01.png for the first. The slash is part
        // of the name, so dir is passed without one at its end.
        std::snprintf(name, sizeof name, "/lesson%02zu.png", first / kLessonSize + 1);
        pic.save(dir + name);
    }
}

// The records are read by number, with no check of which character they hold. If the layout of the
// traditional file changes, the numbers here must change with it.
void writeIntroPictures(const std::string& dir, const std::vector<uint8_t>& file) {
    // Lists the first n strokes: all(3) is 0, 1, 2.
    auto all = [](int n) {
        std::vector<int> v;
        for (int k = 0; k < n; ++k) v.push_back(k);
        return v;
    };
    const Rgb red = kRed, blue = kBlue;
    drawPanels(dir + "/title.png", file,
               {{16, 4, all(4), {}}, {1057, 4, all(4), {}}, {628, 6, all(6), {}}});
    drawPanels(dir + "/intro1.png", file,
               {{6, 3, {0}, {}},
                {6, 3, {0, 1}, {}},
                {6, 3, all(3), {}},
                {60, 5, {0, 1}, {}},
                {60, 5, all(5), {}}});
    // Neighbouring panels with the same record show stages of one drawing: the second adds stroke
    // 7, which is record 37, to the seven before it.
    drawPanels(dir + "/intro2.png", file,
               {{30, 8, all(7), {}},
                {30, 8, all(8), {}},
                {328, 2, {0}, {}},
                {328, 2, all(2), {}},
                {737, 3, {0}, {}},
                {737, 3, all(3), {}},
                {467, 6, {0, 1}, {}},
                {467, 6, all(5), {}},
                {467, 6, all(6), {}}});
    // Single strokes out of longer runs: stroke 13 of the run at 723 is record 736, its last.
    drawPanels(dir + "/intro3a.png", file,
               {{723, 14, {13}, {}},
                {3, 1, {0}, {}},
                {16, 4, {3}, {}},
                {12, 4, {1}, {}},
                {54, 2, {1}, {}},
                {69, 4, {1}, {}}});
    drawPanels(dir + "/intro3b.png", file,
               {{634, 16, {12}, {{Arrow::UpRight, 46, 29, red}}},
                {737, 3, {0}, {{Arrow::DownRight, 28, 44, red}}},
                {209, 8, {2}, {{Arrow::UpRight, 49, 27, red}, {Arrow::DownRight, 46, 48, red}}},
                {594, 3, {0}, {{Arrow::Right, 16, 41, red}}},
                {27, 3, {2}, {{Arrow::DownRight, 52, 48, red}}}});
    // Where a panel has two arrows, the later one in the list covers the earlier where they cross.
    drawPanels(dir + "/intro4.png", file,
               {{16, 4, {3}, {{Arrow::Right, 25, 7, red}}},
                {12, 4, {1}, {{Arrow::Down, 6, 43, blue}}},
                {54, 2, {1}, {{Arrow::Right, 42, 53, red}, {Arrow::Down, 61, 50, blue}}},
                {69, 4, {1}, {{Arrow::Down, 5, 47, red}, {Arrow::Right, 21, 30, blue}}},
                {737, 3, {0}, {{Arrow::Right, 26, 9, red}, {Arrow::Right, 20, 47, blue}}}});
}

}  // namespace chardata
