#include <cstdio>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/append_seam.h"
#include "platform/platform.h"

namespace platform {

std::optional<std::string> desktopFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_DESKTOP, nullptr, 0, path))) return std::nullopt;
    return std::string(path);
}

char pathSeparator() { return '\\'; }

std::string_view lineEnd() { return "\n"; }

bool appendBlock(const std::string& path, std::string_view block) {
    const AppendFault fault = appendFaultFor(path, block);
    if (fault.refuseOpen) return false;
    // Text mode: the runtime turns each "\n" into CR LF on the way to the disk.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return false;
    // Unbuffered, so that nothing of a failed block is still held back to be
    // written by the close after the file has been cut back.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const int fd = _fileno(file);
    const __int64 before = _filelengthi64(fd);
    // A disk that is full part-way takes the bytes that fit and fails the rest.
    const std::size_t fits = block.size() < fault.room ? block.size() : fault.room;
    const bool whole = std::fwrite(block.data(), 1, fits, file) == fits && fits == block.size() &&
                       std::fflush(file) == 0;
    if (!whole && before >= 0) {
        // Leave no half block behind that a reader could take for a whole one.
        _chsize_s(fd, before);
    }
    return std::fclose(file) == 0 && whole;
}

}  // namespace platform
