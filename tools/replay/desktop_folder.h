// Where the plug-in puts its logs, found the way the plug-in finds it, so the
// tool can say where to look after a replay.
#pragma once

#include <optional>
#include <string>

namespace replay {

// Windows: the shell's desktop folder, in UTF-8 whatever the ANSI code page.
// Elsewhere: $XDG_DESKTOP_DIR, else $HOME/Desktop. None when there is no such
// folder to name.
std::optional<std::string> desktopFolder();

// Writes the UTF-8 `text` to standard output. A Windows console is given it as
// UTF-16, so that a path outside the console's code page still shows as it is;
// a file or pipe, and everything elsewhere, gets the UTF-8 bytes.
void printText(const std::string& text);

// Elsewhere than Windows: makes the plug-in of this process write into `folder`
// (created when missing) by setting XDG_DESKTOP_DIR. Gives the problem when the
// folder cannot be made, or when this platform has no such override.
std::optional<std::string> overrideDesktopFolder(const std::string& folder);

}  // namespace replay
