// The sheets' font: two TrueType faces (regular and bold) read from their files through
// FreeType, so the text looks the same on every machine whatever fontconfig would choose.
// Cairo embeds the glyphs used as a subset.
#pragma once

#include <cairo.h>

#include <string>

namespace sheets {

struct Fonts {
    Fonts(const std::string& regularPath, const std::string& boldPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

}  // namespace sheets
