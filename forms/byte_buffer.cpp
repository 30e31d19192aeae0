#include "forms/byte_buffer.h"

namespace forms {

void ByteBuffer::grow(std::size_t needed) {
    // No size this large can be held; doubling towards it would wrap.
    if (needed > std::size_t(-1) / 4) throw std::bad_alloc();
    std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity < needed) capacity *= 2;
    std::unique_ptr<char[], Free> grown(static_cast<char*>(::operator new(capacity)));
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
}

}  // namespace forms
