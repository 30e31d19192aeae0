// How a step runs its event: showing every dialog, only error dialogs, or
// none. The blocks pass DialogModes.NO in JavaScript and the automation
// server's number 3 in VBScript (and so in Python).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "forms/statements.h"

namespace logs {

enum class DialogMode { all, error, no };

// The argument of ExecuteAction for `mode`: JavaScript's constant, or the
// automation server's number.
constexpr std::string_view dialogModeExpression(DialogMode mode, bool javaScript) {
    const forms::Spelling& spelling = forms::dialogModes[std::size_t(mode)];
    return javaScript ? spelling.js : spelling.vb;
}

// The mode --dialogs names ("all", "error", "no"); nullopt for another word.
constexpr std::optional<DialogMode> dialogModeNamed(std::string_view name) {
    if (name == "all") return DialogMode::all;
    if (name == "error") return DialogMode::error;
    if (name == "no") return DialogMode::no;
    return std::nullopt;
}

}  // namespace logs
