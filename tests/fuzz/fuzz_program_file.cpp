// The program-file check on arbitrary files. Invariants: a file is intact exactly when it ends
// in the marker and the CRC-32 (worked out here with zlib, the other way round) of everything
// before it; appending the trailer to any file makes it intact, leaves an intact file as it is
// and otherwise adds exactly the trailer after the unchanged bytes.
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_support.h"
#include "platform/integrity.h"

namespace {
bool intactByHand(const uint8_t* data, std::size_t size) {
    if (size < kTrailerSize) return false;
    const std::size_t body = size - kTrailerSize;
    if (std::memcmp(data + body, kTrailerMarker, kTrailerMarkerSize) != 0) return false;
    const uint8_t* sum = data + body + kTrailerMarkerSize;
    const uint32_t stored = static_cast<uint32_t>(sum[0]) | static_cast<uint32_t>(sum[1]) << 8 |
                            static_cast<uint32_t>(sum[2]) << 16 |
                            static_cast<uint32_t>(sum[3]) << 24;
    uLong crc = crc32(0L, Z_NULL, 0);
    if (body > 0) crc = crc32(crc, data, static_cast<uInt>(body));
    return static_cast<uint32_t>(crc) == stored;
}

std::vector<uint8_t> readBack(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::writeFile("program", {data, size});
    const bool intact = intactByHand(data, size);
    const IntegrityResult result = checkProgramFile("program");
    FUZZ_CHECK((result == IntegrityResult::Intact) == intact);
    FUZZ_CHECK(result != IntegrityResult::Unreadable);
    if (!intact) {
        const bool marker =
            size >= kTrailerSize &&
            std::memcmp(data + size - kTrailerSize, kTrailerMarker, kTrailerMarkerSize) == 0;
        FUZZ_CHECK(result == (marker ? IntegrityResult::WrongSum : IntegrityResult::NoTrailer));
    }

    std::string error;
    FUZZ_CHECK(appendTrailer("program", error), "%s", error.c_str());
    const std::vector<uint8_t> after = readBack("program");
    FUZZ_CHECK(checkProgramFile("program") == IntegrityResult::Intact);
    FUZZ_CHECK(after.size() == (intact ? size : size + kTrailerSize));
    FUZZ_CHECK(size == 0 || std::memcmp(after.data(), data, size) == 0);
    return 0;
}
