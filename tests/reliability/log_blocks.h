// What a log may hold: a sequence of whole blocks, each a header line, the
// script's lines and an empty line, every line a complete statement. The
// checks here read the bytes as a user's script engine would meet them, so a
// torn block, a stray line end or an unterminated literal shows up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/script_language.h"

namespace reliability {

// Empty when `block` is one well-formed block of `language`; otherwise what
// is wrong with it and where.
std::string blockProblem(std::string_view block, ScriptLanguage language);

// The blocks of a log, oldest first; none when the text is not a sequence of
// whole blocks (a torn block, bytes between blocks).
std::optional<std::vector<std::string>> splitLog(std::string_view log, ScriptLanguage language);

// Empty when `gained` (what one event added to a log) is nothing or exactly
// one well-formed block; otherwise what is wrong.
std::string gainProblem(std::string_view gained, ScriptLanguage language);

// The text with the numbered variables (desc, list, ref, data, text) renumbered from 1 per
// kind in the order they first appear, as a fresh process would number them.
std::string renumbered(std::string_view text);

}  // namespace reliability
