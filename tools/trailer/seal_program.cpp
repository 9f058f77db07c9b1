// hanvelo_seal <program file>
// Writes the integrity sum into the hanvelo_sum record of a freshly linked program.
#include <cstdio>
#include <string>

#include "platform/integrity.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program file>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!sealProgramFile(argv[1], error)) {
        std::fprintf(stderr, "hanvelo_seal: %s\n", error.c_str());
        return 1;
    }
    if (checkProgramFile(argv[1]) != IntegrityResult::Intact) {
        std::fprintf(stderr, "hanvelo_seal: %s does not check after sealing\n", argv[1]);
        return 1;
    }
    return 0;
}
