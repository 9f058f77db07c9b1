// What the start-up check of the data files costs on the built data set: opening the three
// files and checking every record and every stroke it points at, as the start-up does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "platform/host/scripted_host.h"
#include "shell/program.h"

namespace {
void BM_OpenAndCheckDataFiles(benchmark::State& state) {
    static ScriptedHost host;
    setHost(&host);
    if (::chdir(HANVELO_DATA_DIR) != 0) {
        state.SkipWithError("no data set in " HANVELO_DATA_DIR);
        return;
    }
    const std::vector<StrokeRun> runs = fixedStrokeRuns();
    for (auto _ : state) {
        if (!openDataFiles() || checkDataFiles(runs).outcome != DataCheck::Whole) {
            state.SkipWithError("the built data set does not pass the check");
            break;
        }
        closeDataFiles();
    }
    setHost(nullptr);
}
BENCHMARK(BM_OpenAndCheckDataFiles)->Unit(benchmark::kMillisecond);

void BM_OpenDataFilesOnly(benchmark::State& state) {
    static ScriptedHost host;
    setHost(&host);
    if (::chdir(HANVELO_DATA_DIR) != 0) {
        state.SkipWithError("no data set in " HANVELO_DATA_DIR);
        return;
    }
    for (auto _ : state) {
        if (!openDataFiles()) break;
        closeDataFiles();
    }
    setHost(nullptr);
}
BENCHMARK(BM_OpenDataFilesOnly)->Unit(benchmark::kMillisecond);
}  // namespace
