#include "hostdata/kept_text.h"

#include <utility>

namespace {

// Events arrive one at a time on the host's thread, so one string serves;
// a read that starts while another holds it simply takes fresh storage.
Basix::String kept;

}  // namespace

KeptText::KeptText() noexcept : text_(std::move(kept)) { text_.clear(); }

KeptText::~KeptText() {
    if (text_.heapBytes() > keptBytes || text_.heapBytes() <= kept.heapBytes()) return;  // freed with `text_`
    text_.clear();
    kept = std::move(text_);
}
