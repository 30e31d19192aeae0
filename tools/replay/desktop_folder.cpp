#include "tools/replay/desktop_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "sysio/files.h"

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>

#include "sysio/utf16.h"
#include "tools/replay/import_patch.h"
#else
#include <cstdlib>
#endif

namespace replay {

namespace {

// The folder --desktop named, absolute, without a trailing separator.
std::optional<std::string>& overridden() {
    static std::optional<std::string> folder;
    return folder;
}

#ifdef _WIN32
// The overridden folder as the shell would give it, and the answer given in
// the shell's place: the desktop is that folder; any other folder is the
// shell's to say.
std::wstring overriddenWide;

HRESULT WINAPI desktopAnswer(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
    const int which = folder & ~CSIDL_FLAG_MASK;
    if (which != CSIDL_DESKTOP && which != CSIDL_DESKTOPDIRECTORY)
        return SHGetFolderPathW(owner, folder, token, flags, path);
    if (!path) return E_INVALIDARG;
    // Shorter than MAX_PATH, the caller's room: checked when it was given.
    overriddenWide.copy(path, overriddenWide.size());
    path[overriddenWide.size()] = L'\0';
    return S_OK;
}
#endif

}  // namespace

std::optional<std::string> pluginDesktop() {
    if (overridden()) return overridden();
    return platform::desktopFolder();
}

std::optional<std::string> pluginLogFolder() {
    if (overridden()) return *overridden() + platform::pathSeparator();
    return platform::logFolder();
}

std::optional<std::string> overrideDesktopFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = sysio::fsPath(folder);
    fs::create_directories(path, error);
    if (error) return "cannot create the desktop folder " + folder + ": " + error.message();
    if (!fs::is_directory(path, error)) return "the desktop folder " + folder + " is not a folder";
    // The absolute form, so that the folder the tool reports is the one the plug-in used.
    const fs::path full = fs::absolute(path, error).lexically_normal();
    std::optional<std::string> absolute = error ? std::optional<std::string>(folder) : sysio::utf8Path(full);
    if (!absolute) return "cannot spell the desktop folder " + folder + " in UTF-8";
    // As the shell gives a folder: no separator at the end, but a drive's root keeps its own.
    while (absolute->size() > 1 && (absolute->back() == '/' || absolute->back() == platform::pathSeparator()) &&
           !(absolute->size() == 3 && (*absolute)[1] == ':'))
        absolute->pop_back();
#ifdef _WIN32
    std::optional<std::wstring> wide = sysio::wideOf(*absolute);
    if (!wide) return "cannot spell the desktop folder " + folder + " in UTF-16";
    if (wide->size() >= MAX_PATH)
        return "the desktop folder " + *absolute + " is longer than the " + std::to_string(MAX_PATH - 1) +
               " characters the shell's desktop lookup can give";
    overriddenWide = std::move(*wide);
#else
    if (setenv("XDG_DESKTOP_DIR", absolute->c_str(), 1) != 0) return std::string("cannot set XDG_DESKTOP_DIR");
#endif
    overridden() = std::move(absolute);
    return std::nullopt;
}

std::optional<std::string> answerDesktopLookup([[maybe_unused]] void* module) {
#ifdef _WIN32
    if (!overridden()) return std::nullopt;
    std::string error;
    if (!patchImport(static_cast<HMODULE>(module), "shell32.dll", "SHGetFolderPathW",
                     reinterpret_cast<void*>(&desktopAnswer), error))
        return "--desktop cannot be given to this plug-in: " + error;
#endif
    return std::nullopt;
}

}  // namespace replay
