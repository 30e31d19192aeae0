// Where the plug-in of this process puts its logs, and --desktop: the folder
// a replay makes it write into instead, without changing any setting of the
// user's and without giving the plug-in one.
#pragma once

#include <optional>
#include <string>

namespace replay {

// The desktop folder the plug-in of this process finds (UTF-8, no trailing
// separator): the one --desktop named, else the platform's lookup, which is
// the plug-in's own. None when there is no desktop folder.
std::optional<std::string> pluginDesktop();

// The folder the plug-in of this process writes its logs into, its separator
// included: the desktop as above, else where the plug-in falls back to.
// None where it has nowhere to write.
std::optional<std::string> pluginLogFolder();

// Before the library is loaded: makes `folder` (created when missing) the
// desktop of the plug-in of this process. POSIX: through XDG_DESKTOP_DIR,
// which the plug-in reads. Windows: the folder is kept for
// answerDesktopLookup(). Gives the problem when the folder cannot be made
// or cannot be given.
std::optional<std::string> overrideDesktopFolder(const std::string& folder);

// After the library is loaded and before it is started, with a folder
// overridden: makes the library at `module` find that folder when it asks
// the shell for the desktop. On Windows its import of SHGetFolderPathW is
// pointed at an answer of this tool's, which gives the folder for the
// desktop and passes every other question on to the shell; the system, the
// user's settings and the library's file stay as they are. Gives the
// problem when the library asks for the desktop in no way this can answer.
// Nothing to do elsewhere, or with no folder overridden.
std::optional<std::string> answerDesktopLookup(void* module);

}  // namespace replay
