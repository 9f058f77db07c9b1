// The speaker music interpreter. A music string is scanned position by position; notes, lengths,
// rests and the tempo, default-length and key-signature letters act as they are met, and two
// marked stretches can be played again with "@" and "^". A waiting key ends the scan between
// positions and is left for the caller.
#include "music/music.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "input/keys.h"
#include "input/tones.h"
#include "platform/host/host.h"

namespace {

// The note names the key signature can alter.
enum NoteName : uint8_t { NameA, NameB, NameC, NameD, NameE, NameF, NameG };

constexpr uint8_t bit(NoteName n) {
    return static_cast<uint8_t>(1u << n);
}

struct KeySignature {
    uint8_t flats = 0;   // names lowered
    uint8_t sharps = 0;  // names raised
};

struct Pitch {
    uint8_t character;
    NoteName name;
    int16_t natural, flat, sharp;  // whole hertz; 0 = no such form
};

// Upper-case letters A3 ... G4, lower-case A4 ... G5, 0xE2 the G below, 0xE0, 0xE1 and 0x9B the
// A, B and C above.
constexpr Pitch kPitches[] = {
    {0xE2, NameG, 196, 0, 208},   {'A', NameA, 220, 208, 233},   {'B', NameB, 247, 233, 262},
    {'C', NameC, 262, 247, 277},  {'D', NameD, 294, 277, 311},   {'E', NameE, 330, 311, 349},
    {'F', NameF, 349, 330, 370},  {'G', NameG, 392, 370, 415},   {'a', NameA, 440, 415, 466},
    {'b', NameB, 494, 466, 523},  {'c', NameC, 523, 494, 554},   {'d', NameD, 587, 554, 622},
    {'e', NameE, 659, 622, 698},  {'f', NameF, 698, 659, 740},   {'g', NameG, 784, 740, 830},
    {0xE0, NameA, 880, 830, 932}, {0xE1, NameB, 988, 932, 1046}, {0x9B, NameC, 1046, 988, 1108},
};

constexpr uint8_t kLowG = 0xE2;      // never altered by the key signature
constexpr uint8_t kHalfMark = 0xAB;  // the "½" length character

const Pitch* findPitch(uint8_t c) {
    for (const Pitch& p : kPitches) {
        if (p.character == c) return &p;
    }
    return nullptr;
}

// Slots of the length table.
enum LengthSlot {
    OneAndHalf,          // ":"  3W/2
    OneAndQuarter,       // "."  5W/4
    Whole,               // "1"  W
    ThreeQuarters,       // ½    3W/4
    FiveEighths,         // ","  5W/8
    Half,                // "2"  W/2
    SevenSixteenths,     // "9" 7W/16
    ThreeEighths,        // "3"  3W/8
    Quarter,             // "4"  W/4
    ThreeSixteenths,     // "7" 3W/16
    Sixth,               // default only ("M")  W/6
    Eighth,              // "8"  W/8
    ThreeThirtySeconds,  // "5" 3W/32
    Twelfth,             // default only ("L")  W/12
    Sixteenth,           // "6"  W/16
    SixtyFourth,         // "!"  W/64
    kLengthSlots
};

// Numerator and denominator of each slot, as fractions of the whole note.
constexpr int kLengthFractions[kLengthSlots][2] = {
    {3, 2}, {5, 4},  {1, 1}, {3, 4}, {5, 8},  {1, 2},  {7, 16}, {3, 8},
    {1, 4}, {3, 16}, {1, 6}, {1, 8}, {3, 32}, {1, 12}, {1, 16}, {1, 64},
};

// A letter of the music string and what it stands for.
template <typename Value>
struct Letter {
    uint8_t letter;
    Value value;
};

template <typename Value, std::size_t N>
const Value* findLetter(const Letter<Value> (&table)[N], uint8_t c) {
    for (const Letter<Value>& entry : table) {
        if (entry.letter == c) return &entry.value;
    }
    return nullptr;
}

// Length characters: each waits the length of its slot. "0" is a length character that waits
// nothing.
constexpr Letter<LengthSlot> kLengthCharacters[] = {
    {':', OneAndHalf},          {'.', OneAndQuarter}, {'1', Whole},
    {kHalfMark, ThreeQuarters}, {',', FiveEighths},   {'2', Half},
    {'9', SevenSixteenths},     {'3', ThreeEighths},  {'4', Quarter},
    {'7', ThreeSixteenths},     {'8', Eighth},        {'5', ThreeThirtySeconds},
    {'6', Sixteenth},           {'!', SixtyFourth},
};

// Rests: silence for the length of the slot.
constexpr Letter<LengthSlot> kRestLetters[] = {{'Z', Quarter}, {'z', Eighth}};

// Tempo letters: the length of a whole note in milliseconds.
constexpr Letter<int> kTempoLetters[] = {
    {'u', 1000}, {'t', 1500}, {'l', 2000}, {'m', 2250}, {'w', 2666},
};

// Default-length letters: the length of the notes that no length character follows.
constexpr Letter<LengthSlot> kDefaultLengthLetters[] = {
    {'H', Quarter}, {'I', Eighth}, {'J', ThreeSixteenths}, {'K', Sixteenth},
    {'L', Twelfth}, {'M', Sixth},  {'N', ThreeEighths},
};

constexpr uint8_t names(std::initializer_list<NoteName> list) {
    uint8_t set = 0;
    for (NoteName n : list) set = static_cast<uint8_t>(set | bit(n));
    return set;
}

// Key-signature letters: the names they lower and raise.
constexpr Letter<KeySignature> kKeyLetters[] = {
    {'P', {0, names({NameF})}},
    {'Q', {names({NameB}), 0}},
    {'R', {0, names({NameC, NameF, NameG})}},
    {'S', {0, names({NameC, NameD, NameF, NameG})}},
    {'T', {names({NameA, NameB, NameD, NameE}), 0}},
    {'U', {0, names({NameC, NameF})}},
    {'V', {names({NameA, NameB, NameE}), 0}},
    {'W', {names({NameB, NameE}), 0}},
    {'X', {names({NameB}), 0}},
    {'Y', {names({NameA, NameB, NameD, NameE, NameG}), 0}},
};

bool isLengthCharacter(uint8_t c) {
    return c == '0' || findLetter(kLengthCharacters, c) != nullptr;
}

bool isAccidentalMark(uint8_t c) {
    return c == '*' || c == '#' || c == '=';
}

struct Section {
    int start = 0, end = 0;
    bool startSet = false, endSet = false;
};

class MusicPlayer {
  public:
    explicit MusicPlayer(const char* text)
        : text_(reinterpret_cast<const uint8_t*>(text)),
          length_(static_cast<int>(std::strlen(text))) {
        setTempo(2000);
    }

    void play() {
        for (int i = 0; i < length_; ++i) {
            if (keyWaiting()) break;
            switch (text_[i]) {
                case '[':
                    first_.start = i + 1, first_.startSet = true;
                    break;
                case ']':
                    first_.end = i - 1, first_.endSet = true;
                    break;
                case '(':
                    second_.start = i + 1, second_.startSet = true;
                    break;
                case ')':
                    second_.end = i - 1, second_.endSet = true;
                    break;
                case '@':
                    replay(first_);
                    break;
                case '^':
                    replay(second_);
                    break;
                default:
                    step(i);
                    break;
            }
        }
        host().toneOff();
    }

  private:
    void setTempo(int wholeNoteLength) {
        for (int slot = 0; slot < kLengthSlots; ++slot) {
            lengthTable_[slot] = static_cast<int16_t>(wholeNoteLength * kLengthFractions[slot][0] /
                                                      kLengthFractions[slot][1]);
        }
        defaultLength_ = lengthTable_[Quarter];
    }

    // A section that was never fully marked plays nothing; start > end plays nothing either.
    void replay(const Section& s) {
        if (!s.startSet || !s.endSet) return;
        for (int j = s.start; j <= s.end; ++j) {
            if (keyWaiting()) return;
            step(j);
        }
    }

    // c1 is the terminating NUL at the last position; c2 is only read after an accidental mark,
    // so it lies at most on that NUL.
    void step(int p) {
        const uint8_t c0 = text_[p];
        const uint8_t c1 = text_[p + 1];
        if (isAccidentalMark(c1)) {
            const uint8_t c2 = text_[p + 2];
            if (const Pitch* pitch = findPitch(c0)) {
                const int hz = c1 == '*' ? pitch->flat : c1 == '#' ? pitch->sharp : pitch->natural;
                if (hz != 0) startNote(hz);
            }
            waitRule(c2, defaultLength_);
            return;
        }
        if (const Pitch* pitch = findPitch(c0)) {
            startNote(pitchInKey(*pitch));
            waitRule(c1, defaultLength_);
            return;
        }
        if (const LengthSlot* slot = findLetter(kLengthCharacters, c0)) {
            delayMs(lengthTable_[*slot]);
        } else if (const LengthSlot* slot = findLetter(kRestLetters, c0)) {
            rest(c1, lengthTable_[*slot]);
        } else if (const int* wholeNoteMs = findLetter(kTempoLetters, c0)) {
            setTempo(*wholeNoteMs);
        } else if (const LengthSlot* slot = findLetter(kDefaultLengthLetters, c0)) {
            defaultLength_ = lengthTable_[*slot];
        } else if (const KeySignature* key = findLetter(kKeyLetters, c0)) {
            key_ = *key;
        }
        // "0", blanks, lone marks and other bytes mean nothing.
    }

    int pitchInKey(const Pitch& p) const {
        if (p.character == kLowG) return p.natural;
        if (key_.flats & bit(p.name)) return p.flat;
        if (key_.sharps & bit(p.name)) return p.sharp;
        return p.natural;
    }

    // The tone of the previous note sounds until here; 5 ms of silence part two notes.
    static void startNote(int hz) {
        host().toneOff();
        delayMs(5);
        host().toneOn(hz);
    }

    void rest(uint8_t next, int16_t restLength) {
        host().toneOff();
        waitRule(next, restLength);
    }

    // A length character that follows does the waiting itself when the scan reaches it.
    static void waitRule(uint8_t next, int16_t length) {
        if (!isLengthCharacter(next)) delayMs(length);
    }

    const uint8_t* text_;
    int length_;
    int16_t lengthTable_[kLengthSlots] = {};
    int16_t defaultLength_ = 0;
    KeySignature key_;
    Section first_, second_;
};

}  // namespace

void playMusic(const char* text) {
    MusicPlayer(text != nullptr ? text : "").play();
}
