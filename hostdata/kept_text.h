// KeptText: the string a host text is read into, whose storage is kept from
// one read to the next and from one event to the next, up to a cap, as the
// blocks' storage is. A long text then costs the host's copy and one scan,
// not fresh pages as well.
#pragma once

#include <cstddef>

#include "basix/string.h"

class KeptText {
public:
    // Storage above this goes back to the system when the read is over: a
    // text of a million units is kept, and with the blocks' two kept buffers
    // (BlockStorage) what the process carries between events stays within
    // the bound the listener keeps it to.
    static constexpr std::size_t keptBytes = std::size_t(2) << 20;

    // Empty, holding the storage kept so far (none at first).
    KeptText() noexcept;
    ~KeptText();
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;

    Basix::String& text() noexcept { return text_; }

private:
    Basix::String text_;
};
