// The first of --reuse's two reads of the log: the shapes of the steps the
// selection keeps, gathered into kinds, with no step rendered.
#pragma once

#include <optional>

#include "tools/logs/arguments.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/log_reader.h"
#include "tools/logs/step_kinds.h"

namespace logs {

// The mode a step's shape holds: its recorded one where its function takes
// no mode (--inline-ids without --dialogs), else none.
inline std::optional<DialogMode> shapeMode(const Arguments& a, const ParsedBlock& block) {
    if (!a.inlineIds || a.dialogs) return std::nullopt;
    return block.dialogMode.value_or(DialogMode::no);
}

// Reads the log of `reader` (a file of its own, its path and code page)
// through once, quietly: the second read reports what the log holds.
// Throws LogError where the log is not a file that can be read again.
StepKinds readStepKinds(const LogReader& reader, const Arguments& a, const NamesTable* names = nullptr);

}  // namespace logs
