// How far the translators go into host data before they give an event up as
// untranslatable. Plain numbers with no includes, so that a tool that tells
// a user which events the plug-in drops reads the very same bounds.
#pragma once

#include <cstddef>

namespace forms {

// Deepest indentation level a nested value may have; deeper host data is
// dropped as untranslatable rather than recursing without bound. The event's
// own descriptor stands at level 1, each nested descriptor, list or
// reference one level deeper than the value that holds it.
inline constexpr int maxNestingLevel = 64;

// Longest container chain written; a host whose chain never ends must not
// keep the plug-in busy until memory runs out. A reference with more
// elements than this is dropped.
inline constexpr std::size_t maxChainLength = 100000;

// Bytes of a runtime identifier's name asked of the host, its zero byte not
// counted: a longer name is cut there, so the variable and the literal of a
// name of any length are those of its first bytes.
inline constexpr std::size_t maxRuntimeNameBytes = 499;

}  // namespace forms
