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
int create_output(const std::string& path);  // truncates an existing file
int close_file(int fd);                      // 0, or -1 with errno

// Bytes read (0 at the end), or -errno.
long read_some(int fd, char* buffer, std::size_t size);
// Bytes written, or -errno.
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
