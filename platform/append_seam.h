// A test seam in the log append: a test can make the next appends fail to
// open, run out of disk part-way, or look at the bytes, without touching the
// real file system. With no hook set the append is exactly the plain one.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>

namespace platform {

// What the disk does with one append.
struct AppendFault {
    // The file cannot be opened, as a read-only or locked log would refuse.
    bool refuseOpen = false;
    // Bytes the file takes before the disk counts as full; the write then
    // fails as it would with no space left.
    std::size_t room = std::numeric_limits<std::size_t>::max();
};

// Called once per append with the path and the whole block, before the file
// is opened.
using AppendHook = std::function<AppendFault(std::string_view path, std::string_view block)>;

// Sets the hook; an empty one removes it. Not for use by the plug-in itself.
void setAppendHookForTesting(AppendHook hook);

// Whether a hook is set: only then does an append need its path in UTF-8.
bool hasAppendHook() noexcept;

// What the hook makes of this append (`path` in UTF-8); no fault when none
// is set.
AppendFault appendFaultFor(std::string_view path, std::string_view block) noexcept;

}  // namespace platform
