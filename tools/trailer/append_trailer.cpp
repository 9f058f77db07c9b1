// hanvelo_trailer <program file>
// Appends the integrity trailer (marker and CRC-32 of the file) to a freshly linked program.
#include <cstdio>
#include <string>

#include "platform/integrity.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program file>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!appendTrailer(argv[1], error)) {
        std::fprintf(stderr, "hanvelo_trailer: %s\n", error.c_str());
        return 1;
    }
    if (checkProgramFile(argv[1]) != IntegrityResult::Intact) {
        std::fprintf(stderr, "hanvelo_trailer: %s does not check after the trailer\n", argv[1]);
        return 1;
    }
    return 0;
}
