/*
 * Plays short notation strings through playMusic() on a scripted host and checks the pitches and
 * lengths that reach the speaker. The table of cases drives one parameterised test, which turns
 * the speaker log into stretches and compares them with the expected sound. Separate tests cover
 * elapsed time, the reset of settings between strings, and keys that cut playback short. MusicTest
 * supplies the host and resets the program state before each test.
 */
#include "music/music.h"

#include <string>

#include "sound_log.h"

namespace {

// The name becomes part of the GoogleTest test name, so it must be unique and hold only letters,
// digits and underscores.
struct Case {
    const char* name;
    const char* text;  // code page 437 bytes
    std::vector<Stretch> sound;
};

// A note as it sounds inside a string: 5 ms of silence, then the tone.
std::vector<Stretch> notes(std::initializer_list<std::pair<int, double>> list) {
    // Neighbouring silences are not merged here, though stretchesOf() merges them. A rest before a
    // note must therefore be written out as one stretch, such as 500 + 5 = 505 ms.
    std::vector<Stretch> out;
    for (auto [hz, ms] : list) {
        out.push_back({0, 5});
        out.push_back({hz, ms});
    }
    return out;
}

// Here n counts the first playing as well, so one replay of a section is times(2, ...).
std::vector<Stretch> times(int n, const std::vector<Stretch>& part) {
    std::vector<Stretch> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<Stretch> operator+(std::vector<Stretch> a, const std::vector<Stretch>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Must stay above kCases, which copies it: objects in one source file are initialised in the order
// they are defined.
const std::vector<Stretch> kAB = notes({{440, 500}, {494, 500}});

const Case kCases[] = {
    {"Empty", "", {{0, 0}}},
    {"QuarterNote", "D4", notes({{294, 500}})},
    {"LengthsAddUp", "C24", notes({{262, 1500}})},
    {"DefaultWaitAfterEachNote", "DE", notes({{294, 500}, {330, 500}})},
    {"ZeroSuppressesTheDefaultWait", "D0E", notes({{294, 0}, {330, 500}})},
    {"DefaultAfterTempo", "mK DD", notes({{294, 140}, {294, 140}})},
    {"TempoResetsDefaultToQuarter", "KmDD", notes({{294, 562}, {294, 562}})},
    // Lengths are multiplied before they are divided: at W = 2666 the truncated quotients
    // differ from W/16 * 7 and W/4 * 3.
    {"SevenSixteenthsMultiplyFirst", "wD9", notes({{294, 1166}})},
    {"ThreeQuartersMultiplyFirst", "wD\xAB", notes({{294, 1999}})},
    {"ThreeSixteenthsMultiplyFirst", "wD7", notes({{294, 499}})},
    {"LongestLength", "wD:", notes({{294, 3999}})},
    {"RemainingLengths", "D.D1D,D3D5D6D!",
     notes({{294, 2500}, {294, 2000}, {294, 1250}, {294, 750}, {294, 187}, {294, 125}, {294, 31}})},
    {"TempoLetters", "uDtDlDwD", notes({{294, 250}, {294, 375}, {294, 500}, {294, 666}})},
    {"DefaultLetters", "wHDIDJDKDLDMDND",
     notes({{294, 666}, {294, 333}, {294, 499}, {294, 166}, {294, 222}, {294, 444}, {294, 999}})},
    {"FlatInKey", "Qb", notes({{466, 500}})},
    {"NaturalMarkBeatsKey", "Qb=", notes({{494, 500}})},
    {"SharpMarkInFlatKey", "Qb#", notes({{523, 500}})},
    {"MarkAppliesToOneNote", "b*b", notes({{466, 500}, {494, 500}})},
    {"LowGNeverAltered", "R\xE2", notes({{196, 500}})},
    {"LowGSharp", "\xE2#", notes({{208, 500}})},
    {"LowGHasNoFlat", "\xE2*D", {{0, 505}, {294, 500}}},
    {"HighBytes", "\xE0\xE1\x9B\x9B#\xE0*",
     notes({{880, 500}, {988, 500}, {1046, 500}, {1108, 500}, {830, 500}})},
    {"KeySignatures", "PFRCRGSDTDTAUCVEWEXBYG",
     notes({{370, 500},
            {277, 500},
            {415, 500},
            {311, 500},
            {277, 500},
            {208, 500},
            {277, 500},
            {311, 500},
            {311, 500},
            {233, 500},
            {370, 500}})},
    {"KeySignatureReplacedWhole", "PQF", notes({{349, 500}})},
    {"RepeatFirst", "[ab]@", times(2, kAB)},
    {"RepeatFirstTwice", "[ab]@@", times(3, kAB)},
    {"RepeatSecond", "(ab)^", times(2, kAB)},
    {"ReplaysDoNotNest", "[a@]@", notes({{440, 500}, {440, 500}})},
    {"SectionNeverStartedPlaysNothing", "a]@", notes({{440, 500}})},
    {"SectionNeverEndedPlaysNothing", "[a@^", notes({{440, 500}})},
    // A length character followed by a mark does not act as a length: it waits the default.
    {"LengthBeforeMarkWaitsDefault", "I4#", {{0, 250}}},
    {"LetterBeforeMarkSetsNothing", "IQ=b", {{0, 255}, {494, 250}}},
    {"RestWithLength", "DZ8", notes({{294, 500}}) + std::vector<Stretch>{{0, 250}}},
    {"QuarterRestKeepsDefault", "IDZD",
     notes({{294, 250}}) + std::vector<Stretch>{{0, 505}, {294, 250}}},
    {"EighthRest", "Kz", {{0, 250}}},
    {"BytesWithoutMeaning", "x D?", notes({{294, 500}})},
};

class MusicCase : public MusicTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MusicCase, SoundsAsWritten) {
    playMusic(GetParam().text);
    // stretchesOf() uses the last event only to close the stretch before it, so a tone left on
    // would go unnoticed without this check.
    expectSilentAtEnd();
    expectStretches(stretchesOf(host.speakerLog()), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(Notation, MusicCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTest, QuarterNoteTakes505Ms) {
    playMusic("D4");
    EXPECT_NEAR(host.nowUs() / 1000.0, 505.0, kPollSlackMs);
    const auto& log = host.speakerLog();
    ASSERT_EQ(log.size(), 3u);  // off, 294 Hz, off
    EXPECT_EQ(log[1].hz, 294);
}

TEST_F(MusicTest, EveryStringStartsAfresh) {
    // Leaves a longer whole note, a flat key and a short default behind. Were they kept, the next
    // string's b would sound at 466 Hz or last other than 500 ms.
    playMusic("wQK");
    host.clearSpeakerLog();
    // Clearing the log does not turn back the clock, so the second string is timed from here.
    const uint64_t start = host.nowUs();
    playMusic("b");
    const auto& log = host.speakerLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].hz, 494);
    EXPECT_NEAR((host.nowUs() - start) / 1000.0, 505.0, kPollSlackMs);
}

TEST_F(MusicTest, KeyWaitingAtTheCallEndsAtOnce) {
    host.at(0).key('x');
    playMusic("DEFG");
    // The first call leaves the key waiting, so this one ends at once too. Each call logs a single
    // tone-off, which makes two events.
    playMusic("DEFG");
    ASSERT_EQ(host.speakerLog().size(), 2u);
    EXPECT_EQ(host.speakerLog()[0].hz, 0);
    EXPECT_EQ(host.speakerLog()[1].hz, 0);
    EXPECT_LT(host.nowUs(), 1000u);
    EXPECT_TRUE(host.keyWaiting());
    EXPECT_EQ(host.readKeyByte(), 'x');
}

// The key is noticed between positions only: E's wait runs out before the scan stops.
TEST_F(MusicTest, KeyMidStringEndsAfterTheCurrentWait) {
    // D takes 505 ms and E sounds from 510 to 1010 ms, so the key at 700 ms falls within E. E
    // keeps its full length and F never starts.
    host.at(700).key('x');
    playMusic("DEFG");
    expectSilentAtEnd();
    expectStretches(stretchesOf(host.speakerLog()), notes({{294, 500}, {330, 500}}));
    EXPECT_EQ(host.keysQueued(), 1u);
}

TEST_F(MusicTest, KeyDuringReplayEndsTheReplay) {
    // The section takes 2 * 505 = 1010 ms, and the replayed a sounds from 1015 to 1515 ms. The key
    // arrives during that note, so neither the replayed b nor the D after the replay is heard.
    host.at(1200).key('x');
    playMusic("[ab]@D");
    expectSilentAtEnd();
    expectStretches(stretchesOf(host.speakerLog()), kAB + notes({{440, 500}}));
    // Playback only tests for the key and leaves it queued for the caller.
    EXPECT_EQ(host.keysQueued(), 1u);
}

}  // namespace
