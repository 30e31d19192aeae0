// KeptText: the string a host text is read into, whose storage is kept from
// one read to the next and from one event to the next, up to a cap, as the
// blocks' storage is. A long text then costs the host's copy and one scan,
// not fresh pages as well.
#pragma once

#include <cstddef>

#include "basix/string.h"

class KeptText {
public:
    // Storage kept above this goes back to the system with the read's end,
    // so that what the process carries between events stays bounded: a text
    // of a million units fits. Together with the blocks' kept storage
    // (scriptgen/block_writer.h) this stays below 20 MiB.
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
