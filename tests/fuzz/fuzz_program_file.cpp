// The program-file check on arbitrary files. Invariants: sealing works exactly when the file has
// a sum record (the check finds it intact or with a wrong sum); a sealed file is intact, differs
// from the input in at most the four bytes of the sum (not at all when it was intact), and
// sealing it again changes nothing.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_support.h"
#include "platform/integrity.h"

namespace {
std::vector<uint8_t> readBack(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::writeFile("program", {data, size});
    const IntegrityResult result = checkProgramFile("program");

    std::string error;
    const bool sealed = sealProgramFile("program", error);
    FUZZ_CHECK(sealed ==
               (result == IntegrityResult::Intact || result == IntegrityResult::WrongSum));
    if (!sealed) return 0;
    const std::vector<uint8_t> after = readBack("program");
    FUZZ_CHECK(checkProgramFile("program") == IntegrityResult::Intact);
    FUZZ_CHECK(after.size() == size);
    std::size_t first = size, last = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (after[i] == data[i]) continue;
        if (first == size) first = i;
        last = i;
    }
    FUZZ_CHECK(first == size || last - first < 4, "bytes %zu to %zu changed", first, last);
    FUZZ_CHECK(result != IntegrityResult::Intact || first == size);
    FUZZ_CHECK(sealProgramFile("program", error), "%s", error.c_str());
    FUZZ_CHECK(readBack("program") == after);
    return 0;
}
