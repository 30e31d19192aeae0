// HostStringSuite: the host's UTF-16 strings.
#include <algorithm>
#include <cstdint>
#include <string>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

// C linkage, as the host's own functions have.
extern "C" {

// The release runs through takeBackCall, which is told the kind as well as the handle, because
// every handle is a bare token.
static HostResult stringRelease(HostString text) {
    return takeBackCall({SuiteId::hostString, 13, "release"}, text, HandleKind::hostString);
}

// Counts UTF-16 units without the closing zero, so a buffer for copy needs one unit more. An empty
// string, a bad handle and an injected fault all answer 0.
static uint32_t stringLength(HostString text) {
    return hostCall<uint32_t>({SuiteId::hostString, 17, "length"}, 0, [&](State& s) -> uint32_t {
        HandleEntry* entry = s.use(text, HandleKind::hostString);
        if (entry == nullptr || s.faults.zeroStringLengths) return 0;
        return static_cast<uint32_t>(entry->text.size());
    });
}

// The fourth argument is accepted and ignored.
static int32_t stringCopy(HostString text, char16_t* buffer, uint32_t capacity, int32_t) {
    return hostCall<int32_t>({SuiteId::hostString, 18, "copy"}, results::injected,
                             [&](State& s) -> int32_t {
                                 HandleEntry* entry = s.use(text, HandleKind::hostString);
                                 if (entry == nullptr || !outsPresent(s, {buffer}))
                                     return results::badParameter;
                                 if (s.faults.failStringCopies) return results::injected;
                                 const std::u16string& units = entry->text;
                                 // The text is copied whole or not at all: "abc" needs a capacity
                                 // of 4, and with 3 the buffer stays untouched.
                                 if (capacity < units.size() + 1) return results::tooSmall;
                                 std::copy(units.begin(), units.end(), buffer);
                                 buffer[units.size()] = u'\0';
                                 return 0;
                             });
}

}  // extern "C"

const HostStringSuite* hostStringSuite() {
    // Built on the first call and kept for the life of the process, so the pointer handed out
    // stays valid.
    static const HostStringSuite suite = [] {
        auto table = reservedTable<SuiteId::hostString, HostStringSuite>();
        table.release = stringRelease;
        table.length = stringLength;
        table.copy = stringCopy;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
