// The program file's integrity trailer. The build appends to the linked program a marker and
// the CRC-32 of every byte before the trailer; at start the program reads its own file and
// checks both. A file without the trailer or with a wrong sum has been damaged or altered
// (stripping and patching count as well).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Trailer layout: the 12 marker bytes, then the CRC-32 (little-endian) of everything before
// the marker.
inline constexpr char kTrailerMarker[] = "HANVELO-SUM:";
inline constexpr std::size_t kTrailerMarkerSize = sizeof kTrailerMarker - 1;
inline constexpr std::size_t kTrailerSize = kTrailerMarkerSize + 4;

enum class IntegrityResult {
    Intact,      // trailer present, sum right
    Unreadable,  // the file cannot be opened or read
    NoTrailer,   // the file does not end in a trailer
    WrongSum,    // a trailer whose sum does not match the bytes before it
};

// Checks the file at path.
IntegrityResult checkProgramFile(const std::string& path);
// The running program's own file.
std::string runningProgramFile();

// Appends the trailer to the file at path. A file that already ends in a valid trailer is left
// as it is, so running the step twice changes nothing. Returns false with a reason on failure.
bool appendTrailer(const std::string& path, std::string& error);
