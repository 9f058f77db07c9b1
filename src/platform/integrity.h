// The program file's integrity check. The program carries a small record in a section of its
// own, hanvelo_sum: a marker and the CRC-32 of the bytes the program runs from, that is of
// every loaded segment as the file holds it (code, read-only data, initialised data). The
// build writes the sum into the record after every link; at start the program reads its own
// file and checks it.
//
// Stripping removes only what is never loaded (symbols, debugging information) and rewrites
// the section header table, so the sum leaves out the three fields of the file header that
// locate that table (and its own four bytes): a stripped program still checks, while a changed
// byte of code or data, a cut-off file or a patch does not. The check guards against accidental
// damage; a CRC is no protection against deliberate alteration.
#pragma once

#include <cstddef>
#include <string>

// The record: the 12 marker bytes, then the CRC-32 (little-endian).
inline constexpr char kSumMarker[] = "HANVELO-SUM:";
inline constexpr std::size_t kSumMarkerSize = sizeof kSumMarker - 1;
inline constexpr std::size_t kSumRecordSize = kSumMarkerSize + 4;
inline constexpr char kSumSection[] = "hanvelo_sum";

enum class IntegrityResult {
    Intact,      // record present, sum right
    Unreadable,  // the file cannot be opened or read, or is shorter than its headers say
    NoRecord,    // not a program of ours: no ELF file, or no sum record in it
    WrongSum,    // a record whose sum does not match the loaded bytes
};

// Checks the file at path.
IntegrityResult checkProgramFile(const std::string& path);
// The running program's own file.
std::string runningProgramFile();

// Writes the sum into the record of the program file at path. Writing it again changes nothing.
// Returns false with a reason on failure.
bool sealProgramFile(const std::string& path, std::string& error);
