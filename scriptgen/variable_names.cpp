#include "scriptgen/variable_names.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "forms/cleaned_name.h"
#include "forms/decimal_digits.h"
#include "forms/statements.h"


namespace {

// Process-wide and never reset: names stay unique across events, so blocks
// copied together from the log do not clash. One per kind, in the order of
// VariableKind's values; id has none.
struct Kind {
    std::string_view prefix;
    int32_t counter;
};
using forms::NumberedKind;
using forms::numberedPrefix;
Kind kinds[] = {{numberedPrefix(NumberedKind::desc), 1}, {forms::idPrefix, 0},
                {numberedPrefix(NumberedKind::list), 1}, {numberedPrefix(NumberedKind::ref), 1},
                {numberedPrefix(NumberedKind::data), 1}, {numberedPrefix(NumberedKind::text), 1}};

int32_t takeNumber(int32_t& counter) {
    int32_t n = counter;
    // Wrap to 1 instead of overflowing into negative (invalid) names.
    counter = n == std::numeric_limits<int32_t>::max() ? 1 : n + 1;
    return n;
}

// A prefix and the ten digits a number has at most fit a name, so the
// number is written straight into the name's bytes.
static_assert([] {
    for (const std::string_view prefix : forms::numberedPrefixes)
        if (prefix.size() + 10 > forms::maxNameLength) return false;
    return true;
}());

}  // namespace

std::string_view variablePrefix(VariableKind kind) { return kinds[int(kind)].prefix; }

forms::Name newVariableName(VariableKind kind) {
    Kind& of = kinds[int(kind)];
    forms::Name name(of.prefix);
    if (kind != VariableKind::id) {
        const std::size_t at = name.size();
        name.resize(at + forms::writeDecimal(uint32_t(takeNumber(of.counter)), name.bytes() + at));
    }
    return name;
}
