/*
 * Makes a sealed copy of the running executable and handles program files as plain byte vectors. A
 * test can seal a copy, read it whole, look up where a section starts, change bytes there and
 * write the result back. The functions share no state; the path and the byte vector carry
 * everything between them.
 */
#include "support/sealed_program.h"

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/integrity.h"

bool writeSealedProgram(const std::string& path, std::string& error) {
    std::error_code failed;
    // The error_code overload reports a failed copy as a value, which becomes the message instead
    // of an exception. Sealing follows on the copy at path.
    std::filesystem::copy_file(runningProgramFile(), path,
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        error = "cannot copy the program to " + path + ": " + failed.message();
        return false;
    }
    return sealProgramFile(path, error);
}

uint64_t sectionOffset(const std::vector<uint8_t>& file, const std::string& name) {
    Elf64_Ehdr header;
    if (file.size() < sizeof header) return 0;
    std::memcpy(&header, file.data(), sizeof header);
    auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        const uint64_t at = header.e_shoff + index * sizeof s;
        // A header that would reach past the end of the file stays all zero instead of being read.
        if (at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        const uint64_t at = names.sh_offset + s.sh_name;
        // The comparison includes the closing zero, so ".text" does not match ".text.hot". The
        // strict bound leaves room for it: five letters at 100 need byte 105 as well.
        if (at + name.size() < file.size() &&
            std::memcmp(file.data() + at, name.c_str(), name.size() + 1) == 0) {
            return s.sh_offset;
        }
    }
    return 0;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
