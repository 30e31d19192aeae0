// One runnable script of many events: a shared preamble once, each event a
// function (a Sub in VBScript) named from its index and event id, and a main
// part that calls them in order. With parameters, each event's top-level
// text, number, boolean and path values become parameters of its function,
// named after their keys, and the main part passes the recorded values.
#pragma once

#include <string>
#include <vector>

#include "tools/logs/block_render.h"

namespace logs {

class CombinedScript {
public:
    // `source` names the log read and `selection` the blocks taken, in the
    // script's first comment, escaped there as comment_text.h says.
    CombinedScript(ScriptKind kind, bool parameters, const std::string& source, const std::string& selection,
                   TextSink sink);

    // One event's function and its call in the main part; rendering one does
    // not touch the script, so steps can be rendered side by side.
    struct Step {
        std::string function;
        std::string call;
    };
    static Step render(ScriptKind kind, bool parameters, uint64_t index, const ParsedBlock& block,
                       const simhost::RuntimeIdRegistry& runtimeIds, Language language);

    // Writes the step's function at once; its call is kept for the main part.
    void add(Step step);
    // The main part.
    void finish();

private:
    ScriptKind kind_;
    bool parameters_;
    TextSink sink_;
    std::vector<std::string> calls_;
};

// The name of a step's function: "step12_Mk".
std::string stepName(uint64_t index, std::u16string_view eventIdText);

// Parameter names for the top-level keys of `descriptor` (empty where the
// value stays in the body): the key's cleaned text, unique ignoring case and
// clear of every name the scripts use otherwise.
std::vector<std::string> parameterNames(const simhost::Descriptor& descriptor,
                                        const simhost::RuntimeIdRegistry& runtimeIds);

}  // namespace logs
