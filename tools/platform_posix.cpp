// The converter's system calls on POSIX systems.
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"

namespace ortula::cli::platform {
namespace {

void fill(const struct stat& s, FileInfo& info) {
    info.regular = S_ISREG(s.st_mode);
    info.size = info.regular && s.st_size > 0 ? static_cast<std::uint64_t>(s.st_size) : 0;
    info.device = static_cast<std::uint64_t>(s.st_dev);
    info.file = static_cast<std::uint64_t>(s.st_ino);
}

}  // namespace

void prepare_standard_streams() {}

bool file_info(const std::string& path, FileInfo& info) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return false;
    fill(s, info);
    return true;
}

bool file_info(int fd, FileInfo& info) {
    struct stat s {};
    if (::fstat(fd, &s) != 0) return false;
    fill(s, info);
    return true;
}

int open_input(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int create_output(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int close_file(int fd) { return ::close(fd); }

long read_some(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -errno;
    }
}

long write_some(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t put = ::write(fd, data, size);
        if (put >= 0) return static_cast<long>(put);
        if (errno != EINTR) return -errno;
    }
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

bool redraws_lines(int fd) { return is_terminal(fd); }

std::string error_text(int error) { return std::strerror(error); }

}  // namespace ortula::cli::platform
