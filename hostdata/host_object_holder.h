// A scoped owner of one host object, given back through one suite slot.
#pragma once

#include <utility>

#include "hostdata/host_call.h"

// `suite` is the accessor of the suite (hostdata/host_suites.h) and
// `releaseSlot` the slot that gives the object back. Move-only; the destructor
// and release() never throw, and an empty holder releases nothing.
template <class Handle, auto suite, auto releaseSlot>
class HostObjectHolder {
public:
    Handle handle = nullptr;

    HostObjectHolder() = default;
    explicit HostObjectHolder(Handle owned) noexcept : handle(owned) {}
    HostObjectHolder(const HostObjectHolder&) = delete;
    HostObjectHolder& operator=(const HostObjectHolder&) = delete;
    HostObjectHolder(HostObjectHolder&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    ~HostObjectHolder() { release(); }

    // Empties the holder before it calls the host, so a second release
    // (explicit, then again from the destructor) gives back nothing, whatever
    // the host answered the first time. A release the host refuses leaves the
    // plug-in nothing to undo, so its result is not looked at.
    void release() noexcept {
        if (handle == nullptr) return;
        const Handle owned = std::exchange(handle, nullptr);
        try {
            static_cast<void>(callSlot(suite(), releaseSlot, owned));
        } catch (...) {
            // May run while another exception is passing: nothing may escape.
        }
    }
};
