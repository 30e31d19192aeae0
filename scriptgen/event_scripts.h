// The two blocks of one event, written side by side, and what they share: the
// id variable names and the indentation.
#pragma once

#include "scriptgen/block_writer.h"
#include "scriptgen/type_id_names.h"

struct EventScripts {
    BlockWriter js{ScriptLanguage::JavaScript};
    BlockWriter vb{ScriptLanguage::VBScript};
    TypeIdNames names;

    int level() const { return js.level(); }

    // The lines of a nested descriptor, list or reference stand one level
    // deeper than the line that uses them, in both blocks.
    class Nested {
    public:
        explicit Nested(EventScripts& scripts) : js_(scripts.js), vb_(scripts.vb) {}

    private:
        BlockWriter::Indent js_;
        BlockWriter::Indent vb_;
    };
};
