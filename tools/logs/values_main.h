// The main part of a combined script with a values file (--values): the
// steps run once for each row of the file, the row's values passed in place
// of the recorded ones, every other parameter at its recorded value.
//
// A column names a parameter two ways: by its name alone ("Rds"), for every
// step that has a parameter of that name, or by its step and its name
// ("step5.Rds", "step5_GsnB.Rds"), for that step alone, which wins over the
// name alone. An empty cell (and a key a JSON row does not have) keeps what
// the step would take without it. See docs/logs-tool.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/logs/block_render.h"
#include "tools/logs/step_parameters.h"
#include "tools/logs/values_file.h"

namespace logs {

// What a parameter takes, so that a cell becomes a literal of that type.
enum class ParameterType { integer, number, boolean, text, path, id };
ParameterType parameterType(const StepParameter& parameter);

// One argument of a step's call: a parameter's, or (without a name) the
// dialog mode's. `recorded` is the literal the main part passes without a
// values file.
struct CallArgument {
    std::string name;
    ParameterType type = ParameterType::text;
    std::string recorded;
};

struct StepCall {
    uint64_t index = 0;
    std::string function;  // "step5_GsnB"
    std::vector<CallArgument> arguments;
};

// The lines that run `calls` once per row of `file`, each `indent` blanks
// in. Throws ValuesFileError for a column that names no parameter (listing
// those there are), two columns that name one parameter of one step, and a
// cell its parameter cannot take (naming the row and the column).
std::string valuesMain(ScriptKind kind, const std::vector<StepCall>& calls, const ValuesFile& file,
                       std::size_t indent);

}  // namespace logs
