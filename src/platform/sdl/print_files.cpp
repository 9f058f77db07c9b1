/*
 * Finds the folder for screen prints and puts a finished print there under a numbered name. The
 * print is first written to a temporary file in that same folder, because neither a hard link nor
 * a rename works across file systems. Publishing then tries number after number until the system
 * accepts a name, so a separate check for existence is not needed.
 */
#include "platform/sdl/print_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace sdl_detail {

std::string printFileName(int number) {
    char name[32];
    // Four digits are the minimum: 7 gives hanvelo-0007.png, 12345 keeps all five.
    std::snprintf(name, sizeof name, "hanvelo-%04d.png", number);
    return name;
}

std::string picturesDirFromUserDirs(std::string_view file, std::string_view home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        // The first line with the key decides: a malformed value ends the search.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') return {};
        line = line.substr(1, line.size() - 2);
        std::string dir;
        if (line.starts_with("$HOME")) {
            if (home.empty()) return {};
            dir = std::string(home) + std::string(line.substr(5));
        } else if (line.starts_with("/")) {
            dir = std::string(line);
        } else {
            return {};  // only absolute paths and paths below $HOME are valid there
        }
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return {};
}

std::string createPrintTempFile(const std::string& folder) {
    std::string path = folder + "/.hanvelo-print-XXXXXX";
    // mkostemp writes the chosen name over the X's in path's own buffer, so path is the real name
    // afterwards.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return {};
    ::fchmod(fd, 0644);  // as a print is kept: readable by others, like the folder's pictures
    ::close(fd);
    return path;
}

int publishPrintFile(const std::string& tempPath, const std::string& folder, int firstNumber,
                     std::string& path) {
    constexpr int kLastNumber = 99999;
    bool hardLinks = true;
    for (int n = std::max(firstNumber, 1); n <= kLastNumber; ++n) {
        std::string candidate = folder + "/" + printFileName(n);
        if (hardLinks) {
            // link() fails on an existing name: a file there stays untouched.
            if (::link(tempPath.c_str(), candidate.c_str()) == 0) {
                ::unlink(tempPath.c_str());
                path = std::move(candidate);
                return n;
            }
            if (errno == EEXIST) continue;
            // These three mean that the file system or system refuses links; another error would
            // meet the next number too.
            if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return -1;
            hardLinks = false;  // FAT and some network file systems: rename instead
        }
        // Tried for the same number the link was refused for, so none is skipped. Success moves
        // the temporary file, leaving nothing to unlink.
        if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, candidate.c_str(),
                        RENAME_NOREPLACE) == 0) {
            path = std::move(candidate);
            return n;
        }
        if (errno != EEXIST) return -1;
    }
    // Every number tried was taken, or firstNumber lay past the last one and no call has set
    // errno.
    errno = EEXIST;
    return -1;
}

}  // namespace sdl_detail
