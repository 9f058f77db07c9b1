// What the fuzz targets share: a scratch folder that is the current directory for the whole
// run, files written into it, a check that stops the run with a message when an invariant
// breaks, and a little reader of the input bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// Stops the run (libFuzzer keeps the input as a crash) when an invariant does not hold.
#define FUZZ_CHECK(condition, ...)                                                      \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, \
                         #condition);                                                   \
            std::fprintf(stderr, "" __VA_ARGS__);                                       \
            std::fprintf(stderr, "\n");                                                 \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

// A fresh folder under the temporary directory, made the current directory; one a process,
// removed when the process ends normally. (Give the fuzzer absolute paths.) The path is never
// destroyed, so the removal at exit can still read it.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path* folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hanvelo-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::filesystem::current_path(pattern);
        return new std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(*folder, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return *folder;
}

inline void writeFile(const char* name, std::span<const uint8_t> bytes) {
    scratchFolder();
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::abort();
    }
    std::fclose(f);
}

// Reads the input front to back; past its end every read gives zeros or nothing.
class Input {
  public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t left() const { return size_ - at_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t le16() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    // Up to count bytes (fewer at the end of the input).
    std::span<const uint8_t> bytes(std::size_t count) {
        const std::size_t n = count < left() ? count : left();
        std::span<const uint8_t> s(data_ + at_, n);
        at_ += n;
        return s;
    }
    std::span<const uint8_t> rest() { return bytes(left()); }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace fuzz
