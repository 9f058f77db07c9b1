// The whole course, lesson by lesson, through every exercise as a learner goes through it on
// the built data set: the writing exercises traced stroke by stroke along the stroke data's
// medians in both scripts, the pronunciation exercise with every stored reading, the meaning
// exercise with every box of every character, and the practice sheets in both scripts. The
// lessons are walked in groups, one test each, so that the groups run side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "dataset_support.h"
#include "exercises/drawing_exercise.h"
#include "exercises/guided.h"
#include "exercises/meaning.h"
#include "exercises/pronunciation.h"
#include "exercises/replay.h"
#include "exercises/stroke_panel.h"
#include "support/fixtures.h"
#include "support/scenario.h"

namespace course_walk {

using scenario::kChime;

constexpr int kLessonsPerGroup = 10;
constexpr int kGroups = 6;  // the 60 lessons of the course
constexpr int kWarningHz = 512;

// How many chimes and warning tones a stretch of the speaker log holds.
struct ToneCount {
    int chimes = 0, warnings = 0;
};

ToneCount countTones(const std::vector<ToneEvent>& log, std::size_t from, std::size_t to) {
    ToneCount n;
    for (std::size_t i = from; i < to && i < log.size(); ++i) {
        if (log[i].hz == kWarningHz) ++n.warnings;
        if (log[i].hz == kChime[0] && i + 2 < log.size() && log[i + 1].hz == kChime[1] &&
            log[i + 2].hz == kChime[2])
            ++n.chimes;
    }
    return n;
}

// The median of a stroke as screen pixels over the canvas at x1, y1 (its cells are 2 x 2
// pixels, the character 6 cells in from the canvas's edge), sampled every 3 pixels as a hand
// moves the pointer.
std::vector<ScriptedHost::Point> medianDrag(const std::vector<std::array<double, 2>>& median,
                                            int x1, int y1) {
    std::vector<std::array<double, 2>> p;
    for (const auto& m : median) p.push_back({x1 + 2.0 * (m[0] + 6), y1 + 2.0 * (m[1] + 6)});
    std::vector<ScriptedHost::Point> out;
    auto emit = [&](double x, double y) {
        const ScriptedHost::Point q{static_cast<int>(std::lround(x)),
                                    static_cast<int>(std::lround(y))};
        if (out.empty() || out.back() != q) out.push_back(q);
    };
    if (p.size() == 1) emit(p[0][0], p[0][1]);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double dx = p[i][0] - p[i - 1][0], dy = p[i][1] - p[i - 1][1];
        const double len = std::hypot(dx, dy);
        for (double s = 0; s < len; s += 3)
            emit(p[i - 1][0] + dx * s / len, p[i - 1][1] + dy * s / len);
        if (i + 1 == p.size()) emit(p[i][0], p[i][1]);
    }
    return out;
}

class CourseWalk : public DataSetTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        table = dataset::lessonTable();
        records = characterFileLength() / kCharacterRecordSize;
        ASSERT_EQ(static_cast<std::size_t>(records), table.size());
        const int lessons = (records + kRecordsPerLesson - 1) / kRecordsPerLesson;
        first = GetParam() * kLessonsPerGroup + 1;
        last = std::min(lessons, first + kLessonsPerGroup - 1);
        if (first > lessons) GTEST_SKIP() << "the course has " << lessons << " lessons";
        // Ten lessons of writing take some hours of the virtual clock.
        host.setTimeLimitMs(uint64_t{24} * 3600 * 1000);
    }

    // Starts an exercise on the first record of lesson n, as the lesson menu does.
    void startLesson(int n, int script) {
        currentRecordIndex = lessonFirstRecord = (n - 1) * kRecordsPerLesson;
        simplifiedMode = static_cast<int16_t>(script);
    }
    int charactersIn(int n) const {
        return std::min(kRecordsPerLesson, records - (n - 1) * kRecordsPerLesson);
    }
    // The character shown for record r in the script: the simplified form where it has one.
    std::string shown(int r, int script) const {
        const auto& line = table[r];
        return script == 1 && !line.simplified.empty() ? line.simplified : line.traditional;
    }

    std::vector<dataset::TableLine> table;
    int records = 0, first = 1, last = 0;
};

// Every stroke of every character, traced along its median in the order of the strokes, is
// accepted at once: each character ends with the chime, and no warning sounds. The guided
// exercise with every character in both scripts; the exercises without the strip and from
// memory, which judge on the same rules, with the first three characters of every lesson.
TEST_P(CourseWalk, WritingExercisesAcceptEveryStrokeTracedAlongItsMedian) {
    const struct {
        const char* name;
        void (*run)();
        int canvasX;
        int script;
        int characters;  // of each lesson
    } exercises[] = {
        {"guided", [] { runGuidedTracing(); }, scenario::kGuidedCanvasX, 0, kRecordsPerLesson},
        {"guided", [] { runGuidedTracing(); }, scenario::kGuidedCanvasX, 1, kRecordsPerLesson},
        {"without the strip", [] { runDrawingExercise(DrawingMode::TracingWithoutStrip); },
         scenario::kDrawingCanvasX, 0, 3},
        {"from memory", [] { runDrawingExercise(DrawingMode::FromMemory); },
         scenario::kDrawingCanvasX, 1, 3},
    };
    for (int n = first; n <= last; ++n) {
        for (const auto& exercise : exercises) {
            const int script = exercise.script;
            SCOPED_TRACE("lesson " + std::to_string(n) + ", " + exercise.name +
                         (script ? ", simplified" : ", traditional"));
            const int traced = std::min(charactersIn(n), exercise.characters);
            host.clearSpeakerLog();
            startLesson(n, script);
            std::vector<std::size_t> marks;  // the speaker log's length after each character
            host.at(host.nowUs() / 1000 + 300);
            // A character without a simplified form of its own shows the same strokes in both
            // scripts: the full walk in the simplified script passes over it.
            auto skipped = [&](int i) {
                return script == 1 && exercise.characters == kRecordsPerLesson &&
                       table[(n - 1) * kRecordsPerLesson + i].simplified.empty();
            };
            for (int i = 0; i < traced; ++i) {
                if (!skipped(i)) {
                    for (const auto& median :
                         dataset::medians(shown(currentRecordIndex + i, script)))
                        host.drag(medianDrag(median, exercise.canvasX, scenario::kCanvasY))
                            .after(500);
                }
                host.after(500).call([&] { marks.push_back(host.speakerLog().size()); });
                host.click(scenario::kNaechstes.first, scenario::kNaechstes.second).after(300);
            }
            host.key(27);
            exercise.run();
            ASSERT_EQ(marks.size(), static_cast<std::size_t>(traced));
            std::size_t from = 0;
            for (int i = 0; i < traced; ++i) {
                const ToneCount t = countTones(host.speakerLog(), from, marks[i]);
                const int r = (n - 1) * kRecordsPerLesson + i;
                EXPECT_TRUE(t.chimes == (skipped(i) ? 0 : 1) && t.warnings == 0)
                    << "record " << r << " " << shown(r, script) << ": " << t.chimes << " chimes, "
                    << t.warnings << " warnings";
                from = marks[i];
            }
        }
    }
}

// Every reading stored for a character is a right answer in the pronunciation exercise, in
// Mandarin and in Cantonese: pass k types each character's k-th reading (its last where it has
// fewer), a key after the praise moves on to the next character. Readings of the simplified
// form only ("*") are typed in the simplified script, the others in the traditional one.
TEST_P(CourseWalk, PronunciationExerciseAcceptsEveryStoredReading) {
    for (int n = first; n <= last; ++n) {
        for (const Dialect dialect : {Dialect::Mandarin, Dialect::Cantonese}) {
            std::vector<std::vector<std::string>> readings;
            std::size_t passes = 0;
            for (int i = 0; i < charactersIn(n); ++i) {
                readRecord((n - 1) * kRecordsPerLesson + i);
                readings.push_back(dataset::words(dialect == Dialect::Mandarin
                                                      ? currentRecord.mandarin
                                                      : currentRecord.cantonese));
                passes = std::max(passes, readings.back().size());
            }
            for (std::size_t k = 0; k < passes; ++k) {
                for (int script : {0, 1}) {
                    // The answers of this pass in this script; none: the pass is not needed.
                    std::vector<std::string> typed;
                    for (const auto& list : readings) {
                        std::string reading = list[std::min(k, list.size() - 1)];
                        const bool starred = reading[0] == '*';
                        if (starred) reading.erase(0, 1);
                        while (!reading.empty() && isToneMark(reading.back())) reading.pop_back();
                        typed.push_back(starred == (script == 1) ? reading : "");
                    }
                    if (std::all_of(typed.begin(), typed.end(),
                                    [](const std::string& t) { return t.empty(); }))
                        continue;
                    SCOPED_TRACE("lesson " + std::to_string(n) +
                                 (dialect == Dialect::Mandarin ? " Mandarin" : " Cantonese") +
                                 " reading " + std::to_string(k + 1) +
                                 (script ? " simplified" : ""));
                    host.clearSpeakerLog();
                    startLesson(n, script);
                    std::vector<std::size_t> marks;
                    host.at(host.nowUs() / 1000 + 300);
                    for (const std::string& answer : typed) {
                        if (!answer.empty()) host.type(answer).key(13).after(500);
                        host.call([&] { marks.push_back(host.speakerLog().size()); });
                        if (answer.empty())
                            host.click(scenario::kNaechstes.first, scenario::kNaechstes.second);
                        else
                            host.key(13);
                        host.after(300);
                    }
                    host.key(27);
                    runPronunciationExercise(dialect);
                    ASSERT_EQ(marks.size(), typed.size());
                    std::size_t from = 0;
                    for (std::size_t i = 0; i < typed.size(); ++i) {
                        const ToneCount t = countTones(host.speakerLog(), from, marks[i]);
                        EXPECT_EQ(t.chimes, typed[i].empty() ? 0 : 1)
                            << "record " << (n - 1) * kRecordsPerLesson + i << " \"" << typed[i]
                            << "\"";
                        EXPECT_EQ(t.warnings, 0) << "\"" << typed[i] << "\"";
                        from = marks[i];
                    }
                }
            }
        }
    }
}

// Every character of a lesson comes up in the meaning exercise (NÄCHSTES goes round the
// lesson), and of its six boxes exactly one is answered with the chime, the others with the
// warning.
TEST_P(CourseWalk, MeaningExerciseHasOneRightBoxForEveryCharacter) {
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE("lesson " + std::to_string(n));
        host.clearSpeakerLog();
        startLesson(n, 0);
        std::vector<int32_t> seen;
        std::vector<std::size_t> marks;
        host.at(host.nowUs() / 1000 + 300);
        for (int i = 0; i < charactersIn(n); ++i) {
            host.call([&] { seen.push_back(currentRecordIndex); });
            for (int c = 0; c < 2; ++c)
                for (int r = 0; r < 3; ++r)
                    host.click(150 + 245 * c + 10, 90 + 120 * r + 10).after(1300);
            host.call([&] { marks.push_back(host.speakerLog().size()); });
            host.click(scenario::kNaechstes.first, scenario::kNaechstes.second).after(300);
        }
        host.key(27);
        runMeaningExercise();
        ASSERT_EQ(marks.size(), static_cast<std::size_t>(charactersIn(n)));
        std::vector<int32_t> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < charactersIn(n); ++i)
            EXPECT_EQ(sorted[i], (n - 1) * kRecordsPerLesson + i) << "every character once";
        std::size_t from = 0;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const ToneCount t = countTones(host.speakerLog(), from, marks[i]);
            EXPECT_TRUE(t.chimes == 1 && t.warnings == 5)
                << "record " << seen[i] << ": " << t.chimes << " right boxes, " << t.warnings
                << " wrong ones";
            from = marks[i];
        }
    }
}

// The practice sheets show every character of the lesson in its column's top cell, every cell
// of its strokes black, in both scripts.
TEST_P(CourseWalk, PracticeSheetsShowEveryCharacterOfTheLesson) {
    for (int n = first; n <= last; ++n) {
        for (int script : {0, 1}) {
            SCOPED_TRACE("lesson " + std::to_string(n) + (script ? " simplified" : " traditional"));
            startLesson(n, script);
            std::vector<Frame> pages;
            host.at(host.nowUs() / 1000 + 300);
            for (int page = 0; page < 2; ++page) {
                host.call([&] { pages.push_back(snapshot()); });
                for (int stage = 0; stage < 3; ++stage) host.key(13).after(100);
            }
            runExerciseReplay();
            ASSERT_EQ(pages.size(), 2u);
            for (int i = 0; i < charactersIn(n); ++i) {
                const int32_t r = (n - 1) * kRecordsPerLesson + i;
                readRecord(r);
                const int count = loadCharacterStrokes();
                const Frame& f = pages[i < 8 ? 0 : 1];
                const int x = i < 8 ? 20 + 75 * i : 57 + 75 * (i - 8), y = 25;
                int missing = 0, cells = 0;
                for (int k = 0; k < count; ++k)
                    for (int cy = 0; cy < 64; ++cy)
                        for (int cx = 0; cx < 64; ++cx)
                            if (strokeCell(strokeBuffer[k], cx, cy)) {
                                ++cells;
                                missing += pixelAt(f, x + 8 + cx, y + 8 + cy) != BLACK;
                            }
                EXPECT_GT(cells, 0) << "record " << r;
                EXPECT_EQ(missing, 0) << "record " << r << " " << shown(r, script);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, CourseWalk, ::testing::Range(0, kGroups),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int from = info.param * kLessonsPerGroup + 1;
                             return "Lessons" + std::to_string(from) + "To" +
                                    std::to_string(from + kLessonsPerGroup - 1);
                         });

}  // namespace course_walk
