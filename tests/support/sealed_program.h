// Real program files for the integrity and start-up tests: a copy of the running test program
// with its integrity sum written, as the build seals the tutor, and where its sections lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Copies the running program to path and seals it; false with a reason on failure.
bool writeSealedProgram(const std::string& path, std::string& error);

// The file offset of the ELF section called name in the file's bytes, or 0 when there is none.
uint64_t sectionOffset(const std::vector<uint8_t>& file, const std::string& name);

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
