#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/append_seam.h"
#include "platform/platform.h"

namespace platform {

namespace {

std::optional<std::string_view> nonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string_view(value);
}

std::string_view withoutTrailingSeparators(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// The desktop folder as the parts it is made of: $XDG_DESKTOP_DIR alone, or
// $HOME and "/Desktop", without trailing separators. The parts are views of
// the environment, so a lookup allocates nothing.
struct DesktopParts {
    std::string_view base;
    std::string_view rest;
};

std::optional<DesktopParts> desktopParts() {
    if (const std::optional<std::string_view> xdg = nonEmptyEnvironment("XDG_DESKTOP_DIR"))
        return DesktopParts{withoutTrailingSeparators(*xdg), {}};
    if (const std::optional<std::string_view> home = nonEmptyEnvironment("HOME"))
        return DesktopParts{withoutTrailingSeparators(*home), "/Desktop"};
    return std::nullopt;
}

// The parts one after the other in `room`, terminated: the path's view (its
// terminator just past it), or none when they do not fit (the system could
// not open such a path either).
template <std::size_t N>
std::optional<std::string_view> joinInto(char (&room)[N], std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        if (part.size() >= N - size) return std::nullopt;
        if (part.empty()) continue;  // an empty view may have no bytes at all to copy from
        std::memcpy(room + size, part.data(), part.size());
        size += part.size();
    }
    room[size] = '\0';
    return std::string_view(room, size);
}

// `path` is terminated just past its view.
bool appendAt(std::string_view path, std::string_view block) noexcept {
    const AppendFault fault = appendFaultFor(path, block);
    if (fault.refuseOpen) return false;
    // Never waits in open: a named pipe at the log's path would otherwise
    // hold the host's thread until some reader came along. On a regular
    // file O_NONBLOCK changes nothing, so it stays set for the write.
    const int fd = ::open(path.data(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    // Anything but a regular file loses its block, as a log that cannot be
    // opened does: a pipe or a socket may take a part and block or refuse the
    // rest, a device may take the bytes and keep none, and none of them can
    // be cut back to what it held.
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return false;
    }
    // Every one of our appends holds the file's lock for its write, and for
    // cutting back a write that fell short, so the bytes cut are always its
    // own and never a block another process appended meanwhile.
    // A file system without locks (some network shares) still takes the
    // block, but then a short write is left as it is: with no lock, the bytes
    // after our start may be another process's.
    int lockResult;
    while ((lockResult = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    const bool locked = lockResult == 0;
    std::size_t written = 0;
    while (written < block.size()) {
        const std::size_t room = fault.room > written ? fault.room - written : 0;
        if (room == 0) break;  // the disk is full: as a write that fails with no space left
        const std::size_t chunk = block.size() - written < room ? block.size() - written : room;
        const ssize_t n = ::write(fd, block.data() + written, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += std::size_t(n);
    }
    const bool whole = written == block.size();
    if (!whole && written > 0 && locked) {
        // Leave no half block behind that a reader could take for a whole one.
        // Appending leaves the offset at the end of our bytes, and nobody
        // else has written since: the lock is still ours.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end >= off_t(written)) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd, end - off_t(written));
        }
    }
    // Closing the file gives the lock back.
    return ::close(fd) == 0 && whole;
}

}  // namespace

std::optional<std::string> desktopFolder() {
    const std::optional<DesktopParts> desktop = desktopParts();
    if (!desktop) return std::nullopt;
    std::string folder(desktop->base);
    folder += desktop->rest;
    return folder;
}

char pathSeparator() { return '/'; }

NativePath nativePath(std::string path) { return {std::move(path)}; }

LogFolder::LogFolder() noexcept {
    // No folder stands in for a missing desktop here (fallbackFolder()).
    const std::optional<DesktopParts> desktop = desktopParts();
    if (!desktop) return;
    const std::optional<std::string_view> folder = joinInto(path_, {desktop->base, desktop->rest, "/"});
    if (!folder) return;
    folderSize_ = folder->size();
    found_ = true;
}

bool LogFolder::append(std::string_view name, std::string_view block) noexcept {
    if (!found_ || name.size() >= sizeof path_ - folderSize_) return false;
    std::memcpy(path_ + folderSize_, name.data(), name.size());
    path_[folderSize_ + name.size()] = '\0';
    return appendAt(std::string_view(path_, folderSize_ + name.size()), block);
}

bool appendBlock(const NativePath& native, std::string_view block) noexcept { return appendAt(native.path, block); }

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
