// What the plug-in needs of the operating system: where the desktop is, and
// appending one block of bytes to a file.
#pragma once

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
// without allocating (appendToLog).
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

// Appends `block` (its line ends already CR LF) to the log of that name
// (javaScriptLogName or vbScriptLogName) in logFolder() as it is at this
// moment: every append looks the desktop up itself, so a desktop the user
// moved is followed from the next block on. The path is built in room of its
// own on the stack, so nothing here allocates or throws: once the first of an
// event's two blocks is on disk, nothing is left that could fail for want of
// memory before the second. False when there is no folder, the path does not
// fit the system's bound, or the block could not be written whole (as
// appendBlock says).
bool appendToLog(std::string_view name, std::string_view block) noexcept;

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
