#include "platform/integrity.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t kChunkSize = 1 << 16;

class File {
  public:
    File(const std::string& path, const char* mode) : stream_(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (stream_ != nullptr) std::fclose(stream_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* get() const { return stream_; }
    // Closes the stream; false when the data could not be written out.
    bool close() {
        const bool ok = stream_ != nullptr && std::fclose(stream_) == 0;
        stream_ = nullptr;
        return ok;
    }

  private:
    std::FILE* stream_;
};

// CRC-32 of the first count bytes of the stream, read from its start.
bool sumOfFirst(std::FILE* stream, long count, uint32_t& sum) {
    if (std::fseek(stream, 0, SEEK_SET) != 0) return false;
    std::vector<uint8_t> chunk(kChunkSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (count > 0) {
        const std::size_t want =
            count < static_cast<long>(kChunkSize) ? static_cast<std::size_t>(count) : kChunkSize;
        if (std::fread(chunk.data(), 1, want, stream) != want) return false;
        crc = crc32(crc, chunk.data(), static_cast<uInt>(want));
        count -= static_cast<long>(want);
    }
    sum = static_cast<uint32_t>(crc);
    return true;
}

long streamLength(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    return std::ftell(stream);
}

IntegrityResult judge(std::FILE* stream) {
    const long length = streamLength(stream);
    if (length < 0) return IntegrityResult::Unreadable;
    if (length < static_cast<long>(kTrailerSize)) return IntegrityResult::NoTrailer;
    const long body = length - static_cast<long>(kTrailerSize);
    uint32_t sum = 0;
    uint8_t trailer[kTrailerSize];
    if (!sumOfFirst(stream, body, sum) ||
        std::fread(trailer, 1, kTrailerSize, stream) != kTrailerSize) {
        return IntegrityResult::Unreadable;
    }
    if (std::memcmp(trailer, kTrailerMarker, kTrailerMarkerSize) != 0) {
        return IntegrityResult::NoTrailer;
    }
    uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) stored = stored << 8 | trailer[kTrailerMarkerSize + i];
    return stored == sum ? IntegrityResult::Intact : IntegrityResult::WrongSum;
}
}  // namespace

IntegrityResult checkProgramFile(const std::string& path) {
    File file(path, "rb");
    if (file.get() == nullptr) return IntegrityResult::Unreadable;
    return judge(file.get());
}

std::string runningProgramFile() {
    return "/proc/self/exe";
}

bool appendTrailer(const std::string& path, std::string& error) {
    if (checkProgramFile(path) == IntegrityResult::Intact) return true;
    File file(path, "r+b");
    if (file.get() == nullptr) {
        error = "cannot open " + path;
        return false;
    }
    uint32_t sum = 0;
    const long length = streamLength(file.get());
    if (length < 0 || !sumOfFirst(file.get(), length, sum)) {
        error = "cannot read " + path;
        return false;
    }
    uint8_t trailer[kTrailerSize];
    std::memcpy(trailer, kTrailerMarker, kTrailerMarkerSize);
    for (int i = 0; i < 4; ++i)
        trailer[kTrailerMarkerSize + i] = static_cast<uint8_t>(sum >> (8 * i));
    if (std::fseek(file.get(), 0, SEEK_END) != 0 ||
        std::fwrite(trailer, 1, sizeof trailer, file.get()) != sizeof trailer || !file.close()) {
        error = "cannot write the trailer to " + path;
        return false;
    }
    return true;
}
