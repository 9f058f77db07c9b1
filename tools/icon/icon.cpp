// hanvelo_icon <traditional stroke file> <output PNG>
// Draws the program's icon, the character 中 from our own stroke data (records 16 to 19 of the
// traditional stroke file), as a 128 x 128 PNG: black strokes on a white tile with a red frame.
#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "data/records.h"

namespace {
constexpr int kFirstRecord = 16;
constexpr int kStrokes = 4;
constexpr int kSize = 128;
constexpr int kCellPixels = 2;  // 64 cells of 2 pixels
constexpr int kFrame = 3;

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kInk{0, 0, 0, 255};
constexpr Rgba kPaper{255, 255, 255, 255};
constexpr Rgba kFrameColour{192, 0, 0, 255};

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

bool writePng(const char* path, const std::vector<Rgba>& pixels) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSize; ++y) {
            png_write_row(png, const_cast<png_bytep>(pixels[y * kSize].data()));
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <TESSAVIR.CHR> <icon.png>\n", argv[0]);
        return 2;
    }
    std::vector<StrokeRecord> strokes;
    if (!loadStrokes(argv[1], strokes)) {
        std::fprintf(stderr, "hanvelo_icon: cannot read the strokes of 中 from %s\n", argv[1]);
        return 1;
    }
    std::vector<Rgba> pixels(kSize * kSize, kPaper);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool frame =
                x < kFrame || y < kFrame || x >= kSize - kFrame || y >= kSize - kFrame;
            bool ink = false;
            for (const StrokeRecord& s : strokes)
                ink = ink || strokeCell(s, x / kCellPixels, y / kCellPixels);
            if (frame) pixels[y * kSize + x] = kFrameColour;
            if (ink) pixels[y * kSize + x] = kInk;
        }
    }
    if (!writePng(argv[2], pixels)) {
        std::fprintf(stderr, "hanvelo_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
