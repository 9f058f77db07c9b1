// Stroke comparison: measures the trace of a canvas against the model stroke due next
// (StrokeBuffer slot strokesDone) and wipes the trace.
#pragma once

#include <cstdint>

class CharacterCanvas;

struct StrokeMetrics {
    float dx = 0, dy = 0, dxy = 0;
    float lengthmodel = 0, chordmodel = 0;
    float dlength = 0, ddirection = 0;
    float rms = 0, rmsv = 0;
    uint16_t cornerFlags = 0;
};

// Returns false (and changes nothing) when the canvas has no trace; otherwise measures, wipes
// the trace, empties it and returns true. A model stroke without path points cannot
// be measured: its metrics then carry lengthmodel = chordmodel = 0, which acceptStroke rejects.
bool compareStroke(CharacterCanvas& canvas, StrokeMetrics& metrics);

// The turning angles and the corner sums behind rmsv, for those who want to look inside.
struct CornerDetail {
    int traceTurn[400];
    int modelTurn[40];  // after thinning
    float S;            // sum of squared distances at the end points and the corners
    int K;              // number of terms in S
};

// The measuring itself, on points in canvas cells: the trace (n points, at most 400 are used)
// against the model path (m points, at most 40 are used). Returns false, leaving metrics
// untouched, when either has no point.
bool measureStroke(const int16_t* traceX, const int16_t* traceY, int n, const int16_t* modelX,
                   const int16_t* modelY, int m, StrokeMetrics& metrics,
                   CornerDetail* detail = nullptr);

// Direction in degrees 0 ... 360, counter-clockwise from straight up (up 0, left 90, down 180,
// right 270); the zero vector gives 180.
double strokeDirection(double up, double right);
