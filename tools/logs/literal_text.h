// What the reader shares with the plug-in's forms (forms/literals.h writes
// the literals, forms/value_parts.h bounds the values built in parts), and the
// small scanners it reads its own comments and counters with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/literals.h"
#include "forms/value_parts.h"

namespace logs {

// The writers and the bounds of values built in parts are forms/' own, the
// ones the plug-in writes by; the reader counts terms by the same rule.
using forms::vbInlineTerms;
using forms::vbTextTerms;

void appendInteger(std::string& out, int64_t value);

// An integer as the plug-in writes it: an optional '-' and digits, no
// leading zeros; `at` moves past it.
bool readInteger(std::string_view line, std::size_t& at, int64_t& value);

// Skips `word` at `at`; false when it is not there.
inline bool skip(std::string_view line, std::size_t& at, std::string_view word) {
    // The first character rules out most words without a call to compare.
    if (at >= line.size() || line.size() - at < word.size() || line[at] != word[0]) return false;
    if (line.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
}

}  // namespace logs
