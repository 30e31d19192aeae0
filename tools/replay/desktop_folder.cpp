#include "tools/replay/desktop_folder.h"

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
    char buffer[MAX_PATH];
    // The plug-in's own test: any success, S_FALSE included, gives the folder.
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::nullopt;
    return std::string(buffer);
#else
    if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) return std::string(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Desktop";
    return std::nullopt;
#endif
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
