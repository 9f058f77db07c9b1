// What the program-file check costs at every start: the sum over the loaded segments of the
// built program, as it is and stripped, and sealing it after the link.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/integrity.h"

namespace {
// Times checking and sealing on copies in the temporary directory, so the built program itself is
// never altered. The two check benchmarks differ only in whether check() has its copy stripped
// first.
const std::string kProgram = HANVELO_BINARY_DIR "/hanvelo";

// Returns the path of the copy, or an empty string when strip fails. A copy left by an earlier
// call is overwritten; a missing program makes copy_file throw.
std::string copyOfProgram(const char* name, bool stripped) {
    const std::string copy = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::copy_file(kProgram, copy, std::filesystem::copy_options::overwrite_existing);
    if (stripped) {
        const std::string command = "strip --strip-unneeded '" + copy + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    return copy;
}

void check(benchmark::State& state, bool stripped) {
    const std::string file = copyOfProgram("hanvelo-bench-check", stripped);
    // One untimed check first, so that the loop times only a file that passes, stripped or not.
    if (file.empty() || checkProgramFile(file) != IntegrityResult::Intact) {
        state.SkipWithError("the built program does not check");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(checkProgramFile(file));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void BM_CheckProgram(benchmark::State& state) {
    check(state, false);
}
BENCHMARK(BM_CheckProgram)->Unit(benchmark::kMillisecond);

void BM_CheckStrippedProgram(benchmark::State& state) {
    check(state, true);
}
BENCHMARK(BM_CheckStrippedProgram)->Unit(benchmark::kMillisecond);

void BM_SealProgram(benchmark::State& state) {
    const std::string file = copyOfProgram("hanvelo-bench-seal", false);
    std::string error;
    // Every pass seals the same copy, so from the second on the file has already been through
    // sealing.
    for (auto _ : state) benchmark::DoNotOptimize(sealProgramFile(file, error));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SealProgram)->Unit(benchmark::kMillisecond);
}  // namespace
