#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

OpenedFile openRegularFile(const char* name) {
    OpenedFile result;
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer;
    // the type check below then turns it away before anything reads from it.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return result;
        result.outcome = OpenOutcome::Unreadable;
        result.reason = std::strerror(error);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.outcome = OpenOutcome::Unreadable;
        result.reason = std::strerror(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return result;
    }
    // A regular file reads the same with or without O_NONBLOCK; clear it all the same, so the
    // stream behaves as one opened the ordinary way.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result.stream = ::fdopen(fd, "rb");
    if (result.stream == nullptr) {
        result.outcome = OpenOutcome::Unreadable;
        result.reason = std::strerror(errno);
        ::close(fd);
        return result;
    }
    result.outcome = OpenOutcome::Opened;
    return result;
}
