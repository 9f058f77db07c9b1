/*
 * Opens two font files through FreeType and wraps each in a Cairo face, which then owns its
 * FreeType face, so dropping the last Cairo reference frees both.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "sheets.h"

namespace sheets {

namespace {

// Cairo tells user data apart by the key's address; its content is unused.
const cairo_user_data_key_t kFaceKey{};

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw SheetError("FreeType cannot be started");
        return l;
    }();
    return lib;
}

// A Cairo font face of the file's first face; the FreeType face lives as long as it does.
cairo_font_face_t* loadFace(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), 0, &face) != 0)
        throw SheetError(path + ": not a font file that FreeType reads");
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, [](void* f) {
            FT_Done_Face(static_cast<FT_Face>(f));
        }) != CAIRO_STATUS_SUCCESS) {
        // The callback was not attached, so the FreeType face is freed by hand, after the Cairo
        // face built on it.
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw SheetError(path + ": the font cannot be used");
    }
    return cairoFace;
}

}  // namespace

Fonts::Fonts(const std::string& regularPath, const std::string& boldPath)
    : regular(loadFace(regularPath)) {
    // A constructor that throws gets no destructor call, so the regular face must be released
    // here.
    try {
        bold = loadFace(boldPath);
    } catch (...) {
        cairo_font_face_destroy(regular);
        throw;
    }
}

Fonts::~Fonts() {
    cairo_font_face_destroy(regular);
    cairo_font_face_destroy(bold);
}

}  // namespace sheets
