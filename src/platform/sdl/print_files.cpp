#include "platform/sdl/print_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace sdl_detail {

std::string printFileName(int number) {
    char name[32];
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

int createPrintFile(const std::string& folder, int firstNumber, std::string& path) {
    constexpr int kLastNumber = 99999;
    for (int n = std::max(firstNumber, 1); n <= kLastNumber; ++n) {
        std::string candidate = folder + "/" + printFileName(n);
        // O_EXCL: the file is ours only when it did not exist; an existing one stays untouched.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            path = std::move(candidate);
            return n;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace sdl_detail
