// The learner's trace on a canvas: the canvas cells it passed, in order, at most 400 of them,
// and the cell of the latest sample, from which the next sample is joined.
#pragma once

#include <cstdint>

struct TraceCell {
    int16_t x, y;
    bool operator==(const TraceCell&) const = default;
};

class Trace {
  public:
    static constexpr int kMaxPoints = 400;

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ >= kMaxPoints; }
    TraceCell point(int k) const { return {x_[k], y_[k]}; }
    // The points as two coordinate arrays, for the measuring.
    const int16_t* xs() const { return x_; }
    const int16_t* ys() const { return y_; }
    TraceCell lastCell() const { return last_; }

    // A new trace of the one cell (x, y).
    void begin(int16_t x, int16_t y) {
        count_ = 0;
        append(x, y);
        last_ = {x, y};
    }
    // Stores the cell while there is room; the cells past the 400th are not kept.
    void append(int16_t x, int16_t y) {
        if (full()) return;
        x_[count_] = x;
        y_[count_] = y;
        ++count_;
    }
    void setLastCell(int16_t x, int16_t y) { last_ = {x, y}; }
    void clear() { count_ = 0; }

  private:
    int16_t count_ = 0;
    int16_t x_[kMaxPoints] = {};
    int16_t y_[kMaxPoints] = {};
    TraceCell last_ = {0, 0};
};
