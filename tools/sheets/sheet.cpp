// One lesson's sheet in one script, drawn with Cairo onto its PDF surface. Lengths are in
// millimetres (the page is scaled from points once), font sizes in points.
//
// Strokes repeat across a character's block: the model, the tracing copies and the steps of
// the stroke-order strip all show them. Each stroke's outline is written into the file once
// for all of these: a chain of forms (Cairo recording surfaces, which the PDF holds as form
// XObjects), form k holding form k - 1 and stroke k in black. Step k of the strip paints form
// k - 1 in grey (black at a lower opacity, the form as one group) and stroke k red on top; the
// model paints the last form, the copies paint it lighter each. A form is named once in each
// page or form that paints it (the copies paint it through a wrapper form each), as a PDF
// resource dictionary may name a key only once.
#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "chardata.h"
#include "fonts.h"
#include "pack.h"
#include "platform/cp437.h"
#include "sheets.h"

namespace sheets {

namespace {

using chardata::OutlineCommand;
using Outline = std::vector<OutlineCommand>;

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;

// The head and the foot, from the top of the page.
constexpr double kHeadBaseline = 16.5, kHeadRule = 19.5;
constexpr double kFootRule = 282.5, kFootBaseline = 287;

// Within a block: the model cell at its top left, the texts and the strip beside it, the row
// of practice cells below.
constexpr double kModelSize = 28;
constexpr double kTextLeft = kMargin + kModelSize + 4;
constexpr double kTextWidth = kPageWidth - kMargin - kTextLeft;
constexpr double kReadingsBaseline = 4.2;
constexpr double kMeaningsBaseline = 9.3, kMeaningsLeading = 4.0;
constexpr int kMeaningLines = 2;
// The strip stands below the last line of the meanings, down to the model cell's foot.
constexpr double kStripBelowMeanings = 2.2, kStripBottom = kModelSize, kStripGap = 0.8;
constexpr double kStripMaxCell = 12;
constexpr double kPracticeTop = kModelSize + 2.4;
constexpr int kPracticeCells = 10;
constexpr double kPracticeSize = kContentWidth / kPracticeCells;

// The stroke data's 1024 box fills this share of a cell, centred.
constexpr double kGlyphShare = 0.9;
constexpr double kGlyphBox = 1024;
constexpr double kGlyphTop = 900;  // y of the box's top in the stroke data (y upward)

struct Colour {
    double r, g, b;
};
constexpr Colour kInk{0, 0, 0};
constexpr Colour kNewest{0.82, 0.08, 0.08};  // the stroke a step adds
// Opacities of the black strokes: the strokes before a step's new one, the tracing copies.
constexpr double kEarlierOpacity = 0.4;
constexpr double kCopyOpacities[] = {0.4, 0.26, 0.15};
constexpr Colour kFrame{0.45, 0.45, 0.45};
constexpr Colour kGuide{0.68, 0.68, 0.68};
constexpr Colour kLabel{0.4, 0.4, 0.4};

constexpr const char* kAcknowledgement =
    "Strichdaten: hanzi-writer-data (Make Me a Hanzi; Arphic Public License) · Lesungen "
    "geprüft mit Unicode Unihan und rime-cantonese (CC BY 4.0) · Schrift: DejaVu Sans";

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

double mm(double points) {
    return points / kPointsPerMm;
}

// ---- Characters ------------------------------------------------------------------------------

// The outline as a path in the box's units, y downward. The stroke data's points are whole
// units; the control points of the cubic curves that draw its quadratic ones are rounded to
// whole units as well (a 1024th of the cell), so the numbers in the file stay short.
void outlinePath(cairo_t* cr, const Outline& outline) {
    auto x = [](const std::array<double, 2>& p) { return p[0]; };
    auto y = [](const std::array<double, 2>& p) { return kGlyphTop - p[1]; };
    for (const OutlineCommand& c : outline) {
        const auto& p = c.points;
        if (c.op == 'M') {
            cairo_move_to(cr, x(p[0]), y(p[0]));
        } else if (c.op == 'L') {
            cairo_line_to(cr, x(p[0]), y(p[0]));
        } else if (c.op == 'Q') {
            double x0 = 0, y0 = 0;
            if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
            const double cx = x(p[0]), cy = y(p[0]), ex = x(p[1]), ey = y(p[1]);
            cairo_curve_to(
                cr, std::round(x0 + 2.0 / 3 * (cx - x0)), std::round(y0 + 2.0 / 3 * (cy - y0)),
                std::round(ex + 2.0 / 3 * (cx - ex)), std::round(ey + 2.0 / 3 * (cy - ey)), ex, ey);
        } else if (c.op == 'C') {
            cairo_curve_to(cr, x(p[0]), y(p[0]), x(p[1]), y(p[1]), x(p[2]), y(p[2]));
        } else {
            cairo_close_path(cr);
        }
    }
}

void fillStroke(cairo_t* cr, const Outline& outline, Colour colour) {
    setColour(cr, colour);
    outlinePath(cr, outline);
    cairo_fill(cr);
}

// From a cell's top-left corner and size to the box's units.
void enterCell(cairo_t* cr, double x, double y, double size) {
    const double inset = size * (1 - kGlyphShare) / 2;
    cairo_translate(cr, x + inset, y + inset);
    const double scale = size * kGlyphShare / kGlyphBox;
    cairo_scale(cr, scale, scale);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Form = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Form newForm() {
    const cairo_rectangle_t box{0, 0, kGlyphBox, kGlyphBox};
    return Form(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &box));
}

// chain[k]: strokes 0 ... k in black, each form holding the one before it.
std::vector<Form> strokeChain(const std::vector<Outline>& strokes) {
    std::vector<Form> chain;
    for (const Outline& stroke : strokes) {
        Form form = newForm();
        cairo_t* cr = cairo_create(form.get());
        if (!chain.empty()) {
            cairo_set_source_surface(cr, chain.back().get(), 0, 0);
            cairo_paint(cr);
        }
        fillStroke(cr, stroke, kInk);
        cairo_destroy(cr);
        chain.push_back(std::move(form));
    }
    return chain;
}

// A form that paints `inner` and nothing else, for a second use of it in one page.
Form wrapper(cairo_surface_t* inner) {
    Form form = newForm();
    cairo_t* cr = cairo_create(form.get());
    cairo_set_source_surface(cr, inner, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return form;
}

void paintForm(cairo_t* cr, cairo_surface_t* form, double opacity, double x, double y,
               double size) {
    cairo_save(cr);
    enterCell(cr, x, y, size);
    cairo_set_source_surface(cr, form, 0, 0);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

// ---- Cells ------------------------------------------------------------------------------------

struct Cell {
    double x, y, size;
};

// 田字格: a solid frame, the middle lines dashed. Guides first, so the frames lie on top.
void drawGrids(cairo_t* cr, const std::vector<Cell>& cells, double frameWidth) {
    cairo_save(cr);
    setColour(cr, kGuide);
    cairo_set_line_width(cr, frameWidth * 0.6);
    const double dash[] = {0.9, 0.7};
    cairo_set_dash(cr, dash, 2, 0);
    for (const Cell& c : cells) {
        cairo_move_to(cr, c.x + c.size / 2, c.y);
        cairo_rel_line_to(cr, 0, c.size);
        cairo_move_to(cr, c.x, c.y + c.size / 2);
        cairo_rel_line_to(cr, c.size, 0);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    setColour(cr, kFrame);
    cairo_set_line_width(cr, frameWidth);
    for (const Cell& c : cells) cairo_rectangle(cr, c.x, c.y, c.size, c.size);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The strip's cells: one row, or two when one would make them smaller.
std::vector<Cell> stripCells(int strokes, double top, double stripTop) {
    const double height = kStripBottom - stripTop;
    auto sizeFor = [&](int rows) {
        const int perRow = (strokes + rows - 1) / rows;
        const double byWidth = (kTextWidth + kStripGap) / perRow - kStripGap;
        const double byHeight = (height - (rows - 1) * kStripGap) / rows;
        return std::min({byWidth, byHeight, kStripMaxCell});
    };
    const int rows = sizeFor(2) > sizeFor(1) ? 2 : 1;
    const double size = sizeFor(rows);
    const int perRow = (strokes + rows - 1) / rows;
    std::vector<Cell> cells;
    for (int k = 0; k < strokes; ++k) {
        const int row = k / perRow, column = k % perRow;
        const double bottom = top + kStripBottom - (rows - 1 - row) * (size + kStripGap);
        cells.push_back({kTextLeft + column * (size + kStripGap), bottom - size, size});
    }
    return cells;
}

// ---- Text -------------------------------------------------------------------------------------

struct TextStyle {
    cairo_font_face_t* face;
    double points;
    Colour colour;
};

void selectStyle(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, style.face);
    cairo_set_font_size(cr, mm(style.points));
    setColour(cr, style.colour);
}

double textWidth(cairo_t* cr, const TextStyle& style, const std::string& text) {
    selectStyle(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

bool isCombining(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// Draws text with its baseline at y. A combining accent (m̀, n̄: letters Unicode has no
// precomposed form of) is centred over the ink of the letter before it, which Cairo's text
// calls leave to the font's default offset.
void showText(cairo_t* cr, const TextStyle& style, double x, double y, const std::string& text) {
    selectStyle(cr, style);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(font, x, y, text.data(), static_cast<int>(text.size()),
                                         &glyphs, &glyphCount, &clusters, &clusterCount,
                                         &flags) != CAIRO_STATUS_SUCCESS) {
        throw SheetError("text cannot be set: " + text);
    }
    std::size_t byte = 0;
    int glyph = 0;
    for (int k = 0; k < clusterCount; ++k) {
        std::size_t at = byte;
        const char32_t c = cp437::decodeUtf8(text, at);
        if (isCombining(c) && glyph > 0 && clusters[k].num_glyphs == 1) {
            cairo_text_extents_t base, accent;
            cairo_scaled_font_glyph_extents(font, &glyphs[glyph - 1], 1, &base);
            cairo_scaled_font_glyph_extents(font, &glyphs[glyph], 1, &accent);
            const double centre = glyphs[glyph - 1].x + base.x_bearing + base.width / 2;
            glyphs[glyph].x = centre - accent.x_bearing - accent.width / 2;
        }
        byte += static_cast<std::size_t>(clusters[k].num_bytes);
        glyph += clusters[k].num_glyphs;
    }
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs, glyphCount,
                           clusters, clusterCount, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
}

// The largest size up to style.points (in half points, down to `smallest`) at which text
// fits the width.
TextStyle fitted(cairo_t* cr, TextStyle style, const std::string& text, double width,
                 double smallest) {
    while (style.points > smallest && textWidth(cr, style, text) > width) style.points -= 0.5;
    return style;
}

// Greedy line breaking at blanks.
std::vector<std::string> wrap(cairo_t* cr, const TextStyle& style, const std::string& text,
                              double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(cr, style, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

// ---- Page parts -------------------------------------------------------------------------------

void drawHead(cairo_t* cr, const Fonts& fonts, const std::string& title) {
    showText(cr, {fonts.bold, 13, kInk}, kMargin, kHeadBaseline, title);
    setColour(cr, kFrame);
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, kMargin, kHeadRule);
    cairo_line_to(cr, kPageWidth - kMargin, kHeadRule);
    cairo_stroke(cr);
}

void drawFoot(cairo_t* cr, const Fonts& fonts, int page, int pages) {
    setColour(cr, kFrame);
    cairo_set_line_width(cr, 0.3);
    cairo_move_to(cr, kMargin, kFootRule);
    cairo_line_to(cr, kPageWidth - kMargin, kFootRule);
    cairo_stroke(cr);
    const TextStyle number{fonts.regular, 8, kInk};
    const std::string pageText = "Seite " + std::to_string(page) + " von " + std::to_string(pages);
    const double numberWidth = textWidth(cr, number, pageText);
    showText(cr, number, kPageWidth - kMargin - numberWidth, kFootBaseline, pageText);
    const double room = kContentWidth - numberWidth - 5;
    showText(cr, fitted(cr, {fonts.regular, 6.5, kLabel}, kAcknowledgement, room, 4), kMargin,
             kFootBaseline, kAcknowledgement);
}

// The readings line: "Pinyin" and the Mandarin readings, "Yale" and the Cantonese ones, the
// stroke count at the right end.
void drawReadings(cairo_t* cr, const Fonts& fonts, const SheetCharacter& c, int strokes, double y) {
    const TextStyle label{fonts.regular, 7, kLabel};
    const std::string count = std::to_string(strokes) + (strokes == 1 ? " Strich" : " Striche");
    const TextStyle countStyle{fonts.regular, 8.5, kInk};
    const double countWidth = textWidth(cr, countStyle, count);
    showText(cr, countStyle, kPageWidth - kMargin - countWidth, y, count);

    const std::string mandarin = joined(c.texts.mandarin, ", ");
    const std::string cantonese = joined(c.texts.cantonese, ", ");
    const double labelGap = 1.6, groupGap = 6;
    const double labels =
        textWidth(cr, label, "Pinyin") + textWidth(cr, label, "Yale") + 2 * labelGap + groupGap;
    const double room = kTextWidth - countWidth - 4 - labels;
    const TextStyle reading = fitted(cr, {fonts.bold, 11, kInk}, mandarin + cantonese, room, 6);
    double x = kTextLeft;
    for (const auto& [name, text] : {std::pair{"Pinyin", mandarin}, std::pair{"Yale", cantonese}}) {
        showText(cr, label, x, y, name);
        x += textWidth(cr, label, name) + labelGap;
        showText(cr, reading, x, y, text);
        x += textWidth(cr, reading, text) + groupGap;
    }
}

// Returns the number of lines.
int drawMeanings(cairo_t* cr, const Fonts& fonts, const SheetCharacter& c, double y) {
    // The separator holds to the meaning before it (a no-break space), so no line starts
    // with it.
    const std::string text = joined(c.texts.meanings, "\u00A0· ");
    TextStyle style{fonts.regular, 9, kInk};
    std::vector<std::string> lines = wrap(cr, style, text, kTextWidth);
    while (lines.size() > kMeaningLines && style.points > 6) {
        style.points -= 0.5;
        lines = wrap(cr, style, text, kTextWidth);
    }
    if (lines.size() > kMeaningLines) throw SheetError("meanings do not fit: " + text);
    for (std::size_t k = 0; k < lines.size(); ++k)
        showText(cr, style, kTextLeft, y + kMeaningsLeading * static_cast<double>(k), lines[k]);
    return static_cast<int>(lines.size());
}

void drawBlock(cairo_t* cr, const Fonts& fonts, const SheetCharacter& c, double top) {
    std::vector<Outline> strokes;
    for (const auto& svg : c.outlines) strokes.push_back(chardata::outlineCommands(svg));
    const int n = static_cast<int>(strokes.size());

    drawReadings(cr, fonts, c, n, top + kReadingsBaseline);
    const int lines = std::max(1, drawMeanings(cr, fonts, c, top + kMeaningsBaseline));
    const double stripTop =
        kMeaningsBaseline + (lines - 1) * kMeaningsLeading + kStripBelowMeanings;

    std::vector<Cell> cells{{kMargin, top, kModelSize}};
    const std::vector<Cell> strip = stripCells(n, top, stripTop);
    std::vector<Cell> practice;
    for (int k = 0; k < kPracticeCells; ++k)
        practice.push_back({kMargin + k * kPracticeSize, top + kPracticeTop, kPracticeSize});
    drawGrids(cr, cells, 0.35);
    drawGrids(cr, strip, 0.2);
    drawGrids(cr, practice, 0.35);

    const std::vector<Form> chain = strokeChain(strokes);
    cairo_surface_t* whole = chain.back().get();
    paintForm(cr, whole, 1, kMargin, top, kModelSize);
    for (int k = 0; k < n; ++k) {
        const Cell& s = strip[static_cast<std::size_t>(k)];
        if (k > 0)
            paintForm(cr, chain[static_cast<std::size_t>(k - 1)].get(), kEarlierOpacity, s.x, s.y,
                      s.size);
        cairo_save(cr);
        enterCell(cr, s.x, s.y, s.size);
        fillStroke(cr, strokes[static_cast<std::size_t>(k)], kNewest);
        cairo_restore(cr);
    }
    for (std::size_t k = 0; k < std::size(kCopyOpacities); ++k) {
        const Form copy = wrapper(whole);
        paintForm(cr, copy.get(), kCopyOpacities[k], practice[k].x, practice[k].y,
                  practice[k].size);
    }
}

std::string scriptName(Script script) {
    return script == Script::Traditional ? "traditionelle Schrift" : "vereinfachte Schrift";
}

}  // namespace

namespace {

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void writePacked(const std::string& pdf, const std::string& path) {
    std::string error;
    if (!writePackedPdf(pdf, path, error)) throw SheetError(path + ": " + error);
}

}  // namespace

int writeSheet(const std::string& path, const Fonts& fonts, int lesson, Script script,
               const std::vector<SheetCharacter>& characters, const Options& options) {
    const std::string title =
        "HANVELO – Lektion " + std::to_string(lesson) + " – " + scriptName(script);
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        appendTo, &pdf, kPageWidth * kPointsPerMm, kPageHeight * kPointsPerMm);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "HANVELO");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT,
                                   "Übungsblätter: chinesische Schriftzeichen schreiben");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                   ("HANVELO " + options.version).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, options.date.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, options.date.c_str());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);

    const int count = static_cast<int>(characters.size());
    const int pages = std::max(1, (count + kCharactersPerPage - 1) / kCharactersPerPage);
    for (int page = 0; page < pages; ++page) {
        drawHead(cr, fonts, title);
        for (int k = 0; k < kCharactersPerPage; ++k) {
            const int index = page * kCharactersPerPage + k;
            if (index >= count) break;
            drawBlock(cr, fonts, characters[static_cast<std::size_t>(index)],
                      kFirstBlock + k * kBlockPitch);
        }
        drawFoot(cr, fonts, page + 1, pages);
        cairo_show_page(cr);
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t written = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
        throw SheetError(path + ": " +
                         cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : written));
    }
    writePacked(pdf, path);
    return pages;
}

}  // namespace sheets
