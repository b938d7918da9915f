// What the converter needs of the operating system, in one place: opening
// files by their UTF-8 names, reading and writing descriptors, telling
// files from pipes and terminals, and the standard streams.  POSIX systems
// use platform_posix.cpp; Windows uses platform_win.cpp, which opens files
// through their UTF-16 names, keeps every stream in binary mode (CR LF is
// data, passed on as it comes) and sets the console to UTF-8.
#ifndef ORTULA_TOOLS_PLATFORM_H
#define ORTULA_TOOLS_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ortula::cli::platform {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Once at start-up, before anything is read or written: binary standard
// streams, and a console that shows UTF-8 (restored at exit).
void prepare_standard_streams();

// What the converter asks of a file.
struct FileInfo {
    bool regular = false;                // a plain file, whose size is known
    std::uint64_t size = 0;              // bytes, of a regular file
    std::uint64_t device = 0, file = 0;  // identify the file on this machine
};
inline bool same_file(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.file == b.file;
}

// By UTF-8 name or by descriptor; false (with errno set) when it fails.
bool file_info(const std::string& path, FileInfo& info);
bool file_info(int fd, FileInfo& info);

// Descriptors: -1 with errno set when they fail.
int open_input(const std::string& path);
int close_file(int fd);  // 0, or -1 with errno

// The --output file.  A regular file (or a name where nothing is yet) is
// written to a new temporary file beside it, which commit_output() moves
// over it in one step once the run has succeeded and discard_output()
// removes otherwise: a run that fails or is stopped never leaves a partly
// written file under the name, and an existing file stays as it was.  A
// symbolic link is followed, so the file it names is replaced.  Anything
// else (a device such as /dev/null, a pipe) is written directly.
struct OutputFile {
    int fd = -1;
    std::string target;     // the file the output ends up in
    std::string temporary;  // empty: written directly
};
bool open_output(const std::string& path, OutputFile& out);  // false with errno
// Closes the descriptor and moves the temporary file over the target:
// false with errno (the temporary file then removed).
bool commit_output(OutputFile& out);
// Closes the descriptor and removes the temporary file.
void discard_output(OutputFile& out);

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, Ctrl+Break and closing the console
// on Windows) from here on only set a flag, which the run looks at between
// blocks and in every read and write: it stops, removes its temporary
// output and exits with 128 + the signal's number.  A write to a closed
// pipe fails with EPIPE instead of killing the process.
void catch_interrupts();
// The number of the signal that asked the run to stop, 0 while none did.
int interrupted();
// "SIGTERM" and the like, for the message.
std::string signal_name(int signal);
// A thread that may wait in a read or a write (the reading thread, the
// workers that write): while this lives, a stopping signal that reaches any
// thread of the run is passed on to it, so that its wait ends at once.
class InterruptibleThread {
  public:
    InterruptibleThread();
    ~InterruptibleThread();
    InterruptibleThread(const InterruptibleThread&) = delete;
    InterruptibleThread& operator=(const InterruptibleThread&) = delete;

  private:
    int slot_ = -1;
};

// Bytes read (0 at the end), or -errno; -EINTR once interrupted().
long read_some(int fd, char* buffer, std::size_t size);
// Bytes written, or -errno; -EINTR once interrupted().
long write_some(int fd, const char* data, std::size_t size);

// A terminal (a console on Windows).
bool is_terminal(int fd);
// A terminal that redraws a line in place (carriage return and ESC [K).
bool redraws_lines(int fd);

// The system's text for an errno value.
std::string error_text(int error);

#ifdef _WIN32
// The command line as wmain() gets it, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, wchar_t** argv);
#endif

}  // namespace ortula::cli::platform

#endif
