// Pieces of ink on a picture of the screen: for the tests that check where texts and tone marks
// stand. A picture is a row-major vector of kScreenWidth columns, 1 where something is drawn.
#pragma once

#include <cstdint>
#include <vector>

struct InkPiece {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    std::vector<int> pixels;  // indices into the picture
};

// The 8-connected pieces of the set pixels.
std::vector<InkPiece> inkPieces(const std::vector<uint8_t>& set);

// Whether a pixel of `others` lies on or next to (the eight neighbours) a pixel of the piece.
bool touches(const InkPiece& piece, const std::vector<uint8_t>& others);
