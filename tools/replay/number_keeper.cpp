#include "tools/replay/number_keeper.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "forms/value_parts.h"
#include "model/session_file.h"

namespace replay {

namespace {

using simhost::NumberKind;
using simhost::Value;

constexpr char fillerAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint64_t fillerKeyCount = 62 * 62 * 62;
// A key occurs once in a descriptor.
static_assert(simhost::numbersPerDesc <= fillerKeyCount, "the filler keys run out before a keeper is full");

// A blank and three characters of the alphabet: never the key the keeper
// ends on.
TypeId fillerKey(uint64_t index) {
    TypeId code = ' ';
    for (int k = 0; k < 3; ++k) {
        code = (code << 8) | TypeId(uint8_t(fillerAlphabet[index % 62]));
        index /= 62;
    }
    return code;
}

constexpr TypeId keeperId = fourCharCode("Nmbr");
constexpr TypeId dropKey = fourCharCode("Drop");

// A value that takes one number of `kind`: past vbInlineTerms bytes or terms,
// raw data and texts are built in a data or text variable.
Value filler(NumberKind kind) {
    switch (kind) {
        case NumberKind::desc: return Value::makeObject(keeperId, simhost::Descriptor{});
        case NumberKind::list: return Value::makeList(simhost::List{});
        case NumberKind::ref: {
            simhost::Reference reference;
            reference.add(simhost::ReferenceElement::makeClass(keeperId));
            return Value::makeReference(reference);
        }
        case NumberKind::data: return Value::makeData(std::vector<uint8_t>(forms::vbInlineTerms + 1, 0));
        // A line feed is two terms.
        case NumberKind::text: break;
    }
    return Value::makeText(std::u16string(forms::vbInlineTerms / 2 + 1, u'\n'));
}

uint64_t total(const simhost::NumbersTaken& taken) {
    uint64_t sum = 0;
    for (uint32_t count : taken.counts) sum += count;
    return sum;
}

}  // namespace

uint64_t keeperCount(const simhost::NumbersTaken& taken) {
    const uint64_t numbers = total(taken);
    if (numbers == 0) return 0;
    // Each event takes a desc number for its own descriptor.
    return std::clamp<uint64_t>((numbers + simhost::numbersPerDesc - 1) / simhost::numbersPerDesc, 1,
                                taken[NumberKind::desc]);
}

void forEachKeeper(const simhost::NumbersTaken& taken, const std::function<void(const simhost::Event&)>& deliver) {
    const uint64_t events = keeperCount(taken);
    if (events == 0) return;
    std::array<uint64_t, simhost::numberKindCount> left{};
    std::copy(taken.counts.begin(), taken.counts.end(), left.begin());
    left[std::size_t(NumberKind::desc)] -= events;
    for (uint64_t e = 0; e < events; ++e) {
        // The last event takes what is left: within the bound, as the record is.
        uint64_t room = e + 1 == events ? std::numeric_limits<uint64_t>::max() : simhost::numbersPerDesc - 1;
        simhost::Descriptor d;
        uint64_t key = 0;
        for (std::size_t k = 0; k < simhost::numberKindCount && room > 0; ++k) {
            const uint64_t n = std::min(left[k], room);
            if (n == 0) continue;
            const Value value = filler(NumberKind(k));
            for (uint64_t i = 0; i < n; ++i) d.add(fillerKey(key++), value);
            left[k] -= n;
            room -= n;
        }
        // A path with no file behind it: the plug-in drops the event here,
        // after it has taken the numbers of all the values before.
        d.add(dropKey, Value::makePath(std::nullopt));
        simhost::Event event;
        event.id = keeperId;
        event.descriptor = std::move(d);
        deliver(event);
    }
}

}  // namespace replay
