// What a read of a record and of a character's strokes costs on the built data set, with the
// rules held again at every read (readRecord, loadCharacterStrokes) and, for comparison, the
// record as stored without them (readStoredRecord). Each iteration reads the next record of the
// file, so every record is read in turn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "platform/host/scripted_host.h"

namespace {
// Opens the built data set; false (and the benchmark skipped) when it is missing.
bool openDataSet(benchmark::State& state, ScriptedHost& host) {
    setHost(&host);
    if (::chdir(HANVELO_DATA_DIR) != 0 || !openDataFiles()) {
        state.SkipWithError("no data set in " HANVELO_DATA_DIR);
        return false;
    }
    return true;
}

void finish(benchmark::State& state) {
    closeDataFiles();
    setHost(nullptr);
    state.SetItemsProcessed(state.iterations());
}

int32_t records() {
    return characterFileLength() / kCharacterRecordSize;
}

// Reads every record in turn through read: readRecord (the rules held) or readStoredRecord.
void BM_ReadRecord(benchmark::State& state, int (*read)(int32_t)) {
    ScriptedHost host;
    if (!openDataSet(state, host)) return;
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(i));
        i = (i + 1) % records();
    }
    finish(state);
}
BENCHMARK_CAPTURE(BM_ReadRecord, checked, &readRecord);
BENCHMARK_CAPTURE(BM_ReadRecord, as_stored, &readStoredRecord);

// A character as the exercises load it: its record, then its strokes in the form in force
// (state.range(0): 0 traditional, 1 simplified), every stroke held to the rules.
void BM_ReadCharacterChecked(benchmark::State& state) {
    ScriptedHost host;
    if (!openDataSet(state, host)) return;
    simplifiedMode = static_cast<int16_t>(state.range(0));
    int32_t i = 0;
    for (auto _ : state) {
        readRecord(i);
        benchmark::DoNotOptimize(loadCharacterStrokes());
        i = (i + 1) % records();
    }
    simplifiedMode = 0;
    finish(state);
}
BENCHMARK(BM_ReadCharacterChecked)->Arg(0)->Arg(1);

// The rules alone, on a record and on a stroke of the data set held in memory.
void BM_RecordRules(benchmark::State& state) {
    ScriptedHost host;
    if (!openDataSet(state, host)) return;
    readRecord(0);
    const CharacterRecord record = currentRecord;
    const int64_t traditional = strokeFileLength(TraditionalStrokeFile);
    const int64_t simplified = strokeFileLength(SimplifiedStrokeFile);
    for (auto _ : state) benchmark::DoNotOptimize(recordFault(record, traditional, simplified));
    finish(state);
}
BENCHMARK(BM_RecordRules);

void BM_StrokeRules(benchmark::State& state) {
    ScriptedHost host;
    if (!openDataSet(state, host)) return;
    readRecord(0);
    loadCharacterStrokes();
    const StrokeRecord stroke = strokeBuffer[0];
    for (auto _ : state) benchmark::DoNotOptimize(strokeWhole(stroke));
    finish(state);
}
BENCHMARK(BM_StrokeRules);
}  // namespace
