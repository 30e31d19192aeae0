#include "hostdata/alias_path.h"

#include <algorithm>
#include <array>
#include <vector>

#include "basix/string.h"
#include "hostdata/host_call.h"
#include "hostdata/host_object_holder.h"
#include "hostdata/host_suites.h"
#include "hostdata/localized_error.h"

namespace {

// Room for nearly every path, on the stack.
constexpr int32_t pathCapacity = 600;
// The longest path Windows can name: asked for only when a path fills the
// first buffer without its zero unit.
constexpr int32_t longestPathCapacity = 32767;

using AliasHolder = HostObjectHolder<AliasHandle, handleSuite, &HandleSuite::dispose>;

// Asks the host for the path into `buffer`, cleared beforehand so that a
// failed conversion gives the empty path rather than whatever it held.
// Returns the zero unit's place, or `end` when the host filled every unit.
// Null when the host refused.
const char16_t* convert(AliasHandle alias, char16_t* buffer, int32_t capacity) {
    const HostResult converted = callSlot(aliasPathSuite(), &AliasPathSuite::pathOfAlias, alias, buffer, capacity);
    if (converted != 0) return nullptr;
    return std::find(buffer, buffer + capacity, u'\0');
}

}  // namespace

void aliasToPath(AliasHandle received, Basix::FileSpec& path) {
    if (received == nullptr) throwLocalizedError(untranslatableCode);
    const AliasHolder holder(received);

    std::array<char16_t, pathCapacity> buffer{};
    const char16_t* end = convert(received, buffer.data(), pathCapacity);
    if (end != buffer.data() + pathCapacity) {
        // Ended within the buffer, or refused: a refused conversion leaves
        // the buffer as cleared, so the path is empty.
        const std::ptrdiff_t length = end ? end - buffer.data() : 0;
        path.setPath(Basix::String(buffer.data(), length));
        return;
    }

    // All 600 units and no zero: the path is at least that long, and cutting
    // it would name another file. Asked again with room for any Windows path.
    std::vector<char16_t> longer(longestPathCapacity);
    end = convert(received, longer.data(), longestPathCapacity);
    // A host that fills even this buffer without a zero holds a path of
    // exactly the longest length Windows allows, or one longer than any file
    // Windows can open; the units written into the buffer are then all there
    // is to take, and nothing past the buffer is read. A refusal this time
    // gives the empty path, as it does the first time.
    const std::ptrdiff_t length = end ? end - longer.data() : 0;
    path.setPath(Basix::String(longer.data(), length));
}
