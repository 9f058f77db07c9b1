// What the meaning exercise will offer for a seed of the random generator: it draws the first
// character of the lesson and then the six choices of every character it loads, so the same
// draws made ahead tell the gallery which box is the right one to click.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "exercises/meaning.h"

namespace meaning_gallery {

struct MeaningRound {
    int32_t shown = -1;
    int16_t choices[kMeaningChoices] = {};
    int16_t rightChoice = -1;
};

// The rounds of the exercise started in the lesson at lessonFirst: the first character's, then
// one after each change, a step of the learner (NÄCHSTES, SCHREIBWEISE) applied to the program
// state. The program state is put back and the generator seeded with seed again, for the
// exercise to make the same draws.
inline std::vector<MeaningRound> predictRounds(
    uint16_t seed, int32_t lessonFirst, const std::vector<std::function<void()>>& changes = {}) {
    const int32_t savedIndex = currentRecordIndex, savedFirst = lessonFirstRecord;
    const int16_t savedMode = simplifiedMode;
    seedRandomWith(seed);
    lessonFirstRecord = lessonFirst;
    recordCount = static_cast<int16_t>(characterFileLength() / kCharacterRecordSize);
    const int32_t inLesson = std::min<int32_t>(kRecordsPerLesson, recordCount - lessonFirst);
    currentRecordIndex = lessonFirst + (inLesson >= 1 ? randomBelow(inLesson) : 0);
    std::vector<MeaningRound> rounds;
    for (std::size_t k = 0; k <= changes.size(); ++k) {
        if (k > 0) changes[k - 1]();
        MeaningRound round;
        round.shown = currentRecordIndex;
        pickChoices(round.choices, round.rightChoice);
        rounds.push_back(round);
    }
    currentRecordIndex = savedIndex;
    lessonFirstRecord = savedFirst;
    simplifiedMode = savedMode;
    seedRandomWith(seed);
    return rounds;
}

// The screen pixel at the centre of choice box m.
inline std::pair<int, int> boxCentre(int m) {
    return {150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10};
}

}  // namespace meaning_gallery
