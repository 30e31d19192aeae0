#include "hostdata/host_string_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "hostdata/host_object_holder.h"
#include "hostdata/host_suites.h"

namespace {

using HostStringHolder = HostObjectHolder<HostString, hostStringSuite, &HostStringSuite::release>;

// A failed fetch or copy is not an error: `text` keeps what it held.
void copyText(HostResult fetched, HostString received, Basix::String& text) {
    if (fetched != 0 || received == nullptr) return;
    const HostStringSuite* suite = hostStringSuite();
    if (suite == nullptr || suite->length == nullptr || suite->copy == nullptr) return;

    uint32_t length = suite->length(received);
    if (length == 0) return;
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
    if (copied != 0) return;
    text = std::move(units);
}

}  // namespace

void hostStringToText(HostResult fetched, HostString received, Basix::String& text) {
    const HostStringHolder holder(received);
    copyText(fetched, received, text);
}
