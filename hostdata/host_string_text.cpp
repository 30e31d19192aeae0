#include "hostdata/host_string_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_suites.h"

namespace {

class HostStringGuard {
public:
    explicit HostStringGuard(HostString text) : text_(text) {}
    HostStringGuard(const HostStringGuard&) = delete;
    HostStringGuard& operator=(const HostStringGuard&) = delete;
    ~HostStringGuard() {
        if (text_ != nullptr) callSlot(hostStringSuite(), &HostStringSuite::release, text_);
    }

private:
    HostString text_;
};

// Returns the failed result of the fetch or of the copy, 0 when neither failed.
int32_t copyText(HostResult fetched, HostString received, Basix::String& text) {
    if (fetched != 0) return fetched;
    if (received == nullptr) return 0;
    const HostStringSuite* suite = hostStringSuite();
    if (suite == nullptr || suite->length == nullptr || suite->copy == nullptr) {
        return notCalledResult;
    }

    uint32_t length = suite->length(received);
    if (length == 0) return 0;
    // The copy's capacity is a 32-bit count that must include the terminating
    // zero: a length at the top of the range has no capacity to ask for, and
    // is as unobtainable as a buffer that size.
    if (length == std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    uint32_t capacity = length + 1;

    // Read straight into the text's own storage, zero-filled first, so that a
    // host that reports success but writes short still leaves a defined text
    // behind. The host promises a zero unit within the capacity; the search
    // keeps us inside the buffer when it breaks that promise.
    int32_t copied = 0;
    Basix::String units;
    units.appendUnits(capacity, [&](char16_t* room) -> std::size_t {
        std::fill(room, room + capacity, u'\0');
        copied = suite->copy(received, room, capacity, 1);
        if (copied != 0) return 0;
        return std::size_t(std::find(room, room + capacity, u'\0') - room);
    });
    if (copied != 0) return copied;
    text = std::move(units);
    return 0;
}

}  // namespace

void hostStringToText(HostResult fetched, HostString received, Basix::String& text) {
    int32_t failed = 0;
    {
        HostStringGuard guard(received);
        failed = copyText(fetched, received, text);
    }
    if (failed != 0) checkHostResult(failed);
}
