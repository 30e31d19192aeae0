#include "tools/logs/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>

#include "sysio/files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "sysio/utf16.h"
#else
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace logs {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name no other run picks: the process id and random bits, and the file is
// created only where no file of that name is (a clash just draws again).
std::string temporaryName(const std::string& folder) {
    static std::mt19937_64 draw = [] {
        std::random_device device;
        const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq seed{device(), device(), unsigned(now), unsigned(now >> 32)};
        return std::mt19937_64(seed);
    }();
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    char name[64];
    std::snprintf(name, sizeof name, ".tracewell-logs-%lu-%016llx.part", process,
                  static_cast<unsigned long long>(draw()));
    return folder + name;
}

// The file being written, for the interrupt handler: a run stopped by Ctrl-C
// leaves no part-written file behind either. One output at a time. Held in
// the form the system removes it by, so the handler converts nothing.
#ifdef _WIN32
using PathUnit = wchar_t;
#else
using PathUnit = char;
#endif
PathUnit pendingPath[32768];
std::atomic<bool> pending{false};

void setPending(const std::string& path) {
#ifdef _WIN32
    const std::optional<std::wstring> native = sysio::wideOf(path);
#else
    const std::optional<std::string> native = path;
#endif
    if (!native || native->size() >= std::size(pendingPath)) return;
    std::copy(native->begin(), native->end(), pendingPath);
    pendingPath[native->size()] = 0;
    pending = true;
}

#ifdef _WIN32
// The UTF-16 path Windows opens `path` by; a path that is not UTF-8 (none
// that came from Windows is) opens nothing.
std::wstring wide(const std::string& path) { return sysio::wideOf(path).value_or(std::wstring()); }
#endif

#ifdef _WIN32

std::string systemMessage(DWORD code) {
    char text[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.')) --n;
    return n == 0 ? "error " + std::to_string(code) : std::string(text, n);
}

BOOL WINAPI onInterrupt(DWORD) {
    // The handle is shared for deletion: the file goes when the process ends.
    if (pending) DeleteFileW(pendingPath);
    return FALSE;
}

void watchInterrupts() {
    static const bool installed = SetConsoleCtrlHandler(onInterrupt, TRUE) != 0;
    (void)installed;
}

#else

std::string systemMessage(int code) { return std::strerror(code); }

extern "C" void onSignal(int signal) {
    if (pending) unlink(pendingPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchInterrupts() {
    static const bool installed = [] {
        // A signal ignored on purpose (nohup, a background job) stays ignored.
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            if (std::signal(signal, onSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
        return true;
    }();
    (void)installed;
}

#endif

}  // namespace

FileLookup lookUpFile(const std::string& path) {
    FileLookup lookup;
#ifdef _WIN32
    // No access asked for: the identity of a file another program holds open
    // (the editor appending to its log) can still be read.
    HANDLE handle = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return lookup;
        lookup.state = FileLookup::State::unknown;
        lookup.error = systemMessage(code);
        return lookup;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        // NUL, CON, a pipe: no file, so no log, and no identity to ask for.
        CloseHandle(handle);
        lookup.state = FileLookup::State::device;
        return lookup;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(handle, &info) != 0;
    const DWORD code = GetLastError();
    CloseHandle(handle);
    if (!read) {
        lookup.state = FileLookup::State::unknown;
        lookup.error = systemMessage(code);
        return lookup;
    }
    lookup.state = FileLookup::State::found;
    lookup.identity = {info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return lookup;
        lookup.state = FileLookup::State::unknown;
        lookup.error = systemMessage(errno);
        return lookup;
    }
    lookup.state = FileLookup::State::found;
    lookup.identity = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
#endif
    return lookup;
}

void refuseInputAsOutput(const std::string& output, const std::vector<std::string>& inputs,
                         const std::vector<std::string>& pair) {
    if (output.empty()) return;
    const FileLookup out = lookUpFile(output);
    if (out.state == FileLookup::State::absent || out.state == FileLookup::State::device) return;
    if (out.state == FileLookup::State::unknown)
        throw OutputError{output + ": cannot tell whether it is one of the logs read (" + out.error + "); nothing written"};
    for (const std::string& input : inputs) {
        const FileLookup in = lookUpFile(input);
        if (in.state == FileLookup::State::found && in.identity == out.identity)
            throw OutputError{output + ": it is the log " + input + " that the command reads; nothing written"};
    }
    for (const std::string& log : pair) {
        const FileLookup in = lookUpFile(log);
        if (in.state == FileLookup::State::found && in.identity == out.identity)
            throw OutputError{output + ": it is the log " + log + " beside the one the command reads; nothing written"};
    }
}

OutputFile::OutputFile(const std::string& path) : target_(path) {
    if (path.empty()) {
        file_ = stdout;
        return;
    }
    auto cannot = [&](const std::string& why) { return OutputError{path + ": cannot write the file: " + why}; };
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw cannot("it is a folder");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) throw cannot("it is read-only");
    HANDLE existing = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        const bool device = GetFileType(existing) != FILE_TYPE_DISK;
        CloseHandle(existing);
        if (device) {
            openDirect();
            return;
        }
    }
    const std::string folder = folderOf(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_ = temporaryName(folder);
        handle = CreateFileW(wide(temporary_).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) break;
        const DWORD code = GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt == 100) {
            temporary_.clear();
            throw cannot(systemMessage(code));
        }
    }
    setPending(temporary_);
    watchInterrupts();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) CloseHandle(handle);
    file_ = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (!file_) {
        if (descriptor >= 0) _close(descriptor);
        discard();
        throw cannot("cannot open the new file for writing");
    }
#else
    // Through a link, the file it leads to is the one replaced.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved)) target_ = resolved;
    }
    const bool replaces = stat(target_.c_str(), &info) == 0;
    if (replaces && S_ISDIR(info.st_mode)) throw cannot("it is a folder");
    if (replaces && !S_ISREG(info.st_mode)) {
        openDirect();
        return;
    }
    if (replaces && access(target_.c_str(), W_OK) != 0) throw cannot(systemMessage(errno));
    const std::string folder = folderOf(target_);
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary_ = temporaryName(folder);
        descriptor = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) break;
        if (errno != EEXIST || attempt == 100) {
            const int code = errno;
            temporary_.clear();
            throw cannot(systemMessage(code));
        }
    }
    setPending(temporary_);
    watchInterrupts();
    // A file replaced keeps its permissions; a new one gets the usual ones.
    if (replaces) (void)fchmod(descriptor, info.st_mode & 07777);
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
        const int code = errno;
        close(descriptor);
        discard();
        throw cannot(systemMessage(code));
    }
#endif
}

// A device or a pipe (/dev/null, NUL, a FIFO) is written to as it is: there
// is no file there to keep, and one must not be put in its place.
void OutputFile::openDirect() {
    file_ = sysio::openFile(target_, "wb");
    if (!file_) throw OutputError{target_ + ": cannot write the file: " + std::strerror(errno)};
    direct_ = true;
}

OutputFile::~OutputFile() {
    if (file_ && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    discard();
}

void OutputFile::discard() {
    if (temporary_.empty()) return;
    pending = false;
    sysio::removeFile(temporary_);
    temporary_.clear();
}

void OutputFile::write(std::string_view text) {
    if (!error_.empty() || !file_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) error_ = std::strerror(errno);
}

bool OutputFile::commit() {
    if (!file_) return error_.empty();
    if (std::fflush(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
    if (file_ == stdout) {
        file_ = nullptr;
        return error_.empty();
    }
    if (direct_) {
        if (std::fclose(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
        file_ = nullptr;
        return error_.empty();
    }
    // On the disk before it replaces anything: a crash right after the move
    // must not leave an empty file in the old one's place.
#ifdef _WIN32
    if (error_.empty() && !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)))))
        error_ = systemMessage(GetLastError());
#else
    if (error_.empty() && fsync(fileno(file_)) != 0) error_ = std::strerror(errno);
#endif
    if (std::fclose(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
    file_ = nullptr;
    if (error_.empty()) {
#ifdef _WIN32
        // std::rename does not replace an existing file here.
        if (!MoveFileExW(wide(temporary_).c_str(), wide(target_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error_ = systemMessage(GetLastError());
#else
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = std::strerror(errno);
#endif
        if (error_.empty()) {
            pending = false;
            temporary_.clear();
            return true;
        }
    }
    discard();
    return false;
}

}  // namespace logs
