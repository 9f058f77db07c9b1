// One character record with its strokes through every screen that shows it, in the scripted
// host: an exercise chosen by the input (guided tracing, tracing without the strip, writing
// from memory, Mandarin or Cantonese pronunciation, meanings, the practice sheets, or the whole
// program from its start-up with the title screen and the introduction) on a file of
// 1 ... 20 copies of the record, driven by a script of button clicks, clicks anywhere, traces
// along the record's own stroke paths, drags, typed readings, typed bytes, keys and pauses.
//
// Input: exercise, flags (bit 0 simplified mode; bits 1, 2 point the traditional and the
// simplified offset at the first stroke given, with the count of strokes given), the number of
// records, the position of the one practised, a random seed, the counts of traditional and
// simplified strokes (0 ... 32 each), the 140 record bytes, the strokes, then the script.
//
// Invariants, besides no memory error or undefined behaviour anywhere:
// - a stroke load gives 0 ... 32 strokes in both scripts;
// - every reading of the record that the learner can type counts as a right answer, in the
//   pure check and in the pronunciation exercise (the success chime sounds);
// - of the meaning exercise's six boxes exactly one is right: clicking each once sounds the
//   success chime once;
// - the practised record stays inside its lesson and inside the file while the script runs;
// - the whole program ends at once with exit code 1 and "Error: Damaged file ..." on a data
//   set the start-up check refuses, and shows its screens on one it accepts;
// - on a data set the start-up check accepts (the only sets a learner's screens ever see),
//   the exercise takes every input of the script: it never still has input waiting when the
//   script's time is up (a hang as the learner would see it).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "exercises/drawing_exercise.h"
#include "exercises/guided.h"
#include "exercises/meaning.h"
#include "exercises/pronunciation.h"
#include "exercises/replay.h"
#include "fuzz_support.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "platform/integrity.h"
#include "shell/program.h"

namespace {
using Bytes = std::span<const uint8_t>;

// Program: the whole program from its start-up (the check of the data files, the title screen
// and the introduction on the strokes of the input, placed at every record they read; the
// main loop, the lesson menu and from there whatever the script reaches).
enum class Exercise { Guided, Tracing, FromMemory, Mandarin, Cantonese, Meanings, Sheets, Program };
constexpr int kExercises = 8;

// Where each exercise puts its canvas (x1, y1), or none.
struct CanvasCorner {
    int x, y;
};
constexpr CanvasCorner kCanvas[kExercises] = {
    {205, 70}, {245, 70}, {245, 70}, {100, 70}, {100, 70}, {-1, -1}, {-1, -1}, {-1, -1},
};

// Button boxes of the exercises' row, left to right: ENDE, SCHREIBWEISE, VORHERGEHENDES,
// NÄCHSTES, WIEDERHOLUNG, HILFE.
constexpr int kButtonX[6] = {10, 74, 200, 344, 440, 567};

// Slack after the script's last input: the longest stretch an exercise may run without reading
// input on a whole data set (HILFE animating 28 large strokes, the chime, a notice).
constexpr uint64_t kSlackMs = 60000;

constexpr int kProgramStrokeRecords = 1061;

struct Case {
    Exercise exercise;
    int16_t simplified;
    int records;
    int practised;
    uint16_t seed;
    CharacterRecord record;
    std::vector<StrokeRecord> traditional;
    std::vector<uint8_t> characterBytes, traditionalBytes, simplifiedBytes;
};

Case readCase(fuzz::Input& in) {
    Case c;
    c.exercise = static_cast<Exercise>(in.byte() % kExercises);
    const uint8_t flags = in.byte();
    c.simplified = flags & 1;
    c.records = 1 + in.byte() % 20;
    c.practised = in.byte() % c.records;
    c.seed = in.le16();
    const int traditionalCount = in.byte() % 33;
    const int simplifiedCount = in.byte() % 33;
    uint8_t recordBytes[kCharacterRecordSize] = {};
    const Bytes given = in.bytes(kCharacterRecordSize);
    std::copy(given.begin(), given.end(), recordBytes);
    decodeCharacterRecord(recordBytes, c.record);
    if ((flags & 2) != 0) {
        c.record.traditionalStrokeOffset = 0;
        c.record.traditionalStrokeCount = static_cast<int8_t>(traditionalCount);
    }
    if ((flags & 4) != 0) {
        c.record.simplifiedStrokeOffset = 0;
        c.record.simplifiedStrokeCount = static_cast<int8_t>(simplifiedCount);
    }
    encodeCharacterRecord(c.record, recordBytes);
    for (int i = 0; i < c.records; ++i) {
        c.characterBytes.insert(c.characterBytes.end(), recordBytes,
                                recordBytes + kCharacterRecordSize);
    }
    const Bytes traditional = in.bytes(std::size_t{kStrokeRecordSize} * traditionalCount);
    c.traditionalBytes.assign(traditional.begin(), traditional.end());
    const Bytes simplified = in.bytes(std::size_t{kStrokeRecordSize} * simplifiedCount);
    c.simplifiedBytes.assign(simplified.begin(), simplified.end());
    for (std::size_t at = 0; at + kStrokeRecordSize <= c.traditionalBytes.size();
         at += kStrokeRecordSize) {
        StrokeRecord s;
        decodeStrokeRecord(c.traditionalBytes.data() + at, s);
        c.traditional.push_back(s);
    }
    if (c.exercise == Exercise::Program && !c.traditional.empty()) {
        // The records the title screen and the introduction read lie up to record 1060.
        c.traditionalBytes.resize(std::size_t{kProgramStrokeRecords} * kStrokeRecordSize);
        for (int r = static_cast<int>(c.traditional.size()); r < kProgramStrokeRecords; ++r) {
            encodeStrokeRecord(c.traditional[r % c.traditional.size()],
                               c.traditionalBytes.data() + std::size_t{kStrokeRecordSize} * r);
        }
    }
    return c;
}

// The readings of a field the learner can type as they stand: not cut, not empty, no byte the
// line input takes as a key of its own, at most 39 characters; in traditional mode none at or
// after the first reading of the simplified form only.
std::vector<std::string> typeableReadings(const char* field, int16_t simplified) {
    AcceptedReadings readings;
    splitReadings(field, readings);
    std::vector<std::string> typeable;
    for (int k = 0; k < kAcceptedReadings; ++k) {
        const char* reading = readings.entry[k];
        if (reading[0] == '*') {
            if (simplified == 0) break;
            ++reading;
        }
        if (readings.cut[k] || reading[0] == '\0') continue;
        const std::string text(reading);
        const bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
            return ch == 0 || ch == 8 || ch == 13 || ch == 27;
        });
        if (plain && text.size() <= 39) typeable.push_back(text);
    }
    return typeable;
}

// The pure check of the answers: each typeable reading is right as typed.
void checkReadings(const CharacterRecord& record) {
    for (int16_t mode : {0, 1}) {
        simplifiedMode = mode;
        for (const char* field : {record.mandarin, record.cantonese}) {
            char copy[kRomanizationFieldSize + 1] = {};
            std::memcpy(copy, field, kRomanizationFieldSize);
            AcceptedReadings readings;
            splitReadings(copy, readings);
            for (const std::string& reading : typeableReadings(copy, mode)) {
                FUZZ_CHECK(judgeAnswer(reading.c_str(), readings, Dialect::Mandarin) ==
                               AnswerVerdict::Right,
                           "reading '%s' refused", reading.c_str());
            }
        }
    }
}

void runExercise(Exercise exercise) {
    switch (exercise) {
        case Exercise::Guided:
            runGuidedTracing();
            break;
        case Exercise::Tracing:
            runDrawingExercise(DrawingMode::TracingWithoutStrip);
            break;
        case Exercise::FromMemory:
            runDrawingExercise(DrawingMode::FromMemory);
            break;
        case Exercise::Mandarin:
            runPronunciationExercise(Dialect::Mandarin);
            break;
        case Exercise::Cantonese:
            runPronunciationExercise(Dialect::Cantonese);
            break;
        case Exercise::Meanings:
            runMeaningExercise();
            break;
        case Exercise::Sheets:
            runExerciseReplay();
            break;
        case Exercise::Program:
            break;
    }
}

void checkPractisedRecord() {
    const int32_t last = std::min<int32_t>(lessonFirstRecord + kRecordsPerLesson, recordCount) - 1;
    FUZZ_CHECK(currentRecordIndex >= lessonFirstRecord && currentRecordIndex <= last,
               "record %d outside %d ... %d", currentRecordIndex, lessonFirstRecord, last);
}

// The script: each step is an opcode byte and its arguments.
void buildScript(ScriptedHost& host, const Case& c, fuzz::Input& in) {
    const CanvasCorner canvas = kCanvas[static_cast<int>(c.exercise)];
    const char* field = c.exercise == Exercise::Mandarin ? c.record.mandarin : c.record.cantonese;
    char fieldCopy[kRomanizationFieldSize + 1] = {};
    std::memcpy(fieldCopy, field, kRomanizationFieldSize);
    host.at(2000);
    for (int step = 0; step < 48 && in.left() > 0; ++step) {
        host.after(150);
        if (c.exercise != Exercise::Program) host.call(checkPractisedRecord);
        switch (in.byte() % 9) {
            case 0: {  // a button of the row
                host.click(kButtonX[in.byte() % 6] + 15, 15);
                break;
            }
            case 1: {  // a click anywhere, either button
                const int x = in.byte() * 640 / 256, y = in.byte() * 480 / 256;
                host.click(x, y, (in.byte() & 1) != 0 ? kMouseRight : kMouseLeft);
                break;
            }
            case 2: {  // a trace along one of the record's stroke paths
                if (canvas.x < 0 || c.traditional.empty()) break;
                const StrokeRecord& s = c.traditional[in.byte() % c.traditional.size()];
                std::vector<ScriptedHost::Point> points;
                for (int k = 0; k < pathPointCount(s); ++k) {
                    points.push_back({canvas.x + 2 * ((s.pathX[k] & 63) + 6) + 1,
                                      canvas.y + 2 * ((s.pathY[k] & 63) + 6) + 1});
                }
                if (!points.empty()) host.drag(points, 20);
                break;
            }
            case 3: {  // a drag through a few points anywhere
                std::vector<ScriptedHost::Point> points;
                for (int k = 0, n = 2 + in.byte() % 6; k < n; ++k) {
                    points.push_back({in.byte() * 640 / 256, in.byte() * 480 / 256});
                }
                host.drag(points, 10);
                break;
            }
            case 4: {  // one of the readings, typed, then Enter
                const std::vector<std::string> readings = typeableReadings(fieldCopy, 1);
                if (readings.empty()) break;
                host.type(readings[in.byte() % readings.size()]).after(50).key(13);
                break;
            }
            case 5: {  // a few bytes typed
                const Bytes typed = in.bytes(in.byte() % 8);
                host.type(
                    std::string_view(reinterpret_cast<const char*>(typed.data()), typed.size()));
                break;
            }
            case 6: {  // Esc, Enter, F1, an arrow key or any byte
                const uint8_t key = in.byte();
                switch (key % 5) {
                    case 0:
                        host.key(27);
                        break;
                    case 1:
                        host.key(13);
                        break;
                    case 2:
                        host.extendedKey(59);
                        break;
                    case 3:
                        host.extendedKey(72 + key % 8);
                        break;
                    default:
                        host.key(in.byte());
                        break;
                }
                break;
            }
            case 7:  // a pause
                host.after(in.byte() * 40);
                break;
            default: {  // a click on one of the six boxes of the meanings
                const int m = in.byte() % 6;
                host.click(150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10);
                break;
            }
        }
    }
    // Then the learner leaves: ENDE and Esc, a few times over.
    for (int i = 0; i < 3; ++i) {
        host.after(3000).click(kButtonX[0] + 15, 15);
        host.after(500).key(27);
    }
}

// The pronunciation exercise takes the record's own reading as right: typed once the
// character stands, the success chime follows.
void checkTypedReading(const Case& c, bool whole) {
    if (!whole) return;
    if (c.exercise != Exercise::Mandarin && c.exercise != Exercise::Cantonese) return;
    const CharacterRecord& r = c.record;
    const char* field = c.exercise == Exercise::Mandarin ? r.mandarin : r.cantonese;
    char copy[kRomanizationFieldSize + 1] = {};
    std::memcpy(copy, field, kRomanizationFieldSize);
    const std::vector<std::string> readings = typeableReadings(copy, c.simplified);
    if (readings.empty()) return;

    ScriptedHost host;
    setHost(&host);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    simplifiedMode = c.simplified;
    currentRecordIndex = c.practised;
    bool chimed = false;
    host.at(3000).type(readings.front()).after(50).key(13);
    host.after(1000).call([&] {
        for (const ToneEvent& e : host.speakerLog()) chimed = chimed || e.hz == 523;
    });
    host.after(100).click(kButtonX[0] + 15, 15).after(500).key(27).after(500).key(27);
    try {
        runExercise(c.exercise);
    } catch (const ScriptExhausted&) {
    }
    FUZZ_CHECK(chimed, "the reading '%s' typed was not taken as right", readings.front().c_str());
    closegraph();
    setHost(nullptr);
}

// The program file the start-up checks: a sealed copy of this program, made once.
const std::string& programFile() {
    static const std::string path = [] {
        const std::string name = (fuzz::scratchFolder() / "program").string();
        std::filesystem::copy_file(runningProgramFile(), name,
                                   std::filesystem::copy_options::overwrite_existing);
        std::string error;
        FUZZ_CHECK(sealProgramFile(name, error), "%s", error.c_str());
        return name;
    }();
    return path;
}

// The whole program on the data set of the input, from its start-up: on a damaged set it ends
// at once with exit code 1 and the message naming the file, without showing a screen.
void runWholeProgram(ScriptedHost& host, const Case& c, bool whole, const std::string& message) {
    std::string name = "hanvelo";
    std::string silent = "N";
    char* argv[] = {name.data(), silent.data(), nullptr};
    const int argc = (c.simplified & 1) != 0 ? 2 : 1;  // with or without the start-up tunes
    int code = -1;
    try {
        code = runProgram(argc, argv, programScreens(), programFile());
    } catch (const ScriptExhausted& e) {
        const bool waiting = host.keysQueued() > 0 || !host.scriptDone();
        FUZZ_CHECK(!waiting || host.nowMs() <= host.cursorMs() + kSlackMs, "%s", e.what());
        FUZZ_CHECK(whole, "a damaged data set got past the start-up");
    }
    setQuitHandler(nullptr);
    closeDataFiles();
    closegraph();
    if (!whole) {
        FUZZ_CHECK(code == 1, "exit code %d on a damaged data set", code);
        FUZZ_CHECK(host.consoleText() == message, "'%s' instead of '%s'",
                   host.consoleText().c_str(), message.c_str());
    } else if (code != -1) {
        FUZZ_CHECK(code == 0 && host.consoleText().empty(), "exit code %d: %s", code,
                   host.consoleText().c_str());
    }
}

// In the meaning exercise one box of the six holds the shown character's meanings: clicking
// every box once sounds the success chime exactly once.
void checkMeaningBoxes(const Case& c, bool whole) {
    if (!whole || c.exercise != Exercise::Meanings) return;
    ScriptedHost host;
    setHost(&host);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    seedRandomWith(c.seed);
    simplifiedMode = c.simplified;
    currentRecordIndex = c.practised;
    host.at(2000);
    for (int m = 0; m < 6; ++m) {
        host.after(1500).click(150 + 245 * (m / 3) + 10, 90 + 120 * (m % 3) + 10);
    }
    int chimes = 0;
    host.after(1500).call([&] {
        for (const ToneEvent& e : host.speakerLog()) chimes += e.hz == 523;
    });
    host.after(100).click(kButtonX[0] + 15, 15).after(500).key(27);
    try {
        runExercise(c.exercise);
    } catch (const ScriptExhausted&) {
    }
    FUZZ_CHECK(chimes == 1, "%d success chimes for six boxes clicked", chimes);
    closegraph();
    setHost(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const Case c = readCase(in);
    fuzz::writeFile("TESSAVIR.DAT", c.characterBytes);
    fuzz::writeFile("TESSAVIR.CHR", c.traditionalBytes);
    fuzz::writeFile("TESSAVIR.SIM", c.simplifiedBytes);

    ScriptedHost host;
    setHost(&host);
    resetProgramState();
    resetMouseServices();
    seedRandomWith(c.seed);
    FUZZ_CHECK(openDataFiles());

    checkReadings(c.record);
    readRecord(c.practised);
    for (int16_t mode : {0, 1}) {
        simplifiedMode = mode;
        const int16_t count = loadCharacterStrokes();
        FUZZ_CHECK(count >= 0 && count <= kStrokeSlots);
    }
    if (c.exercise == Exercise::Program) {
        const DataCheckResult result = checkDataFiles(fixedStrokeRuns());
        const bool whole = result.outcome == DataCheck::Whole;
        closeDataFiles();
        buildScript(host, c, in);
        host.setTimeLimitMs(host.cursorMs() + kSlackMs);
        runWholeProgram(host, c, whole, "Error: Damaged file " + result.file);
        setHost(nullptr);
        return 0;
    }
    const bool whole = checkDataFiles({}).outcome == DataCheck::Whole;

    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    simplifiedMode = c.simplified;
    currentRecordIndex = c.practised;
    buildScript(host, c, in);
    host.setTimeLimitMs(host.cursorMs() + kSlackMs);
    try {
        runExercise(c.exercise);
    } catch (const ScriptExhausted& e) {
        // The script ran dry while the exercise waited for more: the learner would simply see
        // it waiting. Out of time with input still waiting is a hang.
        const bool waiting = host.keysQueued() > 0 || !host.scriptDone();
        FUZZ_CHECK(!whole || !waiting || host.nowMs() <= host.cursorMs() + kSlackMs, "%s",
                   e.what());
    }
    closegraph();
    setHost(nullptr);

    checkTypedReading(c, whole);
    checkMeaningBoxes(c, whole);
    closeDataFiles();
    return 0;
}
