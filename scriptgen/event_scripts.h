// The two blocks of one event, written side by side, and what they share: the
// id variable names and the indentation.
#pragma once

#include "forms/printer.h"
#include "scriptgen/type_id_names.h"

struct EventScripts {
    forms::Printer js{ScriptLanguage::JavaScript};
    forms::Printer vb{ScriptLanguage::VBScript};
    TypeIdNames names;

    int level() const { return js.level(); }

    // One indentation level deeper in both blocks while it lives: the lines
    // of a nested descriptor, list or reference stand one level deeper than
    // the line that uses them.
    class Indent {
    public:
        explicit Indent(EventScripts& scripts) : js_(scripts.js), vb_(scripts.vb) {}

    private:
        forms::Printer::Indent js_;
        forms::Printer::Indent vb_;
    };
};
