#include <cstdio>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/append_seam.h"
#include "platform/platform.h"

// Paths travel through the plug-in as UTF-8 and meet the system only in their
// UTF-16 form: the ANSI calls would turn every character outside the ANSI code
// page into '?' and name a folder that does not exist.

namespace platform {

namespace {

// The UTF-8 form of `text`; none when it holds a lone surrogate, which UTF-8
// cannot carry.
std::optional<std::string> utf8Of(const wchar_t* text) {
    const int units = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (units <= 0) return std::nullopt;
    std::string result(std::size_t(units), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(), units, nullptr, nullptr) != units)
        return std::nullopt;
    result.pop_back();  // the terminator the conversion counted
    return result;
}

// The UTF-16 form of the UTF-8 `text`; none when it is not UTF-8.
std::optional<std::wstring> wideOf(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size = int(text.size());
    if (std::size_t(size) != text.size()) return std::nullopt;
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring result(std::size_t(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, result.data(), units) != units)
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<std::string> desktopFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, 0, path))) return std::nullopt;
    // A folder whose name cannot be spelled in UTF-8 cannot be opened by it
    // either: such a desktop counts as none.
    return utf8Of(path);
}

char pathSeparator() { return '\\'; }

std::string_view lineEnd() { return "\n"; }

bool appendBlock(const std::string& path, std::string_view block) {
    const AppendFault fault = appendFaultFor(path, block);
    if (fault.refuseOpen) return false;
    const std::optional<std::wstring> widePath = wideOf(path);
    if (!widePath) return false;
    // Text mode: the runtime turns each "\n" into CR LF on the way to the disk.
    std::FILE* file = _wfopen(widePath->c_str(), L"a");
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
