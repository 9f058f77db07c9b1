// hanvelo_icon <traditional stroke file> <output PNG> <size>
// hanvelo_icon --source <traditional stroke file> <output C++ source> <size>
//
// Draws the program's icon, the character 中 from our own stroke data (records 16 to 19 of the
// traditional stroke file): black strokes on a white tile with a red frame, as a size x size
// PNG or as a compiled-in RGBA table for the window's icon. Each size is drawn for itself:
// from 48 px up the filled stroke shapes, smoothed; from 24 px the shapes in whole pixels;
// below that the strokes' centre lines, one pixel wide on whole-pixel positions, so that the
// character stays crisp and legible at 16 px.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/records.h"

namespace {
constexpr int kFirstRecord = 16;
constexpr int kStrokes = 4;
constexpr int kGrid = 64;            // cells of the stroke bitmaps and paths
constexpr int kSmallestFilled = 24;  // from this size on, the filled shapes are drawn ...
constexpr int kSmallestShaped = 48;  // ... and from this size on, smoothed
constexpr double kCrispInk = 0.3;    // coverage that makes a pixel of a crisp shape ink
constexpr int kSubSamples = 4;       // per pixel and axis, for the smoothed shapes

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kInk{0, 0, 0, 255};
constexpr Rgba kPaper{255, 255, 255, 255};
constexpr Rgba kFrameColour{192, 0, 0, 255};

struct Point {
    double x, y;
};

bool loadStrokes(const char* path, std::vector<StrokeRecord>& strokes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(kFirstRecord) * kStrokeRecordSize);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(kStrokes) * kStrokeRecordSize);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        return false;
    }
    strokes.resize(kStrokes);
    for (int k = 0; k < kStrokes; ++k)
        decodeStrokeRecord(bytes.data() + k * kStrokeRecordSize, strokes[k]);
    return true;
}

// How the grid lands on the tile: the character's ink box, centred in the space inside the
// frame and a margin, scaled alike on both axes.
struct Placement {
    double scale = 1, left = 0, top = 0;  // tile pixel = left + cell * scale
    int frame = 1;

    Point onTile(double cx, double cy) const { return {left + cx * scale, top + cy * scale}; }
    Point onGrid(double px, double py) const { return {(px - left) / scale, (py - top) / scale}; }
};

Placement place(const std::vector<StrokeRecord>& strokes, int size) {
    int x0 = kGrid, y0 = kGrid, x1 = -1, y1 = -1;
    for (const StrokeRecord& s : strokes) {
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                if (!strokeCell(s, x, y)) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = kGrid;
    Placement p;
    p.frame = std::max(1, static_cast<int>(std::lround(size / 42.0)));
    const int margin = std::max(1, size / 12);
    const double room = size - 2.0 * (p.frame + margin);
    p.scale = room / std::max(x1 - x0, y1 - y0);
    p.left = (size - (x1 - x0) * p.scale) / 2 - x0 * p.scale;
    p.top = (size - (y1 - y0) * p.scale) / 2 - y0 * p.scale;
    return p;
}

// Douglas-Peucker: the points of the line that matter at the given tolerance, so that a stroke
// the data slightly bends does not become a staircase of single pixels.
void simplify(const std::vector<Point>& in, std::size_t a, std::size_t b, double tolerance,
              std::vector<Point>& out) {
    double worst = 0;
    std::size_t at = a;
    const double dx = in[b].x - in[a].x, dy = in[b].y - in[a].y;
    const double length = std::max(std::hypot(dx, dy), 1e-9);
    for (std::size_t i = a + 1; i < b; ++i) {
        const double d = std::fabs(dy * (in[i].x - in[a].x) - dx * (in[i].y - in[a].y)) / length;
        if (d > worst) worst = d, at = i;
    }
    if (worst > tolerance) {
        simplify(in, a, at, tolerance, out);
        simplify(in, at, b, tolerance, out);
    } else {
        out.push_back(in[b]);
    }
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Ink coverage 0 ... 1 of every pixel of the tile.
std::vector<double> inkOf(const std::vector<StrokeRecord>& strokes, int size, const Placement& p) {
    std::vector<double> ink(static_cast<std::size_t>(size) * size, 0.0);
    if (size >= kSmallestFilled) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSubSamples; ++sy) {
                    for (int sx = 0; sx < kSubSamples; ++sx) {
                        const Point g =
                            p.onGrid(x + (sx + 0.5) / kSubSamples, y + (sy + 0.5) / kSubSamples);
                        const int cx = static_cast<int>(std::floor(g.x));
                        const int cy = static_cast<int>(std::floor(g.y));
                        for (const StrokeRecord& s : strokes) {
                            if (strokeCell(s, cx, cy)) {
                                ++hits;
                                break;
                            }
                        }
                    }
                }
                ink[y * size + x] = hits / double(kSubSamples * kSubSamples);
            }
        }
        // Below the smoothed sizes every pixel is ink or paper: grey edges only blur them.
        if (size < kSmallestShaped) {
            for (double& v : ink) v = v >= kCrispInk ? 1.0 : 0.0;
        }
        return ink;
    }
    // Centre lines: points snapped to pixel centres, a pen of one pixel.
    constexpr double pen = 1;
    for (const StrokeRecord& s : strokes) {
        std::vector<Point> path;
        for (int i = 0; i < pathPointCount(s); ++i) {
            const Point t = p.onTile(s.pathX[i] + 0.5, s.pathY[i] + 0.5);
            path.push_back({std::floor(t.x) + 0.5, std::floor(t.y) + 0.5});
        }
        if (path.empty()) continue;
        std::vector<Point> line{path.front()};
        if (path.size() > 1) simplify(path, 0, path.size() - 1, 1.0, line);
        if (line.size() == 1) line.push_back(line.front());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    if (distanceToSegment({x + 0.5, y + 0.5}, line[i], line[i + 1]) <
                        pen / 2 + 0.01) {
                        ink[y * size + x] = 1.0;
                    }
                }
            }
        }
    }
    return ink;
}

std::vector<Rgba> drawIcon(const std::vector<StrokeRecord>& strokes, int size) {
    const Placement p = place(strokes, size);
    const std::vector<double> ink = inkOf(strokes, size, p);
    std::vector<Rgba> pixels(static_cast<std::size_t>(size) * size, kPaper);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba& px = pixels[y * size + x];
            const bool frame =
                x < p.frame || y < p.frame || x >= size - p.frame || y >= size - p.frame;
            if (frame) px = kFrameColour;
            const double a = ink[y * size + x];
            for (int c = 0; c < 3; ++c) {
                px[c] = static_cast<uint8_t>(std::lround(px[c] * (1 - a) + kInk[c] * a));
            }
        }
    }
    return pixels;
}

bool writePng(const char* path, const std::vector<Rgba>& pixels, int size) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) {
            png_write_row(png, const_cast<png_bytep>(pixels[y * size].data()));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}

bool writeSource(const char* path, const std::vector<Rgba>& pixels, int size) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "// Generated by hanvelo_icon from the stroke data: the window's icon.\n"
                 "#include \"shell/window_icon.h\"\n\n"
                 "const int kWindowIconSize = %d;\n"
                 "const uint8_t kWindowIconPixels[%d * %d * 4] = {\n",
                 size, size, size);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgba& px = pixels[i];
        std::fprintf(out, "%u,%u,%u,%u,%s", px[0], px[1], px[2], px[3], i % 8 == 7 ? "\n" : "");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    const bool source = argc == 5 && std::string(argv[1]) == "--source";
    const int first = source ? 2 : 1;
    const int size = argc == first + 3 ? std::atoi(argv[first + 2]) : 0;
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "usage: %s [--source] <TESSAVIR.CHR> <output> <size 8...1024>\n",
                     argv[0]);
        return 2;
    }
    std::vector<StrokeRecord> strokes;
    if (!loadStrokes(argv[first], strokes)) {
        std::fprintf(stderr, "hanvelo_icon: cannot read the strokes of 中 from %s\n", argv[first]);
        return 1;
    }
    const std::vector<Rgba> pixels = drawIcon(strokes, size);
    const char* output = argv[first + 1];
    if (!(source ? writeSource(output, pixels, size) : writePng(output, pixels, size))) {
        std::fprintf(stderr, "hanvelo_icon: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
