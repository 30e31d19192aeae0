#include "hostdata/host_string_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "basix/text_scan.h"
#include "hostdata/host_object_holder.h"
#include "hostdata/host_suites.h"

namespace {

using HostStringHolder = HostObjectHolder<HostString, hostStringSuite, &HostStringSuite::release>;

// Stands where the host's zero unit belongs until the host writes it; any
// unit but zero would do.
constexpr char16_t notWritten = u'\xFFFF';

// Copies the host's text into `room` (`length` units and the zero unit) and
// gives the number of units up to the first zero unit, or -1 when the copy
// failed. The room is not cleared first: a host that ends its text with the
// zero unit where the length says has written every unit before it, so only
// then are the units read as they are. One that writes less (or no zero
// unit) is asked again into cleared room, so that no unit it left alone is
// ever read.
std::ptrdiff_t copyInto(const HostStringSuite& suite, HostString received, char16_t* room, uint32_t length) {
    const uint32_t capacity = length + 1;
    room[length] = notWritten;
    if (suite.copy(received, room, capacity, 1) != 0) return -1;
    if (room[length] == u'\0') return std::ptrdiff_t(Basix::scan::zeroFreeRun(room, length));
    std::fill(room, room + capacity, u'\0');
    if (suite.copy(received, room, capacity, 1) != 0) return -1;
    return std::ptrdiff_t(Basix::scan::zeroFreeRun(room, capacity));
}

// A failed fetch or copy is not an error: `text` keeps what it held.
void copyText(HostResult fetched, HostString received, Basix::String& text) {
    if (fetched != 0 || received == nullptr) return;
    const HostStringSuite* suite = hostStringSuite();
    if (suite == nullptr || suite->length == nullptr || suite->copy == nullptr) return;

    const uint32_t length = suite->length(received);
    if (length == 0) return;
    // The copy's capacity is a 32-bit count that must include the terminating
    // zero: a length at the top of the range has no capacity to ask for, and
    // is as unobtainable as a buffer that size.
    if (length == std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();

    // Read straight into string storage: the caller's own when its text is
    // empty (storage kept from earlier texts serves again), else a new one,
    // so that a failure leaves a caller's text as it was.
    Basix::String units;
    if (text.empty()) units = std::move(text);
    std::ptrdiff_t copied = -1;
    units.appendUnits(std::size_t(length) + 1, [&](char16_t* room) -> std::size_t {
        copied = copyInto(*suite, received, room, length);
        return copied < 0 ? 0 : std::size_t(copied);
    });
    if (copied < 0) units.clear();
    if (copied >= 0 || text.empty()) text = std::move(units);
}

}  // namespace

void hostStringToText(HostResult fetched, HostString received, Basix::String& text) {
    const HostStringHolder holder(received);
    copyText(fetched, received, text);
}
