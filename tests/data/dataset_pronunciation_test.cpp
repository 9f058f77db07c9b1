// The pronunciation exercise on the built data set accepts the everyday readings that the
// Jyutping dictionary brings beside Unihan's single Cantonese reading.
#include <gtest/gtest.h>

#include <string>

#include "data/datafiles.h"
#include "data/state.h"
#include "dataset_support.h"
#include "exercises/pronunciation.h"
#include "support/fixtures.h"
#include "support/scenario.h"

namespace {

class DataSetPronunciation : public DataSetTest {};

TEST_F(DataSetPronunciation, EverydayCantoneseReadingsAreRightAnswers) {
    const auto table = dataset::lessonTable();
    const struct {
        const char* character;
        const char* typed;
        bool right;
    } cases[] = {
        {"行", "haahng", true},                         // gehen, the colloquial reading
        {"行", "hahng", true},                          // handeln, Unihan's reading
        {"行", "hohng", true},                          // Reihe, Firma
        {"行", "hang", false},                          // Mandarin, not Cantonese
        {"看", "hon", true},                            // sehen, the main reading
        {"看", "HON", true},    {"看", "hon-", false},  // tone marks are not typed
        {"什", "sahm", true},                           // as in the word for "was"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " '" + c.typed + "'");
        const int record = dataset::recordOf(table, c.character);
        ASSERT_GE(record, 0);
        host.clearSpeakerLog();
        host.after(300).type(c.typed).key(13).after(1500).key(27);
        currentRecordIndex = record;
        runPronunciationExercise(Dialect::Cantonese);
        const std::vector<int> hz = scenario::tones(host);
        EXPECT_EQ(scenario::containsRun(hz, scenario::kChime), c.right);
        EXPECT_EQ(scenario::containsRun(hz, {512}), !c.right);
    }
}

}  // namespace
