// The three start-up tunes, two music strings each, and the counter that plays them in turn.
#include "music/tunes.h"

#include <cstdint>

#include "data/state.h"
#include "music/music.h"

namespace {
struct Tune {
    const char* first;
    const char* second;
};

constexpr Tune kTunes[3] = {
    {"Qm K DDDDF8F8 GaGFE8D8 D8D8FGaF G4D4 aaaGa8a8 LacaKG8F8F8 DFGaF8E8 D4D4",
     "QmK[dddcd8d8 dddca8a8 aa8cd8cb= a4D4 acdca8a8 acaGF8F8 DFGaF8E8]D4D4@ D4D4"},
    {"Q DF8F8GG bD F2GZ bb8b8b8c8d cG b3F8GZ GG8b8cZ b8c8dcZ bb8b8 c3b8G2",
     "Q bG8b8c3b8 G8F8G8b8F2 D8F8C8D8F2"},
    {"Qw cc8d8 G2 FF8D8 G2 cc8c8 d8f8d8c8 F4F8D8 G2 cG F8F8E8D8 Cc",
     "Qw Ga8G8 FF8D8 G8a8G8F8 G8F8D8D8 C24"},
};

// Long before the 16-bit counter could overflow it is brought back to its place in the cycle
// of three, so the order of the tunes goes on unchanged.
constexpr int16_t kCounterFold = 30000;
}  // namespace

void playNextStartupTune() {
    if (tuneCounter < 0 || tuneCounter >= kCounterFold) {
        tuneCounter = static_cast<int16_t>((tuneCounter % 3 + 3) % 3);
    }
    ++tuneCounter;
    const Tune& tune = kTunes[tuneCounter % 3];
    playMusic(tune.first);
    playMusic(tune.second);
}
