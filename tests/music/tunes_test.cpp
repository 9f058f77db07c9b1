#include "music/tunes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "sound_log.h"

namespace {

// The tunes as the learner should hear them, worked out from their notation note by note: an
// equal-tempered pitch for every note name and octave (rounded to whole hertz), and each length
// as a fraction of the whole note. Only the notation the tunes use is understood here.
class Score {
  public:
    explicit Score(const std::string& text) {
        std::vector<std::string> tokens = tokenize(text);
        std::vector<std::string> section;
        bool inSection = false;
        for (const std::string& t : tokens) {
            if (t == "[") {
                inSection = true;
                section.clear();
            } else if (t == "]") {
                inSection = false;
            } else if (t == "@") {
                for (const std::string& s : section) play(s);
            } else {
                if (inSection) section.push_back(t);
                play(t);
            }
        }
    }

    std::vector<Stretch> sound;  // as stretchesOf() reads the speaker log
    double totalMs = 0;
    int noteCount = 0;

  private:
    // A token is a note letter with its natural mark and length digits, a rest with its
    // digits, a command letter, or a section mark.
    static std::vector<std::string> tokenize(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ') continue;
            std::string t(1, c);
            if (std::isalpha(static_cast<unsigned char>(c)) && c != 'Q' && c != 'K' && c != 'L' &&
                c != 'm' && c != 'w') {
                while (i + 1 < text.size() && (text[i + 1] == '=' || std::isdigit(text[i + 1]))) {
                    t += text[++i];
                }
            }
            out.push_back(t);
        }
        return out;
    }

    void play(const std::string& t) {
        switch (t[0]) {
            case 'Q':
                bFlat_ = true;
                return;
            case 'm':
                whole_ = 2250, default_ = whole_ / 4;
                return;
            case 'w':
                whole_ = 2666, default_ = whole_ / 4;
                return;
            case 'K':
                default_ = whole_ / 16;
                return;
            case 'L':
                default_ = whole_ / 12;
                return;
            default:
                break;
        }
        const bool natural = t.size() > 1 && t[1] == '=';
        double ms = 0;
        bool anyDigit = false;
        for (char d : t) {
            if (!std::isdigit(static_cast<unsigned char>(d))) continue;
            anyDigit = true;
            const int n = d - '0';  // 2, 3 (three eighths), 4, 8
            ms += n == 3 ? whole_ * 3 / 8 : whole_ / n;
        }
        if (t[0] == 'Z') {
            add(0, anyDigit ? ms : whole_ / 4);
            return;
        }
        add(0, 5);
        add(pitch(t[0], natural), anyDigit ? ms : default_);
        ++noteCount;
    }

    int pitch(char letter, bool natural) const {
        // Semitones above A4 of A ... G in the octave that starts at A.
        static const int kOffsets[7] = {0, 2, 3, 5, 7, 8, 10};
        const bool lower = std::islower(static_cast<unsigned char>(letter));
        const int index = std::tolower(letter) - 'a';
        int semitones = kOffsets[index] - (lower ? 0 : 12);
        if (index == 1 && bFlat_ && !natural) --semitones;
        return static_cast<int>(std::lround(440.0 * std::pow(2.0, semitones / 12.0)));
    }

    void add(int hz, double ms) {
        totalMs += ms;
        if (!sound.empty() && sound.back().hz == hz) {
            sound.back().ms += ms;
        } else {
            sound.push_back({hz, ms});
        }
    }

    int whole_ = 2000;
    int default_ = 500;
    bool bFlat_ = false;
};

const char* const kTuneStrings[3][2] = {
    {"Qm K DDDDF8F8 GaGFE8D8 D8D8FGaF G4D4 aaaGa8a8 LacaKG8F8F8 DFGaF8E8 D4D4",
     "QmK[dddcd8d8 dddca8a8 aa8cd8cb= a4D4 acdca8a8 acaGF8F8 DFGaF8E8]D4D4@ D4D4"},
    {"Q DF8F8GG bD F2GZ bb8b8b8c8d cG b3F8GZ GG8b8cZ b8c8dcZ bb8b8 c3b8G2",
     "Q bG8b8c3b8 G8F8G8b8F2 D8F8C8D8F2"},
    {"Qw cc8d8 G2 FF8D8 G2 cc8c8 d8f8d8c8 F4F8D8 G2 cG F8F8E8D8 Cc",
     "Qw Ga8G8 FF8D8 G8a8G8F8 G8F8D8D8 C24"},
};

std::vector<int> pitchesOf(const std::vector<Stretch>& sound) {
    std::vector<int> out;
    for (const Stretch& s : sound) {
        if (s.hz != 0) out.push_back(s.hz);
    }
    return out;
}

class TuneTest : public MusicTest, public ::testing::WithParamInterface<int> {};

// Each tune, chosen by the counter, sounds note for note as its notation says, and lasts as long
// as its notes, gaps and rests add up to.
TEST_P(TuneTest, PlaysItsNotation) {
    const int tune = GetParam();
    tuneCounter = static_cast<int16_t>(tune + 2);  // the counter is advanced before it chooses
    playNextStartupTune();
    EXPECT_EQ(tuneCounter % 3, tune);
    expectSilentAtEnd();

    Score first(kTuneStrings[tune][0]), second(kTuneStrings[tune][1]);
    std::vector<Stretch> expected = first.sound;
    for (const Stretch& s : second.sound) {
        if (!expected.empty() && expected.back().hz == s.hz) {
            expected.back().ms += s.ms;
        } else {
            expected.push_back(s);
        }
    }
    const std::vector<Stretch> actual = stretchesOf(host.speakerLog());
    expectStretches(actual, expected);

    // Every key test between positions costs the virtual clock 10 us, nothing else may add up;
    // each byte is scanned once and replayed at most once.
    const double nominal = first.totalMs + second.totalMs;
    const double played = host.nowUs() / 1000.0;
    const double keyTests =
        2.0 * (std::strlen(kTuneStrings[tune][0]) + std::strlen(kTuneStrings[tune][1]));
    EXPECT_GE(played, nominal);
    EXPECT_LE(played - nominal, keyTests * 0.01) << "nominal " << nominal << " ms";
    RecordProperty("nominal_ms", std::to_string(nominal));
}

INSTANTIATE_TEST_SUITE_P(Tunes, TuneTest, ::testing::Values(0, 1, 2));

TEST_F(MusicTest, TuneZeroRepeatsItsMarkedStretchAndPlaysBNatural) {
    tuneCounter = 2;
    playNextStartupTune();
    const Score first(kTuneStrings[0][0]);
    std::vector<int> pitches = pitchesOf(stretchesOf(host.speakerLog()));
    ASSERT_GT(pitches.size(), static_cast<std::size_t>(first.noteCount));
    pitches.erase(pitches.begin(), pitches.begin() + first.noteCount);

    // The marked stretch of the second string, as written.
    const std::vector<int> stretch = {
        587, 587, 587, 523, 587, 587,  // dddcd8d8
        587, 587, 587, 523, 440, 440,  // dddca8a8
        440, 440, 523, 587, 523, 494,  // aa8cd8cb=
        440, 294,                      // a4D4
        440, 523, 587, 523, 440, 440,  // acdca8a8
        440, 523, 440, 392, 349, 349,  // acaGF8F8
        294, 349, 392, 440, 349, 330,  // DFGaF8E8
    };
    std::vector<int> expected = stretch;
    expected.insert(expected.end(), {294, 294});
    expected.insert(expected.end(), stretch.begin(), stretch.end());
    expected.insert(expected.end(), {294, 294});
    EXPECT_EQ(pitches, expected);
}

TEST_F(MusicTest, CounterCyclesThroughTheThreeTunes) {
    host.at(0).key('x');  // every tune ends at once
    tuneCounter = 0;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        playNextStartupTune();
        order.push_back(tuneCounter % 3);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

// Near the top of the 16-bit range the counter keeps counting in the same cycle of three and
// never turns negative.
TEST_F(MusicTest, CounterWrapKeepsTheCycle) {
    host.at(0).key('x');
    for (int start : {32765, 32766, 32767, 29999}) {
        tuneCounter = static_cast<int16_t>(start);
        for (int i = 1; i <= 6; ++i) {
            playNextStartupTune();
            ASSERT_GE(tuneCounter, 0);
            EXPECT_EQ(tuneCounter % 3, (start + i) % 3) << "start " << start << ", call " << i;
        }
    }
}

// A key in the first string ends it at its next position; the second string then returns at
// once and the key stays for the caller.
TEST_F(MusicTest, KeyDuringTheFirstStringEndsTheTune) {
    host.at(1000).key('x');
    tuneCounter = 0;  // tune 1
    playNextStartupTune();
    const auto& log = host.speakerLog();
    expectSilentAtEnd();
    const auto lastNote =
        std::find_if(log.rbegin(), log.rend(), [](const ToneEvent& e) { return e.hz != 0; });
    ASSERT_NE(lastNote, log.rend());
    EXPECT_LT(lastNote->timeMs(), 1000.0) << "a note started after the key";
    EXPECT_LT(host.nowUs() / 1000.0, 1000.0 + 1000.0);
    EXPECT_EQ(host.keysQueued(), 1u);
}

}  // namespace
