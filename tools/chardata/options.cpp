/*
 * Turns "--name value" pairs into a map and returns false, after a message on the error stream, at
 * a stray argument or a required name not given.
 */
#include <iostream>

#include "chardata.h"

namespace chardata {

bool readOptions(int argc, char** argv, const char* program,
                 std::initializer_list<const char*> required,
                 std::map<std::string, std::string>& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A name in last place has no value and takes the else branch.
        if (arg.rfind("--", 0) == 0 && i + 1 < argc) {
            options[arg.substr(2)] = argv[++i];
        } else {
            std::cerr << program << ": unexpected argument " << arg << "\n";
            return false;
        }
    }
    for (const char* name : required) {
        if (!options.count(name)) {
            std::cerr << program << ": --" << name << " missing\n";
            return false;
        }
    }
    return true;
}

}  // namespace chardata
