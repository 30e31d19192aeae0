#include "hostdata/host_string_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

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

    // Zero-filled, so that a host that reports success but writes short still
    // leaves a defined text behind.
    std::vector<char16_t> buffer(capacity);
    int32_t copied = suite->copy(received, buffer.data(), capacity, 1);
    if (copied != 0) return copied;
    // The host promises a zero unit within the capacity; the search keeps us
    // inside the buffer when it breaks that promise.
    auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    text = Basix::String(buffer.data(), end - buffer.begin());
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
