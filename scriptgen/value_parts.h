// Values too large for one expression (forms/value_parts.h), built in a
// variable over several statements just before the line that uses them.
#pragma once

#include <cstddef>

#include "basix/string.h"
#include "forms/literals.h"
#include "forms/name.h"
#include "forms/value_parts.h"
#include "scriptgen/event_scripts.h"

// The variable each block built a value in, empty where the value stands in
// its line as it is; and, for a long text, the exact lengths of the literals
// that stand in the lines (0 where they are not known, and the room of the
// longest escapes is reserved) and, where it was built in parts, its escape
// map, which its JavaScript literal is then written by too.
struct BuiltVariables {
    forms::Name js;
    forms::Name vb;
    std::size_t jsLength = 0;
    std::size_t vbLength = 0;
    forms::EscapeMap escapes;
};

// A text, a name in a reference or a path: built in "text" variables in
// VBScript beyond the bound; JavaScript literals have none.
BuiltVariables buildText(const Basix::String& text, EventScripts& out);
// Raw data: one "data" name for both blocks where either needs it.
BuiltVariables buildData(const Basix::String& bytes, EventScripts& out);
