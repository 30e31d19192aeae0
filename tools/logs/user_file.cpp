/*
 * Reads a user's file whole into memory, and keeps the command from writing its output over such a
 * file. A failed read comes back as text in `error`, while a clash with the output is thrown.
 */
#include "tools/logs/user_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sysio/files.h"
#include "tools/logs/output_file.h"

namespace logs {

std::optional<std::string> readUserFile(const std::string& path, std::string_view what, std::string& error) {
    const std::string named(what);
    if (sysio::isFolder(path)) {
        error = path + ": it is a folder, not " + named;
        return std::nullopt;
    }
    // Cleared so that the reason given below is not one left over from an earlier call.
    errno = 0;
    const sysio::OpenFile file(sysio::openFile(path, "rb"));
    if (!file) {
        error = path + ": cannot open " + named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 14];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) text.append(chunk, got);
    // fread returns 0 at the end and on failure alike, and ferror tells them apart. An empty file
    // gives an empty string, not none.
    if (std::ferror(file.get())) {
        error = path + ": cannot read " + named;
        return std::nullopt;
    }
    return text;
}

void refuseUserFileAsOutput(const std::string& output, const std::string& path, std::string_view what) {
    if (output.empty()) return;
    const FileLookup in = lookUpFile(path), out = lookUpFile(output);
    // Identities are compared, not path texts. An output that is not found matches nothing and
    // passes.
    if (in.state == FileLookup::State::found && out.state == FileLookup::State::found && in.identity == out.identity)
        throw OutputError{output + ": it is " + std::string(what) + " " + path + " that the command reads; nothing written"};
}

}  // namespace logs
