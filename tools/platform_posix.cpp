// The converter's system calls on POSIX systems.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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

// The signal that asked the run to stop; set by the handler, which may do
// nothing else.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// The threads a signal is passed on to (InterruptibleThread).
constexpr int max_threads = 1024;
// A slot is free (0), being filled (1) or holds a thread (2).
pthread_t registered_threads[max_threads];
std::atomic<int> slot_state[max_threads];

// Notes the signal and, the first time, passes it on to every registered
// thread but this one, so that each waiting read or write returns with
// EINTR.  pthread_self and pthread_kill may be called in a handler.
extern "C" void note_signal(int signal) {
    if (stop_signal.exchange(signal, std::memory_order_relaxed) != 0) return;
    const pthread_t self = ::pthread_self();
    for (int i = 0; i < max_threads; ++i)
        if (slot_state[i].load(std::memory_order_acquire) == 2 &&
            !::pthread_equal(registered_threads[i], self))
            ::pthread_kill(registered_threads[i], signal);
}

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP};

// A name no other run picks: the process number and a count.
std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> count{0};
    return target + ".ortula-" + std::to_string(::getpid()) + "-" + std::to_string(count++) +
           ".tmp";
}

}  // namespace

void prepare_standard_streams() {}

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on a pipe returns with EINTR, so that
    // the run notices at once.
    action.sa_flags = 0;
    for (const int signal : stopping_signals) ::sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

int interrupted() { return stop_signal.load(std::memory_order_relaxed); }

std::string signal_name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

InterruptibleThread::InterruptibleThread() {
    for (int i = 0; i < max_threads; ++i) {
        int expected = 0;
        if (!slot_state[i].compare_exchange_strong(expected, 1, std::memory_order_acquire))
            continue;
        registered_threads[i] = ::pthread_self();
        slot_state[i].store(2, std::memory_order_release);
        slot_ = i;
        return;
    }
}

InterruptibleThread::~InterruptibleThread() {
    if (slot_ >= 0) slot_state[slot_].store(0, std::memory_order_release);
}

bool open_output(const std::string& path, OutputFile& out) {
    out = OutputFile{};
    struct stat s {};
    const bool exists = ::stat(path.c_str(), &s) == 0;
    if (exists && !S_ISREG(s.st_mode)) {
        out.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        out.target = path;
        return out.fd >= 0;
    }
    out.target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Replace the file the link names, not the link.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) return false;
        out.target = resolved;
        std::free(resolved);
    }
    out.temporary = temporary_name(out.target);
    out.fd = ::open(out.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out.fd < 0) {
        out.temporary.clear();
        return false;
    }
    // An existing file keeps its permissions; a new one gets the umask's.
    if (exists) ::fchmod(out.fd, s.st_mode & 07777);
    return true;
}

bool commit_output(OutputFile& out) {
    int error = 0;
    if (out.fd >= 0 && ::close(out.fd) != 0) error = errno;
    out.fd = -1;
    if (out.temporary.empty()) {
        errno = error;
        return error == 0;
    }
    if (error == 0 && ::rename(out.temporary.c_str(), out.target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(out.temporary.c_str());
    out.temporary.clear();
    errno = error;
    return error == 0;
}

void discard_output(OutputFile& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
    if (!out.temporary.empty()) ::unlink(out.temporary.c_str());
    out.temporary.clear();
}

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

int close_file(int fd) { return ::close(fd); }

long read_some(int fd, char* buffer, std::size_t size) {
    for (;;) {
        if (interrupted() != 0) return -EINTR;
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR || interrupted() != 0) return -errno;
    }
}

long write_some(int fd, const char* data, std::size_t size) {
    for (;;) {
        if (interrupted() != 0) return -EINTR;
        const ssize_t put = ::write(fd, data, size);
        if (put >= 0) return static_cast<long>(put);
        if (errno != EINTR || interrupted() != 0) return -errno;
    }
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

bool redraws_lines(int fd) { return is_terminal(fd); }

std::string error_text(int error) { return std::strerror(error); }

}  // namespace ortula::cli::platform
