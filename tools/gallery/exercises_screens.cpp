// Tracing without the strip, writing from memory, the pronunciation exercise in both dialects
// and the meaning exercise, each on real characters of the data set: one with several readings,
// one with a simplified form, one whose meanings need the plural header.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "exercises/drawing_exercise.h"
#include "exercises/meaning.h"
#include "exercises/pronunciation.h"
#include "gallery.h"

namespace {

constexpr ScriptedHost::Point kHilfe{577, 15}, kSchreibweise{84, 15};

int readingsOf(const char* field) {
    int n = 1;
    for (int i = 0; i < 25 && field[i] != '\0'; ++i) n += field[i] == ' ';
    return n;
}

// The first record with at least the given numbers of readings and, when asked, a simplified
// form; -1 when the data set has none.
int32_t recordWith(int mandarinReadings, int cantoneseReadings, bool simplified) {
    const int32_t count = characterFileLength() / kCharacterRecordSize;
    for (int32_t i = 0; i < count; ++i) {
        readRecord(i);
        if (readingsOf(currentRecord.mandarin) >= mandarinReadings &&
            readingsOf(currentRecord.cantonese) >= cantoneseReadings &&
            (!simplified || currentRecord.simplifiedStrokeCount > 0)) {
            return i;
        }
    }
    return -1;
}

// Opens an exercise on the record as the lesson menu leaves it (lesson number shown, the record
// current), lets script add the input and the shots from 200 ms on, then leaves with Esc.
void exerciseOn(ScriptedHost& host, int32_t index, const std::function<void()>& script,
                const std::function<void()>& run) {
    if (index < 0) return;
    currentRecordIndex = index;
    std::snprintf(lessonNumberText, sizeof lessonNumberText, "%ld",
                  static_cast<long>(index / kRecordsPerLesson + 1));
    host.at(200);
    script();
    host.after(100).key(27);
    run();
}

void shot(ScriptedHost& host, const char* name) {
    host.call([name] { galleryShot(name); });
}

void click(ScriptedHost& host, ScriptedHost::Point at, uint64_t thenWaitMs) {
    host.click(at.first, at.second).after(thenWaitMs);
}

void renderTracingWithoutStrip(ScriptedHost& host) {
    exerciseOn(
        host, recordWith(2, 1, true),
        [&] {
            shot(host, "drawing-mode2-simplified-form");
            click(host, kSchreibweise, 300);
            click(host, kHilfe, 1500);
            click(host, kHilfe, 1500);
            shot(host, "drawing-mode2-simplified-two-helped");
        },
        [] { runDrawingExercise(DrawingMode::TracingWithoutStrip); });
}

void renderFromMemory(ScriptedHost& host) {
    exerciseOn(
        host, recordWith(3, 1, false),
        [&] {
            shot(host, "drawing-mode3-three-readings");
            click(host, kHilfe, 1500);
            click(host, kHilfe, 1500);
            shot(host, "drawing-mode3-two-helped");
        },
        [] { runDrawingExercise(DrawingMode::FromMemory); });
}

void renderFromMemorySimplified(ScriptedHost& host) {
    simplifiedMode = 1;
    exerciseOn(
        host, recordWith(1, 1, true), [&] { shot(host, "drawing-mode3-simplified-form"); },
        [] { runDrawingExercise(DrawingMode::FromMemory); });
}

// The first reading of the field without its tone mark: a right answer.
std::string firstReading(const char* field) {
    std::string reading(field, strnlen(field, 25));
    reading = reading.substr(0, reading.find(' '));
    if (!reading.empty() && std::strchr("v-/\\", reading.back())) reading.pop_back();
    return reading;
}

void renderPronunciation(ScriptedHost& host) {
    const int32_t index = recordWith(2, 1, false);
    readRecord(index);
    const std::string answer = firstReading(currentRecord.mandarin);
    exerciseOn(
        host, index,
        [&] {
            shot(host, "pronunciation-mandarin-asked");
            host.type("xyz").after(100);
            shot(host, "pronunciation-mandarin-typing");
            host.key(13).after(300);
            shot(host, "pronunciation-mandarin-wrong");
            host.after(1500);
            click(host, kHilfe, 500);
            shot(host, "pronunciation-mandarin-help");
            host.after(2000).type(answer).key(13).after(500);
            shot(host, "pronunciation-mandarin-right");
            host.after(100).key(' ').after(300);
            shot(host, "pronunciation-mandarin-next");
        },
        [] { runPronunciationExercise(Dialect::Mandarin); });
}

void renderPronunciationCantonese(ScriptedHost& host) {
    exerciseOn(
        host, recordWith(1, 1, true),
        [&] {
            shot(host, "pronunciation-cantonese-asked");
            click(host, kSchreibweise, 300);
            shot(host, "pronunciation-cantonese-simplified");
        },
        [] { runPronunciationExercise(Dialect::Cantonese); });
}

// The screen pixel at the centre of choice box m.
ScriptedHost::Point boxCentre(int m) {
    return {150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10};
}

// What a run of the meaning exercise on a scratch machine shows: the generator seeded with
// seed, started on startIndex, the clicks given, then Esc. The record shown first, and whether
// a click brought the chime of a right answer. The script setting is put back afterwards.
struct MeaningProbe {
    int32_t shown = -1;
    bool chimed = false;
};
MeaningProbe probeMeaning(uint16_t seed, int32_t startIndex,
                          const std::vector<ScriptedHost::Point>& clicks) {
    Host& machine = ::host();
    const int16_t mode = simplifiedMode;
    ScriptedHost probe;
    setHost(&probe);
    seedRandomWith(seed);
    MeaningProbe result;
    probe.at(200).call([&] { result.shown = currentRecordIndex; });
    for (const ScriptedHost::Point& p : clicks) probe.click(p.first, p.second).after(300);
    probe.after(1500).key(27);
    currentRecordIndex = startIndex;
    runMeaningExercise();
    for (const ToneEvent& e : probe.speakerLog()) result.chimed = result.chimed || e.hz == 523;
    setHost(&machine);
    simplifiedMode = mode;
    return result;
}

// The place of the right list after the clicks, found by trying each box in turn.
int rightPlace(uint16_t seed, int32_t startIndex, std::vector<ScriptedHost::Point> clicks) {
    clicks.push_back({});
    for (int m = 0; m < kMeaningChoices; ++m) {
        clicks.back() = boxCentre(m);
        if (probeMeaning(seed, startIndex, clicks).chimed) return m;
    }
    return 0;
}

void renderMeaning(ScriptedHost& host) {
    const int right = rightPlace(11, 0, {});
    seedRandomWith(11);
    exerciseOn(
        host, 0,
        [&] {
            shot(host, "meaning-shown");
            click(host, boxCentre((right + 1) % kMeaningChoices), 300);
            shot(host, "meaning-wrong");
            host.after(1500);
            click(host, boxCentre(right), 300);
            shot(host, "meaning-right");
        },
        [] { runMeaningExercise(); });
}

// A character with a simplified form shown first, switched to it with SCHREIBWEISE and answered.
void renderMeaningSimplified(ScriptedHost& host) {
    const int32_t lessonFirst = 120;
    for (uint16_t seed = 1; seed < 1000; ++seed) {
        readRecord(probeMeaning(seed, lessonFirst, {}).shown);
        if (currentRecord.simplifiedStrokeCount <= 0) continue;
        const int right = rightPlace(seed, lessonFirst, {kSchreibweise});
        seedRandomWith(seed);
        exerciseOn(
            host, lessonFirst,
            [&] {
                shot(host, "meaning-simplified-form-traditional");
                click(host, kSchreibweise, 300);
                click(host, boxCentre(right), 300);
                shot(host, "meaning-simplified-form-simplified");
            },
            [] { runMeaningExercise(); });
        return;
    }
}

}  // namespace

HANVELO_GALLERY_SCREEN("drawing-mode2", renderTracingWithoutStrip);
HANVELO_GALLERY_SCREEN("drawing-mode3", renderFromMemory);
HANVELO_GALLERY_SCREEN("drawing-mode3-simplified", renderFromMemorySimplified);
HANVELO_GALLERY_SCREEN("pronunciation-mandarin", renderPronunciation);
HANVELO_GALLERY_SCREEN("pronunciation-cantonese", renderPronunciationCantonese);
HANVELO_GALLERY_SCREEN("meaning", renderMeaning);
HANVELO_GALLERY_SCREEN("meaning-simplified", renderMeaningSimplified);
