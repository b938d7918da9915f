// The converter's system calls on Windows.
//
// Names come in as UTF-8 (main.cpp turns the UTF-16 command line into
// UTF-8) and go to the system as UTF-16, so that any file name works, not
// only those of the ANSI code page.  Every stream that carries data is in
// binary mode: the converter passes CR LF on as it comes and writes LF
// where the input has LF, byte for byte as on Linux.  On a console the
// output code page is UTF-8 for the run, so that messages with umlauts are
// legible, and the progress line's escapes are switched on.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace ortula::cli::platform {
namespace {

// The console's settings before the run, put back at exit.
UINT saved_output_code_page = 0;
HANDLE saved_mode_handle = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;

void restore_console() {
    if (saved_output_code_page != 0) SetConsoleOutputCP(saved_output_code_page);
    if (saved_mode_handle != INVALID_HANDLE_VALUE) SetConsoleMode(saved_mode_handle, saved_mode);
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool console_mode(int fd, DWORD& mode) {
    const HANDLE handle = handle_of(fd);
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), n);
    return out;
}

int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        default:
            return EIO;
    }
}

// What a handle is: disk files have a size and an identity (the volume's
// serial number and the file's index on it), pipes and consoles neither.
bool info_of(HANDLE handle, FileInfo& info) {
    info = FileInfo{};
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) return true;
    BY_HANDLE_FILE_INFORMATION data{};
    if (GetFileInformationByHandle(handle, &data) == 0) {
        errno = errno_of(GetLastError());
        return false;
    }
    info.regular = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (info.regular)
        info.size = (std::uint64_t{data.nFileSizeHigh} << 32) | std::uint64_t{data.nFileSizeLow};
    info.device = data.dwVolumeSerialNumber;
    info.file = (std::uint64_t{data.nFileIndexHigh} << 32) | std::uint64_t{data.nFileIndexLow};
    return true;
}

// The console event that asked the run to stop, as the signal number a
// POSIX shell would show (SIGINT for Ctrl+C and Ctrl+Break, SIGHUP for
// closing the console); set on the thread the system starts for it.
std::atomic<int> stop_signal{0};

BOOL WINAPI note_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            stop_signal.store(2, std::memory_order_relaxed);
            return TRUE;
        case CTRL_CLOSE_EVENT:
            stop_signal.store(1, std::memory_order_relaxed);
            // The system ends the process when this returns: give the run
            // a moment to remove its temporary output.
            Sleep(2000);
            return TRUE;
        default:
            return FALSE;
    }
}

std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> count{0};
    return target + ".ortula-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(count++) + ".tmp";
}

}  // namespace

void catch_interrupts() { SetConsoleCtrlHandler(note_console_event, TRUE); }

int interrupted() { return stop_signal.load(std::memory_order_relaxed); }

std::string signal_name(int signal) { return signal == 1 ? "closing the console" : "Ctrl+C"; }

// A console event comes on a thread of its own and interrupts no read or
// write: the run notices the flag before its next one.
InterruptibleThread::InterruptibleThread() = default;
InterruptibleThread::~InterruptibleThread() = default;

bool open_output(const std::string& path, OutputFile& out) {
    out = OutputFile{};
    out.target = path;
    FileInfo info;
    const bool exists = file_info(path, info);
    if (exists && !info.regular) {
        // A device (NUL, CON) or a named pipe.
        const std::wstring name = wide(path);
        out.fd = _wopen(name.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
        return out.fd >= 0;
    }
    out.temporary = temporary_name(path);
    const std::wstring name = wide(out.temporary);
    if (name.empty()) {
        errno = ENOENT;
        out.temporary.clear();
        return false;
    }
    out.fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (out.fd < 0) out.temporary.clear();
    return out.fd >= 0;
}

bool commit_output(OutputFile& out) {
    int error = 0;
    if (out.fd >= 0 && _close(out.fd) != 0) error = errno;
    out.fd = -1;
    if (out.temporary.empty()) {
        errno = error;
        return error == 0;
    }
    const std::wstring from = wide(out.temporary);
    const std::wstring to = wide(out.target);
    if (error == 0 && MoveFileExW(from.c_str(), to.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        error = errno_of(GetLastError());
    if (error != 0) DeleteFileW(from.c_str());
    out.temporary.clear();
    errno = error;
    return error == 0;
}

void discard_output(OutputFile& out) {
    if (out.fd >= 0) _close(out.fd);
    out.fd = -1;
    if (!out.temporary.empty()) DeleteFileW(wide(out.temporary).c_str());
    out.temporary.clear();
}

std::vector<std::string> utf8_arguments(int argc, wchar_t** argv) {
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view arg = argv[i] != nullptr ? argv[i] : L"";
        std::string text;
        if (!arg.empty() && arg.size() <= static_cast<std::size_t>(INT_MAX)) {
            const int length = static_cast<int>(arg.size());
            const int n =
                WideCharToMultiByte(CP_UTF8, 0, arg.data(), length, nullptr, 0, nullptr, nullptr);
            if (n > 0) {
                text.assign(static_cast<std::size_t>(n), '\0');
                WideCharToMultiByte(CP_UTF8, 0, arg.data(), length, text.data(), n, nullptr,
                                    nullptr);
            }
        }
        out.push_back(std::move(text));
    }
    return out;
}

void prepare_standard_streams() {
    // A console keeps its text mode for input, where Ctrl+Z ends it.
    DWORD mode = 0;
    if (!console_mode(standard_input, mode)) _setmode(standard_input, _O_BINARY);
    _setmode(standard_output, _O_BINARY);
    _setmode(standard_error, _O_BINARY);

    DWORD error_mode = 0;
    const bool console_out = console_mode(standard_output, mode);
    const bool console_err = console_mode(standard_error, error_mode);
    if (!console_out && !console_err) return;
    saved_output_code_page = GetConsoleOutputCP();
    if (saved_output_code_page == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0)
        saved_output_code_page = 0;
    if (console_err && (error_mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        const HANDLE handle = handle_of(standard_error);
        if (SetConsoleMode(handle, error_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
            saved_mode_handle = handle;
            saved_mode = error_mode;
        }
    }
    std::atexit(restore_console);
}

bool file_info(const std::string& path, FileInfo& info) {
    const std::wstring name = wide(path);
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    // FILE_FLAG_BACKUP_SEMANTICS opens directories too, which are then no
    // regular file.
    const HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return false;
    }
    const bool ok = info_of(handle, info);
    CloseHandle(handle);
    return ok;
}

bool file_info(int fd, FileInfo& info) { return info_of(handle_of(fd), info); }

int open_input(const std::string& path) {
    const std::wstring name = wide(path);
    if (name.empty()) {
        errno = ENOENT;
        return -1;
    }
    return _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int close_file(int fd) { return _close(fd); }

long read_some(int fd, char* buffer, std::size_t size) {
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    if (interrupted() != 0) return -EINTR;
    const int got = _read(fd, buffer, count);
    return got >= 0 ? got : -errno;
}

long write_some(int fd, const char* data, std::size_t size) {
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    if (interrupted() != 0) return -EINTR;
    const int put = _write(fd, data, count);
    return put >= 0 ? put : -errno;
}

bool is_terminal(int fd) {
    DWORD mode = 0;
    return console_mode(fd, mode);
}

bool redraws_lines(int fd) {
    DWORD mode = 0;
    return console_mode(fd, mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::string error_text(int error) { return std::strerror(error); }

}  // namespace ortula::cli::platform
