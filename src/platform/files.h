// Opening the data files: regular files only, and never a wait on a FIFO or a device.
#pragma once

#include <cstdio>
#include <string>

enum class OpenOutcome {
    Opened,      // a regular file, open for binary reading
    Missing,     // no such file, or a folder, FIFO or device of that name
    Unreadable,  // it exists but cannot be opened; reason says why
};

struct OpenedFile {
    std::FILE* stream = nullptr;  // set when Opened; the caller closes it
    OpenOutcome outcome = OpenOutcome::Missing;
    std::string reason;  // the system's reason when Unreadable
};

// Opens name (relative to the current directory) for binary reading when it is a regular
// file. The open itself never blocks: a FIFO without a writer or a device that would wait
// counts as not there.
OpenedFile openRegularFile(const char* name);
