// What the plug-in needs of the operating system: where the desktop is, and
// appending one block of bytes to a file.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The current user's desktop folder without a trailing separator, or none.
// Windows: the shell's folder lookup. POSIX: $XDG_DESKTOP_DIR, else $HOME/Desktop.
std::optional<std::string> desktopFolder();

// Where the logs go when desktopFolder() finds none, the separator included:
// the root of drive C: on Windows. None elsewhere: no folder there stands in
// for a desktop, and the logs are then not written, as if they could not be.
inline std::optional<std::string_view> fallbackFolder() {
#ifdef _WIN32
    return "C:\\";
#else
    return std::nullopt;
#endif
}

// The separator between a folder and a file name.
char pathSeparator();

// The folder of both logs, its separator included: the desktop; when it
// cannot be found, fallbackFolder(), and none where there is no such folder,
// so that the logs are not written. The tools ask it to find the logs where
// the plug-in puts them; the plug-in's own appends find the same folder
// without allocating (LogFolder).
inline std::optional<std::string> logFolder() {
    if (std::optional<std::string> desktop = desktopFolder()) {
        *desktop += pathSeparator();
        return desktop;
    }
    if (const std::optional<std::string_view> fallback = fallbackFolder()) return std::string(*fallback);
    return std::nullopt;
}

// The two logs' file names, in logFolder().
inline constexpr const char* javaScriptLogName = "TracewellJS.log";
inline constexpr const char* vbScriptLogName = "TracewellVB.log";

// The folder of an event's two logs, as logFolder() finds it, looked up once
// for both: the shell's lookup is not free (under Wine it takes longer than
// writing a small event's blocks), and a desktop the user moves is followed
// from the next event on. The path is held in room of its own, so finding
// the folder and appending allocate nothing and cannot throw: once the first
// of an event's two blocks is on disk, nothing is left that could fail for
// want of memory before the second.
class LogFolder {
public:
    // The folder as it is at this moment; none (every append fails) when
    // logFolder() would find none or its path leaves no room for a log's name.
    LogFolder() noexcept;
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    // Appends `block` (its line ends already CR LF) to the log of that name
    // (javaScriptLogName or vbScriptLogName) in this folder. False when there
    // is no folder, the path does not fit the system's bound, or the block
    // could not be written whole (as appendBlock says).
    bool append(std::string_view name, std::string_view block) noexcept;

private:
#ifdef _WIN32
    // The shell's path is shorter than MAX_PATH (260) units; then the
    // separator and the name.
    static constexpr std::size_t nameRoom = 32;
    wchar_t path_[260 + 1 + nameRoom];
#else
    char path_[PATH_MAX];
#endif
    std::size_t folderSize_ = 0;
    bool found_ = false;
};

// A path in the form the system opens it by (UTF-16 on Windows).
struct NativePath {
    std::string path;  // UTF-8
#ifdef _WIN32
    std::wstring wide;  // empty when `path` is not UTF-8
#endif
};
// May throw std::bad_alloc.
NativePath nativePath(std::string path);

// Appends `block` (its line ends already CR LF) to the file at `path`,
// creating it when missing: one open, one write under the file's exclusive
// lock, one close. Returns false when the block could not be written whole;
// the file is then cut back, still under the lock, to its length before the
// write, so it never holds part of a block and never loses another's.
bool appendBlock(const NativePath& path, std::string_view block) noexcept;

// After a large event: hands memory the allocator keeps from freed blocks back
// to the system, so the host does not carry a large event's memory for the
// rest of its life. glibc keeps freed heap for reuse; Windows' heap gives
// large blocks back when they are freed, so there it does nothing.
void releaseFreedMemory();

}  // namespace platform
