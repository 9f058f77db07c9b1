// Pieces of ink on a picture of the screen.
#include "support/ink.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/graphics.h"

// Flood fill with an explicit list in place of recursion, so a large piece cannot exhaust the call
// stack. The scan runs row by row, so pieces come out in the order of their first pixel from the
// top left, while the pixels inside a piece stand in the order visited, unsorted.
std::vector<InkPiece> inkPieces(const std::vector<uint8_t>& set) {
    const int height = static_cast<int>(set.size()) / kScreenWidth;
    std::vector<InkPiece> found;
    std::vector<uint8_t> seen(set.size());
    for (int start = 0; start < static_cast<int>(set.size()); ++start) {
        if (!set[start] || seen[start]) continue;
        InkPiece c;
        std::vector<int> todo = {start};
        // A pixel is marked when it is queued, not when it is taken out; otherwise several
        // neighbours could queue it and it would appear twice in the piece.
        seen[start] = 1;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            c.pixels.push_back(i);
            const int x = i % kScreenWidth, y = i / kScreenWidth;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Column and row are checked before the index is formed, as column
                    // kScreenWidth of row 2 would otherwise count as column 0 of row 3.
                    if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= height) continue;
                    const int n = ny * kScreenWidth + nx;
                    if (set[n] && !seen[n]) {
                        seen[n] = 1;
                        todo.push_back(n);
                    }
                }
            }
        }
        found.push_back(std::move(c));
    }
    return found;
}

bool touches(const InkPiece& piece, const std::vector<uint8_t>& others) {
    const int height = static_cast<int>(others.size()) / kScreenWidth;
    for (int i : piece.pixels) {
        const int x = i % kScreenWidth, y = i / kScreenWidth;
        // The offsets include (0, 0), so overlapping ink counts as touching too.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= height) continue;
                if (others[ny * kScreenWidth + nx]) return true;
            }
        }
    }
    return false;
}
