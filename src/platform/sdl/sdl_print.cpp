#include "platform/sdl/sdl_print.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/graphics.h"
#include "platform/sdl/print_files.h"

namespace {
constexpr int kPrintScale = 4;
constexpr std::size_t kLongestPath = 60;  // characters of a path shown in the title

std::string envString(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
    std::string home = envString("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            home = pw->pw_dir;
    }
    return home;
}

// The path as it fits the title: whole, or "…/" and as many of its last parts as fit.
std::string shortened(const std::string& path) {
    if (path.size() <= kLongestPath) return path;
    std::size_t cut = path.find('/', path.size() - kLongestPath);
    if (cut == std::string::npos) cut = path.rfind('/');
    if (cut == std::string::npos) return path;
    return "…" + path.substr(cut);
}

// Flushes the file's bytes to the disk; false with errno set when that fails.
bool onDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::string reasonFor(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "Ordner ist schreibgeschützt";
        case ENOSPC:
        case EDQUOT:
            return "Datenträger ist voll";
        case ENOENT:
            return "Ordner gibt es nicht";
        case ENOTDIR:  // the path, or a part of it, names a file
            return "Pfad ist kein Ordner";
        default:
            return "Schreibfehler";
    }
}
}  // namespace

std::string printFolder() {
    std::string dir = envString("HANVELO_PRINT_DIR");
    if (!dir.empty()) return dir;
    const std::string home = homeFolder();
    std::string config = envString("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::stringstream content;
        content << file.rdbuf();
        dir = sdl_detail::picturesDirFromUserDirs(content.str(), home);
        if (isDirectory(dir)) return dir;
    }
    return home;
}

PrintOutcome ScreenPrinter::print() {
    PrintOutcome outcome;
    const std::string folder = printFolder();
    outcome.path = folder;
    errno = 0;
    const std::string temp = sdl_detail::createPrintTempFile(folder);
    if (temp.empty()) {
        outcome.error = errno;
        return outcome;
    }
    // Written whole and on the disk before it takes its name: a print cut short (a crash, a
    // power cut) never stands under a numbered name.
    errno = 0;
    bool written = writeFramePng(temp, kPrintScale);
    if (written) written = onDisk(temp);
    std::string path;
    const int number = written ? sdl_detail::publishPrintFile(temp, folder, next_, path) : -1;
    if (number < 0) {
        outcome.error = errno;
        ::unlink(temp.c_str());  // the temporary file we created, nothing else
        return outcome;
    }
    next_ = number + 1;
    outcome.saved = true;
    outcome.path = path;
    return outcome;
}

std::string printFeedbackTitle(const PrintOutcome& outcome) {
    if (outcome.saved) return "HANVELO – gespeichert: " + shortened(outcome.path);
    return "HANVELO – nicht gespeichert: " + reasonFor(outcome.error) + " (" +
           shortened(outcome.path.empty() ? std::string("kein Ordner") : outcome.path) + ")";
}
