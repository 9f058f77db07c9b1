// bench_title_tune_sound <recording> [sample rate] [-v]
//
// Measures the start-up tunes in a recording of the real program's speaker (SDL's disk audio
// driver: signed 16-bit little-endian mono samples, 48 000 a second unless told otherwise) against
// the schedule their notation gives: every note's pitch, length and onset, every gap and rest.
// The schedule comes from the music interpreter run on a clock that only its waits move.
// Prints one line per tune heard (with -v also one line per note) and exits with 1 when a note or
// gap is off by more than 1 ms or no complete tune was found.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/state.h"
#include "music/tunes.h"
#include "platform/host/scripted_host.h"

namespace {

struct Tone {
    double hz;
    double startMs, endMs;
    double lengthMs() const { return endMs - startMs; }
};

// The scripted host with a key test that costs no time: the clock moves by the waits alone, so
// its speaker log is the notation's schedule exactly.
class ScheduleHost : public ScriptedHost {
  public:
    bool keyWaiting() override { return false; }
};

std::vector<Tone> referenceTune(int tune) {
    ScheduleHost schedule;
    setHost(&schedule);
    tuneCounter = static_cast<int16_t>(tune + 2);  // advanced to tune + 3 before it chooses
    playNextStartupTune();
    setHost(nullptr);
    std::vector<Tone> tones;
    const auto& log = schedule.speakerLog();
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i].hz != 0)
            tones.push_back({double(log[i].hz), log[i].timeMs(), log[i + 1].timeMs()});
    }
    return tones;
}

// Sounding stretches of the recording, split where the pitch changes without a gap (the chime).
std::vector<Tone> tonesOf(const std::vector<int16_t>& s, double rate) {
    std::vector<Tone> out;
    const double msPerSample = 1000.0 / rate;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == 0) ++i;
        const std::size_t begin = i;
        while (i < s.size() && s[i] != 0) ++i;
        const std::size_t end = i;
        if (end <= begin) break;
        // Rising edges, then pieces of steady period.
        std::vector<std::size_t> edges{begin};
        for (std::size_t k = begin + 1; k < end; ++k) {
            if (s[k - 1] < 0 && s[k] > 0) edges.push_back(k);
        }
        // A pitch change inside period k: the piece before ends at edge k, the mixed period is
        // left out of both pitches.
        std::size_t pitchFrom = 0;  // first edge of the piece that its pitch is measured from
        std::size_t pieceBegin = begin;
        auto closePiece = [&](std::size_t lastEdge, std::size_t endSample) {
            double hz = 0;
            if (lastEdge > pitchFrom) {
                hz = (lastEdge - pitchFrom) * rate / double(edges[lastEdge] - edges[pitchFrom]);
            }
            out.push_back({hz, pieceBegin * msPerSample, endSample * msPerSample});
        };
        for (std::size_t k = 1; k + 1 < edges.size(); ++k) {
            const double previous = double(edges[k] - edges[k - 1]);
            const double current = double(edges[k + 1] - edges[k]);
            if (k > pitchFrom && std::abs(current - previous) > 0.08 * previous) {
                closePiece(k, edges[k]);
                pieceBegin = edges[k];
                pitchFrom = k + 1;
                ++k;
            }
        }
        closePiece(edges.size() - 1, end);
    }
    return out;
}

bool near(double hz, double want) {
    return std::abs(hz - want) <= 0.03 * want;
}

struct Measure {
    double worstLength = 0, worstGap = 0, worstOnset = 0, worstPitchHz = 0;
    double startAfterChime = 0, totalMs = 0, referenceTotalMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <recording> [sample rate]\n", argv[0]);
        return 2;
    }
    const bool verbose = std::string(argv[argc - 1]) == "-v";
    const int args = verbose ? argc - 1 : argc;
    const double rate = args > 2 ? std::stod(argv[2]) : 48000.0;
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    }
    std::printf("%s: %.1f s of sound at %.0f samples a second\n", argv[1], samples.size() / rate,
                rate);

    const std::vector<Tone> heard = tonesOf(samples, rate);
    std::vector<std::size_t> chimes;  // index of the chime's first piece
    for (std::size_t i = 0; i + 2 < heard.size(); ++i) {
        if (near(heard[i].hz, 523) && near(heard[i + 1].hz, 880) && near(heard[i + 2].hz, 1024)) {
            chimes.push_back(i);
        }
    }
    std::printf("%zu chime(s)\n", chimes.size());

    std::vector<Tone> reference[3];
    for (int t = 0; t < 3; ++t) reference[t] = referenceTune(t);

    bool failed = false, tuneZero = false;
    int complete = 0;
    for (std::size_t c = 0; c < chimes.size(); ++c) {
        const std::size_t first = chimes[c] + 3;
        const std::size_t last = c + 1 < chimes.size() ? chimes[c + 1] : heard.size();
        const std::vector<Tone> tune(heard.begin() + first, heard.begin() + last);
        int which = -1;
        for (int t = 0; t < 3 && which < 0; ++t) {
            if (tune.size() != reference[t].size()) continue;
            bool same = true;
            for (std::size_t n = 0; n < tune.size() && same; ++n)
                same = near(tune[n].hz, reference[t][n].hz);
            if (same) which = t;
        }
        if (which < 0) {
            std::printf("pass %zu: %zu tone(s) after the chime, no complete tune\n", c + 1,
                        tune.size());
            continue;
        }
        const std::vector<Tone>& ref = reference[which];
        Measure m;
        for (std::size_t n = 0; n < tune.size(); ++n) {
            m.worstLength =
                std::max(m.worstLength, std::abs(tune[n].lengthMs() - ref[n].lengthMs()));
            const double onset =
                (tune[n].startMs - tune[0].startMs) - (ref[n].startMs - ref[0].startMs);
            m.worstOnset = std::max(m.worstOnset, std::abs(onset));
            m.worstPitchHz = std::max(m.worstPitchHz, std::abs(tune[n].hz - ref[n].hz));
            if (verbose) {
                std::printf("  note %3zu: %7.2f Hz (%4.0f), %8.3f ms (%5.0f), onset %+8.3f ms\n", n,
                            tune[n].hz, ref[n].hz, tune[n].lengthMs(), ref[n].lengthMs(), onset);
            }
            if (n > 0) {
                const double gap =
                    (tune[n].startMs - tune[n - 1].endMs) - (ref[n].startMs - ref[n - 1].endMs);
                m.worstGap = std::max(m.worstGap, std::abs(gap));
            }
        }
        m.totalMs = tune.back().endMs - tune.front().startMs;
        m.referenceTotalMs = ref.back().endMs - ref.front().startMs;
        m.startAfterChime = tune.front().startMs - heard[chimes[c]].startMs;
        std::printf(
            "pass %zu: tune %d, %zu notes: length error max %.3f ms, gap/rest error max %.3f ms, "
            "onset drift max %.3f ms, sounding %.3f ms for %.3f ms written, pitch error max %.2f "
            "Hz, "
            "first note %.3f ms after the chime began (3125 written)\n",
            c + 1, which, tune.size(), m.worstLength, m.worstGap, m.worstOnset, m.totalMs,
            m.referenceTotalMs, m.worstPitchHz, m.startAfterChime);
        ++complete;
        tuneZero |= which == 0;
        failed |= m.worstLength > 1.0 || m.worstGap > 1.0;
    }
    if (complete == 0) {
        std::printf("no complete tune in the recording\n");
        return 1;
    }
    if (!tuneZero) std::printf("tune 0 was not heard\n");
    return failed ? 1 : 0;
}
