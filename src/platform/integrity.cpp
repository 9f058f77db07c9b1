#include "platform/integrity.h"

#include <elf.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// The record itself, filled with the sum by sealProgramFile after the link. `used` keeps it in
// the program although nothing reads it in memory.
extern "C" {
[[gnu::section("hanvelo_sum"), gnu::used]] const char hanveloSumRecord[kSumRecordSize] = {
    'H', 'A', 'N', 'V', 'E', 'L', 'O', '-', 'S', 'U', 'M', ':', 0, 0, 0, 0};
}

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

bool readAt(std::FILE* stream, uint64_t offset, void* out, std::size_t size) {
    return std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, size, stream) == size;
}

// A byte range [begin, end) of the file that the sum reads as zeros.
struct Hole {
    uint64_t begin, end;
};

// What the sum covers, found from the file's headers.
struct Layout {
    std::vector<Hole> loaded;  // the loaded segments' bytes in the file, in header order
    std::vector<Hole> holes;   // left out: the section table's fields, the stored sum
    uint64_t record = 0;       // offset of the record
};

// Reads the ELF headers. Result Intact: layout filled.
IntegrityResult readLayout(std::FILE* stream, Layout& layout) {
    Elf64_Ehdr header{};
    if (std::fseek(stream, 0, SEEK_END) != 0) return IntegrityResult::Unreadable;
    const long length = std::ftell(stream);
    if (length < 0) return IntegrityResult::Unreadable;
    const auto fileSize = static_cast<uint64_t>(length);
    if (fileSize < sizeof header) return IntegrityResult::NoRecord;
    if (!readAt(stream, 0, &header, sizeof header)) return IntegrityResult::Unreadable;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr) ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        return IntegrityResult::NoRecord;
    }

    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!segments.empty() &&
        !readAt(stream, header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr))) {
        return IntegrityResult::Unreadable;
    }
    for (const Elf64_Phdr& s : segments) {
        if (s.p_type != PT_LOAD || s.p_filesz == 0) continue;
        if (s.p_offset > fileSize || s.p_filesz > fileSize - s.p_offset) {
            return IntegrityResult::Unreadable;  // cut off
        }
        layout.loaded.push_back({s.p_offset, s.p_offset + s.p_filesz});
    }
    if (layout.loaded.empty()) return IntegrityResult::NoRecord;

    // The record, by its section's name.
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (sections.empty() || header.e_shstrndx >= sections.size()) return IntegrityResult::NoRecord;
    if (!readAt(stream, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) {
        return IntegrityResult::Unreadable;
    }
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_offset > fileSize || names.sh_size > fileSize - names.sh_offset) {
        return IntegrityResult::Unreadable;
    }
    std::vector<char> nameBytes(names.sh_size + 1, '\0');
    if (!readAt(stream, names.sh_offset, nameBytes.data(), names.sh_size)) {
        return IntegrityResult::Unreadable;
    }
    bool found = false;
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_name >= names.sh_size || s.sh_size != kSumRecordSize) continue;
        if (std::strcmp(nameBytes.data() + s.sh_name, kSumSection) != 0) continue;
        layout.record = s.sh_offset;
        found = true;
    }
    if (!found) return IntegrityResult::NoRecord;
    // The record must itself lie in what is loaded, or a patch could move it out of the sum.
    bool inside = false;
    for (const Hole& range : layout.loaded)
        inside =
            inside || (layout.record >= range.begin && layout.record + kSumRecordSize <= range.end);
    if (!inside) return IntegrityResult::NoRecord;
    // ... and apart from the headers: writing the sum must not change what the sum covers.
    const Hole tables[] = {
        {0, sizeof header},
        {header.e_phoff, header.e_phoff + segments.size() * sizeof(Elf64_Phdr)},
        {header.e_shoff, header.e_shoff + sections.size() * sizeof(Elf64_Shdr)},
        {names.sh_offset, names.sh_offset + names.sh_size},
    };
    for (const Hole& table : tables) {
        if (layout.record < table.end && table.begin < layout.record + kSumRecordSize) {
            return IntegrityResult::NoRecord;
        }
    }
    char marker[kSumMarkerSize];
    if (!readAt(stream, layout.record, marker, sizeof marker)) return IntegrityResult::Unreadable;
    if (std::memcmp(marker, kSumMarker, kSumMarkerSize) != 0) return IntegrityResult::NoRecord;

    // What strip rewrites in the file header: where the section table is, how many entries it
    // has and which holds the names.
    layout.holes = {
        {offsetof(Elf64_Ehdr, e_shoff), offsetof(Elf64_Ehdr, e_shoff) + sizeof header.e_shoff},
        {offsetof(Elf64_Ehdr, e_shnum), offsetof(Elf64_Ehdr, e_shnum) + sizeof header.e_shnum},
        {offsetof(Elf64_Ehdr, e_shstrndx),
         offsetof(Elf64_Ehdr, e_shstrndx) + sizeof header.e_shstrndx},
        {layout.record + kSumMarkerSize, layout.record + kSumRecordSize},
    };
    return IntegrityResult::Intact;
}

// CRC-32 of the loaded bytes, the holes read as zeros.
bool sumOf(std::FILE* stream, const Layout& layout, uint32_t& sum) {
    std::vector<uint8_t> chunk(kChunkSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const Hole& range : layout.loaded) {
        for (uint64_t at = range.begin; at < range.end;) {
            const std::size_t want =
                static_cast<std::size_t>(range.end - at < kChunkSize ? range.end - at : kChunkSize);
            if (!readAt(stream, at, chunk.data(), want)) return false;
            for (const Hole& hole : layout.holes) {
                const uint64_t from = hole.begin > at ? hole.begin : at;
                const uint64_t to = hole.end < at + want ? hole.end : at + want;
                if (from < to) std::memset(chunk.data() + (from - at), 0, to - from);
            }
            crc = crc32(crc, chunk.data(), static_cast<uInt>(want));
            at += want;
        }
    }
    sum = static_cast<uint32_t>(crc);
    return true;
}
}  // namespace

IntegrityResult checkProgramFile(const std::string& path) {
    File file(path, "rb");
    if (file.get() == nullptr) return IntegrityResult::Unreadable;
    Layout layout;
    if (const IntegrityResult found = readLayout(file.get(), layout);
        found != IntegrityResult::Intact) {
        return found;
    }
    uint32_t sum = 0;
    uint8_t stored[4];
    if (!sumOf(file.get(), layout, sum) ||
        !readAt(file.get(), layout.record + kSumMarkerSize, stored, sizeof stored)) {
        return IntegrityResult::Unreadable;
    }
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | stored[i];
    return value == sum ? IntegrityResult::Intact : IntegrityResult::WrongSum;
}

std::string runningProgramFile() {
    return "/proc/self/exe";
}

bool sealProgramFile(const std::string& path, std::string& error) {
    File file(path, "r+b");
    if (file.get() == nullptr) {
        error = "cannot open " + path;
        return false;
    }
    Layout layout;
    if (readLayout(file.get(), layout) != IntegrityResult::Intact) {
        error = path + " is no program with a hanvelo_sum record";
        return false;
    }
    uint32_t sum = 0;
    if (!sumOf(file.get(), layout, sum)) {
        error = "cannot read " + path;
        return false;
    }
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(sum >> (8 * i));
    if (std::fseek(file.get(), static_cast<long>(layout.record + kSumMarkerSize), SEEK_SET) != 0 ||
        std::fwrite(bytes, 1, sizeof bytes, file.get()) != sizeof bytes || !file.close()) {
        error = "cannot write the sum to " + path;
        return false;
    }
    return true;
}
