// The program file's integrity check in the browser build. There the program is a WebAssembly
// module, which the build seals (web/tools/seal_module.mjs) with a custom section of its own at
// its very end: the section "hanvelo_sum" holding the record, the marker and the CRC-32
// (little-endian) of every byte of the module before the sum. Browsers skip custom sections,
// so the sealed module runs as it is. The page checks the module against its hash before it
// runs it, and writes the bytes it loaded into the file system, where this check reads them:
// the program's own check covers the bytes that run.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/integrity.h"

namespace {
// The section's header before the record: id 0 (custom), the size of what follows (the name's
// length byte, the name, the record) and the name's length, each one LEB128 byte.
std::vector<uint8_t> sectionHeader() {
    const std::size_t nameLength = sizeof kSumSection - 1;
    std::vector<uint8_t> header = {0, static_cast<uint8_t>(1 + nameLength + kSumRecordSize),
                                   static_cast<uint8_t>(nameLength)};
    header.insert(header.end(), kSumSection, kSumSection + nameLength);
    return header;
}

bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}
}  // namespace

IntegrityResult checkProgramFile(const std::string& path) {
    std::vector<uint8_t> module;
    if (!readAll(path, module)) return IntegrityResult::Unreadable;
    static constexpr uint8_t kMagic[] = {0, 'a', 's', 'm'};
    const std::vector<uint8_t> header = sectionHeader();
    const std::size_t tail = header.size() + kSumRecordSize;
    if (module.size() < sizeof kMagic + tail || std::memcmp(module.data(), kMagic, 4) != 0)
        return IntegrityResult::NoRecord;
    const uint8_t* record = module.data() + module.size() - kSumRecordSize;
    if (std::memcmp(record - header.size(), header.data(), header.size()) != 0 ||
        std::memcmp(record, kSumMarker, kSumMarkerSize) != 0) {
        return IntegrityResult::NoRecord;
    }
    const std::size_t summed = module.size() - 4;
    const auto sum = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), module.data(), static_cast<uInt>(summed)));
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i)
        stored = stored << 8 | module[summed + static_cast<std::size_t>(i)];
    return stored == sum ? IntegrityResult::Intact : IntegrityResult::WrongSum;
}

std::string runningProgramFile() {
    return "/hanvelo.wasm";
}
