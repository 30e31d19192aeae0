/*
 * UTF-8 paths are turned into the form the system takes just before each call, and the existence,
 * folder and removal functions all go through fsPath for it. A path that cannot be converted ends
 * as an ordinary failure: a null stream, or false from a query on an empty path.
 */
#include "sysio/files.h"

#include <cerrno>
#include <system_error>

#include "sysio/utf16.h"

namespace sysio {

std::FILE* openFile(const std::string& path, const char* mode) {
#ifdef _WIN32
    const std::optional<std::wstring> wide = wideOf(path);
    const std::optional<std::wstring> wideMode = wideOf(mode);
    if (!wide || !wideMode) {
        // _wfopen is not reached here, so errno is set by hand for callers that report the cause.
        errno = EILSEQ;
        return nullptr;
    }
    return _wfopen(wide->c_str(), wideMode->c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::filesystem::path fsPath(const std::string& path) {
#ifdef _WIN32
    const std::optional<std::wstring> wide = wideOf(path);
    return wide ? std::filesystem::path(*wide) : std::filesystem::path();
#else
    return std::filesystem::path(path);
#endif
}

std::optional<std::string> utf8Path(const std::filesystem::path& path) {
#ifdef _WIN32
    return utf8Of(std::wstring_view(path.native()));
#else
    return path.native();
#endif
}

bool pathExists(const std::string& path) {
    // Passing an error_code keeps exists() from throwing; a query that fails gives false, just as
    // a missing file does.
    std::error_code error;
    return std::filesystem::exists(fsPath(path), error);
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(fsPath(path), error);
}

bool removeFile(const std::string& path) {
    std::error_code error;
    // remove() also gives false when nothing was at the path, so false does not by itself mean
    // that a file is still there.
    return std::filesystem::remove(fsPath(path), error);
}

}  // namespace sysio
