// PNG output of the frame buffer: an 8-bit palette image, each pixel enlarged to a crisp
// scale x scale square.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

bool writeFramePng(const std::string& path, int scale) {
    scale = std::clamp(scale, 1, 16);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = kScreenWidth * scale, height = kScreenHeight * scale;
    std::vector<png_byte> row(static_cast<size_t>(width));
    const uint8_t* frame = frameBuffer();
    // libpng reports errors by jumping back here; nothing below owns resources that the jump
    // would leak except what png_destroy_write_struct and the file's owner release.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* src = frame + y * kScreenWidth;
        for (int x = 0; x < width; ++x) row[x] = static_cast<png_byte>(src[x / scale] & 15);
        for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fflush(file.get());
    return std::ferror(file.get()) == 0;
}
