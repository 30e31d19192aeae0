#include "hostdata/holders.h"

#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_suites.h"

// Each release empties the holder before it calls the host, so a second
// release (explicit, then again from the destructor) frees nothing, whatever
// the host answered the first time.

void DescriptorHolder::release() noexcept {
    if (handle == nullptr) return;
    DescriptorHandle owned = handle;
    handle = nullptr;
    try {
        HostResult result = callSlot(descriptorSuite(), &DescriptorSuite::free, owned);
        if (result != 0) checkHostResult(result);
    } catch (...) {
        // Runs while another exception may be passing; nothing may escape.
    }
}

void ListHolder::release() noexcept {
    if (handle == nullptr) return;
    ListHandle owned = handle;
    handle = nullptr;
    callSlot(listSuite(), &ListSuite::free, owned);
}

void ReferenceHolder::release() noexcept {
    if (handle == nullptr) return;
    ReferenceHandle owned = handle;
    handle = nullptr;
    callSlot(referenceSuite(), &ReferenceSuite::free, owned);
}
