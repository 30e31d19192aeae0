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

// The desktop's path as the shell gives it, without a trailing separator;
// false when there is none, or when its name cannot be spelled in UTF-8 (it
// holds a lone surrogate): the logs' readers, and the tools, name paths in
// UTF-8, so such a folder counts as none. `path` has room for MAX_PATH units.
bool desktopWide(wchar_t* path) {
    path[0] = L'\0';
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, 0, path))) return false;
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path, -1, nullptr, 0, nullptr, nullptr) > 0;
}

bool appendAt(const wchar_t* path, std::string_view block) noexcept;

}  // namespace

std::optional<std::string> desktopFolder() {
    wchar_t path[MAX_PATH];
    if (!desktopWide(path)) return std::nullopt;
    return utf8Of(path);
}

char pathSeparator() { return '\\'; }

NativePath nativePath(std::string path) {
    NativePath native{std::move(path), {}};
    if (std::optional<std::wstring> wide = wideOf(native.path)) native.wide = std::move(*wide);
    return native;
}

LogFolder::LogFolder() noexcept {
    static_assert(MAX_PATH == 260, "the room in platform.h counts MAX_PATH units");
    // The shell's path and its separator, or the fallback folder: the
    // shell's path is shorter than MAX_PATH, so either leaves the name's room.
    std::size_t size = 0;
    if (desktopWide(path_)) {
        size = wcslen(path_);
        path_[size++] = L'\\';
    } else {
        for (const char c : *fallbackFolder()) path_[size++] = wchar_t(c);
    }
    folderSize_ = size;
    found_ = true;
}

bool LogFolder::append(std::string_view name, std::string_view block) noexcept {
    if (!found_ || name.size() >= nameRoom) return false;
    // The names are ASCII: each byte is its unit.
    std::size_t size = folderSize_;
    for (const char c : name) path_[size++] = wchar_t(static_cast<unsigned char>(c));
    path_[size] = L'\0';
    return appendAt(path_, block);
}

bool appendBlock(const NativePath& native, std::string_view block) noexcept {
    if (native.wide.empty()) return false;  // not a path the system can open
    return appendAt(native.wide.c_str(), block);
}

namespace {

// What the test seam makes of this append. Only a test sets a hook, and only
// then is the path spelled in UTF-8 for it.
AppendFault faultFor(const wchar_t* path, std::string_view block) noexcept {
    if (!hasAppendHook()) return AppendFault{};
    try {
        const std::optional<std::string> utf8 = utf8Of(path);
        return appendFaultFor(utf8 ? std::string_view(*utf8) : std::string_view(), block);
    } catch (...) {
        AppendFault refused;
        refused.refuseOpen = true;
        return refused;
    }
}

bool appendAt(const wchar_t* path, std::string_view block) noexcept {
    const AppendFault fault = faultFor(path, block);
    if (fault.refuseOpen) return false;
    if (block.size() > MAXDWORD) return false;  // one WriteFile or nothing
    // Opened for appending only: every write goes to the end of the file as
    // it is then, whoever else appends.
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Only a file on a disk: a pipe or a device takes a write in its own way
    // (it may wait for a reader, or take the bytes and keep none) and cannot
    // be cut back to what it held.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return false;
    }
    // Appending alone does not keep two processes' blocks apart: each takes
    // the whole file's lock for its one write, and for cutting back a write
    // that fell short, so the bytes cut are always its own.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(file);
        return false;
    }
    // A disk that is full part-way takes the bytes that fit and fails the rest.
    const DWORD fits = DWORD(block.size() < fault.room ? block.size() : fault.room);
    DWORD written = 0;
    const bool ok = WriteFile(file, block.data(), fits, &written, nullptr) != 0 && written == fits &&
                    fits == block.size();
    LARGE_INTEGER after{};
    if (!ok && written > 0 && GetFileSizeEx(file, &after) && after.QuadPart >= LONGLONG(written)) {
        // Leave no half block behind that a reader could take for a whole one.
        // Nobody else has appended since our bytes went in: the lock is
        // still ours, so they are the last `written` bytes of the file.
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = after.QuadPart - LONGLONG(written);
        SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
    }
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    return CloseHandle(file) != 0 && ok;
}

}  // namespace

void releaseFreedMemory() {}

}  // namespace platform
