#include "hostdata/runtime_id.h"

#include <array>
#include <cstring>

#include "forms/bounds.h"
#include "hostdata/host_call.h"
#include "hostdata/host_suites.h"

namespace {

// The host is told less than the buffer holds, so a host that overshoots its
// capacity by a little writes into our own slack, not past the buffer.
constexpr uint32_t nameCapacity = forms::maxRuntimeNameBytes + 1;
constexpr std::size_t bufferSize = nameCapacity + 12;

}  // namespace

void typeIdToStringId(TypeId id, Basix::String& text) {
    // Cleared, so that a failed call gives the empty name.
    std::array<char, bufferSize> buffer{};
    readKeepingDefaults(actionControlSuite(), &ActionControlSuite::typeIdToStringId, id, buffer.data(),
                        nameCapacity);

    // A name that fills the whole capacity has no zero byte; cut it one short.
    if (std::memchr(buffer.data(), 0, nameCapacity) == nullptr) buffer[nameCapacity - 1] = '\0';
    text.decode(buffer.data(), static_cast<std::ptrdiff_t>(std::strlen(buffer.data())));
}
