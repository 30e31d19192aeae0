#include "forms/byte_buffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace forms {

void ByteBuffer::adviseLargePages(char* storage, std::size_t size) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A refusal (no such pages, or a kernel without them) leaves the
    // ordinary pages: the buffer works the same either way.
    [[maybe_unused]] const int ignored = ::madvise(storage, size, MADV_HUGEPAGE);
#else
    (void)storage;
    (void)size;
#endif
}

}  // namespace forms
