/*
 * Shows a text in a window of its own and blocks until the user dismisses it. The text is cut into
 * lines, the longest line and the line count fix the window's size, and an event loop then draws
 * the lines dot by dot. The whole text is drawn again before each wait, so a window that was
 * covered is restored by the next event.
 */
#include "platform/sdl/message_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/fonts.h"

namespace {
constexpr int kGlyph = 8;        // the console font's cell, in font pixels
constexpr int kMarginCells = 2;  // blank cells around the text
constexpr int kMaxWidth = 1000;  // the window at 2x scale only while it stays this narrow

// The views point into text, which must outlive them. Line ends at the end are dropped, empty
// lines inside are kept, and an empty text still gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void drawText(SDL_Surface* s, const std::vector<std::string_view>& lines, int scale) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    const Uint32 ink = SDL_MapRGB(s->format, 0, 0, 0);
    const int cell = kGlyph * scale;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t col = 0; col < lines[row].size(); ++col) {
            const auto code = static_cast<unsigned char>(lines[row][col]);
            // Eight bytes per character, one for each row from the top; code is unsigned so that
            // characters from 128 up index forwards.
            const uint8_t* glyph = &gfx::kBitmapFont8x8[code * kGlyph];
            for (int gy = 0; gy < kGlyph; ++gy) {
                for (int gx = 0; gx < kGlyph; ++gx) {
                    // The highest bit is the leftmost dot.
                    if ((glyph[gy] & (0x80 >> gx)) == 0) continue;
                    SDL_Rect dot{(kMarginCells + static_cast<int>(col)) * cell + gx * scale,
                                 (kMarginCells + static_cast<int>(row)) * cell + gy * scale, scale,
                                 scale};
                    SDL_FillRect(s, &dot, ink);
                }
            }
        }
    }
}
}  // namespace

bool showMessageWindow(std::string_view cp437Text) {
    const std::vector<std::string_view> lines = splitLines(cp437Text);
    std::size_t columns = 1;
    for (std::string_view line : lines) columns = std::max(columns, line.size());
    const int cellsWide = static_cast<int>(columns) + 2 * kMarginCells;
    const int cellsHigh = static_cast<int>(lines.size()) + 2 * kMarginCells;
    // 58 columns make 62 cells, 992 pixels at 2x, and still fit; 59 make 1008 and drop to 1x.
    const int scale = cellsWide * kGlyph * 2 <= kMaxWidth ? 2 : 1;

    // SDL counts these calls, so every return after this one needs its own SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // A driver that shows nothing on a screen would leave the learner waiting for nothing.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_Window* window =
        SDL_CreateWindow("HANVELO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         cellsWide * kGlyph * scale, cellsHigh * kGlyph * scale, 0);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    bool done = false;
    while (!done) {
        // Fetched anew each time round, since SDL may invalidate a window's surface.
        if (SDL_Surface* surface = SDL_GetWindowSurface(window); surface != nullptr) {
            drawText(surface, lines, scale);
            SDL_UpdateWindowSurface(window);
        }
        SDL_Event e;
        // 0 means that waiting failed; the window is then closed and still counts as shown.
        if (SDL_WaitEvent(&e) == 0) break;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONUP:
                done = true;
                break;
            case SDL_WINDOWEVENT:
                done = e.window.event == SDL_WINDOWEVENT_CLOSE;
                break;
            default:
                break;
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}
