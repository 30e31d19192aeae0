/*
 * Sends the operator new forms through one shared counter before memory is taken from malloc or
 * posix_memalign, so that a single chosen request can be refused. Calling arm resets the counter
 * and switches it on, failsNow advances it at each request, and disarm switches it off and tells
 * whether the chosen request came. This state is plain globals without locking, so the count is
 * exact only while one thread allocates.
 */
#include "tests/reliability/failing_new.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failingnew {

namespace {

bool armed = false;
uint64_t failAt = 0;
uint64_t made = 0;
bool reached = false;

// True when this allocation is the one that must fail.
bool failsNow() {
    if (!armed) return false;
    // Counting goes on past failAt, so one request fails per arm: after arm(3) the third fails,
    // and the fourth makes 4 != 3 and succeeds. With failAt 0 the first comparison is already 1 !=
    // 0, so nothing fails and the requests are just counted.
    if (++made != failAt) return false;
    reached = true;
    return true;
}

void* allocate(std::size_t size, std::size_t alignment) {
    // malloc(0) may give null, which the callers would take for exhausted memory.
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        // After a failure posix_memalign need not leave a usable value in p.
        p = nullptr;
    }
    return p;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    if (failsNow()) throw std::bad_alloc();
    if (void* p = allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    if (failsNow()) return nullptr;
    return allocate(size, alignment);
}

}  // namespace

void arm(uint64_t n) {
    failAt = n;
    made = 0;
    reached = false;
    armed = true;
}

bool disarm() {
    armed = false;
    return reached;
}

// Keeps its value after disarm, until the next arm.
uint64_t count() { return made; }

}  // namespace failingnew

using failingnew::allocateOrNull;
using failingnew::allocateOrThrow;

constexpr std::size_t plain = alignof(std::max_align_t);

void* operator new(std::size_t size) { return allocateOrThrow(size, plain); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, plain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, plain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, plain); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, std::size_t(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, std::size_t(alignment));
}

// free takes memory from both malloc and posix_memalign, and null, so the delete forms can ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
