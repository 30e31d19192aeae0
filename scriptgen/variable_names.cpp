#include "scriptgen/variable_names.h"

#include <cstdint>
#include <limits>

#include "basix/number_text.h"

namespace {

// Process-wide and never reset: names stay unique across events, so blocks
// copied together from the log do not clash.
int32_t descCounter = 1;
int32_t listCounter = 1;
int32_t refCounter = 1;
int32_t dataCounter = 1;
int32_t textCounter = 1;

int32_t takeNumber(int32_t& counter) {
    int32_t n = counter;
    // Wrap to 1 instead of overflowing into negative (invalid) names.
    counter = n == std::numeric_limits<int32_t>::max() ? 1 : n + 1;
    return n;
}

}  // namespace

void newVariableName(VariableKind kind, Basix::String& name) {
    name.clear();
    switch (kind) {
    case VariableKind::desc:
        name += "desc";
        Basix::appendDecimal(name, takeNumber(descCounter));
        break;
    case VariableKind::list:
        name += "list";
        Basix::appendDecimal(name, takeNumber(listCounter));
        break;
    case VariableKind::ref:
        name += "ref";
        Basix::appendDecimal(name, takeNumber(refCounter));
        break;
    case VariableKind::data:
        name += "data";
        Basix::appendDecimal(name, takeNumber(dataCounter));
        break;
    case VariableKind::text:
        name += "text";
        Basix::appendDecimal(name, takeNumber(textCounter));
        break;
    case VariableKind::id:
        name += "id";
        break;
    }
}
