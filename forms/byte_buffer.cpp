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

void ByteBuffer::grow(std::size_t needed) {
    // No size this large can be held; doubling towards it would wrap.
    if (needed > std::size_t(-1) / 4) throw std::bad_alloc();
    std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity < needed) capacity *= 2;
    std::unique_ptr<char[], Free> grown = allocate(capacity);
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
}

}  // namespace forms
