#include "tools/replay/desktop_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#endif

namespace replay {

std::optional<std::string> desktopFolder() {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH] = {};
    // The plug-in's own lookup and test: any success, S_FALSE included, gives
    // the folder, and one that UTF-8 cannot spell (a lone surrogate) counts as none.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, 0, buffer))) return std::nullopt;
    const int units = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, buffer, -1, nullptr, 0, nullptr, nullptr);
    if (units <= 0) return std::nullopt;
    std::string folder(std::size_t(units), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, buffer, -1, folder.data(), units, nullptr, nullptr) != units)
        return std::nullopt;
    folder.pop_back();  // the terminator the conversion counted
    return folder;
#else
    if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) return std::string(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Desktop";
    return std::nullopt;
#endif
}

void printText(const std::string& text) {
#ifdef _WIN32
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out != INVALID_HANDLE_VALUE && out && GetConsoleMode(out, &mode)) {
        const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
        if (units > 0) {
            std::wstring wide(std::size_t(units), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), units);
            std::fflush(stdout);  // what printf holds goes first
            DWORD written = 0;
            if (WriteConsoleW(out, wide.data(), DWORD(units), &written, nullptr)) return;
        }
    }
#endif
    std::fputs(text.c_str(), stdout);
}

std::optional<std::string> overrideDesktopFolder(const std::string& folder) {
#ifdef _WIN32
    (void)folder;
    return std::string("--desktop is not available on Windows: the plug-in writes to the desktop "
                       "folder that the shell reports for the current user");
#else
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create the desktop folder " + folder + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error))
        return "the desktop folder " + folder + " is not a folder";
    // The absolute form, so that the folder the tool reports is the one the plug-in used.
    std::string absolute = std::filesystem::absolute(folder, error).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    if (setenv("XDG_DESKTOP_DIR", error ? folder.c_str() : absolute.c_str(), 1) != 0)
        return std::string("cannot set XDG_DESKTOP_DIR");
    return std::nullopt;
#endif
}

}  // namespace replay
