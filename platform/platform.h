// What the plug-in needs of the operating system: where the desktop is, and
// appending one block of bytes to a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The current user's desktop folder without a trailing separator, or none.
// Windows: the shell's folder lookup. POSIX: $XDG_DESKTOP_DIR, else $HOME/Desktop.
std::optional<std::string> desktopFolder();

// The separator between a folder and a file name.
char pathSeparator();

// Appends `block` to the file at `path`, creating it when missing, with one
// open, one write and one close. Each "\n" in `block` reaches the disk as
// "\r\n" (the Windows runtime's text mode; translated here on POSIX). Returns
// false when the block could not be written whole; the file then holds no part of it.
bool appendBlock(const std::string& path, std::string_view block);

}  // namespace platform
