// Names of the variables in generated scripts.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/name.h"

enum class VariableKind : int32_t { desc = 0, id = 1, list = 2, ref = 3, data = 4, text = 5 };

// desc, list, ref, data and text take the next number of a process-wide
// counter of their kind (from 1, never reset); id is "id" alone. data and
// text name the values that are built over several statements.
forms::Name newVariableName(VariableKind kind);
// What every name of the kind starts with: "desc", "id", "list", ...
std::string_view variablePrefix(VariableKind kind);
