// Stroke pictures and paths from hanzi-writer-data: one JSON file per character with the
// outline of every stroke ("strokes", SVG paths) and its median ("medians", point lists), both
// in a 1024 box with y upward and the top at 900. A cell of the 64 x 64 grid is 16 x 16 units,
// row 0 at the top.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "chardata.h"

namespace chardata {

namespace {

constexpr double kUnitsPerCell = 16.0;
constexpr double kTop = 900.0;
constexpr int kSamples = 8;         // samples per cell and axis for the coverage test
constexpr int kCurveSegments = 16;  // line segments per Bézier curve
// Cells between path points. The stroke comparison measures the model's turns between points
// two apart and the trace's between cells six apart; at 4 cells the two spans come close, so
// a trace along a path finds the corners the path has (at 5, curved corners of the model
// turned more sharply than any trace along them).
constexpr double kPointSpacing = 4;
constexpr double kCornerAngle = 35;         // degrees of direction change kept as a corner
constexpr double kSimplifyTolerance = 1.0;  // cells
constexpr double kFlickLength = 2.5;        // cells: entry and exit flicks of the brush

struct Vec {
    double x, y;
};

Vec toCells(double x, double y, const Placement& placement) {
    return {x / kUnitsPerCell + placement.dx, (kTop - y) / kUnitsPerCell + placement.dy};
}

bool insideGrid(Vec v) {
    return v.x >= 0 && v.x <= 64 && v.y >= 0 && v.y <= 64;
}

// Closed polygons of an outline, in cell units.
std::vector<std::vector<Vec>> parseOutline(const std::string& svg, const Placement& placement) {
    std::vector<std::vector<Vec>> polygons;
    std::vector<Vec> current;
    Vec pen{0, 0};
    auto cells = [&](const std::array<double, 2>& p) {
        const Vec v = toCells(p[0], p[1], placement);
        if (!placement.isIdentity() && !insideGrid(v)) {
            throw BuildError("placed outside the 64 x 64 cells: an outline point at (" +
                             std::to_string(v.x) + ", " + std::to_string(v.y) + ")");
        }
        return v;
    };
    auto close = [&]() {
        if (current.size() >= 3) polygons.push_back(current);
        current.clear();
    };
    for (const OutlineCommand& command : outlineCommands(svg)) {
        if (command.op == 'M') {
            close();
            pen = cells(command.points[0]);
            current.push_back(pen);
        } else if (command.op == 'L') {
            pen = cells(command.points[0]);
            current.push_back(pen);
        } else if (command.op == 'Q') {
            const Vec c = cells(command.points[0]), end = cells(command.points[1]);
            for (int k = 1; k <= kCurveSegments; ++k) {
                const double t = static_cast<double>(k) / kCurveSegments, u = 1 - t;
                current.push_back({u * u * pen.x + 2 * u * t * c.x + t * t * end.x,
                                   u * u * pen.y + 2 * u * t * c.y + t * t * end.y});
            }
            pen = end;
        } else if (command.op == 'C') {
            const Vec c1 = cells(command.points[0]), c2 = cells(command.points[1]),
                      end = cells(command.points[2]);
            for (int k = 1; k <= kCurveSegments; ++k) {
                const double t = static_cast<double>(k) / kCurveSegments, u = 1 - t;
                current.push_back({u * u * u * pen.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                                       t * t * t * end.x,
                                   u * u * u * pen.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                       t * t * t * end.y});
            }
            pen = end;
        } else {
            close();
        }
    }
    close();
    return polygons;
}

double length(Vec a, Vec b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Indices of the vertices that a Douglas-Peucker simplification keeps.
void simplify(const std::vector<Vec>& p, std::size_t first, std::size_t last,
              std::vector<std::size_t>& kept) {
    double worst = 0;
    std::size_t at = first;
    const double dx = p[last].x - p[first].x, dy = p[last].y - p[first].y;
    const double chord = std::max(std::hypot(dx, dy), 1e-9);
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = std::abs(dx * (p[first].y - p[i].y) - dy * (p[first].x - p[i].x)) / chord;
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst > kSimplifyTolerance) {
        simplify(p, first, at, kept);
        kept.push_back(at);
        simplify(p, at, last, kept);
    }
}

double turn(Vec a, Vec b, Vec c) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return std::abs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) * 180.0 / M_PI;
}

// The point at arc length s along the polyline (cumulative lengths in cum).
Vec along(const std::vector<Vec>& p, const std::vector<double>& cum, double s) {
    auto it = std::upper_bound(cum.begin(), cum.end(), s);
    std::size_t i = it == cum.begin() ? 0 : static_cast<std::size_t>(it - cum.begin()) - 1;
    if (i + 1 >= p.size()) return p.back();
    const double span = cum[i + 1] - cum[i];
    const double t = span > 0 ? (s - cum[i]) / span : 0;
    return {p[i].x + t * (p[i + 1].x - p[i].x), p[i].y + t * (p[i + 1].y - p[i].y)};
}

int cellOf(double v) {
    return std::clamp(static_cast<int>(std::floor(v)), 0, 63);
}

// ---- Corners a trace along the median can show --------------------------------------------
//
// The judging measures the model's turns between path points two apart (and keeps only the
// strongest turn of each bend) and a trace's turns between cells six apart; a model corner of
// 60 degrees or more needs a trace turn of 60 or more near it. Where the median rounds a
// corner, a trace along it turns less than the straight pieces of the path do, so such a path
// corner is cut until it turns no more than the median lets a trace turn.

constexpr int kModelSpan = 2;
constexpr int kTraceSpan = 6;
constexpr int kCornerTurn = 60;         // a model turn the judging looks for in the trace
constexpr double kPartnerRadius = 4.0;  // cells around a model corner searched for the trace's

double judgedDirection(double dx, double dy) {
    // Degrees clockwise from straight up, as the judging measures them (y downward).
    const double up = -dy, right = dx;
    if (up == 0 && right == 0) return 180;
    const double theta = std::atan2(up, right) * 180.0 / M_PI;
    return theta >= 90 ? theta - 90 : theta + 270;
}

int judgedTurn(double before, double after) {
    int t = static_cast<int>(after - before);
    if (t > 180) t -= 360;
    if (t < -180) t += 360;
    return t;
}

template <typename P>
std::vector<int> turnsOf(const std::vector<P>& p, int span) {
    std::vector<int> turn(p.size(), 0);
    const int n = static_cast<int>(p.size());
    if (n <= 2 * span) return turn;
    std::vector<double> dir(n, 0);
    for (int k = 0; k + span < n; ++k)
        dir[k] = judgedDirection(p[k + span][0] - p[k][0], p[k + span][1] - p[k][1]);
    for (int k = span; k < n - span; ++k) turn[k] = judgedTurn(dir[k - span], dir[k]);
    return turn;
}

std::vector<int> thinnedModelTurns(const std::vector<std::array<int, 2>>& path) {
    std::vector<int> t = turnsOf(path, kModelSpan);
    const int m = static_cast<int>(t.size());
    for (int i = 2; i <= m - 4; ++i)
        if (std::abs(t[i]) < std::abs(t[i + 1])) t[i] = 0;
    for (int i = m - 3; i >= 3; --i)
        if (std::abs(t[i]) < std::abs(t[i - 1])) t[i] = 0;
    return t;
}

// The cells a pointer moved along the median records: the pointer is read every 1.5 cells
// (3 pixels of the canvas's 2-pixel cells) along each piece of the median, each reading falls
// into the cell of its pixel, and consecutive cells are joined by a line of cells stepping
// along the longer axis, as the capture joins them.
std::vector<std::array<int, 2>> medianCells(const std::vector<Vec>& p) {
    std::vector<std::array<int, 2>> readings;
    auto read = [&](double x, double y) {
        auto cell = [](double v) {
            return static_cast<int>(std::floor(static_cast<double>(std::lround(2 * v)) / 2));
        };
        readings.push_back({cell(x), cell(y)});
    };
    if (p.size() == 1) read(p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double len = length(p[i - 1], p[i]);
        for (double s = 0; s < len; s += 1.5)
            read(p[i - 1].x + (p[i].x - p[i - 1].x) * s / len,
                 p[i - 1].y + (p[i].y - p[i - 1].y) * s / len);
        if (i + 1 == p.size()) read(p[i].x, p[i].y);
    }
    std::vector<std::array<int, 2>> cells;
    for (const auto& c : readings) {
        if (cells.empty()) {
            cells.push_back(c);
            continue;
        }
        const auto last = cells.back();
        if (c == last) continue;
        const int dx = std::abs(c[0] - last[0]), dy = std::abs(c[1] - last[1]);
        const bool steep = dy > dx;
        const int dMajor = steep ? dy : dx, dMinor = steep ? dx : dy;
        const int sx = c[0] > last[0] ? 1 : -1, sy = c[1] > last[1] ? 1 : -1;
        int x = last[0], y = last[1], e = 2 * dMinor - dMajor;
        for (int k = 0; k < dMajor; ++k) {
            (steep ? y : x) += steep ? sy : sx;
            if (e >= 0) {
                (steep ? x : y) += steep ? sx : sy;
                e += 2 * (dMinor - dMajor);
            } else {
                e += 2 * dMinor;
            }
            cells.push_back({x, y});
        }
    }
    return cells;
}

// The strongest turn of sense `sense` that a trace along the median shows near `at`.
int traceTurnNear(const std::vector<std::array<int, 2>>& cells, const std::vector<int>& turns,
                  std::array<int, 2> at, int sense) {
    int best = 0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        if (std::hypot(cells[j][0] - at[0], cells[j][1] - at[1]) > kPartnerRadius) continue;
        best = std::max(best, sense * turns[j]);
    }
    return best;
}

void softenCorners(std::vector<std::array<int, 2>>& path, const std::vector<Vec>& median) {
    const auto cells = medianCells(median);
    const auto traceTurns = turnsOf(cells, kTraceSpan);
    for (int round = 0; round < 40; ++round) {
        const auto turns = thinnedModelTurns(path);
        int corner = -1;
        for (std::size_t i = 0; i < path.size() && corner < 0; ++i) {
            if (std::abs(turns[i]) < kCornerTurn) continue;
            const int sense = turns[i] > 0 ? 1 : -1;
            if (traceTurnNear(cells, traceTurns, path[i], sense) < kCornerTurn)
                corner = static_cast<int>(i);
        }
        if (corner < 0) return;
        // Cut the corner: move its point toward the middle of the chord between its
        // neighbours two apart, by the smallest step that takes the turns there below 60
        // degrees.
        const auto& a = path[std::max(0, corner - kModelSpan)];
        const auto& b = path[std::min<int>(static_cast<int>(path.size()) - 1, corner + kModelSpan)];
        const double mx = (a[0] + b[0]) / 2.0, my = (a[1] + b[1]) / 2.0;
        const auto original = path[corner];
        bool cut = false;
        for (int step = 1; step <= 10 && !cut; ++step) {
            const double t = step / 10.0;
            path[corner] = {static_cast<int>(std::lround(original[0] + t * (mx - original[0]))),
                            static_cast<int>(std::lround(original[1] + t * (my - original[1])))};
            // The bend must not simply move to a neighbour.
            const auto after = thinnedModelTurns(path);
            cut = true;
            for (int j = std::max(0, corner - kModelSpan);
                 j <= std::min<int>(static_cast<int>(path.size()) - 1, corner + kModelSpan); ++j)
                cut = cut && std::abs(after[j]) < kCornerTurn;
        }
        if (!cut) return;  // nothing more to gain; the judging decides
    }
}

}  // namespace

StrokeRecord clearedStrokeRecord() {
    StrokeRecord record;
    clearStrokeRecord(record);
    return record;
}

StrokeRecord rasterizeOutline(const std::string& svg, const Placement& placement) {
    const auto polygons = parseOutline(svg, placement);
    std::array<int, 64 * 64> covered{};
    std::vector<std::pair<double, int>> crossings;
    for (int row = 0; row < 64 * kSamples; ++row) {
        const double y = (row + 0.5) / kSamples;
        crossings.clear();
        for (const auto& poly : polygons) {
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Vec a = poly[i], b = poly[(i + 1) % poly.size()];
                if ((a.y <= y) == (b.y <= y)) continue;
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.emplace_back(x, b.y > a.y ? 1 : -1);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            if (winding == 0) continue;
            // Samples whose centre lies in [x0, x1) are inside (non-zero winding).
            const double x0 = crossings[i].first, x1 = crossings[i + 1].first;
            const int first = std::max(0, static_cast<int>(std::ceil(x0 * kSamples - 0.5)));
            const int last =
                std::min(64 * kSamples - 1, static_cast<int>(std::ceil(x1 * kSamples - 0.5)) - 1);
            for (int s = first; s <= last; ++s) ++covered[(row / kSamples) * 64 + s / kSamples];
        }
    }
    StrokeRecord bitmap = clearedStrokeRecord();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (2 * covered[y * 64 + x] >= kSamples * kSamples) setStrokeCell(bitmap, x, y);
        }
    }
    return bitmap;
}

std::vector<std::array<int, 2>> resampleMedian(const std::vector<CellPoint>& median) {
    std::vector<Vec> p;
    for (const auto& m : median) {
        if (p.empty() || length(p.back(), {m.x, m.y}) > 1e-9) p.push_back({m.x, m.y});
    }
    if (p.empty()) return {};
    std::vector<double> cum(p.size(), 0);
    for (std::size_t i = 1; i < p.size(); ++i) cum[i] = cum[i - 1] + length(p[i - 1], p[i]);

    // Corners: the vertices of the simplified median where the direction turns far enough,
    // except the little flicks with which the brush enters and leaves a stroke.
    std::vector<std::size_t> vertices{0};
    if (p.size() > 1) {
        simplify(p, 0, p.size() - 1, vertices);
        vertices.push_back(p.size() - 1);
    }
    std::vector<std::size_t> keys{0};
    for (std::size_t k = 1; k + 1 < vertices.size(); ++k) {
        const Vec a = p[vertices[k - 1]], b = p[vertices[k]], c = p[vertices[k + 1]];
        const bool flick = (k == 1 && length(a, b) < kFlickLength) ||
                           (k + 2 == vertices.size() && length(b, c) < kFlickLength);
        if (!flick && turn(a, b, c) >= kCornerAngle) keys.push_back(vertices[k]);
    }
    if (p.size() > 1) keys.push_back(p.size() - 1);

    std::vector<std::array<int, 2>> path;
    for (double spacing = kPointSpacing;; spacing += 1) {
        std::vector<Vec> points{p[0]};
        for (std::size_t k = 1; k < keys.size(); ++k) {
            const double s0 = cum[keys[k - 1]], s1 = cum[keys[k]];
            const int pieces = std::max(1, static_cast<int>(std::lround((s1 - s0) / spacing)));
            for (int j = 1; j < pieces; ++j)
                points.push_back(along(p, cum, s0 + (s1 - s0) * j / pieces));
            points.push_back(p[keys[k]]);
        }
        path.clear();
        for (const Vec& v : points) {
            const std::array<int, 2> cell{cellOf(v.x), cellOf(v.y)};
            if (path.empty() || path.back() != cell) path.push_back(cell);
        }
        if (path.size() <= 39) break;
    }
    softenCorners(path, p);
    if (path.size() == 1) {
        // A dot within one cell: the second point one cell on in the median's direction.
        const Vec d{p.back().x - p.front().x, p.back().y - p.front().y};
        auto step = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
        std::array<int, 2> next{path[0][0] + step(d.x), path[0][1] + step(d.y)};
        if (next == path[0]) next[1] += 1;
        next = {std::clamp(next[0], 0, 63), std::clamp(next[1], 0, 63)};
        if (next == path[0]) next[1] = path[0][1] - 1;
        path.push_back(next);
    }
    return path;
}

std::vector<OutlineCommand> outlineCommands(const std::string& svg) {
    std::vector<OutlineCommand> commands;
    std::istringstream in(svg);
    std::string token;
    auto number = [&]() {
        std::string t;
        if (!(in >> t)) throw BuildError("outline ends in the middle of a command");
        return std::stod(t);
    };
    while (in >> token) {
        OutlineCommand command;
        const int points = token == "M" || token == "L" ? 1
                           : token == "Q"               ? 2
                           : token == "C"               ? 3
                           : token == "Z"               ? 0
                                                        : -1;
        if (points < 0) throw BuildError("outline command \"" + token + "\" not understood");
        command.op = token[0];
        for (int k = 0; k < points; ++k) {
            const double x = number();
            command.points[k] = {x, number()};
        }
        commands.push_back(command);
    }
    return commands;
}

std::vector<std::string> StrokeData::outlines(char32_t c) const {
    const std::string path = dir_ + "/" + utf8(c) + ".json";
    std::ifstream in(path);
    if (!in) throw BuildError(utf8(c) + ": not in the stroke data (" + path + ")");
    std::vector<std::string> out;
    try {
        const auto json = nlohmann::json::parse(in);
        for (const auto& outline : json.at("strokes")) out.push_back(outline.get<std::string>());
    } catch (const nlohmann::json::exception& e) {
        throw BuildError(utf8(c) + ": unreadable stroke data " + path + ": " + e.what());
    }
    if (out.empty()) throw BuildError(utf8(c) + ": no stroke in " + path);
    return out;
}

void StrokeData::place(char32_t c, const Placement& placement) {
    if (cache_.count(c)) throw BuildError(utf8(c) + ": placed after it was drawn");
    placements_[c] = placement;
}

bool StrokeData::has(char32_t c) const {
    return std::filesystem::exists(dir_ + "/" + utf8(c) + ".json");
}

const Glyph& StrokeData::glyph(char32_t c) {
    if (auto it = cache_.find(c); it != cache_.end()) return it->second;
    const std::string path = dir_ + "/" + utf8(c) + ".json";
    std::ifstream in(path);
    if (!in) throw BuildError(utf8(c) + ": not in the stroke data (" + path + ")");
    Glyph glyph;
    glyph.character = c;
    const auto placed = placements_.find(c);
    const Placement placement = placed == placements_.end() ? Placement{} : placed->second;
    try {
        const auto json = nlohmann::json::parse(in);
        const auto& outlines = json.at("strokes");
        const auto& medians = json.at("medians");
        if (outlines.size() != medians.size() || outlines.empty()) {
            throw BuildError(utf8(c) + ": outlines and medians do not match in " + path);
        }
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            Stroke stroke;
            const std::string what = utf8(c) + " stroke " + std::to_string(k);
            for (const auto& point : medians[k]) {
                const Vec v =
                    toCells(point.at(0).get<double>(), point.at(1).get<double>(), placement);
                if (!placement.isIdentity() && !insideGrid(v))
                    throw BuildError(what + ": median placed outside the 64 x 64 cells");
                stroke.median.push_back({v.x, v.y});
            }
            if (stroke.median.empty()) throw BuildError(utf8(c) + ": empty median in " + path);
            try {
                stroke.bitmap = rasterizeOutline(outlines[k].get<std::string>(), placement);
            } catch (const BuildError& e) {
                throw BuildError(what + ": " + e.what());
            }
            // Cells the median passes through are always set, so thin strokes never vanish.
            for (std::size_t i = 0; i < stroke.median.size(); ++i) {
                const CellPoint a = stroke.median[i];
                const CellPoint b = stroke.median[i + 1 < stroke.median.size() ? i + 1 : i];
                const int steps = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * 10);
                for (int s = 0; s <= steps; ++s) {
                    const double t = static_cast<double>(s) / steps;
                    setStrokeCell(stroke.bitmap, cellOf(a.x + t * (b.x - a.x)),
                                  cellOf(a.y + t * (b.y - a.y)));
                }
            }
            stroke.path = resampleMedian(stroke.median);
            glyph.strokes.push_back(std::move(stroke));
        }
    } catch (const nlohmann::json::exception& e) {
        throw BuildError(utf8(c) + ": unreadable stroke data " + path + ": " + e.what());
    }
    return cache_.emplace(c, std::move(glyph)).first->second;
}

int StrokeData::strokeCount(char32_t c) {
    if (auto it = cache_.find(c); it != cache_.end())
        return static_cast<int>(it->second.strokes.size());
    if (auto it = counts_.find(c); it != counts_.end()) return it->second;
    // Only the count: filler candidates are looked at by the hundred, most are never drawn.
    std::ifstream in(dir_ + "/" + utf8(c) + ".json");
    if (!in) throw BuildError(utf8(c) + ": not in the stroke data");
    int count = 0;
    try {
        count = static_cast<int>(nlohmann::json::parse(in).at("strokes").size());
    } catch (const nlohmann::json::exception& e) {
        throw BuildError(utf8(c) + ": unreadable stroke data: " + e.what());
    }
    counts_.emplace(c, count);
    return count;
}

std::vector<char32_t> StrokeData::characters() const {
    std::vector<char32_t> out;
    for (const auto& file : std::filesystem::directory_iterator(dir_)) {
        const auto name = file.path().filename().string();
        if (name.size() < 6 || name.substr(name.size() - 5) != ".json") continue;
        const char32_t c = singleCharacter(name.substr(0, name.size() - 5));
        if (c >= 0x4E00 && c <= 0x9FFF) out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace chardata
