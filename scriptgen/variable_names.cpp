#include "scriptgen/variable_names.h"

#include <cstdint>
#include <limits>

#include "forms/cleaned_name.h"
#include "forms/statements.h"


namespace {

// Process-wide and never reset: names stay unique across events, so blocks
// copied together from the log do not clash. One per kind, in the order of
// VariableKind's values; id has none.
struct Kind {
    const char* prefix;
    int32_t counter;
};
using forms::NumberedKind;
using forms::numberedPrefix;
// The prefixes are literals, so each ends on a zero byte.
Kind kinds[] = {{numberedPrefix(NumberedKind::desc).data(), 1}, {forms::idPrefix.data(), 0},
                {numberedPrefix(NumberedKind::list).data(), 1}, {numberedPrefix(NumberedKind::ref).data(), 1},
                {numberedPrefix(NumberedKind::data).data(), 1}, {numberedPrefix(NumberedKind::text).data(), 1}};

int32_t takeNumber(int32_t& counter) {
    int32_t n = counter;
    // Wrap to 1 instead of overflowing into negative (invalid) names.
    counter = n == std::numeric_limits<int32_t>::max() ? 1 : n + 1;
    return n;
}

}  // namespace

std::string_view variablePrefix(VariableKind kind) { return kinds[int(kind)].prefix; }

forms::Name newVariableName(VariableKind kind) {
    Kind& of = kinds[int(kind)];
    forms::Name name(of.prefix);
    if (kind != VariableKind::id) name.appendDecimal(takeNumber(of.counter));
    return name;
}
