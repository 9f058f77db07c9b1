// The order of the course: the commonest characters first, words kept together, stroke counts
// growing gently from lesson to lesson in both scripts.
#include <gtest/gtest.h>

#include <utility>

#include "dataset_support.h"

using namespace dataset;

namespace {

int lessonOf(const std::vector<TableLine>& table, const std::string& character) {
    const int r = recordOf(table, character);
    return r < 0 ? -1 : r / 15 + 1;
}

}  // namespace

TEST(DataSetOrder, CommonestCharactersComeInTheFirstThreeLessons) {
    const auto table = lessonTable();
    for (const char* c : {"的", "是", "不", "了", "我", "人", "在", "有", "他", "這"}) {
        const int lesson = lessonOf(table, c);
        EXPECT_GE(lesson, 1) << c << " is not in the course";
        EXPECT_LE(lesson, 3) << c;
    }
}

TEST(DataSetOrder, CharactersOfOneWordShareTheirLesson) {
    const auto table = lessonTable();
    const std::vector<std::vector<const char*>> words = {
        {"什", "麼"}, {"你", "好"}, {"謝"},       {"老", "師"}, {"朋", "友"}, {"喜", "歡"},
        {"中", "國"}, {"今", "天"}, {"星", "期"}, {"時", "候"}, {"名", "字"}, {"漢", "語"}};
    for (const auto& word : words) {
        const int lesson = lessonOf(table, word[0]);
        EXPECT_GE(lesson, 1) << word[0] << " is not in the course";
        for (const char* c : word) EXPECT_EQ(lessonOf(table, c), lesson) << word[0] << " and " << c;
    }
}

// The mean stroke count of a lesson never falls more than a few tenths below the lesson
// before it, in either script, and the last lesson asks for clearly more than the first. The
// first ten lessons (the first level) and the lessons after them are two such runs: lesson 11
// starts again with the commonest characters beyond the first level, which are short, and the
// later run grows by at least 0.06 strokes a lesson on the whole.
TEST(DataSetOrder, StrokeCountsGrowFromLessonToLessonInBothScripts) {
    const auto recs = records(dataFile("TESSAVIR.DAT"));
    ASSERT_EQ(recs.size() % 15, 0u);
    ASSERT_GE(recs.size(), 150u);
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "traditional");
        std::vector<double> means;
        for (std::size_t first = 0; first < recs.size(); first += 15) {
            double sum = 0;
            for (std::size_t i = first; i < first + 15; ++i) {
                const Record& r = recs[i];
                sum += simplified && r.simplifiedCount > 0 ? r.simplifiedCount : r.traditionalCount;
            }
            means.push_back(sum / 15);
        }
        for (const auto& [first, last] : {std::pair{std::size_t{0}, std::size_t{10}},
                                          std::pair{std::size_t{10}, means.size()}}) {
            if (last <= first + 1) continue;  // a course of ten lessons has no second run
            const double growth = first == 0 ? 4.0 : 0.06 * static_cast<double>(last - first - 1);
            for (std::size_t k = first + 1; k < last; ++k)
                EXPECT_GE(means[k], means[k - 1] - 0.3) << "lesson " << k + 1;
            EXPECT_GE(means[last - 1], means[first] + growth)
                << "lessons " << first + 1 << "-" << last;
        }
    }
}
