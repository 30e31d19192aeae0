// Files named by UTF-8 paths. Windows opens them by their UTF-16 form: its
// ANSI calls would turn every character outside the ANSI code page into '?'
// (or a look-alike) and name another file or none. POSIX takes the bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sysio {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// fopen by a UTF-8 path. Null with errno set when it cannot be opened; a path
// that is not UTF-8 (which no Windows name is) gives EILSEQ there.
std::FILE* openFile(const std::string& path, const char* mode);

// The path for std::filesystem, which would read a narrow string in the
// ANSI code page on Windows. Empty there when `path` is not UTF-8: every
// call with it then fails.
std::filesystem::path fsPath(const std::string& path);

// The UTF-8 spelling of a std::filesystem path, or none where Windows holds a
// name UTF-8 cannot spell (an unpaired surrogate).
std::optional<std::string> utf8Path(const std::filesystem::path& path);

// Whether something (a file, a folder) is at `path`.
bool pathExists(const std::string& path);

// Whether `path` names a folder; false when it names nothing.
bool isFolder(const std::string& path);

// Removes the file; false when it could not.
bool removeFile(const std::string& path);

}  // namespace sysio
